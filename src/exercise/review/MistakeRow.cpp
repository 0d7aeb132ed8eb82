/*
 * Builds one row from a category, with its parts placed around the row's centre. The node name
 * made by nameFor lets the panel find the row again later and change its count in place through
 * setMistakes.
 */
#include "exercise/review/MistakeRow.h"

#include <utility>

#include "services/screen/ScreenKit.h"

namespace qm {
namespace {

constexpr Color kStrong{107, 86, 44};
constexpr Color kFaint{182, 170, 112};

}  // namespace

MistakeRow::MistakeRow(const Json& category) {
    const int id = category["id"].asInt();
    setName(nameFor(id));
    putSprite("mp_detail_bg.png").in(this);
    putBoldLabel(UTF8Utils::ellipsis(category["name"].view(), 12), 40, kStrong).at(-640, 0).in(this);
    putSprite("mp_wrong.png").at(-320, 0).in(this);
    count_ =
        putBoldLabel("", 36, kFaint).anchored(anchor::kLeft).at(-270, 0).named(format("mistake_num_%d", id)).in(this);
    addAccuracy("平均正确率：", category["avg_accuracy"].asInt(), "mp_progress_blue.png", kFaint, -20);
    addAccuracy("我的正确率：", category["accuracy"].asInt(), "mp_progress_green.png", kStrong, 20);
    browse_ = putButton("mp_browse", {}).at(580, 0).named(format("mistake_browse_%d", id)).in(this);
    train_ = putButton("mp_train", {}).at(790, 0).named(format("mistake_train_%d", id)).in(this);
    // Goes last, since it fills the empty count label and may remove the buttons just made.
    setMistakes(category["mistakes"].asInt());
}

std::string MistakeRow::nameFor(int categoryId) {
    return format("mistake_row_%d", categoryId);
}

void MistakeRow::addAccuracy(const char* caption, int percent, const char* barFrame, Color color, float y) {
    putBoldLabel(caption, 32, color).at(-60, y).in(this);
    putSprite("mp_progress_bg.png").at(200, y).in(this);
    if (auto* bar = put(ProgressTimer::createBar(barFrame)).at(200, y).in(this)) bar->setPercentage(percent);
    putBoldLabel(format("%d%%", percent), 32, color).at(410, y).in(this);
}

void MistakeRow::setMistakes(int count) {
    count_->setString(format("×%d", count));
    if (count > 0) return;
    // Each pointer is cleared as its button goes, so browseButton() and trainButton() return null
    // from then on and callers have to check. A higher count later changes only the label; the
    // buttons do not come back.
    removeChild(std::exchange(browse_, nullptr));
    removeChild(std::exchange(train_, nullptr));
}

}  // namespace qm
