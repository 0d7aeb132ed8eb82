#include <gmock/gmock.h>

#include "base/Text.h"
#include "data/files/FileServer.h"
#include "engine/io/Files.h"
#include "products/phonics/script/ScriptAudioTrack.h"
#include "products/phonics/script/ScriptCustom.h"
#include "products/phonics/script/ScriptParser.h"
#include "tests/support/Measuring.h"
#include "tests/support/ServiceTest.h"

namespace qm::test {
namespace {

using ::testing::ElementsAre;

// The type "task" notes "+NAME" as it starts and "-NAME" as it ends, which it does only when told to.
class ScriptTest : public ServiceTest {
protected:
    ScriptTest() {
        parser->regType("task", [this](const Json& node) {
            const std::string name = node["name"].asString();
            auto task = ScriptCustom::create({}, node);
            task->onStart = [this, name](Script*) { events.push_back("+" + name); };
            task->onEnd = [this, name](Script*) { events.push_back("-" + name); };
            tasks[name] = task;
            return task;
        });
    }

    RefPtr<Script> run(const char* json) {
        auto script = parser->parseScript(Json::parse(json));
        script->start();
        return script;
    }

    RefPtr<ScriptParser> parser = ScriptParser::create();
    std::vector<std::string> events;
    std::map<std::string, Script*> tasks;
};

TEST_F(ScriptTest, GroupsLastAsLongAsTheirChildren) {
    const std::pair<const char*, float> cases[]{
        {R"({"type":"sequence","value":[{"type":"delay","duration":1},{"type":"?"},{"type":"delay","duration":2}]})",
         3},
        {R"({"type":"spawn","value":[{"type":"delay","duration":1},{"type":"delay","duration":2}]})", 2},
        {R"({"type":"company","main":{"type":"delay","duration":1},"partner":{"type":"delay"}})", 1},
        {R"({"type":"sequence","value":7})", 0},
        {R"({"type":"delay","duration":-4})", 0}};
    for (const auto& [json, seconds] : cases) {
        const auto script = run(json);
        if (seconds > 0) advance(seconds - 0.05f);
        EXPECT_TRUE(script->isRunning()) << json;
        advance(0.2f);
        EXPECT_TRUE(script->isDone()) << json;
    }
}

TEST_F(ScriptTest, IncompleteNodesYieldNothing) {
    for (const char* json : {"null", "[]", R"({"type":3})", R"({"type":"Delay"})", R"({"type":"repeat"})",
                             R"({"type":"company","main":{"type":"?"},"partner":{"type":"delay"}})"})
        EXPECT_EQ(parser->parseScript(Json::parse(json)), nullptr) << json;
}

TEST_F(ScriptTest, EndingASequenceEndsEveryChildButDroppingItEndsNone) {
    const char* json = R"({"type":"sequence","value":[{"type":"task","name":"a"},{"type":"task","name":"b"}]})";
    auto script = run(json);
    advance(0.5f);
    EXPECT_FALSE(script->start());
    EXPECT_TRUE(script->end());
    EXPECT_FALSE(script->end());
    EXPECT_THAT(events, ElementsAre("+a", "-a", "-b"));

    events.clear();
    script = run(json);
    advance(0.5f);
    tasks["a"]->end();
    script.reset();
    advance(0.5f);
    EXPECT_THAT(events, ElementsAre("+a", "-a"));
}

TEST_F(ScriptTest, ARepeatRunsOnceMoreThanItsTimesAndStaysRunning) {
    const auto script = run(R"({"type":"repeat","times":2,"interval":1,
                                "repeater":{"type":"sequence","value":[{"type":"task","name":"a"}]}})");
    advance(10);
    EXPECT_THAT(events, ElementsAre("+a", "-a", "+a", "-a", "+a"));
    EXPECT_TRUE(script->isRunning());
}

TEST_F(ScriptTest, TheMainNodeSilencesItsPartnerAndGoesOn) {
    const auto script = run(R"({"type":"company","main":{"type":"task","name":"main"},
        "partner":{"type":"repeat","times":1.5,"interval":1,"repeater":{"type":"task","name":"prompt"}}})");
    advance(3.5f);
    EXPECT_EQ(std::ranges::count(events, "+prompt"), 4);

    events.clear();
    tasks["main"]->setTag(0x100);
    advance(3);
    EXPECT_THAT(events, ElementsAre("-prompt"));
    EXPECT_TRUE(script->isRunning());
    tasks["main"]->end();
    advance(0.05f);
    EXPECT_TRUE(script->isDone());
}

