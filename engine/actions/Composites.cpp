/*
 * Combines actions into one that drives its parts from its own progress. A composite computes its
 * duration from its parts when built, starts them on its own target, and turns its t back into
 * seconds to find each part's share. Forever is the exception: its duration is 0 and it overrides
 * step, because it has no end to measure progress against. The builders below drop or pass on
 * nulls, so the classes can use their parts unchecked.
 */
#include "engine/actions/Actions.h"
#include "engine/scene/Node.h"

namespace qm {
namespace {

// The reverse of each part, or nothing when one has none.
std::vector<ActionPtr> reversed(const std::vector<ActionPtr>& parts) {
    std::vector<ActionPtr> reverses;
    for (const auto& part : parts) {
        // An empty list stands for failure, and callers also read it so when there were no parts
        // to begin with.
        if (!reverses.emplace_back(part->reverse())) return {};
    }
    return reverses;
}

// Parts one after another, the whole list `rounds` times. No part is skipped, however long the frame.
class Sequence : public Action {
public:
    Sequence(std::vector<ActionPtr> parts, int rounds) : parts_(std::move(parts)), rounds_(std::max(rounds, 0)) {
        float total = 0;
        for (const auto& part : parts_) total += part->duration();
        setDuration(total * static_cast<float>(rounds_));
    }

    void startWithTarget(Node* target) override {
        Action::startWithTarget(target);
        done_ = 0;
        partStart_ = 0;
        partStarted_ = false;
    }

    void update(float t) override {
        const float now = t * duration();
        // Catches up on all that the frame covered. With parts of 0.1, 0 and 0.5 seconds and now =
        // 0.3, the first two are started and finished, and the third is started and gets 0.4. An
        // empty list never enters the loop, so the modulo below is not by zero.
        while (done_ < parts_.size() * static_cast<std::size_t>(rounds_)) {
            Action& part = *parts_[done_ % parts_.size()];
            if (!std::exchange(partStarted_, true)) part.startWithTarget(target());
            // At t = 1 every remaining part is finished, whatever rounding did to the sums.
            // Finished parts are not revisited if an easing takes t back.
            if (t < 1 && now < partStart_ + part.duration()) {
                if (part.duration() > 0) part.update((now - partStart_) / part.duration());
                return;
            }
            // The counters move on before the last update, which may run a caller's function, so
            // that function finds this part already behind.
            ++done_;
            partStart_ += part.duration();
            partStarted_ = false;
            part.update(1);
        }
    }

    ActionPtr reverse() const override {
        auto parts = reversed(parts_);
        // Undoing goes backwards through the list as well as through each part.
        std::ranges::reverse(parts);
        if (parts.empty()) return nullptr;
        return makeRef<Sequence>(std::move(parts), rounds_);
    }

private:
    std::vector<ActionPtr> parts_;
    int rounds_;
    std::size_t done_ = 0;
    float partStart_ = 0;
    bool partStarted_ = false;
};

class Parallel : public Action {
public:
    explicit Parallel(std::vector<ActionPtr> parts) : parts_(std::move(parts)) {
        for (const auto& part : parts_) setDuration(std::max(duration(), part->duration()));
    }

    void startWithTarget(Node* target) override {
        Action::startWithTarget(target);
        over_.assign(parts_.size(), false);
        for (const auto& part : parts_) part->startWithTarget(target);
    }

    void update(float t) override {
        for (std::size_t i = 0; i < parts_.size(); ++i) {
            Action& part = *parts_[i];
            // The longest parts get t as it is, so an easing around the whole can carry them past
            // their end. A shorter part is finished once with exactly 1 and then left alone, which
            // keeps a call from firing every frame.
            if (part.duration() > 0 && part.duration() == duration()) {
                part.update(t);  // overshoot and all
            } else if (!over_[i]) {
                // The test for 0 comes first, so an instant part fires at the first update and is
                // never divided by.
                over_[i] = part.duration() == 0 || t * duration() >= part.duration();
                part.update(over_[i] ? 1 : t * duration() / part.duration());
            }
        }
    }

    ActionPtr reverse() const override {
        auto parts = reversed(parts_);
        // The reversed parts again start together, so a short one runs at the beginning of the way
        // back.
        return parts.empty() ? nullptr : parallel(std::move(parts));
    }

private:
    std::vector<ActionPtr> parts_;
    std::vector<bool> over_;
};

class Forever : public Action {
public:
    explicit Forever(ActionPtr action) : action_(std::move(action)) {}

    void startWithTarget(Node* target) override {
        Action::startWithTarget(target);
        elapsed_ = 0;
        started_ = false;
    }

    bool step(float seconds) override {
        if (!std::exchange(started_, true)) action_->startWithTarget(target());
        const float period = action_->duration();
        elapsed_ += seconds;
        if (elapsed_ >= period) {
            action_->update(1);
            // The remainder counts towards the next round, which keeps the rhythm: with a period
            // of 1, a round that ends at 1.3 leaves 0.3. A period of 0 has no remainder and runs
            // once a step.
            elapsed_ = period > 0 ? std::fmod(elapsed_, period) : 0;
            started_ = false;
        } else {
            action_->update(elapsed_ / period);
        }
        return false;
    }

    // Only a composite calls this.
    void update(float) override {
        // The composite sees a part of no length, so the loop is handed to the node as an action
        // of its own, once per start.
        if (!std::exchange(started_, true)) target()->runAction(forever(action_));
    }

private:
    ActionPtr action_;
    float elapsed_ = 0;
    bool started_ = false;
};

class Eased : public Action {
public:
    Eased(Ease curve, ActionPtr action, float rate)
        : Action(action->duration()), curve_(curve), action_(std::move(action)), rate_(rate) {}

    void startWithTarget(Node* target) override {
        Action::startWithTarget(target);
        action_->startWithTarget(target);
    }
    void update(float t) override { action_->update(eased(curve_, t, rate_)); }
    // Played backwards, a slow start is a slow finish, so In and Out change places. If the inner
    // action has no reverse, ease passes the null on.
    ActionPtr reverse() const override { return ease(mirrored(curve_), action_->reverse(), rate_); }

private:
    Ease curve_;
    ActionPtr action_;
    float rate_;
};

std::vector<ActionPtr> withoutNulls(std::vector<ActionPtr> parts) {
    std::erase_if(parts, [](const ActionPtr& part) { return !part; });
    return parts;
}

}  // namespace

ActionPtr sequence(std::vector<ActionPtr> parts) {
    return makeRef<Sequence>(withoutNulls(std::move(parts)), 1);
}

ActionPtr parallel(std::vector<ActionPtr> parts) {
    return makeRef<Parallel>(withoutNulls(std::move(parts)));
}

ActionPtr repeat(ActionPtr action, int times) {
    if (!action) return nullptr;
    return makeRef<Sequence>(std::vector{std::move(action)}, times);
}

ActionPtr forever(ActionPtr action) {
    if (!action) return nullptr;
    return makeRef<Forever>(std::move(action));
}

ActionPtr thereAndBack(ActionPtr action) {
    // Without a reverse the second part is null and dropped, and the action just plays once.
    return action ? sequence(action, action->reverse()) : nullptr;
}

ActionPtr ease(Ease curve, ActionPtr action, float rate) {
    if (!action) return nullptr;
    return makeRef<Eased>(curve, std::move(action), rate);
}

}  // namespace qm
