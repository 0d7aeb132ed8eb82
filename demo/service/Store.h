#pragma once

#include <map>
#include <string>

#include "base/Json.h"

namespace qm::demo {

// Named pieces of state. A map, so that a reference to one outlasts the arrival of another.
using Sections = std::map<std::string, Json>;

Json toJson(const Sections& sections);
Sections toSections(const Json& object);

// All that handlers can change, as a value: a refusal puts an earlier copy back.
struct State {
    std::map<int, Sections> users;
    Sections world;
    std::map<std::string, int> tokens;  // to the user who is logged in with each
};

// What the service remembers from one run to the next, in one file.
class Store {
public:
    explicit Store(const std::string& directory);

    // Writes the file, atomically, if anything has changed.
    void save();

    State state;
    Json records = Json::array();  // as the app sent them, each with its "user_id" added
    int port = 0;

private:
    std::string path_;
    std::string savedText_;
};

}  // namespace qm::demo
