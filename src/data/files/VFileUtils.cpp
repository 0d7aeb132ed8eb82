#include "data/files/VFileUtils.h"

#include <minizip/unzip.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>

#include "base/SafePath.h"
#include "engine/io/Files.h"

namespace qm {
namespace {

constexpr size_t kMaxNameLength = 512;
constexpr size_t kChunkSize = 8192;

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

bool copyCurrent(unzFile archive, const std::string& target, const std::atomic<bool>* stop) {
    if (unzOpenCurrentFile(archive) != UNZ_OK) return false;
    std::ofstream out(target, std::ios::binary);
    std::array<char, kChunkSize> chunk;
    int count = -1;
    while (out && !isRaised(stop) && (count = unzReadCurrentFile(archive, chunk.data(), chunk.size())) > 0)
        out.write(chunk.data(), count);
    out.close();
    // Closing checks the CRC, but only of an entry that was read to its stated end.
    const bool whole = count == 0 && unzeof(archive) == 1;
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
    for (ZPOS64_T index = 0; index < info.number_entry; ++index) {
        if (isRaised(stop) || (index > 0 && unzGoToNextFile(archive.get()) != UNZ_OK)) return false;
        if (!unpackCurrent(archive.get(), destination, stop)) return false;
    }
    return true;
}

}  // namespace qm
