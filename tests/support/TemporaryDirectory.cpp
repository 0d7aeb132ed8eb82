/*
 * Makes a uniquely named directory in the system's temporary place and removes it with the object.
 */
#include "tests/support/TemporaryDirectory.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "engine/io/Files.h"

namespace qm::test {

TemporaryDirectory::TemporaryDirectory() : path_(std::filesystem::temp_directory_path() / "quillmoor-test-XXXXXX") {
    // mkdtemp replaces the X's in `path_` itself, which then holds the real name.
    if (!mkdtemp(path_.data())) throw std::runtime_error("cannot make " + path_);
}

TemporaryDirectory::~TemporaryDirectory() {
    files::remove(path_);
}

}  // namespace qm::test
