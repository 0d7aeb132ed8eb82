#pragma once

#include "products/phonics/steps/PdScriptScene.h"

namespace qm {

class Microphone;

// The "read_letter" and "read_word" steps: the pupil reads aloud and the host scores it. The script node "read_word"
// shows a word, and "start_read" opens the microphone for the word that is showing.
class PdReadScene : public PdScriptScene {
protected:
    void willLoad() override;
    void willEnter() override;
    void willExit() override;
    void registerTypes(ScriptParser& parser) override;
    void clearLastTask() override;

private:
    const Json& word() const { return instanceData["word_data"]; }

    void renderWord();
    void startRead();
    // True once the evaluation is over.
    bool pollEvaluation(int id);

    void finishWord(const std::string& resultXml);
    void failWord(const std::string& error);
    void endWordAfter(float seconds);
    void playWordSound();
    void showScore(int score);
    void clearWord(Node* scoreLabel);

    Microphone* microphone_ = nullptr;
};

}  // namespace qm
