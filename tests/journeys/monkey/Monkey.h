#pragma once

#include <map>
#include <string>
#include <vector>

#include "tests/journeys/monkey/Curiosity.h"
#include "tests/journeys/monkey/Dice.h"
#include "tests/journeys/monkey/Errands.h"
#include "tests/support/Endurance.h"
#include "tests/support/Journey.h"

namespace qm::test {

// Uses the whole app without a plan, in outings: each begins on the home screen, follows one of a list of errands into
// some corner of it, and goes on from there at random. After each event the window must show something, and no screen
// may load for ever while the service answers. Crashes, leaks and undefined behaviour are for the sanitizers to find.
//
// QM_TRACE=1 prints each event.
class Monkey : public Journey {
protected:
    Monkey();
    ~Monkey() override;

    // Makes outings until that many events, times QM_ENDURANCE, have happened.
    void roam(int events);
    std::size_t screensMet() const { return eventsByScreen_.size(); }

    virtual void beforeOuting() {}
    virtual void beforeEvent() {}

    // The requests that match are not answered until `mendService`, and time goes on without them.
    void holdRequests(const std::string& match);
    void mendService();
    static bool isTracing() { return std::getenv("QM_TRACE") != nullptr; }
    void trace(const std::string& what) const;

    const std::uint32_t seed;
    Dice dice;
    int eventsPerOuting = 50;

private:
    // Outings (Monkey.cpp).
    void makeOuting(const Errand& errand);
    void prepareAccount(const Errand& errand);
    void restartApp();
    void signIn();
    bool takeErrandStep(const std::string& what);
    void event(const std::string& what, const std::function<void()>& act);
    void checkWindow();
    void pass(float seconds);
    void letWorkFinish();

    // Events (MonkeyEvents.cpp).
    void actAtRandom();
    bool actOnWhatAsks();
    void tapSomething();
    void tapAt(Vec2 point);
    bool tapIfSeen(const std::string& what);
    void tapTwoAtOnce();
    void dragSomething();
    void drag(Vec2 from, Vec2 to);
    void pressKey();
    void visitBackground();
    bool answerQuestion();
    void answerAll();
    void fillKeypad();
    void typeSomething();
    void answerAsOutsideParty();
    void disturbHost();
    Vec2 pointIn(const Rect& area);

    Curiosity curiosity_;
    std::map<std::string, int> eventsByScreen_;
    const Json freshAccount_ = service.user();
    int events_ = 0;
    int eventsOnScreen_ = 0;
    std::string screen_;
    bool isServiceHeld_ = false;
};

}  // namespace qm::test
