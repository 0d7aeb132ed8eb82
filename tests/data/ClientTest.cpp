/*
 * Drives logins, logouts and the move of an old account against a demo service that runs with the
 * test. A request is started, settle() lets it finish, and the test then looks at three sides:
 * what the service received, what the host was asked, and what the client, player and defaults now
 * hold. Replies can be rewritten and faults added to reach the failures. Restarting the app in the
 * middle of a test shows what was stored rather than merely remembered.
 */
#include "base/Text.h"
#include "data/Client.h"
#include "data/OldVersionTrans.h"
#include "data/cache/Cache.h"
#include "data/files/FileServer.h"
#include "data/player/Player.h"
#include "engine/io/Files.h"
#include "engine/io/UserDefaults.h"
#include "framework/VEventDispatcher.h"
#include "tests/support/ServiceTest.h"

namespace qm::test {
namespace {

using demo::Fault;

class ClientTest : public ServiceTest {
protected:
    ClientTest() {
        // The address of the counter serves as the listener's owner, apart from the fixture
        // itself, which one test releases as an owner.
        VEventDispatcher::getInstance()->addEventListener(
            "logout", [this](const Json&) { ++logouts; }, &logouts);
    }

    static Client* client() { return Client::getInstance(); }
    static UserDefaults* defaults() { return UserDefaults::getInstance(); }

    // The reply has no cookie, as the password is wrong.
    Outcome logInAnswered(const char* reply) {
        // Replaces the whole reply of the service, not just parts of it.
        service.rewriteReplies([reply](const demo::Request&, Json& own) { own = Json::parse(reply); });
        return logIn("wrong");
    }

    void sync() {
        Player::me()->syncToServer("test");
        settle();
    }

    int logouts = 0;
};

TEST_F(ClientTest, ALoginLastsAcrossRestarts) {
    const Outcome outcome = logIn();
    EXPECT_TRUE(outcome.ok);
    EXPECT_EQ(service.actions("phone_login").at(0).method, "GET");
    EXPECT_EQ(host.calls(host::system::kSetUserAccount).at(0), (HostArguments{demo::kDemoUserId, 10}));

    restart();
    EXPECT_EQ(Client::currentUserId(), demo::kDemoUserId);
    EXPECT_EQ(Client::currentUserType(), "phone");
    EXPECT_EQ(Player::me()->getProfile()["nickname"], "小岚");
    // The restart restores the login without counting as another one.
    EXPECT_EQ(defaults()->getInt("stat_login_times"), 1);
    Player::me()->addLog("note", Json::object());
    sync();
    // The record reaches the service, so the restored login is still accepted there.
    EXPECT_EQ(service.records().size(), 1);
}

TEST_F(ClientTest, LoginRepliesDecideOutcomeMessageAndUser) {
    // A user id alone is not enough: the second row has no token and fails. With an errcode the
    // reply's own message is shown, unless the result says success 0, which is ok but signs nobody
    // in. login_finished 0 is likewise ok with no user yet; only the last row signs in user 7. A
    // message that is not a text is shown as empty.
    const struct {
        const char* reply;
        bool ok;
        const char* message;
        int userId;
    } cases[] = {
        {"[]", false, "系统错误", 0},
        {R"({"errcode":0,"data":{"user_id":7}})", false, "登录失败，请稍后重试", 0},
        {R"({"errcode":0,"msg":5,"data":[],"result":{"gs_token":"x"}})", false, "", 0},
        {R"({"errcode":1,"msg":"no","data":{"user_id":7},"result":{"gs_token":"x"}})", false, "no", 0},
        {R"({"errcode":1,"msg":"choose","result":{"success":0}})", true, "choose", 0},
        {R"({"errcode":0,"msg":"","data":{"user_id":7},"result":{"gs_token":"x","login_finished":0}})", true, "", 0},
        {R"({"errcode":0,"msg":"","data":{"user_id":7},"result":{"gs_token":"x","login_finished":1}})", true, "", 7},
    };
    for (const auto& [reply, ok, message, userId] : cases) {
        SCOPED_TRACE(reply);
        const Outcome outcome = logInAnswered(reply);
        EXPECT_EQ(outcome.ok, ok);
        EXPECT_EQ(outcome.message, message);
        EXPECT_EQ(Client::currentUserId(), userId);
    }
    EXPECT_EQ(defaults()->getString("gs_token"), "x");

    // The reply says y, but the stored token has 32 characters, so it came from the cookie.
    service.rewriteReplies([](const demo::Request&, Json& reply) { reply.at("result").at("gs_token") = "y"; });
    logIn();
    EXPECT_EQ(defaults()->getString("gs_token").size(), 32) << "the cookie wins";
    // The x stored by the earlier rows is not sent along with the new login.
    EXPECT_EQ(service.actions().back().cookie("gs_token"), "");

    service.stop();
    EXPECT_EQ(logIn().message, "网络连接失败，请检查后重试");
}

// A login whose reply the player refused as too costly to apply signed the pupil in with nothing stored, and said ok.
// It fails now, and the pupil stays signed out; the service's next reply signs in as ever.
TEST_F(ClientTest, ALoginReplyThatWouldCostTooMuchSignsNobodyIn) {
    service.rewriteReplies([](const demo::Request&, Json& reply) {
        Json elements = Json::array(), members = Json::object();
        // All 2,000 elements have the id 4 that the second item names, so giving its 1,000 members
        // to each would make 2,000,000 members out of a reply of a few thousand.
        for (int i = 0; i < 2000; ++i) elements.PushBack({{"id", 4}});
        for (int i = 0; i < 1000; ++i) members.at(format("m%05d", i)) = i;
        Json& items = reply.at("data").at("items");
        items.PushBack({{"type", "m_categories"}, {"grade_id", 1}, {"course_id", 2}, {"data", elements}});
        items.PushBack(
            {{"type", "m_category"}, {"grade_id", 1}, {"course_id", 2}, {"category_id", 4}, {"data", members}});
    });
    const Outcome refused = logIn();
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.message, "登录失败，请稍后重试");
    EXPECT_EQ(Client::currentUserId(), 0);
    // Neither the user nor the token may be left behind, or the next start would find half a
    // login.
    EXPECT_EQ(defaults()->getString("gs_token"), "");

