#pragma once

#include <string>
#include <vector>

#include "question/Question.h"
#include "tests/support/Pupil.h"

// Answers the question on screen by taps on its options and on the keys of whichever keyboard is registered. Its
// inputs must still be empty. Each blank is confirmed with Enter, but nothing is submitted, and a self-marked question
// is left to the screen's own buttons.
namespace qm::test {

// Waits for one.
object::Question* questionOnScreen(Pupil& pupil);

void answerRightly(Pupil& pupil);
void answerWrongly(Pupil& pupil);
// One value for each input, as `Question::val` gives them.
void giveAnswer(Pupil& pupil, const Json& answers);

// Taps the bare board under the question on screen, a quarter of the way across: that gives the keyboard to the first
// empty input, or puts the keyboard away.
void tapTheBoard(Pupil& pupil);

// Taps one key for each character; "\b" is Backspace and "\r" is Enter.
void pressKeys(Pupil& pupil, std::string_view keys);

// Those of the things named that the keyboard on screen covers, in part or whole.
std::vector<std::string> coveredByKeyboard(Pupil& pupil, const std::vector<std::string>& whats);

// The question records of demo/content/questions/TOPIC.json.
Json questionBank(const std::string& topic);

}  // namespace qm::test
