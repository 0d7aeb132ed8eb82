#include <curl/curl.h>

#include "account/login/PhoneLoginPanel.h"
#include "base/Deployment.h"
#include "base/Digest.h"
#include "base/Text.h"
#include "data/Client.h"
#include "data/player/Player.h"
#include "engine/io/UserDefaults.h"
#include "net/VDataRequest.h"
#include "tests/support/EmptySceneTest.h"
#include "tests/support/Keypad.h"
#include "tests/support/ServiceTest.h"
#include "tests/support/WebServer.h"
#include "ui/screen/Opening.h"

namespace qm::test {
namespace {

// The service behind a web server that redirects it, within its host (/hop/) or to another one (/moved/).
class CredentialsRealServerTest : public ServiceTest {
protected:
    // The member web is declared below but built before this body runs, so its certificate can be
    // read here.
    CredentialsRealServerTest() {
        Deployment::current().trustedCertificates = web.certificate();
        web.put("token.json", R"({"errcode":0,"msg":"欢迎","data":{"user_id":77},"result":{}})");
    }

    static std::string storedToken() { return UserDefaults::getInstance()->getString("gs_token"); }

    // The requests that reached /echo/ itself, once `count` of them are logged. The redirects that led there are
    // logged apart, and may be logged before the reply of /echo/ is.
    std::vector<WebServer::Seen> echoed(size_t count) const { return web.requestsTo("/echo/", count); }

    WebServer web{WebServer::Secure::Yes};
};

TEST_F(CredentialsRealServerTest, ASignInTakesItsTokenOnlyFromTheServicesOwnHost) {
    const struct {
        const char* what;
        std::string origin;
        bool signedIn;
    } cases[] = {
        {"a redirect to another host", web.url("/moved/token"), false},
        {"a redirect within the host", web.url("/hop/token"), true},
    };
    // The refused case goes first, while no token or user is stored; after the accepted one, both
    // could be left over and hide what the refusal did.
    for (const auto& [what, origin, signedIn] : cases) {
        SCOPED_TRACE(what);
        Deployment::current().useOrigin(origin);
        const Outcome outcome = logIn();
        EXPECT_EQ(outcome.ok, signedIn);
        EXPECT_EQ(outcome.message, signedIn ? "欢迎" : "网络连接失败，请检查后重试");
        // The token names the address that issued it, so it also shows which host answered.
        EXPECT_EQ(storedToken(), signedIn ? "from-127.0.0.1" : "");
        EXPECT_EQ(Client::currentUserId(), signedIn ? 77 : 0);
    }
    // Nor was the password sent there.
    for (const auto& seen : web.requests("/token/", 1)) EXPECT_EQ(seen.address, "127.0.0.1");
}

TEST_F(CredentialsRealServerTest, APasswordChangeIsPostedOnlyToItsOwnHost) {
    const RequestParams change{{"type", "resetpwd"}, {"pwd", MD5("12345678").toStr()}, {"newpwd", "87654321"}};
    Deployment::current().useOrigin(web.url("/moved/echo"));
    Outcome outcome;
    Player::me()->internalAct(change, outcome.recorder(), this);
    waitUntil([&outcome] { return outcome.calls > 0; });
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.message, "系统错误，请稍后重试");

    // Within its host, the redirect is followed with the whole form.
    Deployment::current().useOrigin(web.url("/hop/echo"));
    Player::me()->internalAct(change, outcome.recorder(), this);
    // One Outcome records both changes and its calls add up, so the second answer makes them 2.
    waitUntil([&outcome] { return outcome.calls > 1; });
    // A size of 1 after two changes shows that the first did not reach /echo/.
    const auto seen = echoed(1);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].address, "127.0.0.1");
    EXPECT_NE(seen[0].body.find("&newpwd=87654321&"), std::string::npos);
}

TEST_F(CredentialsRealServerTest, TheLoginTokenGoesNowhereButItsOwnHost) {
    auto* queue = VDataRequest::getInstance();
    UserDefaults::getInstance()->setString("gs_token", "secret");
    const auto moved = queue->get(web.url("/moved/echo/x"), {{"a", 1}}, {}, this);
    const auto hopped = queue->get(web.url("/hop/echo/x"), {{"a", 1}}, {}, this);
    settle();
    EXPECT_FALSE(moved->ok);
    // This code means that the client's own callback ended the transfer; a failure to connect
    // would give another code and not pass for a refusal.
    EXPECT_EQ(moved->curlCode, CURLE_ABORTED_BY_CALLBACK);
    EXPECT_TRUE(hopped->ok);
    const auto seen = echoed(1);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].address, "127.0.0.1");
    EXPECT_NE(seen[0].cookie.find("gs_token=secret"), std::string::npos);
}

