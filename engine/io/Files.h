#pragma once

#include <optional>
#include <string>
#include <string_view>

// Plain file operations on full paths. Safe on any thread; none throws.
namespace qm::files {

enum class Durability {
    Buffered,  // survives the death of the process
    Flushed,   // and of the device: on disk before the call returns
};

std::optional<std::string> read(const std::string& path);

// Writes a temporary file beside `path` and renames it, so a reader sees the old content or the new,
// never a mix. Makes the directory when needed; the file is readable by its owner only.
bool writeAtomically(const std::string& path, std::string_view content, Durability durability = Durability::Buffered);

bool isFile(const std::string& path);
bool isDirectory(const std::string& path);
// In bytes; -1 when it is no file.
long long size(const std::string& path);
bool makeDirectories(const std::string& path);
// A file, or a directory with all that it holds. True when nothing is left.
bool remove(const std::string& path);
bool rename(const std::string& from, const std::string& to);

}  // namespace qm::files
