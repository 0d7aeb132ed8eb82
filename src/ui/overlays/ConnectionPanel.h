#pragma once

#include <string>

#include "engine/scene/Layer.h"

namespace qm {

/// Blocks every touch while a request runs; after 0.1 s it shows a spinner and a line of text.
class ConnectionPanel : public Layer {
public:
    static RefPtr<ConnectionPanel> create(bool dim);
    /// With a text of its own, which may be empty.
    static RefPtr<ConnectionPanel> create(bool dim, const std::string& tip);
    explicit ConnectionPanel(bool dim);

    /// Takes effect only before the spinner appears.
    void setTip(const std::string& text) { tip_ = text; }

private:
    void build(bool dim);

    std::string tip_ = "正在联网同步数据，请保持网络畅通";
};

}  // namespace qm
