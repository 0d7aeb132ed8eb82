/*
 * Checks how the player's reads, actions and record syncs end when a demo service delays, spoils,
 * refuses or rewrites its replies. A typical test makes calls on player(), lets them finish with
 * settle(), then compares the lines its callbacks left in calls with the requests the service saw.
 * Callbacks are registered under an owner pointer, here this or &screen, so those of one owner can
 * be removed while the rest go on. Where the order of two replies matters, the test counts answers
 * on the service's side and holds one reply back with a fault.
 */
#include <atomic>

#include "base/Text.h"
#include "data/Client.h"
#include "engine/core/Budgets.h"
#include "tests/support/Heard.h"
#include "tests/support/PlayerTest.h"

namespace qm::test {
namespace {

using demo::Fault;
using Calls = std::vector<std::string>;

// Turns callbacks into lines of text, so one comparison shows which ran, in what order and with
// what message. A callback that was dropped leaves no line.
class PlayerRequests : public PlayerTest {
protected:
    // The callback holds this and must not outlive the fixture. An empty message leaves a trailing
    // space, so a success of "a" reads "a ok ".
    StatusCallback note(const std::string& name) {
        return [this, name](bool ok, const std::string& message) {
            calls.push_back(name + (ok ? " ok " : " failed ") + message);
        };
    }

    // Logs through note() and keeps the answer as well. The next answer overwrites result, so
    // check it before another action settles.
    ActCallback noteAction(const std::string& name) {
        return [this, name](bool ok, const std::string& message, const Json& answer) {
            note(name)(ok, message);
            result = answer;
        };
    }

    static void addRecords(int count) {
        for (int i = 0; i < count; ++i) player().addPlays(i);
    }

    // One size per sync_data request, in the order of the service's list. Empty and refused posts
    // count too: {0, 2} is an empty batch and then one of two.
    std::vector<int> batchSizes() const {
        std::vector<int> sizes;
        for (const auto& request : service.requests("sync_data"))
            sizes.push_back(Json::parse(request.param("logs")).size());
        return sizes;
    }

