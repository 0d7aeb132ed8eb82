#include "framework/VFragment.h"

#include "framework/VScene.h"

namespace qm {

bool VFragment::isInForground() const {
    return parent_ && parent_->isInForground();
}

}  // namespace qm
