#pragma once

#include <functional>

#include "question/elements/OObject.h"
#include "question/keyboards/Textinput.h"

namespace qm::object {

// The box that an answer is typed into. It renders its value as question JSON, and while it has the focus it blinks a
// cursor and keeps the registered keyboard open.
class RichTextinput : public Textinput {
public:
    static RefPtr<RichTextinput> create(Parser* parser, StyleFlags flags);
    RichTextinput(Parser* parser, StyleFlags flags);
    ~RichTextinput() override;

    // Sets the anchor: 0 left, 1 centre (as it starts), 2 right.
    void setTextAlign(int alignment);
    // Tells the keyboard which extra keys and how much room the answer needs.
    void setSolution(const Json& solution);
    // The byte length of the solution's longest text.
    static int getMaxLength(const Json& solution);
    // The extra keys: those that the solution needs, and all three comparison signs when it is one of them.
    static std::string keysToAnswer(const Json& solution);

    void focus() override;
    void blur() override;
    bool isFocus() const { return focused_; }

    // Any value but an array becomes an array of one.
    void setValue(const Json& value) override;
    // The same for anyone but the keyboard, which then types on from the new value.
    void restore(const Json& value);
    // The single entry, a "merge" of several, or "".
    Json getValue() const override;
    bool isEmpty() const;

    bool triggerKeypress(KeyCode code) override;
    // One of each at a time. The key listener refuses a key with false.
    void addKeyPressListener(std::function<bool(KeyCode)> listener) { keyListener_ = std::move(listener); }
    void addContentChangeListener(std::function<void()> listener) { contentListener_ = std::move(listener); }

    void onEnter() override;

private:
    void render();
    void restartCursor();

    RefPtr<Parser> parser_;
    StyleFlags flags_;
    Json value_ = Json::array();
    int laidOut_ = 0;  // what the shown value took of the parser's allowance
    std::string extraKeys_;
    int maxLength_ = 0;
    bool focused_ = false;
    Node* cursor_;
    Node* content_ = nullptr;
    std::function<bool(KeyCode)> keyListener_;
    std::function<void()> contentListener_;
};

}  // namespace qm::object
