#pragma once

#include <string>

#include "base/Json.h"
#include "engine/core/Ref.h"
#include "engine/scene/Layer.h"
#include "framework/Keys.h"

namespace qm {

/// Start flag: the new screen takes the place of the top one instead of covering it.
inline constexpr int START_REPLACE = 1;

/// The lifecycle that scenes, panels and fragments share: load, enter, exit.
///
/// A covered screen is finished, yet stays on its stack, and is later started again from nothing with METHOD_BACK.
/// Finishing drops the node tree and every registration made with the screen as owner (requests, reads, both buses,
/// textures, downloads), so callbacks that capture `this` never reach a closed screen. The object itself lives at
/// least until the end of the frame in which it finished.
class VSceneBase : public Ref {
public:
    /// Why a screen starts or finishes.
    enum Method {
        METHOD_FORWARD = 0,  // Pushed; covered.
        METHOD_BACK = 1,     // Uncovered; closed.
        METHOD_REPLACE = 2,  // Replaced, reloaded, or removed as a fragment.
    };
    enum State {
        STATE_NEW = 0,
        STATE_LOADING = 1,  // In willLoad.
        STATE_WAITING = 2,  // For the pending tasks.
        STATE_LOADED = 3,   // In willEnter.
        STATE_ENTERED = 4,
        STATE_FINISHING = 5,
        STATE_FINISHED = 6,
    };

    /// Start parameters, set by whoever opens the screen.
    Json intent = Json::object();
    /// The screen's own state, which outlasts being covered and rebuilt.
    Json instanceData = Json::object();
    /// What the last closed child finished with.
    Json popData = Json::object();

    std::string name;
    /// Whether the root claims the touches that none of its nodes took.
    bool blockTouches = false;
    /// Sees the keys while the screen is on top. One that a hook assigns is dropped when the screen finishes.
    KeyPressListener keyPress;

    /// The layer that holds the screen's nodes; null before the start and after the finish. For reading only, as are
    /// the members below it.
    Layer* root = nullptr;
    State state = STATE_NEW;
    Method startMethod = METHOD_FORWARD;
    Method finishMethod = METHOD_FORWARD;
    int taskCount = 0;

    /// Started and not yet finishing.
    bool isActive() const { return state != STATE_NEW && state < STATE_FINISHING; }
    /// Started again because what covered it closed.
    bool isReturning() const { return startMethod == METHOD_BACK; }
    /// In willExit: closed or replaced, not merely covered.
    bool isLeaving() const { return finishMethod != METHOD_FORWARD; }

    void setIntent(const std::string& key, Json value);
    void setInstanceData(const std::string& key, Json value);
    bool hasPopData(const std::string& key) const;

    /// willEnter waits until every increaseTask has had its decreaseTask.
    void increaseTask();
    void decreaseTask();

    /// Loads a picture or a sheet as a pending task and holds it until the screen finishes. Only in willLoad.
    void addDependImage(const std::string& image);
    void addDependTexture(const std::string& plist, const std::string& image);
    /// addDependTexture of SHEET.plist and SHEET.png.
    void addDependSheet(const std::string& sheet);

    /// Shows the node until loading ends. Only in willLoad.
    void setLoading(RefPtr<Node> node);

    /// Closes the screen if it is the top one. Outside a hook, `root` is null when the call returns.
    virtual void finish() {}
    /// Closes it and hands the data to the screen below.
    virtual void finishWithData(const Json& data);
    /// Closes it with an error toast.
    void finishWithError(const std::string& message);

    virtual void removeAllChildren();

    // Driven by VDirector and VScene.
    virtual void doStart(Node* layer, Method method);
    void doStart(Node* layer, Method method, int z);
    /// Does nothing unless the screen is active.
    virtual void doFinish(Method method);
    virtual bool triggerKeyPress(int key);

protected:
    VSceneBase() = default;

    /// Declare sheets and start reads as pending tasks.
    virtual void willLoad() {}
    /// Build the nodes; every task has ended.
    virtual void willEnter() {}
    /// Save state into instanceData. It also runs when the screen is closed before it entered.
    virtual void willExit() {}

    virtual void triggerWillLoad() { willLoad(); }
    virtual void triggerDidLoad() {}
    virtual void triggerWillEnter() { willEnter(); }
    virtual void triggerDidEnter() {}
    virtual void triggetWillExit() { willExit(); }

private:
    void prepareRoot();
    void enter();
    void tearDown();

    RefPtr<Layer> ownedRoot_;
    KeyPressListener presetKeyPress_;
};

}  // namespace qm
