#pragma once

#include <string>

#include "engine/scene/Layer.h"

namespace qm {

/// One remote picture enlarged over the dimmed screen. Any tap or the back key removes it.
/// A plain layer, not a VPanel: the caller adds it on top of the scene's root.
class ImagePreviewPanel : public Layer {
public:
    static RefPtr<ImagePreviewPanel> create(const std::string& url);
    explicit ImagePreviewPanel(const std::string& url);

protected:
    void onEnter() override;
    void onExit() override;

private:
    void addPicture(const std::string& url);
    void addCloseButton();
    void closeOnAnyTap();
};

}  // namespace qm
