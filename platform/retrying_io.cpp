#include "platform/retrying_io.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace kestryn::platform {

namespace {

// How often in a row, and how long each time, a write waits for a full buffer to drain.
constexpr int MostStalls = 50;
constexpr int StallMs = 100;

}  // namespace

ssize_t ReadRetrying(int fd, void* buffer, std::size_t size) {
    for (;;) {
        ssize_t n = ::read(fd, buffer, size);
        if (n >= 0 || errno != EINTR) return n;
    }
}

bool ReadFully(int fd, void* buffer, std::size_t size, std::size_t& total) {
    auto* bytes = static_cast<char*>(buffer);
    total = 0;
    while (total < size) {
        ssize_t n = ReadRetrying(fd, bytes + total, size - total);
        if (n < 0) return false;
        if (n == 0) break;
        total += static_cast<std::size_t>(n);
    }
    return true;
}

bool WriteFully(int fd, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    int stalls = 0;
    while (size > 0) {
        ssize_t n = ::write(fd, bytes, size);
        if (n > 0) {
            bytes += n;
            size -= static_cast<std::size_t>(n);
            stalls = 0;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN && ++stalls < MostStalls) {
            pollfd p{fd, POLLOUT, 0};
            ::poll(&p, 1, StallMs);
            continue;
        }
        if (n == 0) errno = EIO;
        return false;
    }
    return true;
}

}  // namespace kestryn::platform
