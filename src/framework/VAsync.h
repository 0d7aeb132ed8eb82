#pragma once

#include <deque>
#include <memory>
#include <string>

#include "engine/core/Singleton.h"
#include "framework/Pump.h"
#include "framework/VAsyncAction.h"

namespace qm {

/// Runs queued actions one at a time on the frame loop, each for its life time.
class VAsync : public Singleton<VAsync> {
public:
    VAsync();

    /// Queues an action for the caller to fill. Higher priorities go first, equal ones in the order created.
    VAsyncAction* createAction(int priority = 0);

    /// Drops every action and names the group that the next ones belong to.
    void start(const std::string& group);
    /// Drops every action if this is the current group. A screen calls it in willExit.
    void clear(const std::string& group);

    void finishAction(VAsyncAction* action);
    void removeAction(VAsyncAction* action);
    void startNextAction();

private:
    void tick(float dt);

    std::shared_ptr<VAsyncAction> current_;
    std::deque<std::shared_ptr<VAsyncAction>> waiting_;
    float remaining_ = 0;
    std::string group_;
    Pump pump_;
};

}  // namespace qm