// Each step that ends drops its schedules, which once walked every schedule there was: a spawn of 40,000 delays (660 KB
// of script) took 4.8 s to run. Eight times the steps may cost about eight times as much, not sixty-four. A script
// holds at most budget::kScriptNodes, so the steps are spread over scripts that run at once.
TEST_F(ScriptTest, ManyStepsAtOnceCostInProportionToTheirNumber) {
    const auto spawnsOf = [this](int delays) {
        constexpr int kEach = budget::kScriptNodes / 2;
        std::string json = R"({"type":"spawn","value":[)";
        for (int i = 0; i < kEach; ++i) json += R"({"type":"delay"},)";
        json.back() = ']';
        const Json script = Json::parse(json + "}");
        return leastProcessorTime(
            [&] {
                std::vector<RefPtr<Script>> roots;
                for (int made = 0; made < delays; made += kEach) roots.push_back(parser->parseScript(script));
                for (const auto& root : roots) root->start();
                advance(0.05f);
                for (const auto& root : roots) EXPECT_TRUE(root->isDone());
            },
            3);
    };
    const double few = spawnsOf(2'500);
    const double many = spawnsOf(20'000);
    EXPECT_TRUE(grewLessThan(24, few, many));
}

// A script of 30 MB held every node, and a repeat of interval 0 over it reset all of them in every frame: 950 ms a
// frame. Now a script holds a bounded number of nodes, and a repeat costs in a frame what its nodes ran.
TEST_F(ScriptTest, AScriptHoldsABoundedNumberOfNodes) {
    std::string tasks;
    for (int i = 0; i < 3 * budget::kScriptNodes; ++i) tasks += format(R"({"type":"task","name":"t%d"},)", i);
    tasks.pop_back();
    run(format(R"({"type":"spawn","value":[%s]})", tasks).c_str());
    EXPECT_EQ(std::ranges::count_if(events, [](const std::string& event) { return event[0] == '+'; }),
              budget::kScriptNodes - 1);
    EXPECT_EQ(events.back(), format("+t%d", budget::kScriptNodes - 2)) << "the first ones, in their order";

    // Each parse has the whole budget.
    events.clear();
    const auto again = run(R"({"type":"sequence","value":[{"type":"task","name":"a"}]})");
    advance(0.05f);
    EXPECT_THAT(events, ElementsAre("+a"));
}

TEST_F(ScriptTest, ARepeatCostsInAFrameWhatItsNodesRan) {
    const auto framesOf = [this](int delays) {
        std::string json = R"({"type":"repeat","interval":0,"repeater":{"type":"sequence","value":[)";
        for (int i = 0; i < delays; ++i) json += R"({"type":"delay","duration":1},)";
        json.back() = ']';
        const auto script = parser->parseScript(Json::parse(json + "}}"));
        script->start();
        advance(0.1f);
        return leastProcessorTime([&] { advance(1.f); }, 3);
    };
    const double few = framesOf(4);
    const double many = framesOf(budget::kScriptNodes - 8);
    EXPECT_TRUE(grewLessThan(4, few, many));

    // What it ran is reset, and runs again: the sequence's first delay starts anew in each round.
    events.clear();
    const auto rounds = run(R"({"type":"repeat","interval":0.1,"repeater":{"type":"sequence","value":[
            {"type":"task","name":"a"},{"type":"delay"},{"type":"delay"},{"type":"task","name":"b"}]}})");
    advance(0.35f);
    EXPECT_THAT(events, ElementsAre("+a", "-a", "-b", "+a", "-a", "-b", "+a", "-a", "-b", "+a"));
}

TEST_F(ScriptTest, AClipNodeEndsWithItsClipOrWhenDisplacedOrMissing) {
    files::writeAtomically(FileServer::getInstance()->getGroupPath("") + "a.mp3", "sound");
    const auto play = [](const char* file) {
        auto node = makeInitialised<ScriptAudioTrack>(Json{{"mp3name", file}, {"track_austart", 1}, {"track_auend", 3}},
                                                      Json{});
        node->start();
        return node;
    };
    const auto first = play("a.mp3");
    const auto missing = play("b.mp3");
    advance(1);
    EXPECT_TRUE(first->isRunning());
    EXPECT_TRUE(missing->isDone());

    const auto second = play("a.mp3");
    advance(1.8f);
    EXPECT_TRUE(first->isDone());
    EXPECT_TRUE(second->isRunning());
    advance(0.4f);
    EXPECT_TRUE(second->isDone());
}

}  // namespace
}  // namespace qm::test
