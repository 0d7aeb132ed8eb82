#include "question/keyboards/RichKeyboard.h"

#include <algorithm>
#include <set>

#include "engine/actions/Actions.h"
#include "engine/render/NineSlice.h"
#include "engine/scene/Put.h"
#include "engine/scene/Stage.h"
#include "framework/VDirector.h"
#include "question/keyboards/KeyboardKey.h"

namespace qm::object {

namespace {

constexpr Size kSize{658, 840};
constexpr float kNarrowWidth = 515;
constexpr Size kDisplaySize{540, 90};
constexpr Size kKeyPitch{146, 126};
constexpr float kKeyMargin = 45;
constexpr int kRows = 5;
constexpr int kMainColumns = 3;
constexpr std::string_view kMainKeys = "+-\b1234567890.\r";

constexpr float kSlideSeconds = 0.1f;
constexpr int kKeyboardZ = 200000000;
constexpr float kAboveMiddle = 100;
constexpr std::string_view kRoomName = "keyboard_room";

const Node* roomOfCurrentScene() {
    const VScene* scene = VDirector::getInstance()->getCurrentScene();
    return scene && scene->root ? scene->root->child(kRoomName) : nullptr;
}

}  // namespace

RefPtr<RichKeyboard> RichKeyboard::create() {
    return makeRef<RichKeyboard>();
}

RichKeyboard::RichKeyboard() : parser_(Parser::create("Arial-BoldMT", "Symbola.ttf", 64, kBlack, kDisplaySize.width)) {
    setSize(kSize);
    setVisible(false);
    wideBox_ = addBox(kSize.width, 564, 327);
    wideBox_->setVisible(false);
    narrowBox_ = addBox(kNarrowWidth, 415, 259);
    addMainKeys();
    extraColumn_ = put(Node::create()).named("extra_keys").in(this);
    display_ = put(Node::create(kDisplaySize)).named("display").at(50, 689).in(this);
    listenToTouches();
}

Node* RichKeyboard::addBox(float boxWidth, float frameWidth, float frameX) {
    auto* box = put(Node::create({boxWidth, height()})).at(width() - boxWidth, 0).in(this);
    put(NineSlice::create("kb_box_s9.png", box->size())).centeredIn(box);
    put(NineSlice::create("kb_input_s9.png", {frameWidth, 106})).at(frameX, 739).in(box);
    return box;
}

void RichKeyboard::addMainKeys() {
    int place = 0;
    for (const char code : kMainKeys) {
        addKey(static_cast<KeyCode>(code), 1 + place % kMainColumns, kRows - 1 - place / kMainColumns, this);
        ++place;
    }
}

// Rows count from the bottom. Column 0 holds the extra keys.
void RichKeyboard::addKey(KeyCode code, int column, int row, Node* group) {
    auto* key = put(KeyboardKey::createWidthKeyCode(this, code)).in(group);
    const Vec2 cell{column, row};
    key->setPosition(Vec2{kKeyMargin + kKeyPitch.width * cell.x, kKeyMargin + kKeyPitch.height * cell.y} +
                     key->center());
}

void RichKeyboard::setExtraKeys(const std::string& keys) {
    if (keys == extraKeys_) return;
    extraKeys_ = keys;
    extraColumn_->removeAllChildren();
    narrowBox_->setVisible(keys.empty());
    wideBox_->setVisible(!keys.empty());
    if (keys.empty()) return;

    const std::set<KeyCode> codes(keys.begin(), keys.end());
    auto next = codes.begin();
    for (int row = 0; row < kRows; ++row) addKey(next == codes.end() ? kKeyBlank : *next++, 0, row, extraColumn_);
}

void RichKeyboard::listenToTouches() {
    TouchListener* touches = addTouchListener();
    touches->onBegan = [this](Touch& touch) {
        if (!isVisible()) return false;
        if (boxContains(touch.location)) touch.stopPropagation();
        return true;
    };
    touches->onEnded = [this](Touch& touch) {
        if (!boxContains(touch.location)) hide(focusTarget());
    };
}

bool RichKeyboard::boxContains(Vec2 worldPoint) const {
    return (narrowBox_->isVisible() ? narrowBox_ : wideBox_)->containsWorldPoint(worldPoint);
}

void RichKeyboard::markRoom(Node* screenRoot, float bottom, float top) {
    screenRoot->removeChildByName(kRoomName);
    put(Node::create({windowSize().width, top - bottom})).at(0, bottom).named(std::string(kRoomName)).in(screenRoot);
}

void RichKeyboard::fitRoom() {
    const Node* room = roomOfCurrentScene();
    setScale(room ? std::min(1.f, room->worldBounds().height / height()) : 1.f);
}

// At its right edge; the room only ever moves it down or up as far as it must.
Vec2 RichKeyboard::shownPosition() const {
    const Size size = this->size() * scaleX();
    float y = windowSize().height / 2 + kAboveMiddle;
    if (const Node* room = roomOfCurrentScene()) {
        const Rect band = room->worldBounds();
        y = std::max(std::min(y, band.top() - size.height / 2), band.y + size.height / 2);
    }
    return {windowSize().width - size.width / 2, y};
}

Vec2 RichKeyboard::hiddenPosition() const {
    return shownPosition() + Vec2{width() * scaleX(), 0};
}

bool RichKeyboard::show(Textinput* input, const Json& value, int maxLength, const std::string& extraKeys) {
    if (!isShowed()) fitRoom();
    appendToScene();
    setExtraKeys(extraKeys);
    if (!Keyboard::show(input, value, maxLength, extraKeys)) return false;
    stopAllActions();
    runAction(moveTo(kSlideSeconds, shownPosition()));
    return true;
}

void RichKeyboard::appendToScene() {
    const VScene* scene = VDirector::getInstance()->getCurrentScene();
    if (!scene || !scene->root || parent() == scene->root) return;
    setPosition(hiddenPosition());
    scene->root->addChild(this, kKeyboardZ);
}

bool RichKeyboard::hide(Textinput* input) {
    if (!Keyboard::hide(input)) return false;
    stopAllActions();
    runAction(sequence(moveTo(kSlideSeconds, hiddenPosition()), removeSelf()));
    return true;
}

// It outlives the scenes that it visits, and must not come to the next one still open for an input of the last.
void RichKeyboard::onExit() {
    Keyboard::hide(focusTarget());
    setVisible(false);
    Keyboard::onExit();
}

void RichKeyboard::showValue() {
    display_->removeAllChildren();
    put(parser_->parse(value())).anchored(anchor::kRight).at(kDisplaySize.width, kDisplaySize.height / 2).in(display_);
}

}  // namespace qm::object
