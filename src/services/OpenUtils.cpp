/*
 * Turns an entry of the settings into a WeChat request to the host, with its text templates filled
 * from the caller's parameters. A share or subscribe request first stores its name and cancels an
 * earlier share that still waits for its image. It then goes to the host at once, or after a
 * screenshot or a download. Both waits are registered with this object as owner, which is how a
 * later request or the destructor finds and cancels them. Opening WeChat, mini programs and
 * payment bypass all this and hand their arguments straight to the host.
 */
#include "services/OpenUtils.h"

#include <algorithm>

#include "base/UrlEncode.h"
#include "data/files/FileServer.h"
#include "engine/core/Random.h"
#include "engine/io/UserDefaults.h"
#include "engine/scene/Scheduler.h"
#include "engine/shell/Window.h"
#include "framework/VDirector.h"
#include "platform/Settings.h"
#include "platform/host/HostCallbacks.h"
#include "platform/host/HostMethods.h"

namespace qm {
namespace {

using host::weixin::kSubscribeMediaType;

// A random entry of the setting `group`[name]; null when it has none.
const Json* pickEntry(const char* group, const std::string& name) {
    const auto entries = Settings::getInstance()->get(group)[name].elements();
    // With three entries the bounds passed are 0 and 2. The empty list returns first, because its
    // bounds would be 0 and -1.
    return entries.empty() ? nullptr : &entries[Random::integer(0, static_cast<int>(entries.size()) - 1)];
}

std::string filled(const Json& text, const RequestParams& params) {
    return OpenUtils::parseTempleteString(text.asString(), params);
}

void requestSubscription(const Json& entry, const RequestParams& params) {
    // The reserved text is encoded after it is filled, so that characters from parameter values
    // are encoded too.
    callHost(host::weixin::kShare, {entry["scene"].asInt(), kSubscribeMediaType, filled(entry["template_id"], params),
                                    urlencode(filled(entry["reserved"], params)), "", "", "", ""});
}

}  // namespace

// The contents of one share with the templates already filled, so a copy can wait for its image
// without the entry or the parameters.
struct OpenUtils::Share {
    int type;
    int mediaType;
    std::string link;
    std::string title;
    std::string body;
    std::string userName;
    std::string path;

    void send(const std::string& imagePath) const {
        // An empty image path goes to the host as it is, for an entry without an image or one
        // whose download failed.
        callHost(host::weixin::kShare, {type, mediaType, link, title, body, imagePath, userName, path});
    }
};

OpenUtils::~OpenUtils() {
    dropWaitingShare();
}

void OpenUtils::share(const std::string& name, const RequestParams& params) {
    // Without an entry nothing changes: the stored tag keeps its name and a waiting share stays.
    if (const Json* entry = pickEntry("share", name)) {
        share(name, *entry, params);
    }
}

void OpenUtils::share(const std::string& name, const Json& entry, const RequestParams& params) {
    beginRequest(name);
    // An entry under "share" can also be a subscribe message. It is told apart by its media type
    // alone and needs none of the fields read below.
    if (entry["media_type"].asInt() == kSubscribeMediaType) {
        requestSubscription(entry, params);
        return;
    }
    const Share content{.type = entry["type"].asInt(),
                        .mediaType = entry["media_type"].asInt(),
                        .link = filled(entry["link"], params),
                        .title = filled(entry["title"], params),
                        .body = filled(entry["body"], params),
                        .userName = entry["username"].asString(),
                        .path = entry["path"].asString()};
    // The image is a template too, so a parameter can choose the way: "{$pic}" with pic =
    // "screenshot" captures the screen, and an empty value shares without an image.
    const std::string image = filled(entry["image"], params);
    if (image == "screenshot") {
        shareWithScreenshot(content);
    } else if (!image.empty()) {
        shareWithDownload(content, image);
    } else {
        content.send("");
    }
}

void OpenUtils::subscribe(const std::string& name, const RequestParams& params) {
    if (const Json* entry = pickEntry("subscribe", name)) {
        beginRequest(name);
        requestSubscription(*entry, params);
    }
}

std::string OpenUtils::getLastShareTag() {
    return UserDefaults::getInstance()->getString(kLastShareTagKey);
}

std::string OpenUtils::parseTempleteString(const std::string& text, const RequestParams& params) {
    constexpr std::string_view kOpening = "{$";
    std::string result;
    std::string_view rest = text;
    // Filled values go to the result and are not scanned again. With b = 1, "{$a{$b}}" first
    // yields "{$a" and "1"; the last brace then finds no opening in the rest and is copied, which
    // gives "{$a1}". Each turn removes at least the brace, so the loop ends.
    for (auto close = rest.find('}'); close != std::string_view::npos; close = rest.find('}')) {
        // The nearest opening before the brace, so that of nested fields the innermost is filled.
        const auto open = rest.substr(0, close).rfind(kOpening);
        if (open == std::string_view::npos) {
            result += rest.substr(0, close + 1);
        } else {
            // In "x{$id}" the brace is at 5 and the opening at 1, so the name starts at 3 and is
            // "id".
            const auto name = rest.substr(0, close).substr(open + kOpening.size());
            const auto param = std::ranges::find(params, name, &RequestParamData::name);
            result += rest.substr(0, open);
            result += param == params.end() ? "" : param->value;
        }
        rest.remove_prefix(close + 1);
    }
    // Text after the last brace is kept, including an opening that is never closed.
    return result.append(rest);
}

void OpenUtils::openWeixin() {
    callHost(host::weixin::kOpenWeixin);
}

void OpenUtils::openMiniProgram(const std::string& userName, const std::string& path) {
    callHost(host::weixin::kOpenMiniProgram, {userName, path});
}

void OpenUtils::wxpay(const std::string& orderJson) {
    callHost(host::weixin::kWxpay, {orderJson});
}

void OpenUtils::beginRequest(const std::string& name) {
    UserDefaults::getInstance()->setString(kLastShareTagKey, name);
    dropWaitingShare();
}

void OpenUtils::dropWaitingShare() const {
    // Looks only for existing instances, so that cancelling, also from the destructor, does not
    // create a service that has nothing to cancel.
    if (auto* files = FileServer::existingInstance()) files->removeCallback(this);
    if (auto* scheduler = Scheduler::existingInstance()) scheduler->unscheduleAll(this);
}

// The content is captured by value, since the caller's object is gone by the next frame.
void OpenUtils::shareWithScreenshot(const Share& share) {
    // In the next frame, when the button that asked for it is no longer pressed.
    Scheduler::getInstance()->scheduleOnce(this, "screenshot", 0, [share] {
        const std::string path = captureScreen("screenshot.jpg");
        if (path.empty()) {
            // A failed capture ends here without a call to the host, unlike a failed download,
            // which still shares.
            VDirector::getInstance()->toast("截屏失败", kToastError);
        } else {
            share.send(path);
        }
    });
}

void OpenUtils::shareWithDownload(const Share& share, const std::string& imageUrl) {
    FileServer::getInstance()->download(
        imageUrl, [share](bool ok, const std::string& path) { share.send(ok ? path : ""); }, this);
}

}  // namespace qm
