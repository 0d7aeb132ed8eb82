// The pupil's profile, magic items and experience bottle, and the days on which they came.

#include <openssl/evp.h>

#include "base/Text.h"
#include "data/player/rules/ProfileRules.h"
#include "demo/service/Signatures.h"
#include "demo/service/Subjects.h"
#include "ui/text/UTF8Utils.h"

namespace qm::demo {
namespace {

// A sync without records is the app asking for fresh data.
void refreshProfile(Call& call) {
    if (call.param("logs").empty()) call.include("profile");
}

void setGradeSection(Call& call) {
    const int section = call.intParam("grade_id");
    if (section != 10 && section != 20 && section != 30) call.refuse("没有这个学段");
    call.profile().at("grade_id") = section;
}

// Empty when the text is not Base64.
std::string fromBase64(const std::string& text) {
    std::string bytes(text.size(), '\0');
    const int size =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (size < 3) return {};
    bytes.resize(static_cast<std::size_t>(size) - text.ends_with("=") - text.ends_with("=="));
    return bytes;
}

// Each upload has a URL of its own, since the app never fetches a URL twice. Its size is bounded by what one request
// may carry: a camera's photo comes as it is.
void setAvatar(Call& call, const std::string& encoded) {
    const std::string bytes = fromBase64(encoded);
    if (!bytes.starts_with("\x89PNG") && !bytes.starts_with("\xFF\xD8") && !bytes.starts_with("GIF8"))
        call.refuse("无法识别这张图片");

    const std::string name = format("uploads/%d-%s", call.userId(), md5Hex(bytes));
    call.world("uploads").at(name) = encoded;
    call.profile().at("avatar") = "{base}/files/" + name;
}

std::optional<std::string> findUpload(Call& call, const std::string& name) {
    const Json& encoded = call.world("uploads")[name];
    return encoded.isString() ? std::optional(fromBase64(encoded.asString())) : std::nullopt;
}

// An empty parameter leaves its part as it is.
void editProfile(Call& call) {
    if (!call.param("nickname").empty()) {
        const std::string nickname = trimmed(call.param("nickname"));
        if (nickname.empty() || UTF8Utils::strlen(nickname) > 14) call.refuse("昵称需要1到14个字");
        call.profile().at("nickname") = nickname;
    }
    if (!call.param("avatar").empty()) setAvatar(call, call.param("avatar"));
}

void emptyBottle(Call& call, const Json& data) {
    const int64_t pickedAt = std::min(data["timestamp"].asInt64(), call.now());
    const Json bottle = bottleContent(call.content("settings")["experience_bottle"], call.profile(), pickedAt);
    call.profile().at("exp_last_get_time") = pickedAt;
    call.grant({.experiences = bottle["experiences"].asInt()});
}

void noteOnlineDay(Call& call) {
    call.state("online").at("last_day") = call.today();
}

}  // namespace

void addProfile(Subjects& subjects) {
    subjects.read("profile", [](Call& call) { call.answer(call.profile()); });
    subjects.read("items", [](Call& call) { call.answer(call.state("items")); });
    subjects.action("set_grade", setGradeSection);
    subjects.action("set_profile", editProfile);
    subjects.files("uploads/", findUpload);
    subjects.openAction("online_log", noteOnlineDay);
    subjects.onRecord("sign", emptyBottle);
    subjects.onSync(refreshProfile);
    subjects.onLogin([](Call& call) {
        call.include("profile");
        call.include("items");
    });
}

}  // namespace qm::demo
