#pragma once

#include "framework/VPanel.h"

namespace qm {

/// Celebrates a new gadget. Intent: "data" (the gadget), "item_index" (its card's position on the page), "image_dir",
/// and the "delay" in seconds during which nothing shows.
class KsGetGadgetPanel : public VPanel {
protected:
    void willEnter() override;

private:
    void play();
    void addGadget(Node* container);
};

}  // namespace qm
