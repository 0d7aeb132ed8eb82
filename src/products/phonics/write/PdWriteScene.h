#pragma once

#include <optional>
#include <vector>

#include "products/phonics/steps/PdScriptScene.h"
#include "products/phonics/write/StrokeTracer.h"

namespace qm {

class DrawNode;
class StrokeGuide;

// The "write" step: the pupil traces each stroke of a letter in one touch. Its script node is "letter_strokes".
class PdWriteScene : public PdScriptScene {
protected:
    void willLoad() override;
    void willEnter() override;
    void willExit() override;
    void registerTypes(ScriptParser& parser) override;

private:
    const Json& letter() const { return instanceData["letter_data"]; }

    void renderLetter();
    void addGuideLines();
    void addLetterPicture();
    void addInk();

    void listenForTracing();
    bool beginStroke(const Touch& touch);
    // Prepares that stroke, or finishes the letter when it has no more.
    // `again` after a refused try.
    void toStrike(int index, bool again = false);
    // False when the pen did not move.
    bool handleMoveTo(const Touch& touch);
    void finishStroke(bool success);
    void redrawFinishedStrokes();
    void finishLetter();
    void praise();

    // The running "letter_strokes" node and the nodes of its letter.
    Script* letterNode_ = nullptr;
    Node* box_ = nullptr;
    DrawNode* ink_ = nullptr;
    StrokeGuide* guide_ = nullptr;

    // There while a finger is tracing.
    std::optional<StrokeTracer> tracer_;
    int finger_ = 0;
    std::vector<std::vector<Vec2>> finishedStrokes_;
};

}  // namespace qm
