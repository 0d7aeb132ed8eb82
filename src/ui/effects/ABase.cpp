/*
 * Calls a copy of the callback while holding the node, as the callback may release or replace
 * either.
 */
#include "ui/effects/ABase.h"

namespace qm {

void ABase::animFinishedEvent() {
    const RefPtr<Node> keepAlive = this;
    if (const auto callback = finished_) callback(this, 1);
}

}  // namespace qm
