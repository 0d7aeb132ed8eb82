#pragma once

#include <string>

#include "base/Json.h"
#include "engine/scene/Node.h"

namespace qm {

class Label;

/// Two hidden labels for those who maintain the question bank. Quick taps in the top left corner reveal the question's
/// id; the deployment's sequence of taps on the bottom corners reveals its solution, unless the setting
/// "disable_answer_magic" is true. Add it at the origin.
class QuestDebugNode : public Node {
public:
    enum class Reveal {
        AtOnce,         // in green, on the fifth tap and on the last of the sequence
        AfterStillness  // in white, 21 s after the sixth tap and 15 s after the sequence, if nothing is touched
    };

    static RefPtr<QuestDebugNode> create(Reveal reveal = Reveal::AtOnce, bool withSolution = true) {
        return makeRef<QuestDebugNode>(reveal, withSolution);
    }
    QuestDebugNode(Reveal reveal, bool withSolution);

    void setIdString(const std::string& text);
    void setSolutionString(const std::string& text);
    /// Both texts, from a question record.
    void setQuestion(const Json& question);

private:
    Label* addLabel(const char* name, const char* text, float x);
    void onTouch(Vec2 point);
    void countIdTap();
    void countSequenceTap(int corner);

    Reveal reveal_;
    Label* idLabel_;
    Label* answerLabel_ = nullptr;
    int idTaps_ = 0;
    std::size_t sequenceTaps_ = 0;
};

}  // namespace qm
