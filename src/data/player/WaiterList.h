#pragma once

#include <list>
#include <memory>
#include <string>

#include "data/Callbacks.h"

namespace qm {

// The callbacks that wait for reads and for the sync, each under the key of what it waits for.
class WaiterList {
public:
    void add(const std::string& key, const void* target, StatusCallback callback);
    // Whether an answer for the key is still to come. Waiters that were removed count.
    bool awaits(const std::string& key) const;
    void remove(const void* target);

    // Calls the key's waiters in order. A callback may remove waiters, destroy this list, or add waiters, which then
    // wait for the next answer.
    void answer(const std::string& key, bool ok, const std::string& message);

private:
    struct Waiter {
        std::string key;
        CallbackContext context;
        bool due = false;
    };

    std::list<std::shared_ptr<Waiter>> waiters_;
};

}  // namespace qm
