#pragma once

#include <string>
#include <vector>

namespace qm::demo {

struct ZipEntry {
    std::string name;
    std::string bytes;
};

// The bytes of an uncompressed zip archive. The same entries always give the same bytes, so a
// download of one can be resumed.
std::string makeZip(const std::vector<ZipEntry>& entries);

}  // namespace qm::demo
