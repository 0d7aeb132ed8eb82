#pragma once

#include <atomic>
#include <list>
#include <memory>
#include <string>

namespace qm {

// Removes folders on threads of their own, so that a pack of thousands of files leaves without holding up a frame.
// A folder is first renamed into the removal folder, on the same disk, so that its name is free for a new one at once
// and nothing that is made there afterwards meets the removal. What a killed app left in the removal folder goes when
// the next one begins to use it. Main thread only, apart from the removals themselves.
class FolderRemovals {
public:
    // `aside` ends in "/"; it is made when missing.
    void useFolder(const std::string& aside);
    // The folder or file with all that it holds. A folder that cannot be moved aside is removed before this returns.
    void remove(const std::string& path);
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

    std::string aside_;
    std::list<std::shared_ptr<Removal>> removals_;
};

}  // namespace qm
