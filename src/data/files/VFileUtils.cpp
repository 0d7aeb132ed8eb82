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
#include <memory>

#include "base/SafePath.h"
#include "engine/io/Files.h"

namespace qm {
namespace {

constexpr size_t kMaxNameLength = 512;
constexpr size_t kChunkSize = 8192;
// An entry may unpack to at most this, far more than any pack of ours holds.
constexpr std::uint64_t kMostEntryBytes = std::uint64_t{256} << 20;
// Beyond this size an entry may be at most kMostExpansion times what it takes in the archive. Blank pictures and
// repetitive text compress further, but not at the sizes where an archive built to explode does its harm.
constexpr std::uint64_t kFreelyExpanding = 1 << 20;
constexpr std::uint64_t kMostExpansion = 100;
// The whole archive, whatever its entries each may do: at most this many entries, which together unpack to at most
// kMostArchiveExpansion times the archive's size, or kFreelyExpandingArchive when that is more, and never past
// kMostArchiveBytes. Our packs hold a few dozen pictures, sounds and texts that take at most twice their size
// unpacked.
constexpr std::uint64_t kMostEntries = 1024;
constexpr std::uint64_t kFreelyExpandingArchive = std::uint64_t{8} << 20;
constexpr std::uint64_t kMostArchiveExpansion = 20;
constexpr std::uint64_t kMostArchiveBytes = std::uint64_t{512} << 20;

bool isRaised(const std::atomic<bool>* stop) {
    return stop && *stop;
}

// Empty when it cannot be read whole.
std::string currentName(unzFile archive) {
    std::array<char, kMaxNameLength> name{};
    unz_file_info64 info{};
    const bool read =
        unzGetCurrentFileInfo64(archive, &info, name.data(), name.size(), nullptr, 0, nullptr, 0) == UNZ_OK;
    return read && info.size_filename <= name.size() ? std::string(name.data(), info.size_filename) : std::string();
}

// What the current entry may unpack to. Its stated sizes are the archive's word, so the compressed size counts
// for no more than the whole archive.
std::uint64_t mostBytes(unzFile archive, std::uint64_t archiveSize) {
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return 0;
    const std::uint64_t packed = std::min<std::uint64_t>(info.compressed_size, archiveSize);
    const std::uint64_t most = std::min(std::max(kFreelyExpanding, packed * kMostExpansion), kMostEntryBytes);
    return info.uncompressed_size <= most ? most : 0;
}

// What the whole archive may unpack to.
std::uint64_t mostArchiveBytes(std::uint64_t archiveSize) {
    return std::min(std::max(kFreelyExpandingArchive, archiveSize * kMostArchiveExpansion), kMostArchiveBytes);
}

// Free bytes where the archive unpacks, or 0 when that cannot be told. The folder may not be there yet, since
// unpacking makes it: then the disk is the one of the nearest folder above it that is.
std::uint64_t freeBytes(const std::string& directory) {
    std::filesystem::path folder = std::filesystem::path(directory).lexically_normal();
    if (!folder.has_filename()) folder = folder.parent_path();
    struct statvfs space {};
    while (statvfs(folder.c_str(), &space) != 0) {
        if (errno != ENOENT || !folder.has_relative_path() || folder == ".") return 0;
        folder = folder.parent_path();
        if (folder.empty()) folder = ".";
    }
    return std::uint64_t{space.f_bavail} * space.f_frsize;
}

// Whether the archive stays within its bounds as its entries state them, and the disk holds what they state, so
// that an archive that cannot be unpacked whole is refused before a byte of it is written. No entry is read past
// the size it states.
bool fits(unzFile archive, ZPOS64_T entries, std::uint64_t archiveSize, const std::string& destination) {
    if (entries > kMostEntries) return false;
    std::uint64_t stated = 0;
    for (ZPOS64_T index = 0; index < entries; ++index) {
        unz_file_info64 info{};
        if ((index > 0 && unzGoToNextFile(archive) != UNZ_OK) ||
            unzGetCurrentFileInfo64(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
            mostBytes(archive, archiveSize) == 0) {
            return false;
        }
        stated += info.uncompressed_size;
        if (stated > mostArchiveBytes(archiveSize)) return false;
    }
    return stated <= freeBytes(destination) && unzGoToFirstFile(archive) == UNZ_OK;
}

bool copyCurrent(unzFile archive, const std::string& target, std::uint64_t archiveSize, const std::atomic<bool>* stop) {
    const std::uint64_t most = mostBytes(archive, archiveSize);
    if (most == 0 || unzOpenCurrentFile(archive) != UNZ_OK) return false;
    std::ofstream out(target, std::ios::binary);
    std::array<char, kChunkSize> chunk;
    std::uint64_t written = 0;
    int count = -1;
    while (out && !isRaised(stop) && written <= most &&
           (count = unzReadCurrentFile(archive, chunk.data(), chunk.size())) > 0) {
        out.write(chunk.data(), count);
        written += count;
    }
    out.close();
    // Closing checks the CRC, but only of an entry that was read to its stated end.
    const bool whole = count == 0 && unzeof(archive) == 1 && written <= most;
    return unzCloseCurrentFile(archive) == UNZ_OK && whole && out;
}

bool unpackCurrent(unzFile archive, const std::string& destination, std::uint64_t archiveSize,
                   const std::atomic<bool>* stop) {
    const std::string name = currentName(archive);
    if (name == "./") return true;
    if (!isSafeRelativePath(name)) return false;
    const std::string target = destination + name;
    if (name.ends_with('/')) return files::makeDirectories(target);

    files::makeDirectories(std::filesystem::path(target).parent_path());
    // Under a name of its own until it is whole, so that neither a look-up nor a later attempt meets a torn file.
    const std::string partial = target + ".unzip" + std::to_string(gettid());
    if (copyCurrent(archive, partial, archiveSize, stop) && files::rename(partial, target)) return true;
    files::remove(partial);
    return false;
}

}  // namespace

bool VFileUtils::unzip(const std::string& zipPath, const std::string& destination, const std::atomic<bool>* stop) {
    const std::unique_ptr<void, decltype(&unzClose)> archive(unzOpen64(zipPath.c_str()), unzClose);
    unz_global_info64 info{};
    if (!archive || unzGetGlobalInfo64(archive.get(), &info) != UNZ_OK) return false;
    std::error_code error;
    const std::uint64_t archiveSize = std::filesystem::file_size(zipPath, error);
    if (error || !fits(archive.get(), info.number_entry, archiveSize, destination)) return false;
    for (ZPOS64_T index = 0; index < info.number_entry; ++index) {
        if (isRaised(stop) || (index > 0 && unzGoToNextFile(archive.get()) != UNZ_OK)) return false;
        if (!unpackCurrent(archive.get(), destination, archiveSize, stop)) return false;
    }
    return true;
}

}  // namespace qm
