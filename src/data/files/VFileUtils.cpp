#include "data/files/VFileUtils.h"

#include <minizip/unzip.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string_view>
#include <unordered_set>

#include "base/SafePath.h"
#include "engine/core/Budgets.h"
#include "engine/io/Files.h"

namespace qm {
namespace {

constexpr size_t kChunkSize = 8192;
constexpr std::uint64_t kUnknown = std::numeric_limits<std::uint64_t>::max();

bool isRaised(const std::atomic<bool>* stop) {
    return stop && *stop;
}

// Empty when it cannot be read whole.
std::string currentName(unzFile archive) {
    std::array<char, budget::kMostArchiveNameBytes> name{};
    unz_file_info64 info{};
    const bool read =
        unzGetCurrentFileInfo64(archive, &info, name.data(), name.size(), nullptr, 0, nullptr, 0) == UNZ_OK;
    return read && info.size_filename <= name.size() ? std::string(name.data(), info.size_filename) : std::string();
}

std::uint64_t blocksOf(std::uint64_t bytes) {
    return bytes / budget::kArchiveBlockBytes + (bytes % budget::kArchiveBlockBytes != 0 ? 1 : 0);
}

// What the disk has room for where the archive unpacks: bytes, and files and folders where it counts its inodes.
// Either is unknown when it cannot be read, which refuses nothing: a phone that will not tell its free space may
// well have it. The folder may not be there yet, since unpacking makes it: then the disk is the one of the nearest
// folder above it that is.
struct Room {
    std::uint64_t bytes = kUnknown;
    std::uint64_t nodes = kUnknown;
};

Room roomAt(const std::string& directory) {
    std::filesystem::path folder = std::filesystem::path(directory).lexically_normal();
    if (!folder.has_filename()) folder = folder.parent_path();
    struct statvfs space {};
    while (statvfs(folder.c_str(), &space) != 0) {
        if (errno != ENOENT || !folder.has_relative_path() || folder == ".") return {};
        folder = folder.parent_path();
        if (folder.empty()) folder = ".";
    }
    return {.bytes = std::uint64_t{space.f_bavail} * space.f_frsize,
            .nodes = space.f_files > 0 ? std::uint64_t{space.f_favail} : kUnknown};
}

// The folders that the entries' names make, each once: a name makes one for every "/" in it. Each is kept as a
// digest of its path, which a name of 512 bytes and 256 folders reaches in one pass.
class Folders {
public:
    void addAlong(std::string_view name) {
        std::uint64_t digest = kOffset;
        for (const char c : name) {
            if (c == '/') seen_.insert(digest);
            digest = (digest ^ static_cast<unsigned char>(c)) * kPrime;
        }
    }
    std::uint64_t count() const { return seen_.size(); }

private:
    static constexpr std::uint64_t kOffset = 14695981039346656037ULL;  // FNV-1a
    static constexpr std::uint64_t kPrime = 1099511628211ULL;
    std::unordered_set<std::uint64_t> seen_;
};

// Whether what the entries state that they put on disk, files and folders, fits the room there and the budgets, so
// that an archive that cannot be unpacked whole is refused before a byte of it is written. It stops at the first
// entry past them, so that counting costs no more than the budgets allow. No entry is read past the size it states.
bool fits(unzFile archive, ZPOS64_T entries, const std::string& destination) {
    const Room room = roomAt(destination);
    const std::uint64_t mostBlocks = std::min(room.bytes, budget::kMostArchiveDiskBytes) / budget::kArchiveBlockBytes;
    const std::uint64_t mostNodes = std::min(room.nodes, budget::kMostArchiveNodes);
    Folders folders;
    std::uint64_t files = 0;
    std::uint64_t fileBlocks = 0;
    for (ZPOS64_T index = 0; index < entries; ++index) {
        unz_file_info64 info{};
        if ((index > 0 && unzGoToNextFile(archive) != UNZ_OK) ||
            unzGetCurrentFileInfo64(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
            return false;
        }
        const std::string name = currentName(archive);
        if (name.empty() || info.uncompressed_size > budget::kMostArchiveDiskBytes) return false;
        folders.addAlong(name);
        if (!name.ends_with('/')) {
            ++files;
            fileBlocks += 1 + blocksOf(info.uncompressed_size);
        }
        if (files + folders.count() > mostNodes || fileBlocks + folders.count() > mostBlocks) return false;
    }
    return unzGoToFirstFile(archive) == UNZ_OK;
}

bool copyCurrent(unzFile archive, const std::string& target, const std::atomic<bool>* stop) {
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
        unzOpenCurrentFile(archive) != UNZ_OK) {
        return false;
    }
    const std::uint64_t stated = info.uncompressed_size;
    std::ofstream out(target, std::ios::binary);
    std::array<char, kChunkSize> chunk;
    std::uint64_t written = 0;
    int count = -1;
    while (out && !isRaised(stop) && written <= stated &&
           (count = unzReadCurrentFile(archive, chunk.data(), chunk.size())) > 0) {
        out.write(chunk.data(), count);
        written += count;
    }
    out.close();
    // Closing checks the CRC, but only of an entry that was read to its stated end.
    const bool whole = count == 0 && unzeof(archive) == 1 && written == stated;
    return unzCloseCurrentFile(archive) == UNZ_OK && whole && out;
}

bool unpackCurrent(unzFile archive, const std::string& destination, const std::atomic<bool>* stop) {
    const std::string name = currentName(archive);
    if (name == "./") return true;
    if (!isSafeRelativePath(name)) return false;
    const std::string target = destination + name;
    if (name.ends_with('/')) return files::makeDirectories(target);

    files::makeDirectories(std::filesystem::path(target).parent_path());
    // Under a name of its own until it is whole, so that neither a look-up nor a later attempt meets a torn file.
    const std::string partial = target + ".unzip" + std::to_string(gettid());
    if (copyCurrent(archive, partial, stop) && files::rename(partial, target)) return true;
    files::remove(partial);
    return false;
}

}  // namespace

bool VFileUtils::unzip(const std::string& zipPath, const std::string& destination, const std::atomic<bool>* stop) {
    const std::unique_ptr<void, decltype(&unzClose)> archive(unzOpen64(zipPath.c_str()), unzClose);
    unz_global_info64 info{};
    if (!archive || unzGetGlobalInfo64(archive.get(), &info) != UNZ_OK) return false;
    if (!fits(archive.get(), info.number_entry, destination)) return false;
    for (ZPOS64_T index = 0; index < info.number_entry; ++index) {
        if (isRaised(stop) || (index > 0 && unzGoToNextFile(archive.get()) != UNZ_OK)) return false;
        if (!unpackCurrent(archive.get(), destination, stop)) return false;
    }
    return true;
}

}  // namespace qm
