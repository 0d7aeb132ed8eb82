/*
 * Pins down two buses that carry JSON payloads by name: VMessage keeps a message until a listener
 * consumes it by returning true, while VEventDispatcher calls whoever is registered and stores
 * nothing. Listeners are registered under an owner's address, and removal goes by that address.
 * The test listeners write their name and the payload to a shared log that is emptied on reading,
 * so an expected string covers just the deliveries since the last reading.
 */
#include "framework/VEventDispatcher.h"
#include "framework/VMessage.h"
#include "tests/support/Sandbox.h"

namespace qm::test {
namespace {

class Buses : public Sandbox {
protected:
    MessageListener listener(std::string who, bool consumes) {
        // The comma operator appends to the log first and then returns consumes, the listener's
        // answer to the bus.
        return [=, this](const Json& payload) { return heard_ += who + payload.dump() + " ", consumes; };
    }
    std::string heard() { return std::exchange(heard_, {}); }

    VMessage* messages = VMessage::getInstance();
    VEventDispatcher* events = VEventDispatcher::getInstance();
    int one = 0, two = 0, three = 0;  // Owners.

private:
    std::string heard_;
};

TEST_F(Buses, MessageWaitsUntilItIsConsumed) {
    messages->dispatch("m", 1);
    advance(2);
    messages->addListener("m", listener("a", false), &one);
    // The earlier 1 is still unconsumed, so this dispatch delivers it again before the 2.
    messages->dispatch("m", [](Json& payload) { payload = 2; });
    EXPECT_EQ(heard(), "a1 a1 a2 ");

    // On being added, b consumes both stored payloads, so c is given none.
    messages->addListener("m", listener("b", true), &two);
    messages->addListener("m", listener("c", true), &three);
    EXPECT_EQ(heard(), "b1 b2 ");
    EXPECT_FALSE(messages->hasMessage("m"));
}

TEST_F(Buses, HigherPriorityThenNewerListenersAreAskedFirst) {
    messages->addListener("m", listener("old", false), &one, 10);
    messages->addListener("m", listener("low", true), &two, 0);
    messages->addListener("m", listener("new", false), &three, 10);
    EXPECT_TRUE(messages->dispatchOnce("m", 1));
    EXPECT_EQ(heard(), "new1 old1 low1 ");
}

TEST_F(Buses, TheOnceFormsLeaveNothingBehind) {
    EXPECT_FALSE(messages->dispatchOnce("m", 0));
    messages->dispatch("m", 1);
    messages->dispatch("m", 2);
    EXPECT_TRUE(messages->addListenerOnce("m", [](const Json& payload) { return payload == 2; }));
    // Had the once listener stayed registered, it would consume this 2 and "a" would hear the 1
    // alone.
    messages->dispatch("m", 2);
    messages->addListener("m", listener("a", true), &one);
    EXPECT_EQ(heard(), "a1 a2 ");
}

TEST_F(Buses, MessageListenerMayChangeTheBusWhileItRuns) {
    messages->dispatch("m", 1);
    messages->dispatch("m", 2);
    const auto handOver = [&](const Json& payload) {
        // While the 1 is in hand, "next" gets the stored 2 as soon as it is added, and then the 3.
        // The payload must still read 1 after the removal and clear(), as the log ends with
        // "first1".
        messages->removeListener(&one);
        messages->addListener("m", listener("next", true), &two);
        messages->dispatch("m", 3);
        messages->clear();
        return listener("first", true)(payload);
    };
    messages->addListener("m", handOver, &one);
    EXPECT_EQ(heard(), "next2 next3 first1 ");
}

TEST_F(Buses, EventsReachOneCallbackPerOwnerAndAreNotStored) {
    events->dispatchEvent("e", 0);
    events->addEventListener("e", listener("replaced", false), &one);
    events->addEventListener("e", listener("a", false), &one);
    events->addEventListener("e", listener("b", false), &two);
    events->addEventListener("f", listener("b", false), &two);
    events->dispatchEvent("e", "x");
    EXPECT_EQ(heard(), R"(a"x" b"x" )");

    events->removeEventListener(&two, "e");
    advance(1);
    events->dispatchEvent("e", 1);
    events->dispatchEvent("f", 2);
    EXPECT_EQ(heard(), "a1 b2 ");
}

TEST_F(Buses, EventCallbackMayChangeTheBusWhileItRuns) {
    // A removal takes effect within the running dispatch, so "removed" misses event 1. An addition
    // waits for the next dispatch, so "added" hears just the 2.
    const auto handOver = [&](const Json&) {
        events->removeEventListener(&one);
        events->removeEventListener(&two);
        events->addEventListener("e", listener("added", false), &three);
    };
    events->addEventListener("e", handOver, &one);
    events->addEventListener("e", listener("removed", false), &two);
    events->dispatchEvent("e", 1);
    events->dispatchEvent("e", 2);
    EXPECT_EQ(heard(), "added2 ");
}

}  // namespace
}  // namespace qm::test
