#pragma once

#include <optional>

#include "framework/VScene.h"

namespace qm {

class VRowLayout;
class VuiScrollView;

// What the category map and the step list share: a strip of cards that scrolls sideways and keeps its place.
class PdStripScene : public VScene {
public:
    // Builds the strip anew from the cache; with `animate` the cards fly in.
    virtual void reloadContent(bool animate) = 0;

protected:
    static constexpr Size kCardSize{460, 500};

    struct Strip {
        RefPtr<VRowLayout> row;
        // Where the card that is next to learn stands in the row.
        std::optional<float> currentX{};
        // Scrolls to that card even when the pupil left the strip elsewhere.
        bool followCurrent = false;
        float marginLeft = 0;
        float marginRight = 0;
    };

    void willLoad() override;
    void willEnter() override;
    void willExit() override;

    int productId() const { return intent["product_id"].asInt(); }

    // The beat that marks the card to learn next.
    static void pulse(Node* button);
    void showStrip(const Strip& strip, bool animate);

private:
    VuiScrollView* scrollView() const;
    float offsetFor(const Strip& strip) const;
};

}  // namespace qm
