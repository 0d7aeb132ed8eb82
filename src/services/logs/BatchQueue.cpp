/*
 * Gathers records in a JSON array, closes it into text at a flush and uploads that text while
 * newer records fill the next array.
 */
#include "services/logs/BatchQueue.h"

#include <utility>

#include "net/VDataRequest.h"

namespace qm {

BatchQueue::BatchQueue(Rules rules) : rules_(std::move(rules)) {}

BatchQueue::~BatchQueue() {
    // The upload's callback holds this object, so it must not outlive it.
    if (auto* requests = VDataRequest::existingInstance()) {
        requests->removeTask(this);
    }
}

void BatchQueue::add(Json record) {
    filling_.PushBack(std::move(record));
    if (filling_.size() >= rules_.batchSize) {
        flush();
    }
}

void BatchQueue::flush() {
    const bool nothingWaits = closed_.empty() && filling_.empty();
    if (sending_ || nothingWaits || !rules_.mayUpload()) {
        return;
    }
    if (closed_.empty()) {
        // A failed batch is still in closed_ and goes first; newer records stay in filling_
        // meanwhile.
        closed_ = std::exchange(filling_, Json::array()).dump();
    }
    sending_ = true;

    Upload upload = rules_.describeUpload(closed_);
    auto* requests = VDataRequest::getInstance();
    requests->post(
        upload.url, std::move(upload.fields), [this](VDataRequestTask* task) { finishUpload(task->ok); }, this);
    if (rules_.startsAtOnce) {
        requests->update();
    }
}

void BatchQueue::finishUpload(bool ok) {
    sending_ = false;
    if (ok) {
        closed_.clear();
        // Sends what gathered during the upload, even if it is less than a full batch.
        flush();
    }
}

}  // namespace qm
