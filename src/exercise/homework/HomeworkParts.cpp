/*
 * Builds the score text and the numbered disc, and opens the explanation panel with data gathered
 * from the steps that Player holds for a homework.
 */
#include "exercise/homework/HomeworkParts.h"

#include "exercise/common/ExplainPanel.h"
#include "exercise/homework/HomeworkSteps.h"
#include "services/screen/ScreenKit.h"

namespace qm::homework {

Node* addScore(Node* plate, const Json& homework) {
    return putBitmapText("hw_sfont", format("%d分", homework["score"].asInt()), -10)
        .at(kScorePlace)
        .named("score")
        .in(plate);
}

Placement<Sprite> putMark(MarkStyle style, int number) {
    return putSprite(style.frame).with([&](Sprite& mark) {
        // Lets the number follow the disc's opacity; without it, fading a disc would leave its
        // number fully visible.
        mark.setCascadeOpacity(true);
        putBitmapText(style.font, std::to_string(number)).centeredIn(&mark);
    });
}

void openExplanations(int homeworkId) {
    const Json& steps = Player::me()->getHomework(homeworkId)["steps"];
    openPanel<ExplainPanel>({{"data", explanationData(steps)}, {"from", "homework"}});
}

}  // namespace qm::homework
