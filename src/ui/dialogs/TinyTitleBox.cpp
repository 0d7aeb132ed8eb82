/*
 * Gives DialogFrame a fixed layout and passes the three switches on. The head, at 323, stands well
 * above the title bar at 230, and the trees differ in height.
 */
#include "ui/dialogs/TinyTitleBox.h"

namespace qm {

TinyTitleBox::TinyTitleBox(bool head, bool trees, bool comeIn)
    : DialogFrame({.boxSize = {990, 490},
                   .box = {963, -1},
                   .headFrame = "stitle_head.png",
                   .head = {960, 323},
                   .leftTree = Vec2{447, -172},
                   .rightTree = Vec2{1463, -158},
                   .closeButton = {1417, 221},
                   .titleBar = {960, 230},
                   .trimZ = 3},
                  head, trees, comeIn) {}

}  // namespace qm
