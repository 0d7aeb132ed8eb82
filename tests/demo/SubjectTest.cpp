/*
 * Registers small handlers on a backend and calls it directly, then compares the reply with the
 * state that was stored. A handler under test gets an endpoint of its own and is called at once
 * with the demo user's login. Reads, record listeners and file makers go into the same registry,
 * and have to be there before the request that needs them.
 */
#include "base/Text.h"
#include "demo/service/Backend.h"
#include "demo/service/Signatures.h"
#include "tests/support/ServiceTest.h"

namespace qm::demo {
namespace {

// What a handler can rely on, tried with handlers of the test's own and without HTTP.
class SubjectTest : public test::Sandbox {
protected:
    // send() passes this token as its cookie, so these requests count as the demo user's.
    SubjectTest() { backend.store.state.tokens["token"] = kDemoUserId; }

    Response send(const std::string& path, Call::Params params = {}) {
        return backend.handle({.path = path, .params = std::move(params), .cookies = {{"gs_token", "token"}}});
    }

    Json run(Handler handler) {
        // The counter gives test1.php, then test2.php, so a second handler in one test does not
        // share a script with the first.
        const std::string script = format("test%d.php", ++scripts);
        backend.subjects.endpoint(script, std::move(handler));
        return Json::parse(send("/cr/service/" + script).body);
    }

    // A reference into the live state: a section that nothing has written reads as null, which the
    // refusal test relies on.
    Json& saved(const std::string& section) { return backend.store.state.users[kDemoUserId][section]; }

    Backend backend{test::serviceOptions(temporary.path("service"), clock)};
    int scripts = 0;
};

TEST_F(SubjectTest, AnAnswerCarriesTheIdsAndKeyOfItsRead) {
    backend.subjects.read("shelf", [](Call& call) { call.answer(call.intParam("shelf_id")); });
    const Json item = run([](Call& call) {
        // The id comes back as the number 7 and as part of the key; side is only in the key, and t
        // is in neither.
        call.include("shelf", {{"shelf_id", "7"}, {"side", "left"}, {"t", "1"}});
    })["data"]["items"][0];
    EXPECT_EQ(item, (Json{{"type", "shelf"},
                          {"data", 7},
                          {"expire", clock.seconds() + 600},
                          {"shelf_id", 7},
                          {"key", "shelf-7-left"}}));
}

TEST_F(SubjectTest, AChangedProfileIsSentAlong) {
    const Json before = saved("profile");
    const Json items = run([&before](Call& call) {
        // Included before the coins are spent, yet the item shows the profile as the call leaves
        // it, and only once.
        call.include("profile");
        call.spendCoins(100);
        // Experience equal to what the level still asks for raises it by exactly one.
        call.grant({.gems = 2, .experiences = before["levelup_experiences"].asInt()});
    })["data"]["items"];
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0]["data"]["coins"], before["coins"].asInt() - 100);
    EXPECT_EQ(items[0]["data"]["gems"], before["gems"].asInt() + 2);
    EXPECT_EQ(items[0]["data"]["level"], before["level"].asInt() + 1);
    EXPECT_TRUE(run([](Call&) {})["data"]["items"].empty());
}

TEST_F(SubjectTest, ARefusalUndoesTheWholeCall) {
    const Json before = saved("profile");
    const Json reply = run([](Call& call) {
        call.state("basket") = 1;
        call.addItem("basket", 1);
        call.spendCoins(1);
        // The call that fails comes last on purpose: by then a state, an item and a coin have
        // changed, and all of that has to be undone.
        call.spendGems(1'000'000);
    });
    EXPECT_EQ(reply["errcode"], 1);
    EXPECT_EQ(reply["msg"], "万豆不足");
    EXPECT_TRUE(reply["data"]["items"].empty());
    EXPECT_EQ(saved("profile"), before);
    EXPECT_TRUE(saved("basket").isNull());
}

TEST_F(SubjectTest, EveryListenerHearsARecordOnce) {
    // This listener refuses, and the one after it must still hear the record and keep its sum.
    backend.subjects.onRecord("note", [](Call& call, const Json&) { call.refuse("no"); });
    backend.subjects.onRecord(
        "note", [](Call& call, const Json& data) { addTo(call.state("notes"), "sum", data["n"].asInt()); });
    const std::string& key = backend.options.signingKey;
    // The sum covers the data exactly as it is written out, with the id and the user. The batch
    // holds the record twice, so a sum of 5, not 10, shows it was heard once.
    const Json record{{"type", "note"},
                      {"unique_id", "1.1"},
                      {"data", {{"n", 5}}},
                      {"cs", checksum(R"(data={"n":5}&unique_id=1.1&user_id=1001)", key)}};
    const std::string batch = Json::array({record, record}).dump();
    send("/cr/service/sync_data.php", {{"logs", batch}, {"cs", std::to_string(checksum(batch, key))}});
    EXPECT_EQ(saved("notes")["sum"], 5);
}

TEST_F(SubjectTest, FilesCanBeMadeOnDemand) {
    // The name arrives with its prefix: "made/a" and the mark make the seven characters that
    // fileSize reports below.
    backend.subjects.files("made/", [](Call&, const std::string& name) { return name + "!"; });
    EXPECT_EQ(send("/files/made/a").body, "made/a!");
    EXPECT_EQ(run([](Call& call) { call.result() = call.fileSize("{base}/files/made/a"); })["result"], 7);
}

}  // namespace
}  // namespace qm::demo
