#pragma once

#include <string>

#include "tests/support/Journey.h"

namespace qm::test {

// The steps that journeys share, taken by taps as a pupil would.
class Road : public Journey {
protected:
    // Starts the real app as the demo pupil and waits on the navigation screen. The red envelope does not
    // open by itself; this takes the service's `rewriteReplies`.
    void startSignedIn();
    // Starts the real app as a visitor, registers the number by its SMS code, chooses the first grade and starts
    // again, signed in, on the navigation screen: a pupil who has just arrived.
    void startAsNewcomer(const std::string& phone = "13712345678");
    // Ends the app, starts it again and waits on the navigation screen.
    void restart();
    // Waits until the navigation screen is on top and its boards have come to rest.
    void awaitNavigation();

    // Taps a board of the navigation screen: "小学数学", "同步课堂", "口算冒险", "自然拼读", "英语点读", "学习宝库"...
    void openProduct(const std::string& board);
    // On a chapter list: turns to the chapter's tile, taps it and waits on its stage map.
    void openChapter(const std::string& name);
    // On a stage map: brings the stage into view and taps it. That opens its dialog, whose button is "开始闯关".
    void openStage(int stageId);
    // Opens the stage and starts it, passing by its video if it has one, and waits on the first question.
    void startStage(int stageId);
    // On an exercise or a training: answers the question on screen, or marks it, and submits.
    void submitAnswer(bool rightly);
    // Waits until the button takes taps (a new question's submit waits for it to settle), and taps it.
    void tapWhenEnabled(const std::string& button);
    // "mypocket", "mall", "set", "mail", "mistake", "homework", "feedback" or "help".
    void openMenuEntry(const std::string& entry);
};

}  // namespace qm::test
