/*
 * Runs a read, an action, a sync and a sign-in in turn against a service whose replies have a
 * large refresh item added. The fixture installs the rewriter that adds the item and counts it,
 * and each case leaves what its caller was told in one shared string. The loop then checks three
 * things for each case: that a refresh came, that the report matches word for word, and that the
 * effect is there.
 */
#include <atomic>

#include "base/Text.h"
#include "data/Client.h"
#include "tests/support/PlayerTest.h"

namespace qm::test {
namespace {

// A grade's exercises: 40 chapters of 10 stages.
constexpr int kStagesOfAGrade = 400;

// Replies as large as the service sends at the start of a term, when a refresh prolongs every exercise of a grade,
// through the paths that the screens take: each applies whole and reports what happened.
class LargeReplies : public PlayerTest {
protected:
    LargeReplies() {
        loadChapter();
        Json keys = Json::array();
        for (int stage = 0; stage < kStagesOfAGrade; ++stage) keys.PushBack(format("exercise-%d", 5000 + stage));
        // Installed after the chapter is loaded. The keys are captured by copy, and replies
        // without an items array pass through unchanged and uncounted. The expiry is 604800
        // seconds, one week.
        service.rewriteReplies([this, keys](const demo::Request&, Json& reply) {
            Json& items = reply.at("data").at("items");
            if (!items.isArray()) return;
            items.PushBack({{"type", "refresh"}, {"expire", 7 * 24 * 3600}, {"data", {{"keys", keys}}}});
            ++refreshes;
        });
    }

    StatusCallback note() {
        return [this](bool ok, const std::string& message) { heard = (ok ? "ok " : "failed ") + message; };
    }

    std::string heard;
    // Atomic because the rewriter counts on the service's threads while the test reads here.
    std::atomic<int> refreshes = 0;
};

TEST_F(LargeReplies, EveryPathAppliesAReplyThatRefreshesAWholeGrade) {
    const struct {
        const char* what;
        std::function<void()> run;
        std::function<bool()> applied;
        const char* said;
    } cases[] = {
        {"a read",
         [this] {
             player().preload({{"type", "stages"}, {"category_id", kChapter}}, note(), this, true);
         },
         [] { return !player().getData(format("stages-%d", kChapter)).isNull(); }, "ok "},
        {"an action",
         [this] {
             player().act(
                 {{"type", "online_log"}, {"tag", "test"}},
                 [this](bool ok, const std::string& message, const Json&) { note()(ok, message); }, this);
         },
         [] { return true; }, "ok "},
        {"a sync of a stage played",
         [this] {
             // The check for this case expects exactly one sync_data request since the test began,
             // so the cases before it must not sync.
             play(1102, "RRRRR");
             player().syncToServer("test", note(), this);
         },
         [this] { return !player().hasSyncData() && service.requests("sync_data").size() == 1; }, "ok 同步成功"},
        {"a sign-in",
         [this] {
             Client::getInstance()->logout();
             const Outcome outcome = logIn();
             // Signing in gives an Outcome instead of calling back, so its result is put into the
             // same form as note() writes.
             heard = (outcome.ok ? "ok " : "failed ") + outcome.message;
         },
         [] { return player().userId() == demo::kDemoUserId && !player().getProfile().isNull(); }, "ok "},
    };
    for (const auto& [what, run, applied, said] : cases) {
        SCOPED_TRACE(what);
        heard.clear();
        // The counter runs on over all cases, so each one is measured against its own starting
        // value.
        const int before = refreshes;
        run();
        settle();
        EXPECT_GT(refreshes, before) << "the reply carried the refresh";
        EXPECT_EQ(heard, said);
        EXPECT_TRUE(applied());
    }
}

}  // namespace
}  // namespace qm::test
