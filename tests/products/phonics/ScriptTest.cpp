#include <gmock/gmock.h>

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
// of script) took 4.8 s to run. Eight times the steps may cost about eight times as much, not sixty-four.
TEST_F(ScriptTest, ManyStepsAtOnceCostInProportionToTheirNumber) {
    const auto spawnOf = [this](int delays) {
        std::string json = R"({"type":"spawn","value":[)";
        for (int i = 0; i < delays; ++i) json += R"({"type":"delay"},)";
        json.back() = ']';
        const Json script = Json::parse(json + "}");
        return leastProcessorTime(
            [&] {
                const auto root = parser->parseScript(script);
                root->start();
                advance(0.05f);
                EXPECT_TRUE(root->isDone());
            },
            3);
    };
    const double few = spawnOf(2'500);
    const double many = spawnOf(20'000);
    EXPECT_TRUE(grewLessThan(24, few, many));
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
