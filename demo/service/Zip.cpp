#include "demo/service/Zip.h"

#include "base/Digest.h"

namespace qm::demo {
namespace {

// Little-endian.
std::string number(size_t value, int width) {
    std::string bytes;
    for (int i = 0; i < width; ++i) bytes += static_cast<char>(value >> (8 * i));
    return bytes;
}

std::string zeros(size_t count) {
    return std::string(count, '\0');
}

// The fields that an entry's own header shares with its line in the directory.
std::string describe(const ZipEntry& entry) {
    const std::string version = number(10, 2);
    const std::string utf8Names = number(1 << 11, 2);
    const std::string methodAndTime = zeros(4);
    const std::string firstDay = number(0x21, 2);
    const std::string size = number(entry.bytes.size(), 4);
    return version + utf8Names + methodAndTime + firstDay + number(crc32(entry.bytes), 4) + size + size +
           number(entry.name.size(), 2) + zeros(2);
}

}  // namespace

std::string makeZip(const std::vector<ZipEntry>& entries) {
    std::string body;
    std::string directory;
    for (const auto& entry : entries) {
        const std::string description = describe(entry);
        directory += "PK\1\2" + number(10, 2) + description + zeros(10) + number(body.size(), 4) + entry.name;
        body += "PK\3\4" + description + entry.name + entry.bytes;
    }
    const std::string count = number(entries.size(), 2);
    return body + directory + "PK\5\6" + zeros(4) + count + count + number(directory.size(), 4) +
           number(body.size(), 4) + zeros(2);
}

}  // namespace qm::demo
