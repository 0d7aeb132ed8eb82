#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/art/list/List.h"
#include "tools/art/paint/Stock.h"
#include "tools/art/pipeline/Files.h"

namespace qm::art {

// Makes one or two files, which stay valid for as long as the fingerprint does.
struct Job {
    Place place;
    std::vector<fs::path> outputs;
    size_t fingerprint = 0;
    std::function<void()> make;
};

// Reads every list of a project and says what is to be made from them. Throws on a bad list.
class Plan {
public:
    Plan(const fs::path& project, const fs::path& resources, const fs::path& demoFiles);
    Plan(const Plan&) = delete;
    Plan& operator=(const Plan&) = delete;

    const std::vector<Job>& jobs() const { return jobs_; }
    // Zip files, which hold what the other jobs make.
    const std::vector<Job>& packs() const { return packs_; }

private:
    void addSheets(const fs::path& art, const fs::path& textures);
    void addSheet(const Place& place, const std::vector<fs::path>& lists, const fs::path& plist);
    void addLists(const fs::path& folder, const std::string& extension, const fs::path& root);
    void addFile(const Entry& entry, const fs::path& root);
    void addPack(const Entry& entry, const fs::path& root);
    void addCopies(const fs::path& from, const fs::path& to, const std::string& extension = "");
    void add(const Place& place, std::vector<fs::path> outputs, const std::string& inputs, std::function<void()> make);
    std::string inputsOf(const std::vector<Entry>& entries) const;
    void requireDistinctOutputs() const;

    fs::path project_;
    Stock stock_;
    std::vector<Job> jobs_;
    std::vector<Job> packs_;
};

Stock loadStock(const fs::path& project);

}  // namespace qm::art
