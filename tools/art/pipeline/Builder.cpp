/*
 * Makes the outputs of a plan on several threads and skips those that a ledger from the last run
 * shows to be current. The old ledger is read first, then the jobs run, then the packs, and at the
 * end stale files are removed and the new ledger is written. Workers share the new ledger and the
 * report under one mutex, while the old ledger is constant and is read without it.
 */
#include "tools/art/pipeline/Builder.h"

#include <atomic>
#include <fstream>
#include <mutex>
#include <thread>

namespace qm::art {
namespace {

constexpr unsigned kMostWorkers = 4;

// Output file to the fingerprint it was made from.
using Ledger = std::map<std::string, size_t>;

Ledger readLedger(const fs::path& file) {
    Ledger ledger;
    std::ifstream in(file);
    size_t fingerprint = 0;
    // The path is the rest of the line, so it may contain spaces. A missing file gives an empty
    // ledger, and then everything is made.
    for (std::string output; in >> fingerprint && std::getline(in >> std::ws, output);) ledger[output] = fingerprint;
    return ledger;
}

class Builder {
public:
    Builder(Ledger before, size_t toolVersion) : before_(std::move(before)), toolVersion_(toolVersion) {}

    void runAll(const std::vector<Job>& jobs) {
        // Declared before the workers, which join when their vector is destroyed; `next` therefore
        // outlives them, and runAll returns after the last job has ended.
        std::atomic<size_t> next = 0;
        std::vector<std::jthread> workers;
        // hardware_concurrency may return 0, which the clamp raises to one worker.
        for (unsigned i = 0; i < std::clamp(std::thread::hardware_concurrency(), 1u, kMostWorkers); ++i) {
            workers.emplace_back([&] {
                for (size_t job; (job = next++) < jobs.size();) run(jobs[job]);
            });
        }
    }

    // A file that no job vouches for now is stale, or was left half written by a failure.
    BuildReport finish(const fs::path& ledger) {
        // After a failed job the packs have not run, so their earlier outputs are removed here
        // too.
        for (const auto& [output, fingerprint] : before_) {
            if (!after_.contains(output)) fs::remove(output);
        }
        std::string text;
        for (const auto& [output, fingerprint] : after_) text += std::to_string(fingerprint) + ' ' + output + '\n';
        writeFile(ledger, text);
        return report_;
    }

    bool failed() const { return !report_.errors.empty(); }

private:
    void run(const Job& job) {
        // Mixing in the tool version makes every old entry mismatch once the version changes.
        const size_t fingerprint = job.fingerprint ^ toolVersion_;
        // One missing or outdated output is enough to make the whole job again.
        const bool current = std::all_of(job.outputs.begin(), job.outputs.end(), [&](const fs::path& output) {
            return before_.contains(output) && before_.at(output) == fingerprint && fs::exists(output);
        });
        try {
            job.place.blame([&] {
                if (current) return;
                fs::create_directories(job.outputs[0].parent_path());
                job.make();
            });
        } catch (const ListError& error) {
            const std::lock_guard lock(mutex_);
            report_.errors.push_back(error.what());
            return;
        }
        // Taken after the work is done, so jobs run side by side and wait only to record results.
        const std::lock_guard lock(mutex_);
        report_.made += !current;
        for (const fs::path& output : job.outputs) after_[output] = fingerprint;
    }

    const Ledger before_;
    const size_t toolVersion_;
    std::mutex mutex_;
    Ledger after_;
    BuildReport report_;
};

}  // namespace

BuildReport build(const Plan& plan, const fs::path& ledger, size_t toolVersion) {
    Builder builder(readLedger(ledger), toolVersion);
    builder.runAll(plan.jobs());
    if (!builder.failed()) builder.runAll(plan.packs());
    return builder.finish(ledger);
}

}  // namespace qm::art
