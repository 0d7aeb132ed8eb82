#pragma once

#include <string>

namespace qm::test {

// A fresh directory, removed with all that it holds when the object goes.
class TemporaryDirectory {
public:
    TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    ~TemporaryDirectory();

    // The directory's own path, ending in "/", followed by `name`.
    std::string path(const std::string& name = {}) const { return path_ + "/" + name; }

private:
    std::string path_;
};

}  // namespace qm::test
