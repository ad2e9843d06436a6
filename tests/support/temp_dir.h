#pragma once
// A fresh temporary directory for a test, optionally made the current directory; removed (and the
// old current directory restored) at the end. The one helper for every test that needs a folder
// of its own.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace kestryn::testsupport {

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kestryn-test-XXXXXX").string();
        if (mkdtemp(pattern.data())) Path = pattern;
    }
    ~TempDir() {
        if (!Previous.empty()) std::filesystem::current_path(Previous);
        std::error_code ignored;
        std::filesystem::remove_all(Path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    void Enter() {
        Previous = std::filesystem::current_path();
        std::filesystem::current_path(Path);
    }
    std::filesystem::path operator/(const std::string& name) const { return Path / name; }
    std::filesystem::path Sub(const std::string& name) const {
        std::filesystem::create_directories(Path / name);
        return Path / name;
    }
    static void Write(const std::filesystem::path& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary) << bytes;
    }
    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path Path;

private:
    std::filesystem::path Previous;
};

}  // namespace kestryn::testsupport
