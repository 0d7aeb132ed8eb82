#pragma once

#include <atomic>
#include <list>
#include <memory>
#include <string>

#include "engine/core/Singleton.h"

namespace qm {

// Removes folders on threads of their own, so that a pack of thousands of files leaves without holding up a frame.
// A folder is first renamed into a removal folder on the same disk, so that its name is free for a new one at once
// and nothing that is made there afterwards meets the removal. Main thread only, apart from the removals themselves.
class FolderRemovals : public Singleton<FolderRemovals> {
public:
    // Removes what a killed app left in `aside`, which ends in "/" and is made when missing.
    void sweep(const std::string& aside);
    // The folder or file with all that it holds. What cannot be moved into `aside` is removed before this returns.
    void remove(const std::string& path, const std::string& aside);
    bool isIdle() const;
    // Forgets the removals that have ended.
    void collect();

private:
    struct Removal {
        std::string path;
        std::atomic<bool> done{false};

        static bool isOver(const std::shared_ptr<Removal>& removal) {
            return removal->done.load(std::memory_order_acquire);
        }
    };

    void start(const std::string& path);

    unsigned moved_ = 0;
    std::list<std::shared_ptr<Removal>> removals_;
};

}  // namespace qm
