#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "demo/service/Call.h"

namespace qm::demo {

using Handler = std::function<void(Call&)>;
// Gets the record's "data"; Call::record() is the whole of it.
using RecordHandler = std::function<void(Call&, const Json& data)>;
// Gets the name below /files/; gives the file's bytes, or nothing when there is no such file.
using FileMaker = std::function<std::optional<std::string>(Call&, const std::string& name)>;

// Where the subjects register their handlers; see demo/README.md.
class Subjects {
public:
    // One handler for each name. A read is open to guests; an action needs a login.
    void read(const std::string& type, Handler handler);
    void action(const std::string& type, Handler handler);
    // An action that works without a login, or with an expired one.
    void openAction(const std::string& type, Handler handler);
    // A script of its own below the base URL, such as "dezo.php". Open and unsigned.
    void endpoint(const std::string& script, Handler handler);
    // The files whose names start with `prefix` are made when they are asked for.
    void files(const std::string& prefix, FileMaker maker);

    // Any number of listeners, run in the order of the list of subjects.
    void onRecord(const std::string& type, RecordHandler handler);
    void onLogin(Handler handler);   // adds to the user's first items
    void onSync(Handler handler);    // after a sync's records
    void onConfig(Handler handler);  // adds to Call::data()

private:
    friend class Backend;
    friend class Call;

    struct Action {
        Handler handler;
        bool needsLogin;
    };

    std::map<std::string, Handler> reads_;
    std::map<std::string, Action> actions_;
    std::map<std::string, Handler> endpoints_;
    std::map<std::string, FileMaker> fileMakers_;
    std::map<std::string, std::vector<RecordHandler>> recordListeners_;
    std::vector<Handler> loginListeners_;
    std::vector<Handler> syncListeners_;
    std::vector<Handler> configListeners_;
};

// Registers every subject of subjects/List.h.
void addAllSubjects(Subjects& subjects);

}  // namespace qm::demo