TEST_F(CredentialsRealServerTest, TheQueueKeepsEveryFormAndEveryRequestOfTheServiceToItsOrigin) {
    auto* queue = VDataRequest::getInstance();
    // Read before the loop changes the origin. Rows with toService false return to it, so that the
    // web server is then not the service and only the form or the token can bind a request.
    const std::string elsewhere = Deployment::current().BASEURL;
    const struct {
        const char* what;
        bool post;
        const char* path;
        bool toService;
        const char* reachedAt;  // empty when refused
        const char* scheme;
        const char* token = "";
    } cases[] = {
        {"a form of any caller", true, "/moved/echo/x", false, "", ""},
        {"a read of the service", false, "/moved/echo/x", true, "", ""},
        {"a read of another server", false, "/moved/echo/x", false, "127.0.0.2", "http"},
        {"a form moved to https on its own host", true, "/secure/echo/x", false, "127.0.0.1", "https"},
        {"a read of the service moved to https on its own host", false, "/secure/echo/x", true, "127.0.0.1", "https"},
        {"a read with the token moved to https on its own host", false, "/secure/echo/x", false, "127.0.0.1", "https",
         "secret"},
    };
    // How many requests should have reached /echo/ so far, since the log keeps those of earlier
    // rows. Two refusals leave it at 0, and the four rows after them take it to 4.
    size_t echoes = 0;
    for (const auto& [what, post, path, toService, reachedAt, scheme, token] : cases) {
        SCOPED_TRACE(what);
        Deployment::current().useOrigin(toService ? web.url("") : elsewhere);
        UserDefaults::getInstance()->setString("gs_token", token);
        const RequestParams form{{"pwd", "secret"}};
        const auto task = post ? queue->post(web.url(path), form, {}, this) : queue->get(web.url(path), form, {}, this);
        settle();
        EXPECT_EQ(task->ok, *reachedAt != 0);
        if (*reachedAt == 0) {
            EXPECT_EQ(task->curlCode, CURLE_ABORTED_BY_CALLBACK);
            // Nothing new is waited for here; one entry more would mean that the refused request
            // got through.
            EXPECT_EQ(echoed(echoes).size(), echoes);
            continue;
        }
        const auto seen = echoed(++echoes);
        ASSERT_EQ(seen.size(), echoes);
        EXPECT_EQ(seen.back().address, reachedAt);
        EXPECT_EQ(seen.back().body, post ? "pwd=secret&" : "");
        EXPECT_EQ(seen.back().scheme, scheme);
        // Without a token the search is for "gs_token=;" and must fail, so not even an empty
        // cookie may be sent.
        EXPECT_EQ(seen.back().cookie.find(format("gs_token=%s;", token)) != std::string::npos, *token != 0);
    }
}

class PasswordPageRealServerTest : public EmptySceneTest {
protected:
    WebServer web;
};

TEST_F(PasswordPageRealServerTest, APasswordChangeSentToAnotherHostFailsWithTheUsualError) {
    recordToasts();
    Deployment::current().useOrigin(web.url("/moved/echo"));
    openPanel<PhoneLoginPanel>({{"pageType", static_cast<int>(PhoneLoginPanel::PAGE_CHANGE_PASSWORD)}});
    awaitPanel<PhoneLoginPanel>();
    // The 24 digits are three runs of eight: 12345678, then 87654321 twice, the values behind pwd
    // and newpwd in the change above.
    dial(pupil, "123456788765432187654321").tap("confirm");
    finishRequests();
    pupil.wait(0.3f).picture("password-change-refused");
    // ElementsAre takes exactly one toast, so a second message for the same failure would fail
    // here too.
    EXPECT_THAT(toasts, testing::ElementsAre(testing::Pair("系统错误，请稍后重试", kToastError)));
    EXPECT_TRUE(pupil.sees("confirm"));
    for (const auto& seen : web.requests("/echo/", 1)) EXPECT_EQ(seen.address, "127.0.0.1");
}

}  // namespace
}  // namespace qm::test
