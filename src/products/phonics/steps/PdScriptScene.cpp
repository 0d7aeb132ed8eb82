/*
 * Runs a step from the script of its stage: it builds the script tree and turns its progress into
 * the round's records, the step counter and the result panel. A subclass calls openStage first, as
 * runScript reads the copy it takes, and adds the counter and container before runScript. Tasks
 * made by makeTask write their step numbers into the instance data, from which isLastTask and the
 * usage event read. The script's end leads to completeRound; leaving earlier leads to the report
 * in willExit.
 */
#include "products/phonics/steps/PdScriptScene.h"

#include "base/JsonTools.h"
#include "data/files/FileServer.h"
#include "engine/core/Random.h"
#include "framework/PictureLoader.h"
#include "framework/VRefNode.h"
#include "platform/VAudioTrack.h"
#include "products/phonics/script/ScriptAudioTrack.h"
#include "products/phonics/steps/PdResultPanel.h"
#include "services/screen/ScreenKit.h"

namespace qm {
namespace {

// Sent by silencePrompt and heard by the tasks of the message-steered makeTask while they run.
constexpr const char* kPauseCompany = "pause_company";

}  // namespace

Placement<Sprite> putDownloaded(const std::string& filename) {
    const std::string path = FileServer::getInstance()->getFileByName(filename);
    return put(PictureLoader::getInstance()->placeNow(path));
}

void PdScriptScene::willExit() {
    // The nodes outlast the scene by the rest of this frame, and the script must not act in it.
    if (auto* holder = root->child<VRefNode>("script")) holder->clearRef();
    VAudioTrack::getInstance()->stop(1);
    VAudioTrack::getInstance()->stop(2);
    // completeRound has already reported a finished round, so only an open one is reported here.
    if (!isRoundFinished()) reportRound(false);
}

void PdScriptScene::openStage(const char* page) {
    logPageView(format("/Quillmoor/%s.shtml?product=%d&category_id=%d&stage_id=%d", page, productId(), categoryId(),
                       stageId()));
    // A copy, since a reply may replace the cached category while the step still reads its stage.
    setInstanceData("data", cachedStage());
    setInstanceData("data_key", dataKey());
}

void PdScriptScene::addDecorations() {
    struct Spot {
        float x, y, rotation, scale;
    };
    // x is absolute, y counts from the middle of the screen: with the middle at 540, the first
    // spot lies at 862.
    constexpr Spot kSpots[]{{228, 322, -10, 1},    {64, -190, -20, 0.8f},   {511, 65, -20, 0.9f},
                            {377, -380, 10, 0.6f}, {1125, 431, -10, 0.65f}, {1408, 30, 20, 0.7f},
                            {1268, -395, 10, 1},   {1715, 348, 5, 0.9f},    {1770, -60, 5, 0.5f}};
    const std::string title = category()["name"].asString();
    const std::string picture = format("%s_bg_%s.png", title, title);
    for (const Spot& spot : kSpots)
        putDownloaded(picture).at(spot.x, middleY() + spot.y).rotated(spot.rotation).scaled(spot.scale).in(root);
}

void PdScriptScene::addStepCounter() {
    putSprite("pd_w_nbg.png").at(kMiddleX, screenHeight() - 80).in(root);
    putLabel("", 40).at(kMiddleX, screenHeight() - 80).named("no_label").in(root);
}

void PdScriptScene::addContainer() {
    putGroup().named("container").in(root);
}

void PdScriptScene::addCloseButton() {
    putCloseButton(this).at(1810, screenHeight() - 80).in(root);
}

void PdScriptScene::preloadEffects(std::initializer_list<const char*> files) {
    for (const char* file : files) AudioManager::getInstance()->addEffect(file);
}

void PdScriptScene::runScript() {
    const auto parser = ScriptParser::create();
    parser->regType("play_track", [this](const Json& node) {
        const Json& tracks = category()["tracks"];
        return makeInitialised<ScriptAudioTrack>(tracks["tracks"][node["track_name"].view()], tracks["tracks_channel"]);
    });
    registerTypes(*parser);

    // Comes before the parse, so that a step closed by a bad script still has a begin time to
    // report.
    beginRound();
    const auto script = parser->parseScript(stage()["script_main"]);
    if (!script) return finishWithError("课程内容有误，请稍后再试");

    auto* holder = put(VRefNode::create()).named("script").in(root);
    holder->addRef(script);
    holder->addRef(parser);
    // The root may be one of the step's own nodes, with something to undo.
    script->onEnd = [this, undo = script->onEnd](Script* ended) {
        if (undo) undo(ended);
        completeRound();
    };
    script->start();
}

void PdScriptScene::completeRound() {
    reportRound(true);
    clearLastTask();
    openPanel<PdResultPanel>({{"from", "game"}});
}

RefPtr<ScriptCustom> PdScriptScene::makeTask(const Json& record, const Json& node,
                                             std::function<void(ScriptCustom&)> show) {
    auto task = ScriptCustom::create(record, node);
    // The raw pointer avoids a cycle: a RefPtr held by the task's own onStart would keep the task
    // alive for good. The counter is set before show runs, so show can ask isLastTask.
    task->onStart = [this, task = task.get(), show = std::move(show)](Script*) {
        showStep(task->params);
        show(*task);
    };
    return task;
}

RefPtr<ScriptCustom> PdScriptScene::makeTask(const Json& record, const Json& node, const std::string& finishMessage,
                                             std::function<void(ScriptCustom&)> show) {
    const auto listen = [this](const std::string& message, std::function<void()> react) {
        const auto consume = [react = std::move(react)](const Json&) {
            react();
            return true;
        };
        VMessage::getInstance()->addListener(message, consume, this);
    };
    auto task = makeTask(record, node, [=](ScriptCustom& started) {
        // The listeners hold a reference to the task, so onEnd has to take them off; a caller that
        // sets its own onEnd must keep this one and run it too.
        listen(finishMessage, [&started] { started.end(); });
        listen(kPauseCompany, [&started] { started.silencePartner(); });
        show(started);
    });
    task->onEnd = [this, finishMessage](Script*) {
        VMessage::getInstance()->removeListener(this, finishMessage);
        VMessage::getInstance()->removeListener(this, kPauseCompany);
    };
    return task;
}

void PdScriptScene::showStep(const Json& node) {
    const int step = node["step_no"].asInt();
    const int total = node["step_total"].asInt();
    setInstanceData("step_no", step);
    setInstanceData("step_total", total);
    // The label comes from addStepCounter, which must have run before the first task starts.
    root->child<Label>("no_label")->setString(format("%d/%d", step, total));
}

void PdScriptScene::silencePrompt() {
    VMessage::getInstance()->dispatchOnce(kPauseCompany, Json::object());
}

bool PdScriptScene::isLastTask() const {
    return instanceData["step_no"].asInt() >= instanceData["step_total"].asInt();
}

void PdScriptScene::playClip(const std::string& trackName) const {
    const Json& tracks = category()["tracks"];
    TrackClip::of(tracks["tracks"][trackName], tracks["tracks_channel"]).play();
}

void PdScriptScene::playPraise() {
    constexpr const char* kPraises[]{"pd_excellent.mp3", "pd_goodjob.mp3", "pd_perfect.mp3"};
    AudioManager::getInstance()->playEffect(kPraises[Random::integer(0, 1000) % 3]);
}

void PdScriptScene::trackProgressOut(const std::string& event) {
    const int step = instanceData["step_no"].asInt();
    const int total = instanceData["step_total"].asInt();
    // The step under way counts in full: step 3 of 4 gives 75. Without a total the step number
    // itself is sent, which avoids a division by zero.
    trackStepOut(event, {{"steps", total}, {"frate", total > 0 ? clampToInt(step * 100.0 / total) : step}});
}

}  // namespace qm
