#pragma once

#include "engine/scene/Layer.h"

namespace qm {

/// The usual loading node: a spinner that appears after 0.1 s, so that quick loads do not flash.
class LoadingPanel : public Layer {
public:
    /// `dim` darkens the screen, `tip` shows a random tip, `swallow` blocks touches from the start.
    static RefPtr<LoadingPanel> create(bool dim, bool tip, bool swallow);
    LoadingPanel(bool dim, bool tip, bool swallow);

    /// Removes a tip that is already shown.
    void removeTip();

private:
    void build(bool dim, bool tip);
};

}  // namespace qm
