/*
 * Checks the request signature and the URL encoding against values worked out by hand. The fixture
 * swaps the deployment's app key for a known one of 18 letters and restores it afterwards, since
 * the deployment is shared.
 */
#include "base/Deployment.h"
#include "base/Digest.h"
#include "base/UrlEncode.h"
#include "net/Signing.h"
#include "tests/support/Sandbox.h"

namespace qm::test {
namespace {

class SigningTest : public Sandbox {
protected:
    ~SigningTest() override { Deployment::current().appKey = ownKey_; }

private:
    std::string ownKey_ = std::exchange(Deployment::current().appKey, "ABCDEFGHIJKLMNOPQR");
};

TEST_F(SigningTest, ChecksumCyclesThroughTheKeyOverUnsignedBytes) {
    EXPECT_EQ(codeSign(""), 0);
    EXPECT_EQ(codeSign("ABCDEFGHIJKLMNOPQR"), 0);
    // The 19th byte meets the key's first letter again: 0x61 ^ 0x41 = 32.
    EXPECT_EQ(codeSign("ABCDEFGHIJKLMNOPQRa"), 'a' ^ 'A');
    EXPECT_EQ(codeSign("中"), (0xE4 ^ 'A') + (0xB8 ^ 'B') + (0xAD ^ 'C'));
}

TEST_F(SigningTest, EachSignatureCoversAllThatPrecedesIt) {
    RequestParams params{{"type", "buy"}, {"note", ""}};
    appendSignature(params, {"t", "7"});

    const std::vector<RequestParamData> sent(params.begin(), params.end());
    ASSERT_EQ(sent.size(), 6);
    const std::string sum = std::to_string(codeSign("type-buy&note-&t-7"));
    // Two parameters, the one passed in and three signature fields make six. The checksum covers
    // the first three; the digest also covers the checksum, the nonce and the key.
    EXPECT_EQ(sent[3].name + sent[3].value, "signcs" + sum);
    EXPECT_EQ(sent[5].name, "signstring");
    EXPECT_EQ(sent[5].value,
              MD5("type-buy&note-&t-7&signcs-" + sum + "&noncestring-" + sent[4].value + "&appkey-ABCDEFGHIJKLMNOPQR")
                  .toStr());
}

TEST(UrlEncode, EscapesAllButUnreservedBytes) {
    EXPECT_EQ(urlencode("aZ0-._~ +&=中"), "aZ0-._~%20%2B%26%3D%E4%B8%AD");
    EXPECT_EQ(urlencode(""), "");
    // A photo of a 50 MP camera in Base64.
    std::string photo(35'000'000, 'A'), escaped(35'000'000, 'A');
    photo.append("+/=");
    escaped.append("%2B%2F%3D");
    EXPECT_EQ(urlencode(photo), escaped);
}

}  // namespace
}  // namespace qm::test
