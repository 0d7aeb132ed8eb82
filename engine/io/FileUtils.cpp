/*
 * Finds resource files by trying the search paths in order, then the resource root. Directories
 * are stored with a trailing slash, so a name can be appended directly.
 */
#include "engine/io/FileUtils.h"

#include "engine/io/Files.h"

namespace qm {
namespace {

std::string asDirectory(std::string path) {
    // An empty path stays empty; a slash would turn it into the root of the file system.
    if (!path.empty() && !path.ends_with('/')) path += '/';
    return path;
}

}  // namespace

void FileUtils::setResourceRoot(std::string path) {
    resourceRoot_ = asDirectory(std::move(path));
}

void FileUtils::setWritablePath(std::string path) {
    writablePath_ = asDirectory(std::move(path));
}

void FileUtils::setSearchPaths(std::vector<std::string> paths) {
    searchPaths_.clear();
    for (auto& path : paths) addSearchPath(std::move(path));
}

void FileUtils::addSearchPath(std::string path, bool front) {
    // Removal compares the slashed form, so "img" and "img/" are one entry. It must come before
    // the insert, which moves `path` away.
    removeSearchPath(path);
    searchPaths_.insert(front ? searchPaths_.begin() : searchPaths_.end(), asDirectory(std::move(path)));
}

void FileUtils::removeSearchPath(const std::string& path) {
    std::erase(searchPaths_, asDirectory(path));
}

std::string FileUtils::fullPath(const std::string& name) const {
    // No name is no file, and looking would stat every search folder: a style past its text budget asks for many.
    if (name.empty()) return {};
    const auto ifFile = [](std::string path) { return files::isFile(path) ? path : std::string(); };
    if (name.starts_with('/')) return ifFile(name);
    for (const auto& directory : searchPaths_) {
        // With root "/app/" and search path "img/", "a.png" is tried as "/app/img/a.png", then as
        // "/app/a.png".
        auto path = ifFile((directory.starts_with('/') ? directory : resourceRoot_ + directory) + name);
        if (!path.empty()) return path;
    }
    return ifFile(resourceRoot_ + name);
}

std::optional<std::string> FileUtils::read(const std::string& name) const {
    return files::read(fullPath(name));
}

}  // namespace qm
