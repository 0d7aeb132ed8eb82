#pragma once

#include "framework/VPanel.h"

namespace qm {

/// The story map: the gadgets with their chips, and a flag for each piece of the story, which replays it once it has
/// been read. Intent: "product_id".
class KsScenarioPanel : public VPanel {
protected:
    void willLoad() override;
    void willEnter() override;

private:
    int productId() const { return intent["product_id"].asInt(); }
    void addRoute(Node* container);
    RefPtr<Node> buildFlag(const Json& slideSet, bool isRead);
};

}  // namespace qm
