#pragma once

#include <string>

#include "base/Json.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Put.h"

// What a homework's detail and its result have in common.
namespace qm::homework {

// Where the score, or the word that stands in for it, sits on the plate "hw_s_bg.png".
inline constexpr Vec2 kScorePlace{124, 147};

// Writes the homework's score on the plate.
Node* addScore(Node* plate, const Json& homework);

struct MarkStyle {
    const char* frame;
    const char* font;
};

// A question's number on a disc.
Placement<Sprite> putMark(MarkStyle style, int number);

void openExplanations(int homeworkId);

}  // namespace qm::homework
