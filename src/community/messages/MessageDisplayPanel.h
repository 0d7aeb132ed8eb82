#pragma once

#include <functional>
#include <set>

#include "base/Json.h"
#include "engine/scene/Layer.h"

namespace qm {

/// Plays the unread realtime messages, one for each call of `display`. While an effect shows, the layer takes every
/// touch, and a tap ends the effect early.
class MessageDisplayPanel : public Layer {
public:
    enum class Scope { All, UnaskedOnly };

    static RefPtr<MessageDisplayPanel> create(Scope scope = Scope::All) {
        return makeInitialised<MessageDisplayPanel>(scope);
    }
    bool init(Scope scope);

    /// Plays the next message and marks it read. False when there is none.
    bool display();
    bool isPlaying() const { return playing_; }

    /// Runs when a message has been played.
    std::function<void()> effectEndCallback;

private:
    Json takeNext();
    void play(const Json& message);
    void endPlay();

    Scope scope_ = Scope::All;
    // A late reply may bring a played message back as unread.
    std::set<int> takenIds_;
    bool playing_ = false;
};

}  // namespace qm
