#pragma once

#include <functional>

#include "question/elements/OObject.h"

namespace qm::object {

// An element that the pupil fills in.
class OInput : public OObject {
public:
    enum class Kind { TextBox = 5, FractionBox = 6, Choice = 8, MultipleChoice = 9 };

    // How the input tells its question what happened. Any member may be empty.
    struct Listener {
        std::function<void()> focused;
        std::function<void()> changed;   // choices only
        std::function<void()> done;      // filled and confirmed
        std::function<void()> previous;  // Backspace with nothing left to delete
    };

    OInput(Kind kind, Parser* parser, StyleFlags flags, std::string name)
        : OObject(parser, flags, std::move(name)), kind_(kind) {}

    Listener listener;
    // The element's "index". Inputs pair with solution items by their order, not by this.
    int index = 0;

    Kind kind() const { return kind_; }
    bool isTyped() const { return kind_ == Kind::TextBox || kind_ == Kind::FractionBox; }

    virtual Json val() const = 0;
    virtual bool isEmpty() const = 0;
    virtual void setAnswer(const Json& value) = 0;
    virtual void setSolution(const Json& /*item*/) {}
    // Shows the answer as right or wrong. The input is locked by then.
    virtual void setAnswerResult(const Json& answer, const Json& item) = 0;
    // The question JSON that shows an array value of this input.
    virtual Json display(const Json& value) const { return value; }

    virtual void focus();
    virtual void blur() { focused_ = false; }
    virtual bool isFocus() const { return focused_; }

    // From now on it takes neither focus nor touches.
    void lock();
    bool isLocked() const { return locked_; }

protected:
    // Runs a member of `listener`, with the input kept alive.
    void raise(std::function<void()> notification);
    bool acceptsTouch(const Touch& touch) const;

private:
    Kind kind_;
    bool focused_ = false;
    bool locked_ = false;
};

}  // namespace qm::object
