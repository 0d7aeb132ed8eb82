/*
 * Plays a speech evaluator that the host polls. start() opens a session, tick() counts one timer
 * down through listening and then scoring, and conclude() publishes the next outcome.
 */
#include "tests/support/host/ScriptedSpeech.h"

#include "hosts/desktop/simulated/SpeechResult.h"
#include "platform/host/HostMethods.h"

namespace qm::test {
namespace {

constexpr float kScoringSeconds = 0.2f;

}  // namespace

ScriptedSpeech::ScriptedSpeech(TableHost& host) {
    using namespace host::speech;
    host.perform(kStartListen,
                 [this](const HostArguments& arguments) { start(arguments[0].asString(), arguments[1].asInt()); });
    host.perform(kStopListen, [this](const HostArguments&) { stopListening(); });
    // Uses up no outcome; the next evaluation gets it.
    host.perform(kCancelListen, [this](const HostArguments&) { running_ = false; });
    host.provide(kGetStatus, [this](const HostArguments& arguments) {
        // Another session's id reads as Listening, so an old result is not taken for its own.
        return static_cast<int>(arguments[0].asInt() == sessionId_ ? status_ : IseStatus::Listening);
    });
    host.provide(kGetListenResult,
                 [this](const HostArguments&) { return status_ == IseStatus::ResultReady ? answer_ : ""; });
    host.provide(kGetErrorMsg, [this](const HostArguments&) { return status_ == IseStatus::Error ? answer_ : ""; });
}

void ScriptedSpeech::start(const std::string& text, int sessionId) {
    texts_.push_back(text);
    sessionId_ = sessionId;
    running_ = true;
    status_ = IseStatus::Listening;
    secondsLeft_ = listenSeconds;
    ticker_.run();
}

void ScriptedSpeech::stopListening() {
    // A second stop during scoring does not restart the timer.
    if (isListening()) {
        status_ = IseStatus::Evaluating;
        secondsLeft_ = kScoringSeconds;
    }
}

void ScriptedSpeech::conclude() {
    // Queues full marks, so that front() below has an element.
    if (outcomes_.empty()) {
        willScore(kFullSpeechScore);
    }
    const Outcome& outcome = outcomes_.front();
    running_ = false;
    status_ = outcome.status;
    // A negative score marks text that is already the whole answer. `outcome` refers into the
    // queue, so it is popped last.
    answer_ = outcome.totalScore < 0 ? outcome.text : speechResultXml(outcome.totalScore);
    outcomes_.pop_front();
}

void ScriptedSpeech::tick(float seconds) {
    secondsLeft_ -= seconds;
    if (!running_ || secondsLeft_ > 0) {
        return;
    }
    // A frame moves at most one phase on, however long it was.
    if (isListening()) {
        stopListening();
    } else {
        conclude();
    }
}

}  // namespace qm::test
