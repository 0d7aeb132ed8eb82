#pragma once

#include <atomic>
#include <string>

namespace qm {

// File work for the download cache. Safe on any thread.
class VFileUtils {
public:
    // Unpacks into `destination`, which ends in "/". False when the archive is corrupt, an entry's
    // name leads out of the destination, a write fails or `stop` is raised; whole files unpacked
    // before that stay. An archive whose files and folders, as it states them, the disk has not the
    // room for, or that go past the archive budgets, is refused before anything is written.
    static bool unzip(const std::string& zipPath, const std::string& destination,
                      const std::atomic<bool>* stop = nullptr);
};

}  // namespace qm
