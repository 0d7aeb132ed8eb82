#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Singleton.h"

namespace qm {

class Node;

// A scheduled call. It may take the seconds since it last ran, or nothing.
class Tick {
public:
    template <std::invocable<float> F>
    Tick(F call) : call_(std::move(call)) {}
    template <std::invocable<> F>
    Tick(F call) : call_([call = std::move(call)](float) mutable { call(); }) {}

    void operator()(float seconds) const { call_(seconds); }

private:
    std::function<void(float)> call_;
};

// When a schedule fires: `{.interval = 1}`, `{.interval = 0.5f, .times = 3, .delay = 2}`. Seconds.
struct Timing {
    static constexpr int kForever = -1;

    float interval = 0;    // 0 is every frame
    int times = kForever;  // calls in all
    float delay = -1;      // before the first call; the interval when negative, the next frame when 0
};

// Calls that run later on the main thread, one per target and key. The target is any object's address;
// nodes use their own `schedule` members, which also follow the node on and off the stage.
class Scheduler : public Singleton<Scheduler> {
public:
    Scheduler();
    ~Scheduler();

    // A key in use is taken over. A one-shot starts its wait anew; a repeating schedule keeps its rhythm.
    void schedule(const void* target, std::string key, Timing timing, Tick tick);
    void scheduleOnce(const void* target, std::string key, float delay, Tick tick);
    void unschedule(const void* target, std::string_view key);
    void unscheduleAll(const void* target);
    bool isScheduled(const void* target, std::string_view key) const;

    // Runs `call` at the start of the next frame. The only member that any thread may use.
    static void post(std::function<void()> call);

    void update(float seconds);

private:
    friend class Node;
    struct Entry;

    void add(const void* target, Node* node, std::string key, Timing timing, Tick tick);
    Entry* find(const void* target, std::string_view key) const;
    static void advance(Entry& entry, float seconds);

    std::vector<std::unique_ptr<Entry>> entries_;
    // The entries of each target, in the order they came, so that a lookup need not walk every entry: a script that
    // runs many timed steps at once would otherwise cost their number squared as they end.
    std::unordered_map<const void*, std::vector<Entry*>> byTarget_;
};

}  // namespace qm
