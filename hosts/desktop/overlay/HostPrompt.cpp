/*
 * Lays a question out as a card over the whole stage and turns a button press or the back key into
 * one answer. The constructor fills the card downwards: each add method takes the y at which it
 * may begin and returns the y it has reached, and the last one settles the height of the paper.
 * Buttons and the back key both end in close(), which takes the prompt off the stage and then runs
 * the chosen action. Keys are heard only between onEnter() and onExit(), and an older prompt
 * leaves them to a newer one.
 */
#include "hosts/desktop/overlay/HostPrompt.h"

#include <vector>

#include "engine/render/ColorLayer.h"
#include "engine/scene/Put.h"
#include "engine/scene/Stage.h"
#include "engine/text/Label.h"
#include "framework/VDirector.h"
#include "hosts/desktop/overlay/HostLook.h"
#include "ui/buttons/VButtonBase.h"

namespace qm {
namespace {

constexpr float kCardWidth = 1160;
constexpr float kPadding = 56;
constexpr float kInnerWidth = kCardWidth - 2 * kPadding;
constexpr float kGap = 24;

constexpr Color kPaper = Color::hex(0xFAFBFD);
constexpr Color kInk = Color::hex(0x27303F);
constexpr Color kSoftInk = Color::hex(0x566074);
constexpr Color kAccent = Color::hex(0x3572D6);
constexpr Color kQuiet = Color::hex(0xE4E9F1);
constexpr Color kCaution = Color::hex(0xFFE2A8);
constexpr Color kPressed{215, 215, 215};

RefPtr<Label> inked(const std::string& text, const char* font, float size, Color color) {
    auto label = Label::create(text, font, size);
    label->setTextColor(color);
    return label;
}

// The text on one line of that width: when too long, its middle gives way to "…", so that both the beginning and
// the end of a long file name show.
std::string fitted(const std::string& text, const char* font, float size, float width) {
    // The width depends on the font, so each trial lays out a real label. The binary search below
    // keeps the number of trials small.
    const auto fits = [&](const std::string& line) { return Label::create(line, font, size)->width() <= width; };
    if (fits(text)) return text;
    std::vector<std::size_t> starts;  // of the characters
    for (std::size_t i = 0; i < text.size(); ++i) {
        // UTF-8 continuation bytes have the form 10xxxxxx. Only the other bytes begin a character,
        // and cutting at those never splits one.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
    }
    // An odd count gives the extra character to the beginning: of 5 kept, 3 come from the front
    // and 2 from the end.
    const auto keeping = [&](std::size_t kept) {
        const std::size_t head = (kept + 1) / 2;
        const std::size_t tail = kept / 2;
        return text.substr(0, starts[head]) + "…" + (tail > 0 ? text.substr(starts[starts.size() - tail]) : "");
    };
    std::size_t most = 0;  // characters kept in a line that fits
    // The whole text is known not to fit, so the search starts at one character less. A single
    // character makes high 0 and skips the loop. As middle is at least 1, high cannot wrap below
    // zero.
    for (std::size_t low = 1, high = starts.size() - 1; low <= high;) {
        const std::size_t middle = (low + high) / 2;
        if (fits(keeping(middle))) {
            most = middle;
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    return most > 0 ? keeping(most) : "…";
}

}  // namespace

RefPtr<HostPrompt> HostPrompt::show(const Content& content) {
    auto prompt = makeRef<HostPrompt>(content);
    // isNewest() finds prompts by this name, so a prompt must come onto the stage through here.
    put(prompt).named(kName).z(kHostPromptZ).in(Stage::getInstance()->root());
    return prompt;
}

HostPrompt::HostPrompt(const Content& content) : backChoice_(content.choices.back()) {
    addChild(ColorLayer::create({16, 20, 30, 170}));
    addTouchListener(true)->onBegan = [](Touch&) { return true; };

    // The card's origin is its top left corner, since its height is known only once it is filled.
    auto* card = put(Node::create()).in(this);
    float top = addHeading(card, content, -kPadding);
    top = addText(card, content.text, top);
    top = addItems(card, content.items, top);
    // y grows upwards, so the bottom that addChoices() returns is negative: -500 gives a paper 556
    // high, padding included.
    const Size paper{kCardWidth, kPadding - addChoices(card, content.choices, top - kGap)};
    // Added last, once the height is known, so it needs z -1 to lie beneath the texts and buttons.
    put(roundedPlate(paper, 36, kPaper)).anchored(anchor::kTopLeft).z(-1).in(card);
    card->setPosition(center() + Vec2{-paper.width / 2, paper.height / 2});
}

void HostPrompt::onEnter() {
    Layer::onEnter();
    VDirector::getInstance()->addKeyPressListener(
        [this](int key) {
            // An older prompt declines the key, so one press closes one prompt. The newest claims
            // every key, not just back.
            if (!isNewest()) return false;
            if (key == KEY_BACK) close(backChoice_);
            return true;
        },
        this);
}

void HostPrompt::onExit() {
    if (auto* director = VDirector::existingInstance()) {
        director->removeKeyPressListener(this);
    }
    Layer::onExit();
}

float HostPrompt::addHeading(Node* card, const Content& content, float top) {
    constexpr float kHeight = 64;
    const float y = top - kHeight / 2;
    put(inked(content.title, "Arial-BoldMT", 52, kInk)).anchored(anchor::kLeft).at(kPadding, y).in(card);
    if (content.simulated) {
        auto label = inked("模拟 · 仅用于演示", "Arial-BoldMT", 32, Color::hex(0x7A4B00));
        auto* badge = put(roundedPlate({label->width() + 48, kHeight}, kHeight / 2, kCaution))
                          .anchored(anchor::kRight)
                          .at(kCardWidth - kPadding, y)
                          .in(card);
        put(label).centeredIn(badge);
    }
    return top - kHeight - kGap;
}

float HostPrompt::addText(Node* card, const std::string& text, float top) {
    constexpr float kMaxHeight = 336;
    auto* label = put(inked(text, "Arial", 38, kSoftInk)).anchored(anchor::kTopLeft).at(kPadding, top).in(card);
    label->setLineHeight(56);
    // Wrapped without a height limit first, to learn how tall the text is. The second call then
    // caps it at 336, which is six lines of 56.
    label->setDimensions(kInnerWidth);
    label->setDimensions(kInnerWidth, std::min(label->height(), kMaxHeight));
    return top - label->height() - kGap;
}

float HostPrompt::addItems(Node* card, const std::vector<Choice>& items, float top) {
    constexpr Size kCell{(kInnerWidth - kGap) / 2, 76};
    for (std::size_t i = 0; i < items.size(); ++i) {
        const bool startsRow = i % 2 == 0;
        // Two items share a row, and each row lies 88 below the last: 5 items take 3 rows, with
        // the fifth alone on the left. Without items, top is returned unchanged.
        if (startsRow) top -= kCell.height + kGap / 2;
        put(makeButton(items[i], kCell, false))
            .anchored(anchor::kBottomLeft)
            .at(startsRow ? kPadding : kPadding + kCell.width + kGap, top)
            .in(card);
    }
    return top;
}

float HostPrompt::addChoices(Node* card, const std::vector<Choice>& choices, float top) {
    // The buttons and the gaps between them fill the inner width of 1048: three choices get (1048
    // + 24) / 3 - 24, about 333 each.
    const Size size{(kInnerWidth + kGap) / static_cast<float>(choices.size()) - kGap, 96};
    float x = kPadding;
    for (const Choice& choice : choices) {
        // The first choice is told by its address, so the loop has to go by reference.
        put(makeButton(choice, size, &choice == &choices.front())).anchored(anchor::kTopLeft).at(x, top).in(card);
        x += size.width + kGap;
    }
    return top - size.height;
}

RefPtr<Node> HostPrompt::makeButton(const Choice& choice, Size size, bool primary) {
    const Color face = primary ? kAccent : kQuiet;
    auto button = VButtonBase::create(roundedPlate(size, 20, face), roundedPlate(size, 20, face * kPressed));
    button->clickCallback = [this, choice] { close(choice); };

    constexpr float kCaptionSize = 38;
    const std::string text = fitted(choice.caption, "Arial", kCaptionSize, size.width - 2 * kGap);
    put(inked(text, "Arial", kCaptionSize, primary ? kWhite : kInk)).z(1).centeredIn(button);
    return button;
}

bool HostPrompt::isNewest() const {
    const auto& siblings = parent()->children();
    // This prompt is among the siblings under the same name, so the search finds at least itself.
    const auto newest =
        std::find_if(siblings.rbegin(), siblings.rend(), [](const auto& node) { return node->name() == kName; });
    return newest->get() == this;
}

void HostPrompt::close(const Choice& choice) {
    removeFromParent();
    if (choice.action) choice.action();
}

}  // namespace qm
