/*
 * Wraps POSIX and std::filesystem calls so that failure comes back as a value. Reads and writes go
 * through Descriptor, which closes its file on every way out. An atomic write fills a temporary
 * file, closes it, and only then renames it over the target.
 */
#include "engine/io/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <utility>

namespace qm::files {
namespace {

namespace fs = std::filesystem;

class Descriptor {
public:
    Descriptor(const std::string& path, int flags) : fd_(::open(path.c_str(), flags | O_CLOEXEC, 0600)) {}
    Descriptor(const Descriptor&) = delete;
    // Closes its own file before it takes the other's, and leaves the other at -1 so that the file
    // has one owner.
    Descriptor& operator=(Descriptor&& other) noexcept {
        close();
        fd_ = std::exchange(other.fd_, -1);
        return *this;
    }
    ~Descriptor() { close(); }

    int fd() const { return fd_; }
    // Sets fd_ to -1 before the result is known, so the destructor does not close twice. False
    // also when no file was open.
    bool close() { return fd_ >= 0 && ::close(std::exchange(fd_, -1)) == 0; }

private:
    int fd_;
};

// A write may take only part: if 4 of 10 bytes go out, the loop goes on with the other 6. An
// interrupted call (EINTR) is tried again.
bool writeAll(int fd, std::string_view content) {
    while (!content.empty()) {
        const auto written = ::write(fd, content.data(), content.size());
        if (written < 0 && errno != EINTR) return false;
        if (written > 0) content.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

std::optional<std::string> read(const std::string& path) {
    const Descriptor file(path, O_RDONLY);
    if (file.fd() < 0) return std::nullopt;
    std::string content;
    // The size is only a hint for the buffer, and -1 becomes 0; the loop below reads until ::read
    // returns 0, the end of the file.
    content.reserve(static_cast<std::size_t>(std::max(size(path), 0LL)));
    char buffer[1 << 16];
    while (const auto count = ::read(file.fd(), buffer, sizeof buffer)) {
        if (count > 0) content.append(buffer, static_cast<std::size_t>(count));
        if (count < 0 && errno != EINTR) return std::nullopt;
    }
    return content;
}

bool writeAtomically(const std::string& path, std::string_view content, Durability durability) {
    const std::string directory = fs::path(path).parent_path();
    const std::string temporary = path + ".new";
    const bool flush = durability == Durability::Flushed;
    constexpr int kFlags = O_WRONLY | O_CREAT | O_TRUNC;
    Descriptor file(temporary, kFlags);
    // The folder is made only when it is not there, which spares a look at it for every file of a folder that is.
    if (file.fd() < 0 && errno == ENOENT) {
        makeDirectories(directory);
        file = Descriptor(temporary, kFlags);
    }
    // The content is flushed before the rename, so the final name cannot reach the disk ahead of
    // it. If the open failed and `content` is empty, writeAll succeeds and it is close() that
    // reports the failure.
    const bool written = writeAll(file.fd(), content) && (!flush || ::fsync(file.fd()) == 0) && file.close();
    if (!written || !rename(temporary, path)) {
        ::unlink(temporary.c_str());
        return false;
    }
    // Flushing the directory puts the rename itself on disk; its result does not change the return
    // value.
    if (flush) ::fsync(Descriptor(directory, O_RDONLY | O_DIRECTORY).fd());
    return true;
}

bool isFile(const std::string& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

bool isDirectory(const std::string& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

long long size(const std::string& path) {
    std::error_code error;
    const auto bytes = fs::file_size(path, error);
    return error ? -1 : static_cast<long long>(bytes);
}

bool makeDirectories(const std::string& path) {
    std::error_code error;
    fs::create_directories(path, error);
    // Asks for the outcome, so a directory that was already there counts as success.
    return isDirectory(path);
}

bool remove(const std::string& path) {
    std::error_code error;
    fs::remove_all(path, error);
    // A path that does not exist is no error to remove_all, so this returns true for it.
    return !error;
}

bool rename(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace qm::files
