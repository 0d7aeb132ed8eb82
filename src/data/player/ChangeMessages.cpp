/*
 * Sends messages through VMessage after looking at those still waiting, so that a new one is
 * dropped, sent beside them or put in place of an older one. addListenerOnce serves here to walk
 * the waiting messages: the callbacks work on locals by reference, and their outcome is needed as
 * soon as the call returns.
 */
#include "data/player/ChangeMessages.h"

#include "framework/VMessage.h"

namespace qm {

namespace {

Json stagePayload(const Json& stage) {
    return {{"stage_id", stage["id"].asInt()}, {"data", stage["me"]}};
}

void replaceMessage(const std::string& name, const char* subject, Json payload) {
    auto* bus = VMessage::getInstance();
    // Runs before the dispatch, which moves the payload away and may leave a message that would
    // itself match.
    bus->addListenerOnce(name, [&](const Json& waiting) { return waiting[subject] == payload[subject]; });
    bus->dispatch(name, std::move(payload));
}

}  // namespace

void announceFirstChange(const std::string& name, const Json& before) {
    auto* bus = VMessage::getInstance();
    if (!bus->hasMessage(name)) bus->dispatch(name, before);
}

void announceStageChange(const Json& stage) {
    auto* bus = VMessage::getInstance();
    Json payload = stagePayload(stage);
    bool waiting = false;
    bus->addListenerOnce("stage_change", [&](const Json& other) {
        // Once true it stays true, whatever stages the later messages name.
        waiting = waiting || other["stage_id"] == payload["stage_id"];
        return false;
    });
    if (!waiting) bus->dispatch("stage_change", std::move(payload));
}

void announceAboutStage(const std::string& name, const Json& stage) {
    replaceMessage(name, "stage_id", stagePayload(stage));
}

void announceAboutCategory(const std::string& name, Json payload) {
    replaceMessage(name, "category_id", std::move(payload));
}

}  // namespace qm
