/*
 * Holds only positions: the constructor hands DialogFrame a fixed layout and passes its three
 * switches on unchanged. The close button and the title bar share the height 360.
 */
#include "ui/dialogs/SmallTitleBox.h"

namespace qm {

SmallTitleBox::SmallTitleBox(bool head, bool trees, bool comeIn)
    : DialogFrame({.boxSize = {1346, 762},
                   .box = {966, -1},
                   .headFrame = "stitle_head.png",
                   .head = {960, 323},
                   .leftTree = Vec2{270, -290},
                   .rightTree = Vec2{1643, -290},
                   .closeButton = {1600, 360},
                   .titleBar = {960, 360},
                   .trimZ = 3},
                  head, trees, comeIn) {}

}  // namespace qm
