#include "engine/scene/Scheduler.h"

#include <algorithm>
#include <mutex>

#include "engine/scene/Node.h"

namespace qm {
namespace {

// Sixty steps of 1/60 s must make a second, whatever the rounding.
constexpr float kTolerance = 1e-4f;

class Mailbox {
public:
    void put(std::function<void()> call) {
        const std::lock_guard lock(mutex_);
        calls_.push_back(std::move(call));
    }
    std::vector<std::function<void()>> takeAll() {
        const std::lock_guard lock(mutex_);
        return std::exchange(calls_, {});
    }

private:
    std::mutex mutex_;
    std::vector<std::function<void()>> calls_;
};

Mailbox& mailbox() {
    static Mailbox instance;
    return instance;
}

}  // namespace

struct Scheduler::Entry {
    const void* target;
    Node* node;  // when set, time passes only while it ticks
    std::string key;
    Tick tick;
    float interval;
    int timesLeft;  // 0 once ended: the entry is erased after the pass, never under its own call
    float wait;
    float sinceLastCall = 0;
};

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() {
    mailbox().takeAll();
}

void Scheduler::schedule(const void* target, std::string key, Timing timing, Tick tick) {
    add(target, nullptr, std::move(key), timing, std::move(tick));
}

void Scheduler::scheduleOnce(const void* target, std::string key, float delay, Tick tick) {
    schedule(target, std::move(key), {.times = 1, .delay = delay}, std::move(tick));
}

void Scheduler::add(const void* target, Node* node, std::string key, Timing timing, Tick tick) {
    float wait = timing.delay >= 0 ? timing.delay : timing.interval;
    if (auto* previous = find(target, key)) {
        if (timing.times != 1 && previous->interval == timing.interval) wait = previous->wait;
        previous->timesLeft = 0;
    }
    entries_.push_back(std::make_unique<Entry>(
        Entry{target, node, std::move(key), std::move(tick), timing.interval, timing.times, wait}));
    byTarget_[target].push_back(entries_.back().get());
}

Scheduler::Entry* Scheduler::find(const void* target, std::string_view key) const {
    const auto list = byTarget_.find(target);
    if (list == byTarget_.end()) return nullptr;
    for (Entry* entry : list->second) {
        if (entry->timesLeft != 0 && entry->key == key) return entry;
    }
    return nullptr;
}

void Scheduler::unschedule(const void* target, std::string_view key) {
    if (auto* entry = find(target, key)) entry->timesLeft = 0;
}

void Scheduler::unscheduleAll(const void* target) {
    const auto list = byTarget_.find(target);
    if (list == byTarget_.end()) return;
    for (Entry* entry : list->second) entry->timesLeft = 0;
}

bool Scheduler::isScheduled(const void* target, std::string_view key) const {
    return find(target, key) != nullptr;
}

void Scheduler::post(std::function<void()> call) {
    mailbox().put(std::move(call));
}

void Scheduler::update(float seconds) {
    const auto count = entries_.size();  // what is scheduled from here on waits for the next frame
    for (const auto& call : mailbox().takeAll()) call();
    for (std::size_t i = 0; i < count; ++i) advance(*entries_[i], seconds);

    // The ended entries die outside the list, since what they captured may unschedule others as it goes.
    std::vector<std::unique_ptr<Entry>> ended;
    for (auto& entry : entries_) {
        if (entry->timesLeft == 0) ended.push_back(std::move(entry));
    }
    std::erase(entries_, nullptr);
    std::vector<const void*> targets;
    for (const auto& entry : ended) targets.push_back(entry->target);
    std::ranges::sort(targets);
    targets.erase(std::ranges::unique(targets).begin(), targets.end());
    for (const void* target : targets) {
        auto& list = byTarget_.at(target);
        std::erase_if(list, [](const Entry* entry) { return entry->timesLeft == 0; });
        if (list.empty()) byTarget_.erase(target);
    }
}

void Scheduler::advance(Entry& entry, float seconds) {
    if (entry.timesLeft == 0 || (entry.node && !entry.node->isTicking())) return;
    entry.sinceLastCall += seconds;
    entry.wait -= seconds;
    if (entry.wait > kTolerance) return;

    // A late call shortens the next wait, but a long stall does not bring a burst of calls.
    entry.wait = entry.wait + entry.interval > 0 ? entry.wait + entry.interval : entry.interval;
    if (entry.timesLeft > 0) --entry.timesLeft;
    const RefPtr<Node> keepAlive = entry.node;
    entry.tick(std::exchange(entry.sinceLastCall, 0));
}

}  // namespace qm
