#pragma once

#include "base/Json.h"
#include "ui/screen/Pictures.h"

// What the wallet, the result and the history have in common.
namespace qm {

inline constexpr Color kWalletPaper{255, 241, 213};
inline constexpr Color kWalletInk{107, 86, 44};
inline constexpr Color kWalletFaintInk{162, 134, 78};
inline constexpr Color kMoneyRed{231, 63, 59};

void addBackdropDecoration(Node* parent);
void addBottomCorners(Node* parent, const std::string& frame);
// The pupil's avatar and nickname.
void addProfileHeader(Node* parent);
// The line under that header. The words alternate between plain text and big digits, starting with text.
void addHeadline(Node* parent, const std::vector<std::string>& words);
void addPlate(Node* parent, const std::string& caption, float y);
void addLink(Node* parent, const std::string& caption, Color color, Vec2 position, float width,
             std::function<void()> onClick);

// A bouncing list with a row for each element of `records`, placed by its centre.
Placement<Node> putRecordList(const Json& records, Size view,
                              const std::function<RefPtr<Node>(const Json&, int index)>& makeRow);

}  // namespace qm
