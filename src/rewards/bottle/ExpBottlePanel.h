#pragma once

#include "engine/scene/Node.h"

namespace qm {

class ExpBottlePanel : public Node {
public:
    static RefPtr<ExpBottlePanel> create() { return makeRef<ExpBottlePanel>(); }
    void setMusicEnable(bool /*enabled*/) {}
};

}  // namespace qm
