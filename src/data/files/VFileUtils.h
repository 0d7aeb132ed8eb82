#pragma once

#include <atomic>
#include <string>

namespace qm {

// File work for the download cache. Safe on any thread.
class VFileUtils {
public:
    // Unpacks into `destination`, which ends in "/". False when the archive is corrupt, an entry's
    // name leads out of the destination, an entry unpacks to far more than it takes in the archive
    // or to more than any pack holds, a write fails or `stop` is raised; whole files unpacked
    // before that stay.
    static bool unzip(const std::string& zipPath, const std::string& destination,
                      const std::atomic<bool>* stop = nullptr);
};

}  // namespace qm
