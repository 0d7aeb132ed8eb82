/*
 * Assembles the common parts of a dialog on a screen-sized node: box, optional head and trees,
 * close button and title bar. The constructor places the parts from a Layout and keeps the title
 * position, which setTitle uses later. The close button and the title are found again by their
 * child names, so these must stay in step with the methods that remove them.
 */
#include "ui/dialogs/DialogFrame.h"

#include "ui/screen/Buttons.h"
#include "ui/screen/Motions.h"
#include "ui/screen/Pictures.h"
#include "ui/screen/ScreenSpace.h"
#include "ui/screen/Texts.h"

namespace qm {
namespace {

constexpr int kTreeZ = 4;
constexpr int kTitleZ = 5;

// Layout heights count from the middle of the screen, while x is used as it stands.
Vec2 fromMiddle(Vec2 offset) {
    return {offset.x, middleY() + offset.y};
}

}  // namespace

DialogFrame::DialogFrame(const Layout& layout, bool head, bool trees, bool popIn)
    : titlePosition_(fromMiddle(layout.titleBar)) {
    setSize({kScreenWidth, screenHeight()});
    setAnchor(anchor::kCenter);
    setPosition(screenCenter());

    putNineSlice("title_new_box_s9.png", layout.boxSize.width, layout.boxSize.height)
        .at(fromMiddle(layout.box))
        .in(this);
    if (head) putSprite(layout.headFrame).at(fromMiddle(layout.head)).z(layout.trimZ).in(this);
    // The trees come as a pair: if either position is missing, neither is drawn.
    if (trees && layout.leftTree && layout.rightTree) {
        putSprite("title_tree_left.png").at(fromMiddle(*layout.leftTree)).z(kTreeZ).in(this);
        putSprite("title_tree_right.png").at(fromMiddle(*layout.rightTree)).z(kTreeZ).in(this);
    }
    addCloseButton(fromMiddle(layout.closeButton), layout.trimZ);
    if (popIn) comeIn();
}

void DialogFrame::addCloseButton(Vec2 position, int z) {
    // closeCallback is read at the click, so it can be set after construction, and it is copied so
    // that it may be replaced while it runs.
    const auto close = [this] {
        if (const auto callback = closeCallback) callback();
    };
    putButton("g_close", close).at(position).z(z).named("close").in(this);
}

void DialogFrame::comeIn() {
    // In the constructor the name popIn means the bool parameter, so the function has to be called
    // from a method of its own.
    popIn(this);
}

void DialogFrame::hideCloseButton() {
    removeChildByName("close");
}

void DialogFrame::setTitle(const std::string& icon, const std::string& text, const std::string& font) {
    // The icon and the caption are children of the bar and go with it, so a repeated call replaces
    // the whole title.
    removeChildByName("title");
    auto* bar = putSprite("boxt_title_bg.png").at(titlePosition_).z(kTitleZ).named("title").in(this);
    if (!bar) return;
    if (!icon.empty()) putSprite(icon).at(28, 82).in(bar);

    const Vec2 caption{bar->width() / 2, 72};
    // This one name is drawn as a bitmap font; any other goes to a Label at size 48 with an
    // outline.
    if (font == "boxt_tf") {
        putBitmapText(font, text).at(caption).in(bar);
    } else {
        put(Label::create(text, font, 48)).at(caption).in(bar)->enableOutline(kTitleOutline, 3);
    }
}

}  // namespace qm
