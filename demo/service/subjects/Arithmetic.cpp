// The mental-arithmetic adventure. A pupil's section "arithmetic" holds the energy, the rounds of the day, each stage's
// "me" and the place in the story; the gadgets follow from the chips.

#include <algorithm>

#include "base/Text.h"
#include "demo/service/Subjects.h"

namespace qm::demo {
namespace {

// Serves in addMap both as the url sent to the app and as the path whose size is measured, so the
// two stay in step.
constexpr const char* kResourcePack = "{base}/files/arithmetic/island.zip";

const Json& adventureOf(Call& call) {
    return call.content("arithmetic/adventure");
}

int productId(Call& call) {
    return adventureOf(call)["id"].asInt();
}

// Callers carry on without testing a result, so they count on refuse not coming back.
void requireProduct(Call& call) {
    if (call.intParam("product_id") != productId(call)) call.refuse("没有这个冒险");
}

Json& progress(Call& call) {
    return call.state("arithmetic", Json::object());
}

// Nothing resets the counter at midnight: a saved day other than today simply makes it read as 0.
int roundsToday(Call& call) {
    return progress(call)["day"] == call.today() ? progress(call)["rounds_day"].asInt() : 0;
}

int storyPlace(Call& call) {
    return progress(call)["story"].asInt(1);
}

// With what has come back since it was last spent.
Json energyNow(Call& call) {
    // A copy of the content's settings, so that the pupil's values can be laid into it without
    // changing the content.
    Json energy = adventureOf(call)["energy"];
    const Json& saved = progress(call)["energy"];
    const int most = energy["max"].asInt();
    // Counts whole intervals, so a partly elapsed one gives nothing yet: with an interval of 300,
    // a clock at 3100 is at tick 10.
    const int tick = static_cast<int>(call.now() / energy["tick_interval"].asInt());
    // With no saved tick there is nothing to regain, and a clock that was set back takes no energy
    // away.
    const int regained = std::max(0, tick - saved["tick"].asInt(tick));
    // A new pupil starts full. With a maximum of 10, 4 saved at tick 100 are 7 at tick 103 and
    // stay at 10 from tick 106 on.
    energy.at("current") = std::min(most, saved["current"].asInt(most) + regained);
    energy.at("tick") = tick;
    return energy;
}

// The entry to write to. For reading there is meOf, which also supplies the defaults of a stage
// without an entry.
Json& savedStage(Call& call, const Json& stage) {
    return progress(call).at("stages").at(std::to_string(stage["id"].asInt()));
}

// "pending_chips" is all that the rounds have earned, including what was claimed before, so
// claimable chips are its excess over "chips". With rules of 1 chip from 1 round and 2 more from 3
// rounds, 2 rounds give 1 and 3 rounds give 3.
Json meOf(Call& call, const Json& stage) {
    const Json& saved = progress(call)["stages"][std::to_string(stage["id"].asInt())];
    const int rounds = saved["rounds"].asInt();
    int earned = 0;
    for (const Json& rule : stage["chips_rule"].elements()) {
        if (rule["rounds_ge"].asInt() <= rounds) earned += rule["chips"].asInt();
    }
    // The first stage needs no saved entry to be open; a later one waits until claimChips writes
    // its "opened".
    const bool isFirst = stage["id"] == adventureOf(call)["stages"][0]["id"];
    return {{"opened", saved["opened"].asInt(isFirst ? 1 : 0)},
            {"rounds", rounds},
            {"chips", saved["chips"].asInt()},
            {"pending_chips", earned}};
}

// The result refers to the element in the content's own array. It must not become a copy, because
// claimChips compares its address and steps from it to the next stage.
const Json& openStage(Call& call) {
    requireProduct(call);
    const Json& stage = elementById(adventureOf(call)["stages"], call.intParam("stage_id"));
    if (stage.isNull() || meOf(call, stage)["opened"] == 0) call.refuse("这一关还没有解锁");
    return stage;
}

Json gadgetsOf(Call& call) {
    Json gadgets = adventureOf(call)["gadgets"];
    for (const Json& stage : adventureOf(call)["stages"].elements()) {
        Json& gadget = gadgets.at(stage["gadget_id"].view());
        const int needed = addTo(gadget, "chips", stage["chips"].asInt());
        const int collected = addTo(gadget, "chips_get", meOf(call, stage)["chips"].asInt());
        // Stages may share a gadget, so this is worked out again after each of them and the last
        // one decides. With two stages of 3 chips and 3 and 2 collected, it is 1 after the first
        // (3 of 3) and 0 after the second (5 of 6).
        gadget.at("owns") = collected >= needed ? 1 : 0;
    }
    return gadgets;
}

// The regained energy is worked out for the reply without being saved; startRound saves it when it
// spends some.
void addEnergy(Call& call) {
    call.addItem("ks_energy", energyNow(call)).key("ks_energy");
}

void addMap(Call& call) {
    const Json& adventure = adventureOf(call);
    Json stages = adventure["stages"];
    for (Json& stage : stages.elements()) {
        // The app gets the sums a round at a time from nextExam, so the map goes without them.
        stage.RemoveMember("sums");
        stage.SetMember("product_id", productId(call));
        stage.SetMember("gadget_name", adventure["gadgets"][stage["gadget_id"].view()]["name"]);
        stage.SetMember("me", meOf(call, stage));
    }
    const Json pack{{"url", kResourcePack}, {"filename", "island.zip"}, {"size", call.fileSize(kResourcePack)}};
    call.addItem("ks_stages", {{"stages", stages},
                               {"max_rounds_day", adventure["max_rounds_day"]},
                               {"rounds_day", roundsToday(call)},
                               {"scenario_current_no", storyPlace(call)},
                               {"gadgets", gadgetsOf(call)},
                               {"invalid_notice", adventure["invalid_notice"]},
                               {"image_dir", "{base}/files/arithmetic/island"},
                               {"resource_dir_name", adventure["resource_dir_name"]},
                               {"resource_files", Json::array({pack})}})
        .key(format("ks_stages-%d", productId(call)));
}

void readMap(Call& call) {
    requireProduct(call);
    addMap(call);
    addEnergy(call);
    if (call.intParam("scenario") > 0)
        call.addItem("ks_scenario", {{"slides", call.content("arithmetic/story")}})
            .key(format("ks_scenario-%d", productId(call)));
}

// From a sum as the content spells it, "1/4 + 1/4 = 1/2", whose last term is the answer.
Json questionOf(int id, std::string_view sum) {
    auto terms = split(sum, ' ');
    // Has to be read before the last term is dropped. What remains for the caption ends with "=",
    // right before the blank.
    const auto answer = split(terms.back(), '/');
    terms.pop_back();

    Json caption = Json::array();
    for (const std::string& term : terms) {
        if (const auto parts = split(term, '/'); parts.size() == 2) {
            caption.PushBack(
                {{"type", "fraction"}, {"value", Json{{"numerator", parts[0]}, {"denominator", parts[1]}}}});
            caption.PushBack(" ");
        } else {
            caption.PushBack(term + " ");
        }
    }
    const bool isFraction = answer.size() == 2;
    // The blank that the pupil fills in. Its type follows the answer's, as does that of the
    // solution below, so both must be changed together.
    caption.PushBack(isFraction ? Json{{"type", "fraction"}, {"index", 1}, {"value", Json::object()}}
                                : Json{{"type", "text"}, {"index", 1}});
    const Json solution = isFraction ? Json{{"type", "fraction"}, {"value", Json::array({answer[0], answer[1]})}}
                                     : Json{{"type", "numeric"}, {"value", answer[0]}};
    return {{"id", id}, {"type", 3}, {"content", Json{{"caption", caption}}}, {"solution", Json::array({solution})}};
}

// Each round goes on through the stage's sums from where the last one ended.
Json nextExam(Call& call, const Json& stage) {
    const int count = stage["questions"].asInt();
    // addTo returns the new total, so taking the count off again gives where this round begins: 20
    // asked and 10 per round save 30 and start at 20. The total moves on when a round is handed
    // out, so one that is given up isn't repeated.
    const int first = addTo(savedStage(call, stage), "asked", count) - count;
    Json ids = Json::array();
    Json questions = Json::object();
    for (int asked = first; asked < first + count; ++asked) {
        // Starts over at the end of the list: with 12 sums, the places 10, 11, 12 give the indexes
        // 10, 11, 0.
        const int index = asked % stage["sums"].size();
        // Stage 3 and index 4 give 304. A stage with more than 100 sums would run into the ids of
        // the next one.
        const int id = stage["id"].asInt() * 100 + index;
        ids.PushBack(id);
        questions.at(std::to_string(id)) = questionOf(id, stage["sums"][index].view());
    }
    const Json exam{{"usetimes", 0}, {"questions", ids}};
    return {{"exams", Json::array({exam})},
            {"questions", questions},
            {"fraction_no_reduce", stage["fraction_no_reduce"].asInt()}};
}

void startRound(Call& call) {
    const Json& stage = openStage(call);
    const int limit = adventureOf(call)["max_rounds_day"].asInt();
    // A limit of 0 means no limit. The day's rounds are counted in settleRound, once a round is
    // completed, not here.
    if (limit > 0 && roundsToday(call) >= limit) call.refuse("今天的冒险次数用完了");
    Json energy = energyNow(call);
    // Spends from the copy that energyNow returned, so a refusal leaves the saved energy as it
    // was.
    if (addTo(energy, "current", -energy["round_cost"].asInt()) < 0) call.refuse("体力不足，休息一会儿再来吧");
    // Both belong together: a new "current" beside the old tick would have the same intervals
    // regained a second time.
    progress(call).at("energy") = {{"current", energy["current"]}, {"tick", energy["tick"]}};

    addEnergy(call);
    call.addItem("ks_exercise", nextExam(call, stage))
        .key(format("ks_exercise-%d-%d", productId(call), stage["id"].asInt()));
}

void claimChips(Call& call) {
    const Json& stage = openStage(call);
    const Json me = meOf(call, stage);
    if (me["chips"].asInt() >= me["pending_chips"].asInt()) {
        call.result() = {{"success", false}, {"message", "还没有可以领取的碎片"}};
        return;
    }
    savedStage(call, stage).at("chips") = me["pending_chips"];
    // Compares addresses, as both sides refer to the same array in the content. The last stage has
    // no neighbour, and the step to the next one below would leave the array.
    const bool isLast = &stage == &adventureOf(call)["stages"].elements().back();
    // The next stage opens only when the full number of chips has been claimed here, not at the
    // first ones.
    if (me["pending_chips"] == stage["chips"] && !isLast) savedStage(call, *(&stage + 1)).at("opened") = 1;

    addMap(call);
    call.result() = {{"success", true}};
    if (const Json gadget = gadgetsOf(call)[stage["gadget_id"].view()]; gadget["owns"] == 1)
        call.result().at("gadget") = gadget;
}

void settleRound(Call& call, const Json& round) {
    const Json& stage = elementById(adventureOf(call)["stages"], round["stage_id"].asInt());
    if (stage.isNull() || round["completed"].asInt() < 1) return;
    // The count has to be written before the day. With 5 rounds from yesterday, roundsToday gives
    // 0 and this saves 1; with the day already moved on, it would save 6.
    progress(call).at("rounds_day") = roundsToday(call) + 1;
    progress(call).at("day") = call.today();

    const auto isRight = [](const Json& answer) { return answer["is_right"] == 1; };
    const bool passed = std::ranges::count_if(round["answer"].elements(), isRight) >= stage["questions"].asInt();
    // A failed round has used up one of the day's but isn't added to the stage's. Passed rounds go
    // on being counted past the stage's number without paying: with 3 rounds, the fourth pass
    // grants nothing.
    if (passed && addTo(savedStage(call, stage), "rounds", 1) <= stage["rounds"].asInt()) {
        const Json& award = stage["round_award"];
        call.grant({.coins = award["coins"].asInt(), .experiences = award["experiences"].asInt()});
    }
    addMap(call);
}

void moveStoryOn(Call& call, const Json& reading) {
    // A scene read again, or out of turn, leaves the story where it is.
    if (reading["no"] != storyPlace(call)) return;
    for (const Json& set : call.content("arithmetic/story").elements()) {
        if (set["no"] == reading["no"]) progress(call).at("story") = set["next_no"];
    }
    addMap(call);
}

}  // namespace

void addArithmetic(Subjects& subjects) {
    subjects.read("ks_stages", readMap);
    subjects.action("ks_exercise", startRound);
    subjects.action("ks_get_clip", claimChips);
    subjects.onRecord("ks_exercise", settleRound);
    subjects.onRecord("ks_read_scenario", moveStoryOn);
}

}  // namespace qm::demo
