#include "data/files/VFileUtils.h"

#include <minizip/unzip.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unicode/ucnv.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>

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

constexpr std::uint32_t kNoSize32 = 0xFFFFFFFF;  // the real size is in the 64-bit extension
constexpr std::uint16_t kZip64Field = 0x0001;
constexpr std::uint16_t kUnicodePathField = 0x7075;
constexpr unsigned long kUtf8Flag = 1 << 11;
// The systems that made an archive, as it states them, whose tools write names in the code page of the system's
// locale rather than in UTF-8: MS-DOS and Windows on FAT, OS/2, Windows on NTFS, and Windows on VFAT.
constexpr unsigned kCodePageHosts[] = {0, 6, 11, 14};

std::uint64_t littleEndian(std::string_view bytes) {
    std::uint64_t value = 0;
    for (size_t at = bytes.size(); at-- > 0;) value = (value << 8) | static_cast<unsigned char>(bytes[at]);
    return value;
}

// The data of the extra field with that tag, or nothing.
std::optional<std::string_view> extraField(std::string_view extra, std::uint16_t tag) {
    constexpr size_t kHead = 4;
    while (extra.size() >= kHead) {
        const size_t size = littleEndian(extra.substr(2, 2));
        if (extra.size() - kHead < size) return std::nullopt;
        if (littleEndian(extra.substr(0, 2)) == tag) return extra.substr(kHead, size);
        extra.remove_prefix(kHead + size);
    }
    return std::nullopt;
}

// GBK, as Chinese Windows writes names, in UTF-8, with ICU's substitute for what is no GBK; empty when it cannot be
// converted.
std::string fromGbk(std::string_view bytes) {
    UErrorCode error = U_ZERO_ERROR;
    std::string text(bytes.size() * 3 / 2 + 4, '\0');
    const int32_t length = ucnv_convert("UTF-8", "GBK", text.data(), static_cast<int32_t>(text.size()), bytes.data(),
                                        static_cast<int32_t>(bytes.size()), &error);
    if (U_FAILURE(error)) return {};
    text.resize(static_cast<size_t>(length));
    return text;
}

// A name as the tools that unpack archives read it: in UTF-8 when the archive says so, else the Unicode path that
// Info-ZIP adds beside a name of a code page, else in GBK when a system of code pages made the archive, and else as
// it is. Either slash divides folders, as Windows takes a backslash.
std::string decodedName(std::string_view raw, std::string_view extra, const unz_file_info64& info) {
    std::string name(raw);
    const auto unicode = extraField(extra, kUnicodePathField);
    constexpr size_t kUnicodeHead = 5;  // a version of 1, then the CRC-32 of the name it stands for
    const unsigned host = static_cast<unsigned>(info.version >> 8);
    if (info.flag & kUtf8Flag) {
        // As it is.
    } else if (unicode && unicode->size() > kUnicodeHead && (*unicode)[0] == 1 &&
               littleEndian(unicode->substr(1, 4)) ==
                   crc32(0, reinterpret_cast<const Bytef*>(raw.data()), static_cast<uInt>(raw.size()))) {
        name = unicode->substr(kUnicodeHead);
    } else if (std::ranges::find(kCodePageHosts, host) != std::end(kCodePageHosts)) {
        if (std::string converted = fromGbk(raw); !converted.empty()) name = std::move(converted);
    }
    std::ranges::replace(name, '\\', '/');
    return name;
}

// What the central directory states of the current entry; a name is empty when it cannot be read whole.
struct Entry {
    std::string name;
    std::uint64_t size = 0;  // unpacked
    uLong crc = 0;
};

