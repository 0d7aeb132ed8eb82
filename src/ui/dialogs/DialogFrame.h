#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/scene/Node.h"

namespace qm {

/// What the four dialog frames share: a box in the middle of the screen, ornaments, a close button and a title bar.
/// The frame is as large as the screen and already centred, so its children use screen coordinates.
class DialogFrame : public Node {
public:
    /// Sets a white caption off from the wood of a title bar.
    static constexpr Color kTitleOutline{122, 70, 36};

    /// Run by the button named "close".
    std::function<void()> closeCallback;

    /// Pops the frame in.
    void comeIn();
    void hideCloseButton();

    /// Replaces the title bar. `icon` is a frame name or empty; `font` is "boxt_tf" or a system font. A fixed title in
    /// "boxt_tf" goes in titles.json beside this file, which the font's characters are made from.
    void setTitle(const std::string& icon, const std::string& text, const std::string& font = "boxt_tf");

protected:
    /// Where a frame's parts stand; every y is an offset from the middle of the screen.
    struct Layout {
        Size boxSize;
        Vec2 box;
        const char* headFrame;
        Vec2 head;
        std::optional<Vec2> leftTree;
        std::optional<Vec2> rightTree;
        Vec2 closeButton;
        Vec2 titleBar;
        int trimZ;  // Of the head and the close button.
    };

    DialogFrame(const Layout& layout, bool head, bool trees, bool popIn);

private:
    void addCloseButton(Vec2 position, int z);

    Vec2 titlePosition_;
};

}  // namespace qm
