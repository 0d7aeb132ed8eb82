/*
 * Runs a word-picking round for each script node "section". startSection stores the record in
 * instance data, picks and shuffles the options, counts the right ones and has the subclass draw
 * them. The subclass reports picks through countRightWord or rejectWord, and calls finishSection
 * when the count reaches zero.
 */
#include "products/phonics/games/PdGameScene.h"

#include "engine/core/Random.h"
#include "services/screen/ScreenKit.h"

namespace qm {
namespace {

constexpr const char* kFinishSection = "finish_section";
constexpr std::size_t kMostOptions = 5;

}  // namespace

void PdGameScene::registerTypes(ScriptParser& parser) {
    parser.regType("section", [this](const Json& node) {
        return makeTask(stage()["sections"][node["section_name"].view()], node, kFinishSection,
                        [this](ScriptCustom& started) { startSection(started.data); });
    });
}

void PdGameScene::startSection(const Json& record) {
    setInstanceData("section_data", record);
    std::vector<Option> options;
    for (const Json& option : record["options"].elements()) {
        // The cut comes before the shuffle and the count, so options past the fifth are neither
        // shown nor waited for.
        if (options.size() == kMostOptions) break;
        options.push_back({option["word"].asString(), option["right"].asInt() > 0});
    }
    Random::shuffle(options);
    rightWordsLeft_ = static_cast<int>(std::ranges::count(options, true, &Option::right));
    container()->removeAllChildren();
    renderSection(options);
}

bool PdGameScene::countRightWord() {
    playClip(section()["finish_track"].asString());
    // Call this once per right card: counting a card twice would bring zero too early.
    return --rightWordsLeft_ == 0;
}

void PdGameScene::rejectWord() {
    AudioManager::getInstance()->playEffect("pd_error.mp3");
}

Placement<Node> PdGameScene::putPickBurst() {
    return put<Node>(putBurst("explode.plist", {.particles = 200, .speed = 600, .life = 0.4f}).scaled(0.6f).node());
}

void PdGameScene::finishSection() {
    silencePrompt();
    const auto endNode = [] { VMessage::getInstance()->dispatchOnce(kFinishSection, Json::object()); };
    // The section ends 3.5 s after the last pick: 2.5 s until the praise and 1 s more.
    root->runAction(sequence(after(2.5f, playPraise), after(1, endNode)));
}

}  // namespace qm
