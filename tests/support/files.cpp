/*
 * Reads and writes whole files in binary and manages folders for tests, turning a refused call
 * into an exception that carries the path and the errno text. Text files go through the same byte
 * paths, so line ends stay as given. Each folder class does its work in the constructor and undoes
 * it in the destructor.
 */
#include "files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace {

[[noreturn]] void refused(const std::string& what, const std::filesystem::path& path, int error) {
    throw std::runtime_error(what + " " + path.string() + ": " + std::strerror(error));
}

void write_bytes(const std::filesystem::path& path, const char* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) refused("cannot create", path, errno);
    out.write(data, static_cast<std::streamsize>(size));
    out.close();
    // Checked after close, because buffered bytes may reach the system only then.
    if (!out) refused("cannot write", path, errno);
}

}  // namespace

void write_file(const std::filesystem::path& path, const Bytes& bytes) {
    write_bytes(path, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

void write_text_file(const std::filesystem::path& path, const std::string& text) {
    write_bytes(path, text.data(), text.size());
}

Bytes read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) refused("cannot open", path, errno);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string read_text_file(const std::filesystem::path& path) {
    const Bytes bytes = read_file(path);
    return std::string(bytes.begin(), bytes.end());
}

ScratchFolder::ScratchFolder(const std::string& prefix) {
    std::string pattern = "/tmp/" + prefix + "-XXXXXX";
    // mkdtemp fills in the six X's in place, so pattern is the real name once it succeeds.
    if (mkdtemp(pattern.data()) == nullptr) refused("cannot make", pattern, errno);
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    // The error_code overload reports a failure without throwing, as a destructor must not.
    std::filesystem::remove_all(path_, ignored);
}

WorkingFolder::WorkingFolder(const std::filesystem::path& folder)
    : previous_(open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (previous_ < 0) refused("cannot hold on to", std::filesystem::current_path(), errno);
    if (chdir(folder.c_str()) != 0) {
        // close may change errno, so it is saved first. No destructor runs after a throwing
        // constructor, so the descriptor is closed here.
        const int error = errno;
        close(previous_);
        refused("cannot enter", folder, error);
    }
}

WorkingFolder::~WorkingFolder() {
    // Every later test would run in the wrong folder: stop here instead.
    if (fchdir(previous_) != 0) std::abort();
    close(previous_);
}
