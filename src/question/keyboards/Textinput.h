#pragma once

#include "base/Json.h"
#include "engine/scene/Node.h"
#include "question/keyboards/KeyCodes.h"

namespace qm {

// What an on-screen keyboard edits. The keyboard does not hold it: before it dies it must hide the keyboard.
class Textinput : public Node {
public:
    virtual void focus() = 0;
    virtual void blur() = 0;
    // After every edit the keyboard hands over the whole value, an array whose last string is being typed.
    virtual void setValue(const Json& value) = 0;
    virtual Json getValue() const = 0;
    // Asked before each key takes effect; false drops the key.
    virtual bool triggerKeypress(KeyCode code) = 0;
};

}  // namespace qm