    const RequestParams stages{{"type", "stages"}, {"category_id", kChapter}};
    const RequestParams report{{"type", "online_log"}, {"tag", "test"}};
    Calls calls;
    Json result;
    // Only its address is used, as a second owner of callbacks besides this.
    int screen = 0;
};

TEST_F(PlayerRequests, ReadersOfOneKeyShareARequestAndThenTheCache) {
    // False means that nothing is cached yet and the callback runs later, when the reply is in.
    EXPECT_FALSE(player().preload(stages, note("a"), this));
    player().preload(stages, note("closed"), &screen);
    // Even a forced read joins the request under way, which is why a single read is counted at the
    // end.
    player().preload(stages, note("b"), this, true);
    // Takes away the waiter "closed" alone; the shared request still serves a and b.
    Client::getInstance()->removeCallback(&screen);
    settle();
    // True means that the cache answered: c is already in calls, with no settle() in between.
    EXPECT_TRUE(player().preload(stages, note("c"), this));
    // The outer parentheses keep the preprocessor from splitting the braced list at its commas.
    EXPECT_EQ(calls, (Calls{"a ok ", "b ok ", "c ok "}));
    ASSERT_EQ(service.reads("stages").size(), 1u);
    EXPECT_EQ(service.reads("stages")[0].param("t"), std::to_string(SteppedClock::kStartSeconds));
}

TEST_F(PlayerRequests, FailedReadIsOkOnlyWithAnOlderCopy) {
    service.addFault(Fault::htmlBody().once());
    player().preload(stages, note("portal"), this);
    settle();
    // This read has no callback; it only stores the copy that the read after the stop falls back
    // on.
    player().preload(stages, {}, this);
    settle();

    service.stop();
    // An hour on, the copy no longer answers by itself. The new request fails, so the old copy is
    // served as a success that still carries the error's message.
    clock.advance(3600);
    player().preload(stages, note("stale"), this);
    settle();
    EXPECT_EQ(calls, (Calls{"portal failed 系统错误", "stale ok 网络连接失败，请检查后重试"}));
}

TEST_F(PlayerRequests, WaiterMayRemoveAnotherReadAgainOrLogOut) {
    // The first waiter changes the waiters while the reply is being handed out: it removes the one
    // behind it and starts a second read. "last" must still get the first reply.
    player().preload(
        stages,
        [&](auto&&...) {
            player().removeCallback(&screen);
            player().preload(
                stages, [](auto&&...) { Client::getInstance()->logout(); }, this, true);
            // Waits on the second read behind the callback that logs out, so it is dropped with
            // that login and leaves no line.
            player().preload(stages, note("after logout"), this, true);
        },
        this);
    player().preload(stages, note("removed"), &screen);
    player().preload(stages, note("last"), this);
    settle();
    EXPECT_EQ(calls, Calls{"last ok "});
    // One read for the three outer waiters and one shared by the two forced reads made inside the
    // callback.
    EXPECT_EQ(service.reads("stages").size(), 2u);
    EXPECT_EQ(player().userId(), 0);
}

// Each time the service answers a read of the stages first, and the reply of a change that went out later overtakes it.
TEST_F(PlayerRequests, ReadThatALaterChangeOvertakesIsSentAgain) {
    loadChapter();
    // Atomic, as the service's thread raises it while the test's thread waits on it.
    std::atomic<int> readsAnswered = 0;
    service.rewriteReplies([&](const demo::Request& request, Json&) {
        if (request.param("type") == "stages") ++readsAnswered;
    });
    const auto overtake = [&](const std::function<void()>& change, const std::function<bool()>& isApplied) {
        service.addFault(Fault::stallAfter(0).on("stages"));
        // Taken before the read goes out; taken later, it could already include this answer and
        // the wait would never end.
        const int answered = readsAnswered;
        player().preload(stages, note("read"), this, true);
        // The change must not go out earlier, or the read's reply might already contain it and
        // nothing would be overtaken.
        waitUntil([&] { return readsAnswered > answered; });
        change();
        waitUntil(isApplied);
        // The stall is not a one-time fault, so it has to go before the repeated read can be
        // answered.
        service.clearFaults();
        settle();
    };

    const RequestParams unlock{{"type", "unlock"}, {"stage_id", 1102}, {"unlock_type", "times"}};
    overtake([&] { player().act(unlock, {}, this); }, [] { return progress(1102)["locked"] == 0; });
    EXPECT_EQ(progress(1102)["locked"], 0);
    overtake([] { play(1102, "RRRRR"); }, [] { return !player().hasSyncData(); });
    EXPECT_EQ(progress(1102)["stars"], 3);
    EXPECT_EQ(calls, (Calls{"read ok ", "read ok "}));
    // One read by loadChapter(), then two in each round, the overtaken one and its repeat: 1 + 2 *
    // 2 = 5.
    EXPECT_EQ(service.reads("stages").size(), 5u);
}

// The reply of a read that a later change overtook was dropped whole: the clock, the data stamp and a logout with it,
// and its waiters waited for it to be sent again. Now only the entries that the change wrote are left out, and the
// read goes again only when its own entry is one of them.
TEST_F(PlayerRequests, ReadThatALaterChangeOvertakesKeepsTheRest) {
    loadChapter();
    const int64_t later = SteppedClock::kStartSeconds + 5000;
    // Both replies build on this full profile and differ in coins alone: 999 comes with the
    // action, 1 with the outdated read. The value of coins thus tells which one was applied last.
    const Json changed = [] {
        Json profile = player().getProfile();
        profile.at("coins") = 999;
        return profile;
    }();
    std::atomic<bool> spoilNextRead = false;
    std::atomic<int> readsAnswered = 0;
    Json readReply;
    service.rewriteReplies([&](const demo::Request& request, Json& reply) {
        if (request.param("type") == "online_log") {
            reply.at("data").at("items").PushBack({{"type", "profile"}, {"data", changed}});
        }
        if (request.param("type") != "stages") return;
        // The exchange lowers the flag as it reads it, so one read is spoiled each time and a
        // repeat would come back plain.
        if (spoilNextRead.exchange(false)) {
            Json stale = changed;
            stale.at("coins") = 1;
            reply.at("servertime") = later;
            reply.at("data").at("timestamp") = "77";
            reply.at("data").at("items").PushBack({{"type", "profile"}, {"data", stale}});
            // Laid over the finished reply: an empty object changes nothing, while errcode 400
            // turns it into an expired login.
            for (const auto& [name, value] : readReply.members()) reply.SetMember(name.view(), value);
        }
        ++readsAnswered;
    });
    const auto overtakenRead = [&](Json rewrite) {
        // Set before the flag is raised, because the service's thread reads it as soon as it sees
        // the flag.
        readReply = std::move(rewrite);
        spoilNextRead = true;
        service.addFault(Fault::stallAfter(0).on("stages"));
        const int answered = readsAnswered;
        player().preload(stages, note("read"), this, true);
        waitUntil([&] { return readsAnswered > answered; });
        player().act(report, {}, this);
        waitUntil([&] { return profile("coins") == 999; });
        service.clearFaults();
        settle();
    };

    overtakenRead(Json::object());
    EXPECT_EQ(calls, Calls{"read ok "});
    // loadChapter() made the first read and the overtaken one is the second. There is no repeat,
    // as the action wrote the profile and not the stages.
    EXPECT_EQ(service.reads("stages").size(), 2u);
    EXPECT_EQ(profile("coins"), 999);
    EXPECT_EQ(Client::serverTime(), later);
    EXPECT_EQ(player().getRuntime("timestamp"), "77");

    // An expired login counts even in an overtaken reply: the player is logged out and the waiter
    // is not called, so calls keeps its single line.
    overtakenRead({{"errcode", 400}});
    EXPECT_EQ(player().userId(), 0);
    EXPECT_EQ(calls, Calls{"read ok "});
    // The rewrite reads what this test holds, on the service's thread: it goes, behind any reply in hand, first.
    service.rewriteReplies(nullptr);
}

// A list of 2,000 mistake categories of one id, and 1,000 members merged into each of them: a reply that costs
// more to apply than any may.
void makeCostly(Json& reply) {
    Json elements = Json::array(), members = Json::object();
    for (int i = 0; i < 2000; ++i) elements.PushBack({{"id", 4}});
    // The names run from m00000 to m00999, all different, so no member replaces another.
    for (int i = 0; i < 1000; ++i) members.at(format("m%05d", i)) = i;
    Json& items = reply.at("data").at("items");
    items.PushBack({{"type", "m_categories"}, {"grade_id", 1}, {"course_id", 2}, {"data", elements}});
    // category_id 4 matches every element above, which makes 2,000 * 1,000 = 2,000,000 merged
    // members out of a reply with only a few thousand values.
    items.PushBack({{"type", "m_category"}, {"grade_id", 1}, {"course_id", 2}, {"category_id", 4}, {"data", members}});
}

// A reply that costs too much applies nothing, and each caller says so: a sync reported success with nothing applied.
// The records that it answered reached the service all the same, and are not sent again.
TEST_F(PlayerRequests, AReplyThatWouldCostTooMuchFailsAsABadOne) {
    service.rewriteReplies([](const demo::Request&, Json& reply) { makeCostly(reply); });
    player().preload(stages, note("read"), this);
    settle();
    player().act(report, noteAction("act"), this);
    settle();
    addRecords(1);
    player().syncToServer("test", note("sync"), this);
    settle();
    EXPECT_EQ(calls, (Calls{"read failed 系统错误", "act failed 系统错误", "sync failed 系统错误"}));
    EXPECT_FALSE(player().hasSyncData());
    EXPECT_EQ(service.requests("sync_data").size(), 1u);
    // The stages that were asked for are refused along with the costly entries; the reply is not
    // applied in part.
    EXPECT_FALSE(player().hasCache("stages-11"));
    EXPECT_FALSE(player().hasCache("m_categories-1-2"));

    // However much it would cost, an expired login still ends, and the records wait for the next one.
    service.rewriteReplies([](const demo::Request&, Json& reply) {
        reply.at("errcode") = 400;
        makeCostly(reply);
    });
    addRecords(1);
    player().syncToServer("test", note("expired"), this);
    settle();
    EXPECT_EQ(Client::currentUserId(), 0);
    EXPECT_EQ(service.requests("sync_data").size(), 2u) << "posted once";
    // Still the three lines from above: a callback that meets an expired login is not run.
    EXPECT_EQ(calls.size(), 3u);
    service.rewriteReplies(nullptr);
}

TEST_F(PlayerRequests, ActionsReportEachKindOfFailure) {
    const auto send = [&] {
        player().act(report, noteAction("act"), this);
        settle();
    };
    service.rewriteReplies([](const demo::Request&, Json& reply) {
        // A refusal by the service itself: its msg becomes the message, and its result member is
        // what the callback gets as the answer.
        reply = {{"errcode", 1}, {"msg", "金币不足"}, {"result", 7}};
    });
    send();
    EXPECT_EQ(result, 7);
    // Each fault hits one action. The status, the unreadable body and later the stopped service
    // give three different messages, so the order here must match the list below.
    for (const Fault& fault : {Fault::status(503), Fault::htmlBody()}) {
        service.addFault(fault.once());
        send();
    }
    service.stop();
    send();
    EXPECT_EQ(calls, (Calls{"act failed 金币不足", "act failed 系统错误，请稍后重试", "act failed 系统错误",
                            "act failed 网络连接失败，请检查后重试"}));
}

TEST_F(PlayerRequests, ActionWaitsForTheRecordsAndOutlivesItsScreen) {
    addRecords(1);
    // The sync that goes ahead of the action fails once. The action then fails with it and is
    // never sent, which the empty list of online_log actions shows.
    service.addFault(Fault::status(500).on("sync_data").once());
    player().act(report, noteAction("first"), this);
    settle();
    EXPECT_TRUE(service.actions("online_log").empty());

    player().act(report, noteAction("closed"), &screen);
    Client::getInstance()->removeCallback(&screen);
    settle();
    EXPECT_EQ(calls, Calls{"first failed 网络连接失败，请检查后重试"});
    // Removing the callback silences the action but does not cancel it: the records go first under
    // the tag "act", and the action is the last request.
    EXPECT_EQ(service.requests("sync_data").back().param("tag"), "act");
    EXPECT_EQ(service.requests().back().param("type"), "online_log");
}

TEST_F(PlayerRequests, ExpiredLoginEndsThePlayerInsideItsOwnHandler) {
    Heard logouts("logout");
    service.expireLogins();
    player().preload(stages, note("read"), this);
    // Two requests meet the expired login, yet logout is heard once and neither callback runs.
    player().act({{"type", "package_info"}, {"category_id", kChapter}}, noteAction("act"), this);
    settle();
    EXPECT_EQ(calls, Calls{});
    EXPECT_EQ(logouts.events.size(), 1u);
    EXPECT_TRUE(player().getProfile().isNull());
}

TEST_F(PlayerRequests, BatchesGoOneByOneAndOnlyTheLastReplyApplies) {
    int replies = 0;
    service.rewriteReplies([&](const demo::Request&, Json& reply) {
        // Numbers the replies, so the single reset_pocket event tells which was applied: 3, the
        // last.
        reply.at("data").at("items").PushBack({{"type", "pocket"}, {"data", ++replies}});
    });
    Heard applied("reset_pocket");
    addRecords(21);
    player().syncToServer("stage", note("a"), this);
    // Joins the sync under way. Its tag is not sent with the second batch, and b is called after
    // a, once all 21 records are through.
    player().syncToServer("other", note("b"), this);
    settle();

    EXPECT_EQ(batchSizes(), (std::vector{10, 10, 1}));
    EXPECT_EQ(service.requests("sync_data")[0].param("tag"), "stage");
    EXPECT_EQ(service.requests("sync_data")[1].param("tag"), "");
    EXPECT_EQ(calls, (Calls{"a ok 同步成功", "b ok 同步成功"}));
    ASSERT_EQ(applied.events.size(), 1u);
    EXPECT_EQ(applied.events[0]["data"], 3);
}

TEST_F(PlayerRequests, RecordsAddedDuringASyncGoInTheNextBatch) {
    player().syncToServer("idle", note("idle"), this);
    // With no records and no force, success is reported at once, before settle(), and no request
    // is made.
    EXPECT_EQ(calls, Calls{"idle ok 同步成功"});

    receive({{{"type", "messages"}, {"data", Json::object()}, {"expire", 0}}});
    player().syncToServer("forced", {}, this, true);
    // Added while the forced, empty batch is out; they follow as a batch of two without another
    // call to syncToServer().
    addRecords(2);
    settle();
    addRecords(1);
    player().syncToServer("stage");
    addRecords(3);
    settle();
    EXPECT_EQ(batchSizes(), (std::vector{0, 2, 1, 3}));
    EXPECT_EQ(service.records().size(), 6u);

    const auto forced = service.requests("sync_data")[0];
    EXPECT_EQ(forced.param("cs"), "0");
    EXPECT_TRUE(forced.has("messages"));
    EXPECT_FALSE(forced.has("items"));
}

TEST_F(PlayerRequests, BatchStaysUntilTheServiceItselfHasAnswered) {
    addRecords(2);
    // An HTML page, a 502 or a reply cut short does not prove that the service took the records,
    // so they stay queued.
    for (const Fault& fault : {Fault::htmlBody(), Fault::status(502), Fault::cutAfter(5)}) {
        service.addFault(fault.once());
        player().syncToServer("stage", note("sync"), this);
        settle();
        EXPECT_TRUE(player().hasSyncData());
    }
    EXPECT_EQ(calls, Calls(3, "sync failed 网络连接失败，请检查后重试"));

    // An errcode in a proper reply is the service's own answer, so the batch leaves the queue even
    // though it was refused.
    service.rewriteReplies([](const demo::Request&, Json& reply) { reply.at("errcode") = 1; });
    player().syncToServer("stage");
    settle();
    EXPECT_FALSE(player().hasSyncData());
    // Four posts carried the same two records, and the service holds them once.
    EXPECT_EQ(service.records().size(), 2u);
}

TEST_F(PlayerRequests, RecordsThatMeetAnExpiredLoginWaitForTheNextOne) {
    addRecords(12);
    service.expireLogins();
    player().syncToServer("stage", note("sync"), this);
    settle();
    EXPECT_EQ(calls, Calls{});
    // The chain stops at the first batch of ten; the other two records are not posted under the
    // expired login.
    EXPECT_EQ(batchSizes(), std::vector{10});
    EXPECT_FALSE(Client::hasPlayer());
    EXPECT_FALSE(player().hasSyncData());

    logIn();
    player().syncToServer("start_app");
    settle();
    // All twelve come back with the login, including the ten that were already posted once.
    EXPECT_EQ(service.records().size(), 12u);
}

TEST_F(PlayerRequests, GuestsRecordsAreRefusedOnlyOnce) {
    Client::getInstance()->logout();
    addRecords(1);
    player().syncToServer("share_task");
    settle();
    // A refused guest batch is not kept, so it is not posted again and again.
    EXPECT_FALSE(player().hasSyncData());
}

TEST_F(PlayerRequests, QueueGoesOnAfterARestartInTheMiddleOfAChain) {
    addRecords(15);
    int batches = 0;
    service.rewriteReplies([&](const demo::Request&, Json& reply) {
        // A bare string in place of the reply object leaves the second batch, of five,
        // unconfirmed.
        if (++batches == 2) reply = "lost";
    });
    player().syncToServer("stage");
    settle();

    killAndRestart();
    addRecords(1);
    player().syncToServer("start_app");
    settle();
    // The last batch holds the five unconfirmed records and the new one. That makes 21 posted but
    // 16 held by the service, so the five sent twice count once.
    EXPECT_EQ(batchSizes(), (std::vector{10, 5, 6}));
    EXPECT_EQ(service.records().size(), 16u);
}

TEST_F(PlayerRequests, PartnerDeviceSendsItsNewName) {
    // No uid has been answered yet, so this call is expected to post nothing: the two requests
    // counted below are the login and the new name.
    player().dezoUpdate();
    host.answer(host::device::kDezoGetUid, "pad-7");
    Client::getInstance()->dezoLogin({}, this);
    settle();
    host.answer(host::device::kDezoGetName, "乐乐");
    player().dezoUpdate();
    settle();
    EXPECT_EQ(service.requests("dezo.php").size(), 2u);
    EXPECT_EQ(player().getProfile()["nickname"], "乐乐");
}

}  // namespace
}  // namespace qm::test
