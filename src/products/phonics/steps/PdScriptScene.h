#pragma once

#include <functional>
#include <initializer_list>

#include "engine/render/Sprite.h"
#include "engine/scene/Put.h"
#include "products/phonics/script/ScriptCustom.h"
#include "products/phonics/script/ScriptParser.h"
#include "products/phonics/steps/PdLessonScene.h"

namespace qm {

// A picture of the download cache, by its file name, of its size at once and its pixels a few frames later; null
// when it is not there.
Placement<Sprite> putDownloaded(const std::string& filename);

// A step that is paced by its stage's "script_main". The round is completed when the script ends; leaving before
// that abandons the script and reports the round as not completed.
class PdScriptScene : public PdLessonScene {
protected:
    void willExit() override;

    // First in willEnter. It logs the view of /Quillmoor/PAGE.shtml and takes a copy of the stage.
    void openStage(const char* page);
    const Json& stage() const { return instanceData["data"]; }

    // The category's own picture, scattered over the background.
    void addDecorations();
    void addStepCounter();
    // The empty node in which each letter, word or section is shown.
    void addContainer();
    void addCloseButton();
    Node* container() const { return root->child("container"); }
    static void preloadEffects(std::initializer_list<const char*> files);

    // Adds the step's own node types to "play_track".
    virtual void registerTypes(ScriptParser& parser) = 0;
    // What the last task left on show, taken down as the result comes over it.
    virtual void clearLastTask() {}
    // Last in willEnter. A script that yields nothing closes the step with an error.
    void runScript();

    // A node that, as it starts, updates the step counter from the JSON node and calls `show`.
    RefPtr<ScriptCustom> makeTask(const Json& record, const Json& node, std::function<void(ScriptCustom&)> show);
    // The same, steered by messages: "pause_company" silences its partner, and `finishMessage` ends it.
    RefPtr<ScriptCustom> makeTask(const Json& record, const Json& node, const std::string& finishMessage,
                                  std::function<void(ScriptCustom&)> show);
    static void silencePrompt();
    bool isLastTask() const;

    void playClip(const std::string& trackName) const;
    static void playPraise();

    // The usage event of leaving, with how far the pupil came.
    void trackProgressOut(const std::string& event);

private:
    void showStep(const Json& node);
    void completeRound();
};

}  // namespace qm
