#pragma once

#include <vector>

#include "products/phonics/steps/PdScriptScene.h"

namespace qm {

// What the two word games share. Each script node "section" offers a few words, and ends a moment after the pupil
// has picked all the right ones.
class PdGameScene : public PdScriptScene {
protected:
    struct Option {
        std::string word;
        bool right = false;
    };

    void registerTypes(ScriptParser& parser) override;

    const Json& section() const { return instanceData["section_data"]; }
    // Fills the emptied container with the section's words: at most five, shuffled.
    virtual void renderSection(const std::vector<Option>& options) = 0;

    // Plays the section's clip for a right word. True when it was the last one.
    bool countRightWord();
    static void rejectWord();
    static Placement<Node> putPickBurst();
    // Silences the prompt, praises, and ends the section.
    void finishSection();

private:
    void startSection(const Json& record);

    int rightWordsLeft_ = 0;
};

}  // namespace qm
