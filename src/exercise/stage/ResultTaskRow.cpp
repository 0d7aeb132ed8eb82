/*
 * Lays out one task of the result from its JSON: the wording from describeTask, a mark for done or
 * not, and the award. The mark is kept in mark_ so that popMark can bring it up later.
 */
#include "exercise/stage/ResultTaskRow.h"

#include "exercise/common/ResultParts.h"
#include "services/screen/ScreenKit.h"

namespace qm {

std::string describeTask(const Json& task) {
    const Json& type = task["type"];
    const Json& value = task["rule"]["value"];
    if (type == "c") return "本关试题全部一次性解答正确";
    if (type == "d") return format("在%d秒内通关", value.asInt());
    if (type == "v") return "看完知识点视频";
    if (type == "cc") return format("连续答对%d道题", value.asInt());
    // This kind holds a pair, seconds first and then the count: [30, 5] asks for 5 right answers
    // within 30 seconds.
    if (type == "dc") return format("%d秒内答对%d道题", value[0].asInt(), value[1].asInt());
    return {};
}

ResultTaskRow::ResultTaskRow(const Json& task, bool done, int index, bool resume) {
    setName(format("awardBg%d", index));
    putParagraph(describeTask(task), 32, 250, TextAlign::Center, kWhite, kBoldFont).at(0, 85).in(this);
    mark_ = putSprite(done ? "g_gou.png" : "g_cha.png")
                .at(-140, 152)
                .scaled(resume ? 1 : 0)
                .named(format("task%d", index))
                .in(this);
    addAward(task["award"]);
}

// Only the first kind that it pays.
void ResultTaskRow::addAward(const Json& award) {
    // The order decides which award is shown: 10 coins and 2 gems show only the coins.
    constexpr std::pair<const char*, const char*> kKinds[] = {
        {"coins", "ep_result_coins.png"}, {"gems", "ep_result_beans.png"}, {"experiences", "ep_result_exp.png"}};
    for (const auto& [kind, frame] : kKinds) {
        if (award[kind].asInt() < 1) continue;
        // The amount is a child of its icon, so its position is relative to that.
        putResultAmount(award[kind].asInt()).at(50, 22).in(putSprite(frame).at(-40, 20).in(this));
        return;
    }
}

void ResultTaskRow::popMark(float wait) {
    if (mark_) mark_->runAction(sequence(delay(wait), ease(Ease::BounceOut, scaleTo(0.5f, 1.2f))));
}

}  // namespace qm
