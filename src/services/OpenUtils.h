#pragma once

#include <string>

#include "base/Json.h"
#include "base/RequestParamData.h"
#include "engine/core/Singleton.h"

namespace qm {

/// WeChat: sharing, subscribe messages, mini programs and payment. Results come back as the
/// messages "share_callback" and "subscribe_callback" and the event "pay_callback".
class OpenUtils : public Singleton<OpenUtils> {
public:
    ~OpenUtils();

    /// Shares a random entry of the setting "share"[name], if there is one.
    void share(const std::string& name, const RequestParams& params);
    /// Shares `entry` with its templates filled. Drops an earlier share that waits for its image.
    void share(const std::string& name, const Json& entry, const RequestParams& params);
    /// Asks for a random subscribe message of the setting "subscribe"[name], if there is one.
    void subscribe(const std::string& name, const RequestParams& params = {});
    /// The name of the last share or subscribe request, which its result carries as "tag".
    static std::string getLastShareTag();

    /// Replaces each {$name} by that parameter's value, or by nothing when there is none.
    static std::string parseTempleteString(const std::string& text, const RequestParams& params);

    static void openWeixin();
    static void openMiniProgram(const std::string& userName, const std::string& path);
    static void wxpay(const std::string& orderJson);

    /// The payment channels of other editions. They have no effect, and no result follows.
    static void iflypay(const std::string& /*orderJson*/) {}
    static void mipay(const std::string& /*orderJson*/) {}
    static void thirdpay(const std::string& /*orderJson*/) {}
    static void inAppPay(const std::string& /*orderJson*/) {}
    static void iflyShowHistory() {}

private:
    struct Share;

    void beginRequest(const std::string& name);
    void dropWaitingShare() const;
    void shareWithScreenshot(const Share& share);
    void shareWithDownload(const Share& share, const std::string& imageUrl);
};

}  // namespace qm
