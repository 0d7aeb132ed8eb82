#pragma once

#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Scheduler.h"

namespace qm {

// A node of the timed tree that paces a phonics step; docs/phonics-scripts.md describes the format.
// A node is new, running or done. It stays alive while it runs any of its callbacks, and destroying it drops its
// timers without ending it, which is how a step abandons its script.
class Script : public Ref {
public:
    // On the main node of a ScriptCompany, this bit of the tag ends the partner.
    static constexpr int kSilencePartner = 0x100;

    ~Script() override;

    // Each works once, until `reset`, and answers whether it did. A node may be ended without having started.
    bool start();
    bool end();
    // Ends the node if it is running, and makes it new again.
    virtual void reset();

    bool isRunning() const { return started_ && !done_; }
    bool isDone() const { return done_; }
    // Neither started nor ended since it was made or reset, and so are the nodes inside it.
    bool isNew() const { return !started_ && !done_; }
    // Whether ending or resetting the node while it is new may be left out, as it would change nothing that shows:
    // a built-in node without callbacks, of such nodes only. Judged as the node is made.
    bool isQuiet() const { return quiet_ && !onStart && !onEnd; }

    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    void silencePartner() { tag_ |= kSilencePartner; }

    // Run after the node's own work.
    std::function<void(Script*)> onStart;
    std::function<void(Script*)> onEnd;

protected:
    virtual void innerStart() {}
    virtual void innerEnd() {}

    void schedule(Timing timing, std::function<void()> tick, std::string key = "to_end");
    void unschedule();

    // Set by the built-in types whose own ending does nothing but drop their timers.
    bool quiet_ = false;

private:
    bool done_ = false;
    bool started_ = false;
    int tag_ = 0;
};

}  // namespace qm
