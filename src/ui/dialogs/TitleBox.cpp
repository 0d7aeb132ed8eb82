/*
 * Gives DialogFrame a layout with both tree positions empty and a head picture of its own. The
 * head and close button use layer 4, where the other frames use 3.
 */
#include "ui/dialogs/TitleBox.h"

namespace qm {

TitleBox::TitleBox(bool head, bool trees, bool comeIn)
    : DialogFrame({.boxSize = {1677, 944},
                   .box = {965, -11},
                   .headFrame = "title_head.png",
                   .head = {958, 402},
                   .leftTree = std::nullopt,
                   .rightTree = std::nullopt,
                   .closeButton = {1770, 440},
                   .titleBar = {960, 445},
                   .trimZ = 4},
                  head, trees, comeIn) {}

}  // namespace qm
