#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace qm {

// A web page that the host shows over this node's place on the screen, scaled to fit. Placed by its centre.
// Where the host has no web view, the node says so instead.
class WebView : public Node {
public:
    static RefPtr<WebView> create(std::string url, Size size) { return makeRef<WebView>(std::move(url), size); }
    WebView(std::string url, Size size);

    void onEnter() override;
    void onExit() override;
    void update(float seconds) override;

private:
    std::string url_;
    int viewId_ = -1;
    Rect placedAt_;
};

}  // namespace qm
