/*
 * Turns dice rolls into input, answers and host events for the monkey. actAtRandom first lets
 * actOnWhatAsks deal with a prompt, a form or a question, and otherwise draws a weighted habit.
 * Acts run inside event(), which counts them, checks the window and updates screen_ and
 * eventsOnScreen_; those two then steer the next choice. Since all chance comes from the one dice,
 * adding, dropping or reordering a roll changes the rest of a seed's run.
 */
#include "base/Text.h"
#include "engine/scene/Stage.h"
#include "engine/widgets/TextField.h"
#include "hosts/desktop/BuildPaths.h"
#include "platform/host/HostCallbacks.h"
#include "question/Question.h"
#include "tests/journeys/monkey/Monkey.h"

namespace qm::test {
namespace {

Rect wholeScreen() {
    return {{}, windowSize()};
}

// The check for no inputs has to come before the first one is looked at; that one's lock stands
// for the whole question.
bool isOpenQuestion(const Node& node) {
    const auto* question = dynamic_cast<const object::Question*>(&node);
    return question && question->isShown() && !question->inputs().empty() && !question->inputs()[0]->isLocked();
}

}  // namespace

void Monkey::actAtRandom() {
    struct Habit {
        int weight;
        const char* name;
        std::function<void()> act;
    };
    // The longer it has been on one screen, the sooner it leaves.
    const int boredom = eventsOnScreen_ / 4;
    // The weights add up to 92 on a new screen, where a key has 2 of them. After 40 more events
    // there boredom is 10, and a key has 12 of 102.
    const Habit habits[] = {
        {62, "tap", [this] { tapSomething(); }},
        {4, "tap anywhere", [this] { tapAt(pointIn(wholeScreen())); }},
        {4, "two fingers", [this] { tapTwoAtOnce(); }},
        {10, "drag", [this] { dragSomething(); }},
        {2 + boredom, "key", [this] { pressKey(); }},
        {3, "background", [this] { visitBackground(); }},
        {4, "wait", [this] { pass(dice.between(1, 4)); }},
        {3, "host", [this] { disturbHost(); }},
    };
    if (actOnWhatAsks()) return;

    int total = 0;
    for (const Habit& habit : habits) total += habit.weight;
    int drawn = dice.below(total);
    // Each step takes a weight off the draw until it falls below zero: 65 becomes 3 after "tap",
    // then -1, so "tap anywhere" is chosen. The draw is less than the total, so some habit is
    // always found.
    const Habit& habit = *std::ranges::find_if(habits, [&](const Habit& next) { return (drawn -= next.weight) < 0; });
    event(habit.name, [&] {
        habit.act();
        // Often the next event comes before anything has settled.
        pass(dice.oneOf({0.f, 0.02f, 0.1f, 0.3f, 0.6f}));
    });
}

// Random taps alone would never get through an exercise, a form or a payment.
bool Monkey::actOnWhatAsks() {
    // answerQuestion may find nothing to answer, so only the event count tells whether anything
    // was done. If not, actAtRandom goes on to a habit.
    const int before = events_;
    const auto wasAsked = [this](const HostMethod& method) { return !host.calls(method).empty(); };
    const HostMethod prompts[] = {host::weixin::kShare, host::weixin::kWxpay, host::partner::kPay,
                                  host::partner::kLogin, host::pictures::kChooseAvatar};
    // The roll is part of each condition, so a prompt passed over by chance still leaves the later
    // branches their turn.
    if (std::ranges::any_of(prompts, wasAsked) && dice.chance(0.6f)) {
        event("outside party", [this] { answerAsOutsideParty(); });
    } else if (TextField::focused() && dice.chance(0.6f)) {
        event("type", [this] { typeSomething(); });
    } else if (screen_.starts_with("Phone") && dice.chance(0.3f)) {
        event("keypad", [this] { fillKeypad(); });
    } else if (screen_.ends_with("Scene") && dice.chance(0.7f)) {
        answerQuestion();
    }
    return events_ != before;
}

void Monkey::tapSomething() {
    const auto targets = touchTargets();
    if (targets.empty()) return;
    auto* input = Input::getInstance();
    Vec2 point;
    // What lies under an overlay of the screen's own is found out by touching it.
    for (int tries = 0; tries < 5; ++tries) {
        // Lifts the finger left down by the try before, so that tries do not add up to several
        // touches.
        input->cancelTouches();
        // Every try counts as a touch in curiosity_, so a covered target loses appeal even though
        // it never got the tap.
        const TouchTarget& target = curiosity_.choose(screen_, targets, dice);
        trace("  " + target.kind);
        input->touch(TouchPhase::Began, point = pointIn(target.area));
        const auto claimants = input->claimants(0);
        // Stops once the chosen node is among those that claim the touch. After five failures the
        // last touch simply stands, and is released below like any other.
        if (std::ranges::find(claimants, target.node.get()) != claimants.end()) break;
    }
    // Now and then the screen changes under the finger.
    if (dice.chance(0.05f)) pressKey();
    pass(dice.oneOf({0.f, 0.02f, 0.02f, 0.1f}));
    input->touch(TouchPhase::Ended, point);
    if (dice.chance(0.1f)) tapAt(point);
}

void Monkey::tapAt(Vec2 point) {
    Input::getInstance()->touch(TouchPhase::Began, point);
    Input::getInstance()->touch(TouchPhase::Ended, point);
}

// The result says only that something was found and its centre tapped, not that it reacted.
bool Monkey::tapIfSeen(const std::string& what) {
    const auto found = pupil.findAll(what);
    if (!found.empty()) tapAt(found.front()->worldBounds().center());
    return !found.empty();
}

void Monkey::tapTwoAtOnce() {
    const auto targets = touchTargets();
    if (targets.empty()) return;
    // The targets are drawn separately, so both fingers may land on the same one.
    const Input::Finger fingers[] = {{0, pointIn(dice.oneOf(targets).area)}, {1, pointIn(dice.oneOf(targets).area)}};
    Input::getInstance()->touch(TouchPhase::Began, fingers);
    pass(0.05f);
    Input::getInstance()->touch(TouchPhase::Ended, fingers);
}

void Monkey::dragSomething() {
    const auto targets = touchTargets();
    const Vec2 from = pointIn(targets.empty() ? wholeScreen() : dice.oneOf(targets).area);
    const float length = dice.between(-900, 900);
    // The slanting offset is rolled even when a straight drag is picked, so each call uses the
    // same number of rolls here.
    drag(from, from + dice.oneOf<Vec2>({{length, 0}, {0, length}, {length, dice.between(-900, 900)}}));
}

void Monkey::drag(Vec2 from, Vec2 to) {
    constexpr int kMoves = 4;
    auto* input = Input::getInstance();
    input->touch(TouchPhase::Began, from);
    for (int move = 1; move <= kMoves; ++move) {
        // Goes by quarters: a drag of 800 moves to 200, 400, 600 and 800, with time passing after
        // each so that the app sees motion and not a jump.
        input->touch(TouchPhase::Moved, from + (to - from) * move / kMoves);
        pass(0.04f);
    }
    input->touch(dice.chance(0.9f) ? TouchPhase::Ended : TouchPhase::Cancelled, to);
}

void Monkey::pressKey() {
    const bool back = dice.chance(0.8f);
    // Back comes four times in five, each other key once in 25.
    Input::getInstance()->pressKey(back ? Key::Back
                                        : dice.oneOf({Key::Left, Key::Right, Key::Up, Key::Down, Key::Enter}));
}

void Monkey::visitBackground() {
    app->didEnterBackground();
    // Only the clock moves, without a frame, as for a suspended app. The last value sets it back
    // ten minutes.
    clock.advance(dice.oneOf({1, 20, 900, 36'000, -600}));
    app->willEnterForeground();
    host::onSystemEvent(SystemEventCode::AppResumed);
}

bool Monkey::answerQuestion() {
    // Holds a reference, because the taps and frames below may take the question off the stage.
    const RefPtr question = static_cast<object::Question*>(stage()->findIf(isOpenQuestion));
    if (!question) return false;
    event("answer", [&] {
        const bool rightly = dice.chance(0.85f);
        Json answers = Json::array();
        for (const Json& item : question->solution().elements()) answers.PushBack(rightly ? item["value"] : Json("7"));
        question->setAnswer(answers);
        // The second roll happens only if the key was there. Half of those times the submit button
        // is tried as well, which hands in an answer twice if both are still live.
        if (!tapIfSeen("keyboard > key_13") || dice.chance(0.5f)) {
            pass(0.3f);
            if (!tapIfSeen("submit")) tapIfSeen("next");
        }
        pass(dice.between(0.3f, 1.5f));
    });
    // Must follow event(), which sets the counter itself. An answer counts as progress, so boredom
    // starts again.
    eventsOnScreen_ = 0;
    return true;
}

void Monkey::answerAll() {
    constexpr int kMostAnswers = 16;
    event("wait", [this] { pass(2); });
    // The limit ends the loop on a question that never goes away; with the two waits this makes at
    // most 18 events.
    for (int answers = 0; answers < kMostAnswers && !Stage::getInstance()->hasEnded() && answerQuestion();) ++answers;
    event("wait", [this] { pass(3); });
}

void Monkey::fillKeypad() {
    const std::string phone = dice.oneOf({demo::kDemoPhone, demo::kFamilyPhone, "13712345678"});
    const std::string password = demo::kDemoPassword;
    const std::string digits = dice.oneOf({phone, phone + password, password + password, service.smsCode(phone)});
    for (const char digit : digits) tapIfSeen(std::string("key_") + digit);
    tapIfSeen(dice.oneOf({"confirm", "confirm", "ident_btn"}));
    pass(0.3f);
}

void Monkey::typeSomething() {
    // Needs a focused field, which actOnWhatAsks has checked just before.
    if (dice.chance(0.2f)) return TextField::focused()->deleteBackward();
    const auto text =
        dice.oneOf<std::string>({"小明", demo::kDemoPhone, "100001", "<b>%s&", "🙂 ", std::string(300, 'W')});
    TextField::focused()->insertText(text + (dice.chance(0.5f) ? "\n" : ""));
}

void Monkey::answerAsOutsideParty() {
    // Success comes three times in five. The one code goes to all waiting prompts except the
    // partner login, which gets 1 each time.
    const int code = dice.oneOf({0, 0, 0, -1, -2});
    for (const auto& share : host.calls(host::weixin::kShare)) {
        const bool subscribes = share[1].asInt() == host::weixin::kSubscribeMediaType;
        host::onWeixinResult(code, subscribes ? WeixinResultType::Subscribe : WeixinResultType::Share, "",
                             R"({"action": "confirm", "open_id": "monkey"})");
    }
    for (const auto& payment : host.calls(host::weixin::kWxpay)) {
        // The service has to know of the payment before the app hears of it and may ask.
        if (code == 0) service.reportPayment(Json::parse(payment[0].asString()));
        host::onPayResult(static_cast<PayResult>(code), 0, "");
    }
    if (!host.calls(host::partner::kPay).empty()) host::onPartnerPayResult(code, R"({"status": 0})");
    if (!host.calls(host::partner::kLogin).empty()) host::onPartnerLoginResult(1, "", "");
    if (!host.calls(host::pictures::kChooseAvatar).empty()) {
        host::onPictureChosen(code, buildPaths::demoFiles() + "/accounts/demo_pupil.png");
    }
    // Recorded calls count as open prompts in actOnWhatAsks, so they are cleared once answered.
    host.forgetCalls();
    host::onSystemEvent(SystemEventCode::AppResumed);
    pass(0.3f);
}

void Monkey::disturbHost() {
    switch (dice.below(8)) {
        case 0: return host.setNetwork(dice.oneOf({"4G", "NONE"}));
        case 1: return host::onSystemEvent(SystemEventCode::VolumeChanged);
        case 2: return host.speech.willFail("没有听到声音");
        case 3: return host.speech.willScore(dice.between(0, 5));
        case 4:
            if (host.video.current()) dice.chance(0.5f) ? host.video.fail() : host.video.finish();
            return;
        // Three rolls in eight bring the network back, so that "NONE" does not last for the rest
        // of the run.
        default: return host.setNetwork("Wifi");
    }
}

Vec2 Monkey::pointIn(const Rect& area) {
    // Braces fix the order of the two rolls, x before y; as arguments in parentheses they could
    // swap between compilers. Keeping to the middle avoids the edges: a width of 100 from 50 gives
    // 70 to 130.
    return area.origin() + Vec2{area.width * dice.between(0.2f, 0.8f), area.height * dice.between(0.2f, 0.8f)};
}

}  // namespace qm::test
