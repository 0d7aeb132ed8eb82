#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace qm {

// The file in which a download gathers its bytes, opened for appending. It is locked for as long as
// this object lives, so a transfer waits here for one that outlived its queue.
class PartialFile {
public:
    explicit PartialFile(std::string path);
    ~PartialFile();
    PartialFile(const PartialFile&) = delete;
    PartialFile& operator=(const PartialFile&) = delete;

    bool isOpen() const { return stream_ != nullptr; }
    // What earlier transfers left.
    int64_t initialSize() const { return initialSize_; }

    // Returns the number of bytes written.
    size_t append(const char* bytes, size_t count);
    // False when any byte failed to reach the file.
    bool close();

    // Replaces the file at `path`.
    bool moveTo(const std::string& path);
    void discard();

private:
    bool lock();

    std::string path_;
    int lockedFile_ = -1;
    std::FILE* stream_ = nullptr;
    int64_t initialSize_ = 0;
};

}  // namespace qm
