#include "demo/service/Subjects.h"

#include <stdexcept>

namespace qm::demo {
namespace {

template <class Value>
void addOnce(std::map<std::string, Value>& handlers, const std::string& name, Value handler) {
    if (!handlers.emplace(name, std::move(handler)).second) throw std::logic_error("two subjects handle " + name);
}

}  // namespace

void Subjects::read(const std::string& type, Handler handler) {
    addOnce(reads_, type, std::move(handler));
}

void Subjects::action(const std::string& type, Handler handler) {
    addOnce(actions_, type, {std::move(handler), true});
}

void Subjects::openAction(const std::string& type, Handler handler) {
    addOnce(actions_, type, {std::move(handler), false});
}

void Subjects::endpoint(const std::string& script, Handler handler) {
    addOnce(endpoints_, script, std::move(handler));
}

void Subjects::files(const std::string& prefix, FileMaker maker) {
    addOnce(fileMakers_, prefix, std::move(maker));
}

void Subjects::onRecord(const std::string& type, RecordHandler handler) {
    recordListeners_[type].push_back(std::move(handler));
}

void Subjects::onLogin(Handler handler) {
    loginListeners_.push_back(std::move(handler));
}

void Subjects::onSync(Handler handler) {
    syncListeners_.push_back(std::move(handler));
}

void Subjects::onConfig(Handler handler) {
    configListeners_.push_back(std::move(handler));
}

void addAllSubjects(Subjects& subjects) {
#define QM_SUBJECT(add)  \
    void add(Subjects&); \
    add(subjects);
#include "demo/service/subjects/List.h"
#undef QM_SUBJECT
}

}  // namespace qm::demo