std::optional<Entry> currentEntry(unzFile archive) {
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return std::nullopt;
    if (info.size_filename > budget::kMostArchiveNameBytes) return Entry{};
    std::string raw(info.size_filename, '\0');
    std::string extra(info.size_file_extra, '\0');
    if (unzGetCurrentFileInfo64(archive, &info, raw.data(), raw.size(), extra.data(), extra.size(), nullptr, 0) !=
        UNZ_OK) {
        return std::nullopt;
    }
    Entry entry{.name = decodedName(raw, extra, info), .size = info.uncompressed_size, .crc = info.crc};
    // minizip leaves the 32-bit mark where the 64-bit extension holds a size, as Info-ZIP's zip -fz writes them. The
    // extension holds the sizes that are so marked, the unpacked one first.
    if (info.uncompressed_size == kNoSize32) {
        const auto sizes = extraField(extra, kZip64Field);
        if (!sizes || sizes->size() < 8) return std::nullopt;
        entry.size = littleEndian(sizes->substr(0, 8));
    }
    return entry;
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

// What is left of the room once the reserve is kept; an unknown room stays unknown.
std::uint64_t beyondReserve(std::uint64_t room, std::uint64_t reserve) {
    return room == kUnknown ? kUnknown : room - std::min(room, reserve);
}

// The folders that the entries' names make: a name makes one for every "/" in it, and those that it shares with the
// name before it were counted with that one. Tools list a folder's entries together, so this counts each folder
// once in their archives, and more often, never less, in one that goes back to a folder it left. It keeps only the
// name before, whatever the number of folders.
class Folders {
public:
    void addAlong(std::string_view name) {
        size_t shared = 0;
        for (size_t at = 0; at < std::min(name.size(), previous_.size()) && name[at] == previous_[at]; ++at) {
            if (name[at] == '/') shared = at + 1;
        }
        count_ += static_cast<std::uint64_t>(std::ranges::count(name.substr(shared), '/'));
        previous_.assign(name);
    }
    std::uint64_t count() const { return count_; }

private:
    std::string previous_;
    std::uint64_t count_ = 0;
};

// Whether what the entries state that they put on disk, files and folders, fits the room there beside the reserve,
// so that an archive that cannot be unpacked whole is refused before a byte of it is written. It stops at the first
// entry past the room. No entry is read past the size it states.
bool fits(unzFile archive, ZPOS64_T entries, const std::string& destination) {
    const Room room = roomAt(destination);
    const std::uint64_t mostBlocks =
        beyondReserve(room.bytes, budget::kArchiveReserveBytes) / budget::kArchiveBlockBytes;
    const std::uint64_t mostNodes = beyondReserve(room.nodes, budget::kArchiveReserveNodes);
    Folders folders;
    std::uint64_t files = 0;
    std::uint64_t fileBlocks = 0;
    for (ZPOS64_T index = 0; index < entries; ++index) {
        if (index > 0 && unzGoToNextFile(archive) != UNZ_OK) return false;
        const auto entry = currentEntry(archive);
        if (!entry || entry->name.empty()) return false;
        folders.addAlong(entry->name);
        if (!entry->name.ends_with('/')) {
            ++files;
            fileBlocks += 1 + blocksOf(entry->size);
        }
        if (files + folders.count() > mostNodes || fileBlocks + folders.count() > mostBlocks) return false;
    }
    return unzGoToFirstFile(archive) == UNZ_OK;
}

bool copyCurrent(unzFile archive, const Entry& entry, const std::string& target, const std::atomic<bool>* stop) {
    if (unzOpenCurrentFile(archive) != UNZ_OK) return false;
    std::ofstream out(target, std::ios::binary);
    std::array<char, kChunkSize> chunk;
    std::uint64_t written = 0;
    uLong crc = crc32(0, nullptr, 0);
    int count = -1;
    while (out && !isRaised(stop) && written <= entry.size &&
           (count = unzReadCurrentFile(archive, chunk.data(), chunk.size())) > 0) {
        out.write(chunk.data(), count);
        crc = crc32(crc, reinterpret_cast<const Bytef*>(chunk.data()), static_cast<uInt>(count));
        written += count;
    }
    out.close();
    // Checked here: minizip checks the CRC only of an entry whose size it read itself, which those with the 64-bit
    // extension are not.
    const bool whole = count == 0 && written == entry.size && crc == entry.crc;
    return unzCloseCurrentFile(archive) == UNZ_OK && whole && out;
}

// The folders of `name` up to its last "/", made below the destination and never the destination itself: once that
// has gone (its group was removed), an unpacking that is still on its way makes nothing of it again.
bool makeFoldersOf(const std::string& destination, std::string_view name) {
    for (size_t slash = name.find('/'); slash != std::string_view::npos; slash = name.find('/', slash + 1)) {
        const std::string folder = destination + std::string(name.substr(0, slash));
        if (::mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return true;
}

bool unpackCurrent(unzFile archive, const std::string& destination, const std::atomic<bool>* stop) {
    const auto entry = currentEntry(archive);
    if (!entry) return false;
    const std::string& name = entry->name;
    if (name == "./") return true;
    if (!isSafeRelativePath(name)) return false;
    const std::string target = destination + name;
    if (!makeFoldersOf(destination, name)) return false;
    if (name.ends_with('/')) return true;

    // Under a name of its own until it is whole, so that neither a look-up nor a later attempt meets a torn file.
    const std::string partial = target + ".unzip" + std::to_string(gettid());
    if (copyCurrent(archive, *entry, partial, stop) && !isRaised(stop) && files::rename(partial, target)) return true;
    files::remove(partial);
    return false;
}

// An archive of no entries is its end record alone, with its comment. minizip does not open it.
bool holdsNothing(const std::string& zipPath) {
    constexpr size_t kEndRecord = 22;
    constexpr std::uint64_t kMostComment = 0xFFFF;
    const std::int64_t size = files::size(zipPath);
    if (size < static_cast<std::int64_t>(kEndRecord) || size > static_cast<std::int64_t>(kEndRecord + kMostComment)) {
        return false;
    }
    const std::string record = files::read(zipPath).value_or("").substr(0, kEndRecord);
    return record.size() == kEndRecord && record.starts_with("PK\5\6") &&
           littleEndian(std::string_view(record).substr(8, 4)) == 0 &&
           kEndRecord + littleEndian(std::string_view(record).substr(20, 2)) == static_cast<std::uint64_t>(size);
}

}  // namespace

bool VFileUtils::unzip(const std::string& zipPath, const std::string& destination, const std::atomic<bool>* stop) {
    const std::unique_ptr<void, decltype(&unzClose)> archive(unzOpen64(zipPath.c_str()), unzClose);
    if (!archive && holdsNothing(zipPath)) return true;
    unz_global_info64 info{};
    if (!archive || unzGetGlobalInfo64(archive.get(), &info) != UNZ_OK) return false;
    if (!fits(archive.get(), info.number_entry, destination) || !files::makeDirectories(destination)) return false;
    for (ZPOS64_T index = 0; index < info.number_entry; ++index) {
        if (isRaised(stop) || (index > 0 && unzGoToNextFile(archive.get()) != UNZ_OK)) return false;
        if (!unpackCurrent(archive.get(), destination, stop)) return false;
    }
    return true;
}

}  // namespace qm
