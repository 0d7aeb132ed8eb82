#pragma once

#include <string>

#include "ui/buttons/VButtonBase.h"

namespace qm {

// The standard text button. Its skin ("bs", "bm", "bmf", "gm" or "gmf") selects the faces and the bitmap font of the
// caption, so every character of the caption needs a frame in that font: a fixed caption goes in captions.json beside
// this file.
class VaButton : public VButtonBase {
public:
    // Null when the skin has no normal face.
    static RefPtr<VaButton> create(const std::string& caption, const std::string& skin = "bs");

    bool init(const std::string& caption, const std::string& skin);

    // A second, smaller line under the caption; laid out for the "bs" skin.
    void setExtraText(const std::string& text);

    void triggerClick() override;
    std::string visibleText() const override { return caption_; }

private:
    std::string caption_;
    std::string font_;
};

}  // namespace qm
