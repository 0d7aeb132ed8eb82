#pragma once

#include <string>

#include "ui/buttons/VButtonBase.h"

namespace qm {

// A button that plays the click sound, usually built from sprite frames.
class VButton : public VButtonBase {
public:
    // An empty name means no such face. A missing normal frame leaves a faceless button of size zero.
    static RefPtr<VButton> create(const std::string& normal, const std::string& pressed = "",
                                  const std::string& disabled = "");
    static RefPtr<VButton> create(RefPtr<Node> normal, RefPtr<Node> pressed = nullptr, RefPtr<Node> disabled = nullptr);
    // An invisible hit area.
    static RefPtr<VButton> create(Size size);

    bool initWithImage(const std::string& normal, const std::string& pressed, const std::string& disabled);

    void triggerClick() override;
};

}  // namespace qm
