/*
 * Lists the fixed routes that outings start with, each with the account sections it needs.
 * Monkey::prepareAccount writes those sections over the pupil's state before the taps are tried in
 * turn, and a tap that cannot be found ends the route. Sections can outlive their errand, because
 * the fresh account comes back only about half the time.
 */
#include "tests/journeys/monkey/Errands.h"

namespace qm::test {
namespace {

constexpr const char* kAllStages = R"({"stages": {"1102": {"locked": 0, "stars": 2}, "1103": {"locked": 0},
    "1105": {"locked": 0}, "1107": {"locked": 0}, "1109": {"locked": 0}, "1110": {"locked": 0}}})";
constexpr const char* kAllPhonics =
    R"({"phonics": {"4101": true, "4102": true, "4103": true, "4104": true, "4105": true}})";
constexpr const char* kPastTheStory = R"({"arithmetic": {"story": 10}})";
// A section is replaced whole, so this one has to repeat the story value of kPastTheStory beside
// its own stages.
constexpr const char* kGadgetDue = R"({"arithmetic": {"story": 10, "stages": {"4021": {"opened": 1, "rounds": 3}}}})";
constexpr const char* kFullWallet = R"({"weixin": {"bind_wx": "wx-1"}, "wallet": {"cents": 300, "opens": 2,
    "total": 300, "history": [{"create_time": "2026-03-01 08:30:00", "type": "open", "money": 3, "extra": "红包"}]}})";
constexpr const char* kTaskDone = R"({"daily_task": {"done": true}})";
constexpr const char* kInClass = R"({"applications": [{"id": 31, "status": 1}]})";

}  // namespace

std::vector<Errand> errands() {
    // Monkey::roam begins at entry 7 * (seed - 1), wrapping round: seed 1 starts with the first,
    // seed 2 with the eighth, the login. An entry added or moved therefore changes what a given
    // seed does. The login spells out "{}" only to reach the third member.
    std::vector<Errand> all = {
        {{"小学数学", "认识分数", "stage_1101", "开始闯关", "exercise", kAnswerAll}},
        {{"menu", "mall", "good_2", "mall_confirm"}},
        {{"口算冒险", "stage-4021", kAnswerAll}, kPastTheStory},
        {{"clan", "tab_class"}},
        {{"自然拼读", "category_41", "step_4103"}, kAllPhonics},
        {{"menu", "more", "homework", "hw_do", "hw_d_start"}, kInClass},
        {{"英语点读", "track_2"}},
        {{"login"}, "{}", false},
        {{"menu", "more", "mistake", "mistake_train_11", kAnswerAll}},
        {{"同步课堂"}},
        {{"menu", "set"}},
        {{"hongbao", "open"}},
        {{"自然拼读", "category_41", "step_4105"}, kAllPhonics},
        {{"menu", "more", "mail"}},
        {{"小学数学", "认识分数", "stage_1102", "开始闯关", kAnswerAll, "back"}, kAllStages},
        {{"menu", "more", "mistake", "mistake_browse_11"}},
        {{"今日任务", "去完成"}},
        {{"专项练习"}},
        {{"口算冒险", "get_clip"}, kGadgetDue},
        {{"menu", "mall", "good_5", "mall_confirm"}},
        {{"自然拼读", "category_41", "step_4102"}, kAllPhonics},
        {{"menu", "mypocket"}, kFullWallet},
        {{"小学数学", "chapter_11 > btn"}},
        {{"menu", "more", "homework", "homework_505 > hw_do", "hw_d_start", kAnswerAll}, kInClass},
        {{"自然拼读", "category_41", "step_4106"}, kAllPhonics},
        {{"menu", "more", "help"}},
        {{"小学数学", "认识分数", "stage_1105", "开始闯关", kAnswerAll}, kAllStages},
        {{"menu", "set", "change_password"}},
        {{"自然拼读", "category_41", "step_4101"}},
        {{"学习宝库"}},
        {{"口算冒险"}},
        {{"小学数学", "认识分数", "stage_1104"}, kAllStages},
        {{"自然拼读", "category_41", "step_4104"}, kAllPhonics},
        {{"email_btn"}},
        {{"小学数学", "认识分数", "stage_1107", "开始闯关"}, kAllStages},
        {{"今日任务"}},
        {{"menu", "set", "title", "title", "title", "title", "title"}},
        {{"menu", "mall", "good_5", "mall_confirm", "立即下单"}},
        {{"menu", "set", "edit", "change"}},
        {{"今日任务", "打卡到微信", "top_remind", "open"}, kTaskDone},
        {{"clan"}},
    };
    // One matching tap is enough: "mall" keeps the three errands that go there, and "answers"
    // those with kAnswerAll. The match is case-sensitive. A word found nowhere leaves the list
    // empty, which roam reports as a failure before it divides by the size.
    if (const char* word = std::getenv("QM_ERRAND")) {
        const auto hasWord = [word](const std::string& tap) { return tap.find(word) != std::string::npos; };
        std::erase_if(all, [&](const Errand& errand) { return std::ranges::none_of(errand.taps, hasWord); });
    }
    return all;
}

}  // namespace qm::test
