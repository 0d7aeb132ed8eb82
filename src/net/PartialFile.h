#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace qm {

// The file in which a download gathers its bytes, opened for appending. It is locked for as long as
// this object lives, so a transfer waits here for one that outlived its queue. Beside it, in the
// same name followed by ".tag", lie the URL that its bytes came from, the version of the file
// that they belong to, as the server named it (an ETag or a Last-Modified date), and the length of
// the whole file, on three lines. A date names a version only to the second, so a range is of the
// same version only when the whole file is as long. Without URL and version the bytes cannot be
// resumed; a tag that holds only a version, as older builds wrote it, names no URL, and one
// without a length, as they wrote it too, says nothing of the length.
class PartialFile {
public:
    explicit PartialFile(std::string path);
    ~PartialFile();
    PartialFile(const PartialFile&) = delete;
    PartialFile& operator=(const PartialFile&) = delete;

    bool isOpen() const { return stream_ != nullptr; }
    // What earlier transfers left, and the version it belongs to (empty when unknown).
    int64_t initialSize() const { return initialSize_; }
    const std::string& validator() const { return validator_; }
    // The length of the whole file of that version, or -1 when unknown.
    int64_t wholeLength() const { return wholeLength_; }
    // Whether what earlier transfers left can be continued by a transfer from `url`.
    bool isResumableFrom(const std::string& url) const {
        return initialSize_ > 0 && !validator_.empty() && source_ == url;
    }
    // The bytes in the file now, and the first `count` of them.
    int64_t size() const { return size_; }
    std::string head(size_t count) const;

    // Empties the file for a fresh copy, from `url`, of the version `validator` (empty when unknown) whose whole
    // length is `wholeLength`. Without either, what it gathers cannot be resumed.
    bool restart(const std::string& url, const std::string& validator, int64_t wholeLength);

    // Returns the number of bytes written.
    size_t append(const char* bytes, size_t count);
    // False when any byte failed to reach the file.
    bool close();

    // Replaces the file at `path`, and forgets the version. Neither touches another file that now has its name.
    bool moveTo(const std::string& path);
    void discard();

private:
    bool lock();
    bool holdsItsPath() const;
    std::string tagPath() const { return path_ + ".tag"; }

    std::string path_;
    std::string source_;
    std::string validator_;
    int lockedFile_ = -1;
    std::FILE* stream_ = nullptr;
    int64_t wholeLength_ = -1;
    int64_t initialSize_ = 0;
    int64_t size_ = 0;
};

}  // namespace qm
