#include <curl/curl.h>

#include "account/login/PhoneLoginPanel.h"
#include "base/Deployment.h"
#include "base/Digest.h"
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
    CredentialsRealServerTest() {
        web.put("token.json", R"({"errcode":0,"msg":"欢迎","data":{"user_id":77},"result":{}})");
    }

    static std::string storedToken() { return UserDefaults::getInstance()->getString("gs_token"); }

    // The requests that reached /echo/ itself, once `count` of them and a redirect that led there are logged.
    std::vector<WebServer::Seen> echoed(size_t count) const {
        auto seen = web.requests("/echo/", count + 1);
        std::erase_if(seen, [](const WebServer::Seen& request) { return !request.target.starts_with("/echo/"); });
        return seen;
    }

    WebServer web;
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
    for (const auto& [what, origin, signedIn] : cases) {
        SCOPED_TRACE(what);
        Deployment::current().useOrigin(origin);
        const Outcome outcome = logIn();
        EXPECT_EQ(outcome.ok, signedIn);
        EXPECT_EQ(outcome.message, signedIn ? "欢迎" : "网络连接失败，请检查后重试");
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
    waitUntil([&outcome] { return outcome.calls > 1; });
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
    EXPECT_EQ(moved->curlCode, CURLE_ABORTED_BY_CALLBACK);
    EXPECT_TRUE(hopped->ok);
    const auto seen = echoed(1);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].address, "127.0.0.1");
    EXPECT_NE(seen[0].cookie.find("gs_token=secret"), std::string::npos);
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
    dial(pupil, "123456788765432187654321").tap("confirm");
    finishRequests();
    pupil.wait(0.3f).picture("password-change-refused");
    EXPECT_THAT(toasts, testing::ElementsAre(testing::Pair("系统错误，请稍后重试", kToastError)));
    EXPECT_TRUE(pupil.sees("confirm"));
    for (const auto& seen : web.requests("/echo/", 1)) EXPECT_EQ(seen.address, "127.0.0.1");
}

}  // namespace
}  // namespace qm::test
