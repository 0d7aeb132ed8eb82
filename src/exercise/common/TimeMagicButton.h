#pragma once

#include <functional>

#include "engine/scene/Node.h"

namespace qm {

/// Shows how many time magics the pupil owns and spends one; with none left it offers to buy more.
class TimeMagicButton : public Node {
public:
    static RefPtr<TimeMagicButton> create() { return makeRef<TimeMagicButton>(); }

    /// Reads the count again.
    void refresh();
    /// A flare behind the button, to suggest using it.
    void setHighlighted(bool highlighted);

    std::function<void()> useCallback;
    std::function<void()> buyCallback;

private:
    void showOwned(int count);
    void showEmpty();
};

}  // namespace qm
