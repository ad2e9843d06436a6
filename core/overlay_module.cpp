#include "core/overlay_module.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/evp.h>

#include <cctype>
#include <cerrno>
#include <cstdio>

#include "platform/retrying_io.h"

namespace kestryn::core {

namespace {

constexpr char EntryName[] = "KestrynScreenRoutines";
constexpr size_t ChunkSize = 64 * 1024;

// Closes a descriptor when it goes out of scope.
struct FdGuard {
    int Fd = -1;
    ~FdGuard() {
        if (Fd >= 0) close(Fd);
    }
};

struct DigestGuard {
    EVP_MD_CTX* Ctx = EVP_MD_CTX_new();
    ~DigestGuard() { EVP_MD_CTX_free(Ctx); }
};

std::string ToHex(const unsigned char* bytes, unsigned length) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned i = 0; i < length; ++i) {
        hex += digits[bytes[i] >> 4];
        hex += digits[bytes[i] & 0x0F];
    }
    return hex;
}

bool SameDigest(const std::string& actual, std::string_view expected) {
    if (expected.size() != actual.size() || actual.empty()) return false;
    for (size_t i = 0; i < actual.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(expected[i])) != actual[i]) return false;
    return true;
}

// Reads the whole file, feeding the digest and (when copy >= 0) the copy. Result code as for
// LoadOverlayModule; digestHex receives the digest on success.
int16_t HashFile(int fd, int copy, std::string& digestHex) {
    DigestGuard digest;
    if (!digest.Ctx || EVP_DigestInit_ex(digest.Ctx, EVP_sha256(), nullptr) != 1) return -1;
    static char buffer[ChunkSize];
    uint64_t total = 0;
    for (;;) {
        ssize_t n = platform::ReadRetrying(fd, buffer, sizeof buffer);
        if (n < 0) return -4;
        if (n == 0) break;
        total += uint64_t(n);
        if (total > OverlayFileSizeLimit) return -3;
        EVP_DigestUpdate(digest.Ctx, buffer, size_t(n));
        if (copy >= 0 && !platform::WriteFully(copy, buffer, size_t(n))) return -3;
    }
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    if (EVP_DigestFinal_ex(digest.Ctx, md, &length) != 1) return -1;
    digestHex = ToHex(md, length);
    return 0;
}

// Non-blocking, so that a named pipe in the module's place is refused at once instead of waiting
// for a writer; a regular file reads the same either way.
int16_t OpenModuleFile(const std::string& path, FdGuard& file) {
    file.Fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (file.Fd < 0) return (errno == ENOENT || errno == ENOTDIR) ? -2 : -4;
    struct stat info {};
    if (fstat(file.Fd, &info) != 0 || !S_ISREG(info.st_mode)) return -4;
    return 0;
}

// Maps the sealed copy and takes the table from its entry; refuses a wrong version or a table
// with a routine missing.
int16_t MapModule(int copy, void*& handle, const ScreenRoutines*& table) {
    char procPath[64];
    std::snprintf(procPath, sizeof procPath, "/proc/self/fd/%d", copy);
    void* module = dlopen(procPath, RTLD_NOW | RTLD_LOCAL);
    if (!module) return -1;
    using Entry = const ScreenRoutines* (*)();
    auto entry = reinterpret_cast<Entry>(dlsym(module, EntryName));
    const ScreenRoutines* routines = entry ? entry() : nullptr;
    if (!routines || routines->Version != ScreenRoutinesVersion || !AllRoutinesPresent(*routines)) {
        dlclose(module);
        return -1;
    }
    handle = module;
    table = routines;
    return 0;
}

}  // namespace

std::string FileSha256(const std::string& path) {
    FdGuard file;
    std::string digest;
    if (OpenModuleFile(path, file) != 0 || HashFile(file.Fd, -1, digest) != 0) return {};
    return digest;
}

int16_t LoadOverlayModule(const std::string& path, std::string_view expectedDigest, void*& handle,
                          const ScreenRoutines*& table) {
    FdGuard file;
    if (int16_t code = OpenModuleFile(path, file)) return code;
    FdGuard copy;
    copy.Fd = memfd_create("KESTRYN.OVR", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (copy.Fd < 0) return errno == ENOMEM ? -3 : -1;
    std::string digest;
    if (int16_t code = HashFile(file.Fd, copy.Fd, digest)) return code;
    if (!SameDigest(digest, expectedDigest)) return -1;
    if (fcntl(copy.Fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) != 0) return -1;
    if (int16_t code = MapModule(copy.Fd, handle, table)) return code;
    // The loaded module keeps its copy open: the loader knows modules by path, and a later load
    // must never be given this one because a new copy got the same descriptor number.
    copy.Fd = -1;
    return 0;
}

bool AllRoutinesPresent(const ScreenRoutines& t) {
    return t.EditLoanCompany && t.EditBorrower && t.EditComment && t.EditPaymentSchedule && t.EditLoanPrincipal &&
           t.EditAdditionalCosts && t.EditLoanPoints && t.EditDeferredPrincipal && t.EditAnnualRate &&
           t.EditPayment && t.EditDuration && t.EditBalancePaymentNumber && t.EditFirstPaymentDate &&
           t.AmountsChanged && t.MainMenu && t.SaveLoanFile && t.LoadLoanFile && t.MergeLoadedLoan &&
           t.OpenLoanFile && t.ReadLoanFile && t.CloseLoanFile && t.ShowHint && t.ShowHelpText &&
           t.ShowComparisons;
}

}  // namespace kestryn::core
