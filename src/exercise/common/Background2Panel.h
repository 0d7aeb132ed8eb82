#pragma once

#include "engine/scene/Layer.h"

namespace qm {

/// The full-screen paper behind the explanations and the mistake book.
class Background2Panel : public Layer {
public:
    static RefPtr<Background2Panel> create() { return makeRef<Background2Panel>(); }
    Background2Panel();
};

}  // namespace qm
