#include "net/PartialFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "base/Text.h"
#include "engine/io/Files.h"

namespace qm {

PartialFile::PartialFile(std::string path) : path_(std::move(path)) {
    if (lock()) stream_ = std::fopen(path_.c_str(), "abe");
    // Unbuffered, so that the file's size is the download's progress even after a crash.
    if (stream_) std::setvbuf(stream_, nullptr, _IONBF, 0);
    if (stream_) size_ = initialSize_;
    if (!stream_ || initialSize_ == 0) return;
    const std::vector<std::string> lines = split(files::read(tagPath()).value_or(""), '\n');
    if (lines.size() == 1) {
        validator_ = lines[0];
    } else if (lines.size() >= 2) {
        source_ = lines[0];
        validator_ = lines[1];
    }
    if (lines.size() >= 3 && !lines[2].empty() && lines[2].find_first_not_of("0123456789") == std::string::npos &&
        lines[2].size() < 19) {
        wholeLength_ = std::stoll(lines[2]);
    }
}

PartialFile::~PartialFile() {
    if (stream_) close();
    if (lockedFile_ >= 0) ::close(lockedFile_);
}

bool PartialFile::lock() {
    while ((lockedFile_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644)) >= 0) {
        // Storage that knows no locks is still usable: the queue keeps its own transfers apart.
        const bool locked = ::flock(lockedFile_, LOCK_EX) == 0;
        struct stat held {};
        struct stat named {};
        ::fstat(lockedFile_, &held);
        // The transfer that we waited for may have moved or deleted the file.
        if (!locked || (::stat(path_.c_str(), &named) == 0 && named.st_ino == held.st_ino)) {
            initialSize_ = held.st_size;
            return true;
        }
        ::close(lockedFile_);
    }
    return false;
}

size_t PartialFile::append(const char* bytes, size_t count) {
    const size_t written = std::fwrite(bytes, 1, count, stream_);
    size_ += static_cast<int64_t>(written);
    return written;
}

std::string PartialFile::head(size_t count) const {
    std::string bytes(count, '\0');
    std::FILE* file = std::fopen(path_.c_str(), "rbe");
    if (!file) return {};
    bytes.resize(std::fread(bytes.data(), 1, count, file));
    std::fclose(file);
    return bytes;
}

bool PartialFile::close() {
    const bool sound = std::ferror(stream_) == 0;
    return std::fclose(std::exchange(stream_, nullptr)) == 0 && sound;
}

bool PartialFile::restart(const std::string& url, const std::string& validator, int64_t wholeLength) {
    // Emptied first: bytes beside a version they do not belong to would be resumed as that version.
    if (::ftruncate(::fileno(stream_), 0) != 0) return false;
    const bool known = !validator.empty() && wholeLength >= 0;
    size_ = 0;
    source_ = url;
    validator_ = known ? validator : std::string();
    wholeLength_ = known ? wholeLength : -1;
    return known ? files::writeAtomically(tagPath(), url + "\n" + validator + "\n" + std::to_string(wholeLength))
                 : files::remove(tagPath());
}

// Whether the path still names the file held: a folder removed meanwhile takes the file with it, and a new download
// to the same path may have made another there.
bool PartialFile::holdsItsPath() const {
    struct stat held {};
    struct stat named {};
    return ::fstat(lockedFile_, &held) == 0 && ::stat(path_.c_str(), &named) == 0 && named.st_ino == held.st_ino &&
           named.st_dev == held.st_dev;
}

bool PartialFile::moveTo(const std::string& path) {
    if (!holdsItsPath() || std::rename(path_.c_str(), path.c_str()) != 0) return false;
    files::remove(tagPath());
    return true;
}

void PartialFile::discard() {
    if (!holdsItsPath()) return;
    std::remove(path_.c_str());
    files::remove(tagPath());
}

}  // namespace qm
