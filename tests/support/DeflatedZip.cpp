#include "tests/support/DeflatedZip.h"

#include <minizip/zip.h>
#include <zlib.h>

#include <algorithm>
#include <stdexcept>

#include "base/Text.h"
#include "engine/io/Files.h"
#include "tests/support/TemporaryDirectory.h"

namespace qm::test {
namespace {

// An empty block that ends the stream.
constexpr char kLastBlock[] = {0x03, 0x00};

}  // namespace

std::string rawDeflated(const std::string& bytes, bool ends) {
    z_stream stream{};
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::string packed(deflateBound(&stream, bytes.size()) + 16, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = static_cast<uInt>(packed.size());
    deflate(&stream, ends ? Z_FINISH : Z_FULL_FLUSH);
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    return packed;
}

std::string deflatedZip(const std::vector<DeflatedEntry>& entries) {
    const TemporaryDirectory directory;
    const std::string path = directory.path("archive.zip");
    zipFile archive = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!archive) throw std::runtime_error("cannot write " + path);
    for (const auto& entry : entries) {
        const zip_fileinfo info{};
        zipOpenNewFileInZip2(archive, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                             Z_DEFAULT_COMPRESSION, 1);
        // Pieces of a megabyte or so, which deflate about as far as the whole would.
        const auto each = static_cast<std::size_t>(
            std::clamp<long long>((1 << 20) / std::max<long long>(1, static_cast<long long>(entry.bytes.size())), 1,
                                  std::max(entry.times, 1)));
        uLong crc = crc32(0, nullptr, 0);
        const auto write = [&](std::size_t copies, std::size_t times) {
            std::string bytes;
            for (std::size_t copy = 0; copy < copies; ++copy) bytes += entry.bytes;
            // A megabyte of nothing deflated once and written a thousand times is a gigabyte.
            const std::string piece = rawDeflated(bytes, false);
            const uLong pieceCrc =
                crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
            for (std::size_t time = 0; time < times; ++time) {
                zipWriteInFileInZip(archive, piece.data(), static_cast<unsigned>(piece.size()));
                crc = crc32_combine(crc, pieceCrc, static_cast<z_off_t>(bytes.size()));
            }
        };
        const auto times = static_cast<std::size_t>(std::max(entry.times, 1));
        write(each, times / each);
        if (times % each) write(times % each, 1);
        zipWriteInFileInZip(archive, kLastBlock, sizeof kLastBlock);
        zipCloseFileInZipRaw64(archive, entry.bytes.size() * times, crc);
    }
    zipClose(archive, nullptr);
    return files::read(path).value();
}

std::string deepFoldersZip() {
    const TemporaryDirectory directory;
    const std::string path = directory.path("archive.zip");
    zipFile archive = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!archive) throw std::runtime_error("cannot write " + path);
    for (int entry = 0; entry < 1024; ++entry) {
        std::string name = format("%04d/", entry);
        while (name.size() < 509) name += "a/";
        const zip_fileinfo info{};
        zipOpenNewFileInZip(archive, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, 0, 0);
        zipCloseFileInZip(archive);
    }
    zipClose(archive, nullptr);
    return files::read(path).value();
}

}  // namespace qm::test
