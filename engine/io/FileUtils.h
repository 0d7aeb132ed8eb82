#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Singleton.h"

namespace qm {

// Where the app's files are: the packaged resources, found through search paths, and the writable directory.
class FileUtils : public Singleton<FileUtils> {
public:
    // The host sets both before launch. They read back with a trailing "/".
    void setResourceRoot(std::string path);
    void setWritablePath(std::string path);
    const std::string& resourceRoot() const { return resourceRoot_; }
    const std::string& writablePath() const { return writablePath_; }

    // Relative search paths lie under the resource root, which is itself searched last.
    const std::vector<std::string>& searchPaths() const { return searchPaths_; }
    void setSearchPaths(std::vector<std::string> paths);
    // A path that is already there is moved.
    void addSearchPath(std::string path, bool front = false);
    void removeSearchPath(const std::string& path);

    // The file that a name (or an absolute path) stands for; empty when there is none.
    std::string fullPath(const std::string& name) const;
    bool exists(const std::string& name) const { return !fullPath(name).empty(); }
    std::optional<std::string> read(const std::string& name) const;

private:
    std::string resourceRoot_;
    std::string writablePath_;
    std::vector<std::string> searchPaths_;
};

}  // namespace qm
