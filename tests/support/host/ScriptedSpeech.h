#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/IseHelper.h"
#include "platform/host/TableHost.h"
#include "tests/support/host/FrameTicker.h"

namespace qm::test {

/// Speech evaluation on the frames' time: it listens until it is stopped or `listenSeconds` have
/// passed, scores for a moment, and gives the next scripted outcome, or full marks.
class ScriptedSpeech {
public:
    explicit ScriptedSpeech(TableHost& host);

    float listenSeconds = 1.5f;

    /// Each scripts one more evaluation. The evaluator's scores run from 0 to 5.
    void willScore(double totalScore) { outcomes_.push_back({IseStatus::ResultReady, {}, totalScore}); }
    void willAnswer(const std::string& xml) { outcomes_.push_back({IseStatus::ResultReady, xml, -1}); }
    void willFail(const std::string& message) { outcomes_.push_back({IseStatus::Error, message, -1}); }

    /// The text of every evaluation so far.
    const std::vector<std::string>& texts() const { return texts_; }
    bool isListening() const { return running_ && status_ == IseStatus::Listening; }

private:
    struct Outcome {
        IseStatus status;
        std::string text;
        double totalScore;  ///< negative when `text` is the whole answer
    };

    void start(const std::string& text, int sessionId);
    void stopListening();
    void conclude();
    void tick(float seconds);

    std::deque<Outcome> outcomes_;
    std::vector<std::string> texts_;
    int sessionId_ = 0;
    bool running_ = false;
    IseStatus status_ = IseStatus::Listening;
    float secondsLeft_ = 0;
    std::string answer_;
    FrameTicker ticker_{[this](float seconds) { tick(seconds); }};
};

}  // namespace qm::test
