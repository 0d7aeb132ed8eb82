/*
 * Tests a queue of timed actions, in which an action starts once the one before it is done, and a
 * counter that reports when no task is pending. The queue tests read the order of starts from a
 * string of marks.
 */
#include "framework/AnimateQueue.h"
#include "framework/VAsync.h"
#include "tests/support/ScreenTest.h"

namespace qm::test {
namespace {

class TimedSteps : public ScreenTest {
protected:
    VAsyncAction* queue(char mark, float lifeTime) {
        auto* action = async->createAction();
        action->setLiftTime(lifeTime);
        action->addCallback([this, mark] { started += mark; });
        return action;
    }

    VAsync* async = VAsync::getInstance();
    std::string started;
};

TEST_F(TimedSteps, EachActionWaitsForTheOneBefore) {
    queue('a', 0);
    queue('b', 0.5f);
    // With a life time of -1, c does not run out: five seconds later it still holds d back.
    auto* held = queue('c', -1);
    // Finished before its turn, d still starts when the turn comes.
    queue('d', 0)->finish();
    pupil.step();
    EXPECT_EQ(started, "a");
    pupil.wait(0.45f);
    EXPECT_EQ(started, "ab");
    pupil.wait(5);
    EXPECT_EQ(started, "abc");
    held->finish();
    pupil.step();
    EXPECT_EQ(started, "abcd");
}

TEST_F(TimedSteps, OnlyTheCurrentGroupIsClearedEvenFromItsOwnAction) {
    async->start("map");
    queue('a', 0)->addCallback([this] { async->clear("map"); });
    queue('b', 0);
    async->clear("other");
    pupil.step(3);
    EXPECT_EQ(started, "a");
}

TEST_F(TimedSteps, AnimateQueueReportsWhenNothingIsPending) {
    const auto counter = AnimateQueue::create();
    int reports = 0;
    counter->callback = [&] { ++reports; };
    counter->increaseTask();
    counter->increaseTask();
    counter->start();
    counter->decreaseTask();
    EXPECT_EQ(reports, 0);
    counter->decreaseTask();
    // Starting with nothing pending reports at once, which makes the second report.
    counter->start();
    EXPECT_EQ(reports, 2);
}

}  // namespace
}  // namespace qm::test
