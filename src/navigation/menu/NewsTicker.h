#pragma once

#include "base/Json.h"
#include "engine/scene/Node.h"

namespace qm {

// Scrolls each news item once from right to left, in order of id, and hides while there is none.
// Where it got to is kept in the player's session, so the next screen's ticker carries on from there.
class NewsTicker : public Node {
public:
    NewsTicker();

    void rememberPosition();

private:
    void showNextNews();
    // `resumeAt` is where an earlier ticker left the item's right edge; 0 starts it afresh.
    void scroll(const Json& item, float speed, float resumeAt);
    void hideOnceEmpty();

    Node* strip_;
    bool itemIsEntering_ = false;
};

}  // namespace qm