    service.rewriteReplies(nullptr);
    EXPECT_TRUE(logIn().ok);
    EXPECT_EQ(Client::currentUserId(), demo::kDemoUserId);
}

TEST_F(ClientTest, APartnerLoginTakesEffectEvenWhenItsScreenIsGone) {
    int calls = 0;
    // A success adds 1 and a failure 100, so a total of 1 means exactly one success and no
    // failure.
    const auto count = [&calls](bool ok, const std::string&) { calls += ok ? 1 : 100; };
    // The host has no uid to give yet, so no request is sent; the final count shows that nothing
    // is called back either.
    client()->dezoLogin(count, this);
    settle();
    EXPECT_TRUE(service.requests().empty());

    host.answer(host::device::kDezoGetUid, "pad-7");
    host.answer(host::device::kDezoGetName, "豆豆");
    Outcome gone;
    client()->login("phone", {}, gone.recorder(), this);
    client()->dezoLogin(count, this);
    // Same callback, other owner: it outlives the release of this below and is the one call
    // counted.
    client()->dezoLogin(count, &calls);
    // Drops the callbacks of the first two logins while their requests are under way. The partner
    // login must still change the user, as the type and nickname show.
    OwnerRelease::getInstance()->release(this);
    settle();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(gone.calls, 0);
    EXPECT_EQ(Client::currentUserType(), "dezo");
    EXPECT_EQ(Player::me()->getProfile()["nickname"], "豆豆");
}

TEST_F(ClientTest, ALogoutLeavesNothingOfTheUser) {
    logIn();
    Player::me()->addLog("note", Json::object());
    const std::string url = service.addFile("a.png", "\x89PNG\r\n\x1A\npicture");
    FileServer::getInstance()->download(url, {}, this);
    settle();
    // Makes sure that the file was there, or its absence after the logout would prove nothing.
    ASSERT_NE(FileServer::getInstance()->getFile(url), "");

    client()->logout();
    EXPECT_EQ(logouts, 1);
    EXPECT_FALSE(Client::hasPlayer());
    EXPECT_EQ(Client::currentUserType(), "");
    // The unsent note goes with the group: a logout by choice keeps no records, unlike the forced
    // one in the next test.
    EXPECT_FALSE(Cache::getInstance()->hasGroup("u_1001"));
    EXPECT_EQ(FileServer::getInstance()->getFile(url), "");

    // A player can be used with nobody signed in; its request must go out without the old token
    // and must not cause a second logout.
    Player::me()->act({{"type", "online_log"}}, {}, this, false);
    settle();
    EXPECT_FALSE(service.actions("online_log").at(0).cookies.contains("gs_token"));
    EXPECT_EQ(logouts, 1);
}

TEST_F(ClientTest, UnsentRecordsSurviveAForcedLogoutAndASecondLogin) {
    logIn();
    // Twelve, so that the numbers reach two digits: records sent in the order of their names as
    // text would put 10 before 2 and fail the last check.
    for (int i = 0; i < 12; ++i) Player::me()->addLog("note", Json{{"no", i}});
    Player::me()->setProcess("mark", 1);
    logIn();
    // The second login drops progress that was only set locally, while the records stay.
    EXPECT_EQ(Player::me()->getProcess("mark"), -1);

    // The service now refuses the token, so the sync ends in a logout that the client did not ask
    // for.
    service.expireLogins();
    sync();
    EXPECT_EQ(logouts, 1);
    EXPECT_FALSE(Client::hasPlayer());
    // With the user signed out, the current player has nothing to send; the records wait for their
    // owner's next login.
    EXPECT_FALSE(Player::me()->hasSyncData());

    restart();
    logIn();
    sync();
    const auto records = service.records("note");
    ASSERT_EQ(records.size(), 12);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(records[i]["data"]["no"], i);
}

// Starts each test with what an old installation leaves behind: an account and password, a user
// agent and a picture directory.
class AccountMoveTest : public ClientTest {
protected:
    AccountMoveTest() {
        defaults()->setString("gs_anony", demo::kOldAccount);
        defaults()->setString("gs_pass", demo::kOldPassword);
        defaults()->setString("user_agent", "Old/0.9");
        files::writeAtomically(dataPath("pic/a.png"), "");
    }

