/*
 * Answers the host calls that would lead out of the app, such as sharing, payment, web pages and
 * package installs. The constructor registers the handlers, and they all end in visit(), some by
 * way of glanceAt(). With a simulation, visit() shows a prompt whose choices carry the outcomes;
 * without one, it shows a toast and posts a single answer. Either way the app hears the outcome
 * first and AppResumed after it.
 */
#include "hosts/desktop/simulated/OutsideParties.h"

#include "base/Text.h"
#include "engine/io/Files.h"
#include "hosts/desktop/overlay/HostToast.h"
#include "platform/host/HostMethods.h"

namespace qm {
namespace {

// The index of the failure in a list of choices, which therefore has to keep the order success,
// failure, cancellation.
constexpr std::size_t kFailure = 1;

enum class WeixinCode { Done = 0, Failed = -1, Cancelled = -2 };

// Reports nothing yet: the returned function holds copies of the arguments and reports when its
// choice is taken.
std::function<void()> weixinAnswer(WeixinResultType type, WeixinCode code, std::string extra, Json content = {}) {
    return [=] { host::onWeixinResult(static_cast<int>(code), type, extra, content.dump()); };
}

void reportWeixinPayment(PayResult result) {
    host::onPayResult(result, 0, result == PayResult::Failed ? "支付失败" : "");
}

// A cancelled payment is no error here: it reports 0 just as a paid one does, and only the status
// in the JSON, 2 against 0, tells them apart.
void reportPartnerPayment(PayResult result) {
    if (result == PayResult::Failed) {
        host::onPartnerPayResult(1, "");
    } else {
        host::onPartnerPayResult(0, result == PayResult::Paid ? R"({"status":0})" : R"({"status":2})");
    }
}

// The query may hold the login token, which is not for the screen.
std::string withoutQuery(const std::string& url) {
    // Without a query or fragment the search gives npos, and substr keeps the whole text.
    return url.substr(0, url.find_first_of("?#"));
}

}  // namespace

OutsideParties::OutsideParties(TableHost& host, std::optional<Simulation> simulation)
    : simulation_(std::move(simulation)) {
    using Arguments = const HostArguments&;
    // The handlers capture this, so the object must outlive their use by the host. One method
    // serves two requests, told apart by the media type in the second argument.
    host.perform(host::weixin::kShare, [this](Arguments arguments) {
        arguments[1].asInt() == host::weixin::kSubscribeMediaType ? subscribe(arguments) : share(arguments);
    });
    host.perform(host::weixin::kOpenWeixin, [this](Arguments) { glanceAt("微信", "在手机上，这里会打开微信。"); });
    host.perform(host::weixin::kOpenMiniProgram, [this](Arguments arguments) {
        glanceAt("微信小程序", "在手机上，这里会打开小程序：\n" + arguments[0].asString());
    });
    host.perform(host::weixin::kWxpay,
                 [this](Arguments arguments) { pay("微信支付", arguments[0].asString(), reportWeixinPayment); });
    host.perform(host::partner::kPay,
                 [this](Arguments arguments) { pay("合作应用支付", arguments[2].asString(), reportPartnerPayment); });
    host.provide(host::webscene::kOpen, [this](Arguments arguments) {
        return int{glanceAt("网页", "在手机上，这里会打开网页：\n" + withoutQuery(arguments[1].asString()))};
    });
    host.provide(host::system::kOpenAppstore,
                 [this](Arguments) { return int{glanceAt("应用商店", "在手机上，这里会打开晴岚屋的商店页面。")}; });
    host.perform(host::system::kOpenPackage, [this](Arguments arguments) {
        glanceAt("应用安装",
                 format("已收到安装包（%lld 字节）。\n桌面版不会安装或运行它。", files::size(arguments[0].asString())));
    });
}

bool OutsideParties::visit(const std::string& party, const std::string& text, Choices choices) const {
    for (auto& choice : choices) {
        // The old action moves into the new one that replaces it. A choice without an action still
        // resumes the app.
        choice.action = [answer = std::move(choice.action)] {
            if (answer) answer();
            host::onSystemEvent(SystemEventCode::AppResumed);
        };
    }
    if (!simulation_) {
        showHostToast("桌面版不支持" + party);
        // No real party answers within the call.
        Scheduler::post(choices.at(std::min(kFailure, choices.size() - 1)).action);
        return false;
    }
    HostPrompt::show({.simulated = true, .title = party, .text = text, .choices = std::move(choices)});
    return true;
}

bool OutsideParties::glanceAt(const std::string& party, const std::string& text) const {
    return visit(party, text, {{"返回晴岚屋", nullptr}});
}

void OutsideParties::share(const HostArguments& arguments) const {
    constexpr auto kType = WeixinResultType::Share;
    visit("微信分享", arguments[3].asString() + "\n" + arguments[4].asString(),
          {{"分享成功", weixinAnswer(kType, WeixinCode::Done, "分享成功")},
           {"分享失败", weixinAnswer(kType, WeixinCode::Failed, "分享失败")},
           {"取消", weixinAnswer(kType, WeixinCode::Cancelled, "已取消分享")}});
}

void OutsideParties::subscribe(const HostArguments& arguments) const {
    constexpr auto kType = WeixinResultType::Subscribe;
    // The template, scene and reserved text are handed back as they came in the request.
    const Json grant{{"action", "confirm"},
                     {"open_id", "simulated-open-id"},
                     {"template_id", arguments[2].asString()},
                     {"scene", arguments[0].asInt()},
                     {"reserved", arguments[3].asString()}};
    visit("微信授权", "晴岚屋请求向你的微信发送一条消息。",
          {{"允许", weixinAnswer(kType, WeixinCode::Done, "", grant)},
           {"拒绝", weixinAnswer(kType, WeixinCode::Cancelled, "", {{"action", "cancel"}})}});
}

void OutsideParties::pay(const std::string& party, const std::string& payData,
                         const std::function<void(PayResult)>& report) const {
    // simulation_ is read here without a check, because this is the first choice: only a shown
    // prompt can run it, while an unavailable party takes index 1. The pay data is copied, since
    // the prompt outlasts this call.
    const auto settle = [this, payData, report] {
        if (simulation_->paymentMade) simulation_->paymentMade(Json::parse(payData));
        report(PayResult::Paid);
    };
    visit(party, "请选择这笔付款的结果。不会产生任何真实扣款。",
          {{"支付成功", settle},
           {"支付失败", std::bind_front(report, PayResult::Failed)},
           {"取消", std::bind_front(report, PayResult::Cancelled)}});
}

}  // namespace qm
