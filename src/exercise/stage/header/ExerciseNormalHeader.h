#pragma once

#include <vector>

#include "exercise/stage/header/ExerciseHeader.h"

namespace qm {

class ProgressTimer;
class VBitmapLabel;

/// The stage's name, the question counter, and a bar of the right answers with the stars standing along it.
class ExerciseNormalHeader : public ExerciseHeader {
public:
    explicit ExerciseNormalHeader(const Json& record);

    void setStatus(const Json& record) override;

protected:
    struct Status {
        int current = 0;
        int total = 0;
        int stars = 0;
        int percent = 0;
    };

    static Status statusOf(const Json& record);
    /// The bar takes `duration` to get there; when that is negative, 0.01 s for each percent.
    void showStatus(const Status& status, float duration = -1);
    void hideCounter();

    Status shown_;

private:
    void addTitle(const std::string& stageName);
    void addBar(bool started);
    void addCounter(int total);
    void addStars(const Json& positions);

    void moveBar(int percent, float duration);
    void moveThumb(float x);
    void showCurrent(int number);
    void showStars(int stars);

    ProgressTimer* bar_ = nullptr;
    Node* thumb_ = nullptr;
    Node* thumbTail_ = nullptr;
    VBitmapLabel* current_ = nullptr;
    VBitmapLabel* total_ = nullptr;
    std::vector<Node*> starSlots_;
};

/// The beat of a number that has changed.
ActionPtr headerPulse();

}  // namespace qm
