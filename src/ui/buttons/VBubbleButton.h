#pragma once

#include <string>

#include "ui/buttons/VButtonBase.h"

namespace qm {

// An icon button over a pulsing glow, with an optional number badge and an optional bounce that asks for attention.
class VBubbleButton : public VButtonBase {
public:
    // All four are frame names. Null when the glow frame is missing; the others are optional.
    static RefPtr<VBubbleButton> create(const std::string& glow, const std::string& normal, const std::string& pressed,
                                        const std::string& badge = "");

    bool init(const std::string& glow, const std::string& normal, const std::string& pressed, const std::string& badge);

    // Below 1 the badge is hidden.
    void setNumber(int number);
    // Starts the periodic bounce after `delay` seconds, or stops it.
    void setEnableAction(bool enable, float delay = 0);
    // Shrinks the glow to nothing.
    void hideBubble(float duration);

    void triggerPress() override;
    void triggerClick() override;

private:
    void bounce();

    RefPtr<Node> glow_;
    RefPtr<Node> badge_;
    bool bouncing_ = false;
};

}  // namespace qm
