/*
 * Plays the part of a speech evaluator that the app starts and then polls. start() opens a prompt,
 * and the choice taken there stores a status and an answer, which the getters registered in the
 * constructor hand out. Without simulation, start() stores an error at once and shows no prompt.
 */
#include "hosts/desktop/simulated/SimulatedSpeech.h"

#include "engine/scene/Stage.h"
#include "hosts/desktop/simulated/SpeechResult.h"
#include "platform/host/HostMethods.h"

namespace qm {
namespace {

constexpr int kPromptTag = 1;

}  // namespace

SimulatedSpeech::SimulatedSpeech(TableHost& host, bool simulating) : simulating_(simulating) {
    using namespace host::speech;
    using Arguments = const HostArguments&;
    host.perform(kStartListen, [this](Arguments arguments) { start(arguments[0].asString(), arguments[1].asInt()); });
    host.perform(kStopListen, [this](Arguments) {
        // Only a listening session moves on, so a stop that comes after the user's choice does not
        // wipe out the outcome.
        if (status_ == IseStatus::Listening) status_ = IseStatus::Evaluating;
    });
    host.perform(kCancelListen, [this](Arguments) { closePrompt(); });
    host.provide(kGetStatus, [this](Arguments arguments) {
        // A session other than the latest is told Listening: once 4 has started, asking for 3 does
        // not reveal the outcome of 4.
        return static_cast<int>(arguments[0].asInt() == sessionId_ ? status_ : IseStatus::Listening);
    });
    // answer_ holds either a result or an error text, so each getter checks the status first.
    host.provide(kGetListenResult, [this](Arguments) { return status_ == IseStatus::ResultReady ? answer_ : ""; });
    host.provide(kGetErrorMsg, [this](Arguments) { return status_ == IseStatus::Error ? answer_ : ""; });
}

void SimulatedSpeech::start(const std::string& text, int sessionId) {
    sessionId_ = sessionId;
    if (!simulating_) {
        status_ = IseStatus::Error;
        answer_ = "桌面版不支持语音评测";
        return;
    }
    status_ = IseStatus::Listening;
    // Keeps a single prompt under the tag, so that closePrompt() finds the current one.
    closePrompt();
    HostPrompt::show({.simulated = true,
                      .title = "语音评测",
                      .text = "请朗读：" + text + "\n桌面版不会录音，请选择这次的成绩。",
                      .choices = {outcome("非常棒", IseStatus::ResultReady, speechResultXml(kFullSpeechScore)),
                                  outcome("还不错", IseStatus::ResultReady, speechResultXml(3.25)),
                                  outcome("要加油", IseStatus::ResultReady, speechResultXml(1.25)),
                                  outcome("没听清", IseStatus::Error, "没有听清楚")}})
        ->setTag(kPromptTag);
}

HostPrompt::Choice SimulatedSpeech::outcome(const char* caption, IseStatus status, std::string answer) {
    return {caption, [this, status, answer = std::move(answer)] {
                status_ = status;
                answer_ = answer;
            }};
}

void SimulatedSpeech::closePrompt() {
    Node* root = Stage::getInstance()->root();
    root->removeChild(root->childByTag(kPromptTag));
}

}  // namespace qm
