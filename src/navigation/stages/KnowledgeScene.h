#pragma once

#include "framework/VScene.h"

namespace qm {

class VideoPanel;

/// Plays the knowledge video of a stage, from its offline pack where it can, and leads on to the exercise.
/// Intent: "stage_id"; "from_exercise" (above 0: only the video); "auto_play"; "from", which the exercise is given.
class KnowledgeScene : public VScene {
public:
    static RefPtr<KnowledgeScene> create() { return makeRef<KnowledgeScene>(); }

protected:
    void willEnter() override;
    void willExit() override;

private:
    int stageId() const { return intent["stage_id"].asInt(); }
    const Json& stage() const;
    /// Whether the version in the player is a stored file.
    bool playsStoredFile() const;

    void addPlayer(bool fromExercise);
    void addExerciseButtons();
    void startExercise();
    void onSpeedChanged();

    void guardPlayback();
    bool mayStart();
    void permitPlayback();
    void askToStream(bool packIsBroken);

    void onProgress(int position, int duration);
    void showTaskAward();

    VideoPanel* player_ = nullptr;
    bool normalIsLocal_ = false;
    bool slowIsLocal_ = false;
    bool streamingAccepted_ = false;
};

}  // namespace qm
