#pragma once

#include "question/Parser.h"
#include "question/keyboards/Keyboard.h"

namespace qm::object {

// The answer keyboard. It slides in from the right over the current scene, repeats what is typed on a display of its
// own, and grows a column of extra keys when the solution needs letters or signs. A tap outside puts it away.
//
// It stands a little above the middle of the right edge. A screen whose own controls stand there marks the band
// between them that the keyboard may cover, and the keyboard then keeps inside that band: lower, and smaller when the
// band is shorter than the keyboard.
class RichKeyboard : public Keyboard {
public:
    static RefPtr<RichKeyboard> create();
    RichKeyboard();

    // The band lies between the heights `bottom` and `top` of the world, across the screen. It goes with the screen's
    // nodes.
    static void markRoom(Node* screenRoot, float bottom, float top);

    bool show(Textinput* input, const Json& value, int maxLength, const std::string& extraKeys) override;
    bool hide(Textinput* input) override;
    void onExit() override;

private:
    Node* addBox(float boxWidth, float frameWidth, float frameX);
    void addMainKeys();
    void addKey(KeyCode code, int column, int row, Node* group);
    void setExtraKeys(const std::string& keys);
    void listenToTouches();
    bool boxContains(Vec2 worldPoint) const;
    void appendToScene();
    void onValueChanged() override { showValue(); }
    void showValue();
    // Takes the size that the room of the current screen allows.
    void fitRoom();
    Vec2 shownPosition() const;
    Vec2 hiddenPosition() const;

    RefPtr<Parser> parser_;
    std::string extraKeys_;
    Node* wideBox_;
    Node* narrowBox_;
    Node* extraColumn_;
    Node* display_;
};

}  // namespace qm::object
