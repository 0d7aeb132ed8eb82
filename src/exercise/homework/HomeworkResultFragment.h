#pragma once

#include <vector>

#include "framework/VFragment.h"

namespace qm {

class RotateLight;

// The service's verdict on a submitted homework, over its scene.
// Intent: "homework_id", and "resume" to show it at once.
class HomeworkResultFragment : public VFragment {
public:
    static RefPtr<HomeworkResultFragment> create() { return makeRef<HomeworkResultFragment>(); }

protected:
    void willEnter() override;

private:
    // What the entrance moves.
    struct Parts {
        Node* container = nullptr;
        Node* score = nullptr;
        std::vector<RotateLight*> lights;
        std::vector<Node*> rows;
        std::vector<Node*> buttons;
    };

    void addLight(const char* frame, int rays, int direction);
    void addScorePlate(const Json& record);
    void addBanner(const Json& record);
    void addSections(const Json& steps);
    void addButtons(int homeworkId);

    void playEntrance();
    void shine();
    void revealRows();
    void revealButtons();

    Parts parts_;
};

}  // namespace qm
