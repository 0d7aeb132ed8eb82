// Red envelopes and the wallet. A pupil first goes through the welcome activity, and gets a plain envelope each day
// after sharing that. Amounts are kept in cents.

#include "base/Text.h"
#include "demo/service/Subjects.h"

namespace qm::demo {
namespace {

constexpr int kWelcomeCents = 129;
constexpr int kShareCents = 50;
constexpr int kDailyCents = 29;
constexpr int kLeastWithdrawal = 100;
constexpr int kHistoryLength = 30;

// For display only. Sums and comparisons stay in whole cents, so no rounding builds up; 129 is
// shown as 1.29.
double yuan(int cents) {
    return cents / 100.0;
}

Json& wallet(Call& call) {
    return call.state("wallet", {{"history", Json::array()}});
}

bool isBound(Call& call) {
    return call.state("weixin").has("bind_wx");
}

// Worked out anew from the wallet, the profile and the binding, so there is no stage to keep in
// step. The order of the tests matters: "withdrawn" comes before the binding, so unbinding after a
// withdrawal doesn't lead back to "bind_wx".
std::string welcomeStage(Call& call) {
    if (!wallet(call).has("welcome")) return "open";
    if (call.profile()["from_id"] == "anony") return "reg";
    if (wallet(call)["withdrawn"].isTrue()) return "opened";
    return isBound(call) ? "draw" : "bind_wx";
}

Json describeWelcome(Call& call) {
    const Json& content = call.content("rewards/envelopes");
    Json activity = content["activity"];
    activity.at("stage") = welcomeStage(call);
    activity.at("remind") = content["reminds"][welcomeStage(call)];
    activity.at("open_money") = yuan(wallet(call)["welcome"].asInt());
    return activity;
}

// Takes both the withdrawal, which leads to "opened", and the share, in whichever order they
// happen.
bool isWelcomeOver(Call& call) {
    return wallet(call)["shared"].isTrue() && welcomeStage(call) == "opened";
}

// True throughout the welcome activity, even when its envelope has been opened, as the app still
// has steps to show. After that it is true until the day's envelope is taken.
bool hasEnvelope(Call& call) {
    return !isWelcomeOver(call) || wallet(call)["last_day"] != call.today();
}

// Envelopes still shut. The welcome envelope, once opened, stays open (for binding, drawing and sharing) until its
// activity is over, but it is no longer one to open.
int envelopesLeft(Call& call) {
    if (isWelcomeOver(call)) return int{hasEnvelope(call)};
    return int{welcomeStage(call) == "open"};
}

void sendPocket(Call& call) {
    // A copy taken for reading; the helpers called below look at the wallet themselves.
    const Json state = wallet(call);
    call.addItem("pocket", {{"type", isWelcomeOver(call) ? "word_study" : "activity"},
                            {"activity", describeWelcome(call)},
                            {"remains", envelopesLeft(call)},
                            {"enable_open", int{hasEnvelope(call)}},
                            {"open_remind", "每天学习，每天都有"},
                            {"money", yuan(state["cents"].asInt())},
                            {"draw_message", "满 1 元可以提现。演示服务不会转出真实的钱。"},
                            {"is_wx_bind", int{isBound(call)}},
                            {"wx_avatar", "{base}/files/rewards/weixin.png"},
                            {"wx_nickname", "小岚妈妈"},
                            {"enable_draw", int{state["cents"].asInt() >= kLeastWithdrawal}},
                            {"total_opens", state["opens"].asInt()},
                            {"total_money", yuan(state["total"].asInt())}});
}

void sendLastResult(Call& call) {
    Json board = call.content("rewards/envelopes")["lucky"];
    int minutesAgo = 0;
    // The offset is in seconds and grows before it is used, so the winners appear 7, 14, 21
    // minutes ago and so on, counted afresh at each request.
    for (Json& winner : board.elements()) winner.at("create_time") = call.dateTime(-60 * (minutesAgo += 7));
    call.addItem("pocket_open", {{"money", yuan(wallet(call)["last"].asInt())}});
    call.addItem("pocket_board", board);
    sendPocket(call);
}

// The sign of the amount moves the balance, while the history shows it without one and tells the
// direction by its type. Drawing 179 cents is listed as 1.79 and lowers the balance by 179.
void book(Call& call, const char* type, int cents, const char* note) {
    Json history = Json::array(
        {Json{{"create_time", call.dateTime()}, {"type", type}, {"money", yuan(std::abs(cents))}, {"extra", note}}});
    for (const Json& older : wallet(call)["history"].elements()) {
        // The new entry is already in, so at most 29 older ones follow and the oldest drop out.
        if (history.size() < kHistoryLength) history.PushBack(older);
    }
    wallet(call).at("history") = history;
    addTo(wallet(call), "cents", cents);
}

// "total" and "opens" grow only here, so a withdrawal lowers the balance but not what was ever
// received. "last" is what sendLastResult shows, so paying has to come first.
void pay(Call& call, int cents, const char* note) {
    book(call, "open", cents, note);
    addTo(wallet(call), "opens", 1);
    addTo(wallet(call), "total", cents);
    wallet(call).at("last") = cents;
}

// Both actions that open or draw money call this before they change anything.
void requireMoneyChecksum(Call& call) {
    call.requireChecksum("cs", format("type=%s&user_id=%d&device_id=%s&st=%s", call.param("type"), call.userId(),
                                      call.param("device_id"), call.param("st")));
}

// Each type is paid only under its own condition, and every other case, including an unknown type,
// ends in the refusal. Each branch also uses up its condition, so the same envelope can't be paid
// twice.
void openEnvelope(Call& call) {
    constexpr int kShowNextStage = 3;
    requireMoneyChecksum(call);
    const std::string type = call.param("pocket_type");
    if (type == "activity" && welcomeStage(call) == "open") {
        // Having this member is what moves the stage on from "open", whatever the amount.
        wallet(call).at("welcome") = kWelcomeCents;
        pay(call, kWelcomeCents, "新同学红包");
        call.result() = {{"open_status", kShowNextStage}};
    } else if (type == "task" && call.state("daily_task")["pockets"].asInt() > 0) {
        // The envelopes earned by check-ins are counted in the daily task's section, so the task
        // is sent again below with the lower number.
        addTo(call.state("daily_task"), "pockets", -1);
        pay(call, 2 * kDailyCents, "打卡红包");
        call.include("task");
    } else if (type == "word_study" && isWelcomeOver(call) && hasEnvelope(call)) {
        wallet(call).at("last_day") = call.today();
        pay(call, kDailyCents, "学习红包");
    } else {
        call.refuse("这个红包已经领过啦");
    }
    sendLastResult(call);
}

void withdraw(Call& call) {
    requireMoneyChecksum(call);
    const int cents = wallet(call)["cents"].asInt();
    if (!isBound(call)) call.refuse("请先绑定微信");
    if (cents < kLeastWithdrawal) call.refuse("满 1 元才能提现");
    // Draws the whole balance. The amount was read beforehand, because the message below still
    // needs it when the wallet is already empty.
    book(call, "draw", -cents, "提现到微信");
    // Moves the welcome activity on to "opened"; later withdrawals change nothing about it.
    wallet(call).at("withdrawn") = true;
    call.say("提现成功");
    call.result() = {{"sended", true}, {"success_message", format("本次提现 %.2f 元", yuan(cents))}};
    sendPocket(call);
}

void offerShare(Call& call) {
    call.result() = {
        {"success", true}, {"share_id", call.userId()}, {"share", call.content("rewards/envelopes")["share"]}};
}

void rewardShare(Call& call) {
    // Pays once, for the caller's own share id as given out by offerShare, and only after the
    // welcome envelope was opened. Otherwise the reply just says success false, without a refusal.
    const bool first =
        call.intParam("share_id") == call.userId() && wallet(call).has("welcome") && !wallet(call)["shared"].isTrue();
    call.result() = {{"success", first}, {"success_message", "红包变大啦"}};
    if (!first) return;
    wallet(call).at("shared") = true;
    // Raises the amount shown for the welcome envelope, 129 to 179 cents; the money itself is
    // booked by pay, which also counts it as one more opening.
    addTo(wallet(call), "welcome", kShareCents);
    pay(call, kShareCents, "分享奖励");
    sendPocket(call);
}

void unbind(Call& call) {
    // Before the first withdrawal this takes a registered pupil's welcome activity from "draw"
    // back to "bind_wx".
    call.state("weixin").RemoveMember("bind_wx");
    sendPocket(call);
}

}  // namespace

void addEnvelopes(Subjects& subjects) {
    subjects.read("pocket", sendPocket);
    subjects.read("pocket_open", sendLastResult);
    subjects.read("pocket_history", [](Call& call) { call.answer(wallet(call)["history"]); });
    subjects.action("pocket_open", openEnvelope);
    subjects.action("pocket_draw", withdraw);
    subjects.action("get_pocket_share", offerShare);
    subjects.action("pocket_share", rewardShare);
    subjects.action("pocket_unbind", unbind);
}

}  // namespace qm::demo
