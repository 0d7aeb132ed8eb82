/*
 * Runs a reading step, from showing a word to scoring what the pupil said. The node "read_word"
 * stores its record as word_data, which the later stages read, and waits for kFinishRead. The node
 * "start_read" opens the microphone and ends soon after, while a poll of the evaluator goes on by
 * itself. The poll leads to finishWord or failWord, and both go through endWordAfter, so a failed
 * evaluation does not hold up the script.
 */
#include "products/phonics/read/PdReadScene.h"

#include "data/files/FileServer.h"
#include "platform/IseHelper.h"
#include "products/phonics/read/Microphone.h"
#include "products/phonics/read/SpeechScore.h"
#include "services/screen/ScreenKit.h"

namespace qm {
namespace {

constexpr const char* kFinishRead = "finish_read";
constexpr const char* kEvaluationFailed = "语音评测失败，请重试";

// The higher the score, the larger the bang.
void burstForScore(Node* parent, Vec2 position, int score) {
    // Under 70 there is no burst, from 80 it is larger, and from 90 a swelling picture joins it.
    if (score < 70) return;
    if (score >= 90) {
        putSprite("pd_explode.png")
            .at(position)
            .scaled(0.3f)
            .running(ease(Ease::Out, scaleTo(0.6f, 2), 1.2f))
            .running(sequence(delay(0.2f), fadeOut(0.5f), removeSelf()))
            .in(parent);
    }
    const bool large = score >= 80;
    putBurst("explode.plist", {.particles = large ? 600 : 400, .speed = 600, .life = large ? 0.4f : 0.2f})
        .scaled(1.5f)
        .at(position)
        .in(parent);
}

}  // namespace

void PdReadScene::willLoad() {
    PdScriptScene::willLoad();
    addDependSheet("feng");
    putVeil({96, 209, 184, 255}).in(root);
}

void PdReadScene::willEnter() {
    openStage("pd_read");
    trackStepIn("pd_read");
    addDecorations();
    addStepCounter();
    addContainer();
    microphone_ = put(makeRef<Microphone>()).named("mp_cont").in(root);
    addCloseButton();
    preloadEffects({"pd_success.mp3", "pd_keeptrying.mp3", "pd_excellent.mp3", "pd_goodjob.mp3", "pd_perfect.mp3",
                    "pd_great.mp3", "pd_fail.mp3"});
    // Comes last, as the nodes use the container and the microphone made above.
    runScript();
}

void PdReadScene::willExit() {
    PdScriptScene::willExit();
    // Closed while the pupil was reading.
    AudioManager::getInstance()->resumeAllEffects();
    trackProgressOut("pd_read_out");
}

void PdReadScene::registerTypes(ScriptParser& parser) {
    parser.regType("read_word", [this](const Json& node) {
        return makeTask(stage()["words"][node["word_name"].view()], node, kFinishRead, [this](ScriptCustom& started) {
            // Must come before renderWord, which reads the record through word().
            setInstanceData("word_data", started.data);
            renderWord();
        });
    });
    parser.regType("start_read", [this](const Json& node) {
        auto cue = ScriptCustom::create(stage()["words"][node["word_name"].view()], {});
        cue->onStart = [this](Script* started) {
            startRead();
            // Ended from the scheduler, so that start() has returned first. The node does not wait
            // for the score; "read_word" does.
            root->scheduleOnce("start_read_end", 0, [started] { started->end(); });
        };
        return cue;
    });
}

void PdReadScene::renderWord() {
    container()->removeAllChildren();
    bounceIn(putDownloaded(word()["image"].asString()).at(kMiddleX, middleY() + 190).named("image").in(container()));

    // A letter stands in the middle at scale 1.3; a word sits 160 lower at 0.7.
    const bool isLetter = word()["is_letter"].asInt() == 1;
    putBitmapText("pd_efont", word()["word"].asString())
        .at(kMiddleX, isLetter ? middleY() : middleY() - 160)
        .scaled(0)
        .named("word")
        .running(ease(Ease::BounceOut, scaleTo(0.6f, isLetter ? 1.3f : 0.7f)))
        .in(container());
}

void PdReadScene::startRead() {
    microphone_->bringOut();
    // What still sounds would be recorded with the reading. It goes on once the reading is scored.
    AudioManager::getInstance()->pauseAllEffects();
    const int id = IseHelper::getInstance()->startListen(word()["word"].asString());
    // The id in the key gives each reading a poll of its own, so ending one leaves the others
    // alone.
    const std::string key = format("detect_end-%d", id);
    root->schedule(key, 0.f, [this, id, key] {
        if (pollEvaluation(id)) root->unschedule(key);
    });
}

bool PdReadScene::pollEvaluation(int id) {
    const auto* evaluator = IseHelper::getInstance();
    const IseStatus status = evaluator->getStatus(id);
    // Several polls in a row may see this status; withdraw acts on the first only.
    if (status == IseStatus::Evaluating) microphone_->withdraw();
    if (status != IseStatus::ResultReady && status != IseStatus::Error) return false;

    // A result or an error may arrive before any poll has seen Evaluating, so the microphone is
    // put away here too.
    microphone_->stopCountdown();
    AudioManager::getInstance()->resumeAllEffects();
    microphone_->withdraw();
    // Set first, so that an error or an unreadable result leaves 0 and not the mark of the word
    // before.
    setInstanceData("total_score", 0);
    if (status == IseStatus::ResultReady) {
        finishWord(evaluator->getListenResult());
    } else {
        failWord(evaluator->getErrorMsg());
    }
    return true;
}

void PdReadScene::finishWord(const std::string& resultXml) {
    const auto result = parseResult(resultXml);
    // The empty message makes failWord show kEvaluationFailed.
    if (!result) return failWord({});
    // This is the evaluator's mark from 0 to 5, not the score from 0 to 100 that the pupil sees.
    setInstanceData("total_score", double{result->totalScore});
    setInstanceData("except_info", result->exceptInfo);
    if (result->content) setInstanceData("ise_content", *result->content);

    // A mark of 4 for a word gives 89, which falls in the band from 80: "pd_excellent.mp3", a
    // visible score and the larger burst.
    const int score = scoreOfReading(result->totalScore, word()["is_sound"].asInt() > 0);
    root->runAction(after(1.5f, [score] { AudioManager::getInstance()->playEffect(bandOf(score).praise); }));
    playWordSound();
    // Under 60 the band has no font: the pupil hears the sound but sees no number.
    if (bandOf(score).font) showScore(score);
    // Leaves time for the praise at 1.5 s and for the score label, which is gone at the latest
    // after 2.6 s and 0.15 s of shrinking, 2.75 s in all.
    endWordAfter(2.8f);
}

void PdReadScene::failWord(const std::string& error) {
    toastError(error.empty() ? kEvaluationFailed : error);
    endWordAfter(1.8f);
}

void PdReadScene::endWordAfter(float seconds) {
    silencePrompt();
    root->scheduleOnce("end_word", seconds, [] { VMessage::getInstance()->dispatchOnce(kFinishRead, Json::object()); });
}

void PdReadScene::playWordSound() {
    const std::string effect = FileServer::getInstance()->getFileByName(word()["effect"].asString());
    // The track is used only when the effect yields no file; with neither, nothing sounds.
    if (!effect.empty()) {
        AudioManager::getInstance()->playEffect(effect);
    } else if (word().has("track")) {
        playClip(word()["track"].asString());
    }
}

void PdReadScene::showScore(int score) {
    const Vec2 position{600, middleY() + 300};
    auto* label =
        putBitmapText(bandOf(score).font, format("%d分", score)).at(position).rotated(-15).z(1).named("score").in(root);
    const auto burst = [this, position, score] { burstForScore(root, position, score); };
    // From 80 the label slams down from five times its size and the burst comes at 0.15 s; below
    // that it grows from nothing, with the burst at 0.1 s.
    const bool stamped = score >= 80;
    if (stamped) {
        label->setScale(5);
        label->setOpacity(100);
        label->runAction(parallel(fadeIn(0.15f), after(0.15f, burst), ease(Ease::ElasticOut, scaleTo(0.6f, 1))));
    } else {
        label->setScale(0);
        label->runAction(parallel(ease(Ease::BounceOut, scaleTo(0.3f, 1)), after(0.1f, burst)));
    }
    // The last word stays until the result panel comes.
    if (!isLastTask()) label->runAction(after(stamped ? 2.6f : 2.1f, [this, label] { clearWord(label); }));
}

// The last word and its score stay until the result comes, which would show the score dimmed among its rays.
void PdReadScene::clearLastTask() {
    // After a failed reading or a score under 60 there is no label, and the word is left as it is.
    if (auto* score = root->child("score")) clearWord(score);
}

void PdReadScene::clearWord(Node* scoreLabel) {
    // The shrunken nodes stay in the container until the next renderWord empties it. The label
    // hangs on root, outside the container, so it must remove itself.
    for (const auto& shown : container()->children()) shown->runAction(scaleTo(0.15f, 0));
    scoreLabel->runAction(sequence(scaleTo(0.15f, 0), removeSelf()));
}

}  // namespace qm
