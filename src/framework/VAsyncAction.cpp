#include "framework/VAsyncAction.h"

#include "framework/VAsync.h"

namespace qm {

void VAsyncAction::start() {
    for (const auto callbacks = callbacks_; const auto& callback : callbacks) {
        if (callback) callback();
    }
}

void VAsyncAction::finish() {
    queue_->finishAction(this);
}

}  // namespace qm
