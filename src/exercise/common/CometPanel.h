#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace qm {

/// A comet that carries a short announcement across the top of the screen, and removes itself after 4.3 s.
class CometPanel : public Node {
public:
    static RefPtr<CometPanel> create(const std::string& text) { return makeRef<CometPanel>(text); }
    explicit CometPanel(const std::string& text);

private:
    void addTail(float fromX, float toX, float seconds);
    void addBox(const std::string& text);
    void explode();
};

}  // namespace qm
