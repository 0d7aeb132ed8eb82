#pragma once

#include "base/Json.h"
#include "base/RequestParamData.h"
#include "engine/scene/Layer.h"

namespace qm {

inline constexpr const char* kPaymentNotArrived = "尚未收到你的付款\n如已付款，请耐心等待";

using PayResultCallback =
    std::function<void(int orderId, bool success, const std::string& message, const Json& result)>;

// Runs one real-money payment: creates the order, hands it to the pay channel, waits for the host's result, and then
// asks the service until it confirms the order. The host's "paid" alone never counts.
//
// Add it to the screen that sells. It shows its own overlays and leaves its parent when the payment is over.
class PayController : public Layer {
public:
    // `params` is the order action, `resultType` the type of the action that asks for its outcome.
    static RefPtr<PayController> create(RequestParams params, std::string resultType, const std::string& payType);
    PayController(RequestParams params, std::string resultType, const std::string& payType);

    // Called at most once, when the service has confirmed the order.
    PayResultCallback payResultCallback;

    void onEnter() override;
    void onExit() override;

private:
    enum class HostResult { Awaited, Paid, NotPaid };

    void onOrdered(const Json& order);
    void askToConfirm(const std::string& markup);
    void launchChannel();
    void onHostResult(const Json& result);
    void onAppResumed();

    void startUpdateStatus(int count);
    void poll();
    void stopPolling();
    void onConfirmed(const std::string& message, const Json& result);
    void giveUp(const std::string& message);

    RequestParams orderAction_;
    std::string resultType_;
    std::string payType_;
    std::string payData_;
    int orderId_ = 0;
    int pollsLeft_ = 0;
    bool pollInFlight_ = false;
    HostResult hostResult_ = HostResult::Awaited;
};

}  // namespace qm
