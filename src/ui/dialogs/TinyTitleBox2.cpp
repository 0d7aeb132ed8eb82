/*
 * Passes its own layout through the constructor that TinyTitleBox inherits. The box is 100 taller
 * than there, so the head, close button and title bar stand 50 higher and the trees 50 lower.
 */
#include "ui/dialogs/TinyTitleBox2.h"

namespace qm {

TinyTitleBox2::TinyTitleBox2(bool head, bool trees, bool comeIn)
    : TinyTitleBox({.boxSize = {990, 590},
                    .box = {963, -1},
                    .headFrame = "stitle_head.png",
                    .head = {960, 373},
                    .leftTree = Vec2{447, -222},
                    .rightTree = Vec2{1463, -208},
                    .closeButton = {1417, 271},
                    .titleBar = {960, 280},
                    .trimZ = 3},
                   head, trees, comeIn) {}

}  // namespace qm
