#include "tests/support/DeflatedZip.h"

#include <minizip/zip.h>

#include <stdexcept>

#include "engine/io/Files.h"
#include "tests/support/TemporaryDirectory.h"

namespace qm::test {

std::string deflatedZip(const std::vector<DeflatedEntry>& entries) {
    const TemporaryDirectory directory;
    const std::string path = directory.path("archive.zip");
    zipFile archive = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!archive) throw std::runtime_error("cannot write " + path);
    for (const auto& entry : entries) {
        const zip_fileinfo info{};
        zipOpenNewFileInZip(archive, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                            Z_DEFAULT_COMPRESSION);
        for (int time = 0; time < entry.times; ++time)
            zipWriteInFileInZip(archive, entry.bytes.data(), static_cast<unsigned>(entry.bytes.size()));
        zipCloseFileInZip(archive);
    }
    zipClose(archive, nullptr);
    return files::read(path).value();
}

}  // namespace qm::test
