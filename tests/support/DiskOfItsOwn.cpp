#include "tests/support/DiskOfItsOwn.h"

#include <sched.h>
#include <sys/mount.h>

#include "base/Text.h"

namespace qm::test {

bool mountDiskOfItsOwn(const std::string& folder, std::uint64_t bytes, std::uint64_t files) {
    const std::string options = format("size=%llu,nr_inodes=%llu", static_cast<unsigned long long>(bytes),
                                       static_cast<unsigned long long>(files));
    return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

}  // namespace qm::test