    void move() {
        int done = 0;
        // The move must start, and its callback must come exactly once, whether the login then
        // succeeds or fails.
        EXPECT_TRUE(OldVersionTrans::transUser([&done] { ++done; }));
        settle();
        EXPECT_EQ(done, 1);
    }
};

TEST_F(AccountMoveTest, LogsTheOldAccountInAndClearsItsTraces) {
    move();
    EXPECT_EQ(Client::currentUserType(), "anony");
    // The move's first request goes out under the stored user agent of the old installation.
    EXPECT_EQ(service.requests().at(0).userAgent, "Old/0.9");
    EXPECT_FALSE(files::isDirectory(dataPath("pic")));

    bool done = false;
    // With nothing left to move it returns false, but still calls back, and does so before
    // returning, as there is no settle() here.
    EXPECT_FALSE(OldVersionTrans::transUser([&done] { done = true; }));
    EXPECT_TRUE(done);
}

TEST_F(AccountMoveTest, ASocialAccountStaysOne) {
    // This entry is the only difference from the test above, so it alone decides the type.
    defaults()->setInt("login_uid", demo::kDemoUserId + 1);
    move();
    EXPECT_EQ(Client::currentUserType(), "qq");
}

TEST_F(AccountMoveTest, ARefusalDropsTheOldAccount) {
    defaults()->setString("gs_anony", "");
    move();
    EXPECT_FALSE(Client::hasPlayer());
    // A refusal by the service is final at the first attempt, unlike the failures below, which
    // leave the account to be tried again.
    EXPECT_FALSE(OldVersionTrans::canTrans());
}

TEST_F(AccountMoveTest, GivesUpOnTheThirdFailureAndAPortalPageIsOne) {
    // The page is served once, so the first attempt meets it and the other two meet the status
    // 500. Each adds one to the stored count, and the account can be moved until that reaches 3.
    service.addFault(Fault::htmlBody().once());
    service.addFault(Fault::status(500));
    for (int attempt = 1; attempt <= 3; ++attempt) {
        move();
        EXPECT_EQ(defaults()->getInt("transfer_user_times"), attempt);
        EXPECT_EQ(OldVersionTrans::canTrans(), attempt < 3);
    }
}

}  // namespace
}  // namespace qm::test
