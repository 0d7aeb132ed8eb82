#pragma once

#include "engine/scene/Node.h"
#include "exercise/common/TipControl.h"

namespace qm {

/// The two hints for a pupil who has sat before a question for 15 s: "tap to answer" and "there is more below".
/// Each shows at most once for a question, and the first never while the second is due. Add it at the origin.
class IdleTips : public Node {
public:
    static RefPtr<IdleTips> create() { return makeRef<IdleTips>(); }
    IdleTips();

    /// For a new question: takes both away and starts those that apply to it.
    void restart(bool wantsInput, bool wantsScroll);

    void start();
    void stop();
    void pause();
    void resume();

    TipControl inputTip;
    TipControl scrollTip;

private:
    void showInputTip();
    void showScrollTip();
};

}  // namespace qm
