#pragma once

#include <cstdint>
#include <string>

namespace qm::test {

// Mounts a disk in memory on `folder`, which must be there, seen by the calling thread alone (and what it starts
// after), with room for `bytes` in `files` files and folders; as unpacking and replies leave a reserve of the free
// space, a caller adds that to what it wants room for. False where this machine lets no test mount one.
bool mountDiskOfItsOwn(const std::string& folder, std::uint64_t bytes, std::uint64_t files);

}  // namespace qm::test
