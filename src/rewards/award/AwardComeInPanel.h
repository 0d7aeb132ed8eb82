#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace qm {

class Label;

/// A banner with an icon and a line of text that slides in from the right, stays a moment and slides out.
/// Place its centre 300 beyond the screen's right edge, add it and call comeIn.
class AwardComeInPanel : public Node {
public:
    static RefPtr<AwardComeInPanel> create(RefPtr<Node> icon, const std::string& text) {
        return makeRef<AwardComeInPanel>(std::move(icon), text);
    }
    AwardComeInPanel(RefPtr<Node> icon, const std::string& text);

    void comeIn();
    void changeString(const std::string& text);

    /// The sparks and the flash with which an award arrives.
    struct Bang {
        float sparkScale = 1;
        float flashScale = 1.67f;
        int sparkZ = 3;
        int flashZ = 5;
    };
    static void addBang(Node* parent, Vec2 at, const Bang& bang);

private:
    Vec2 iconPosition() const { return center() - Vec2{300, 0}; }

    Label* tip_;
};

}  // namespace qm
