#include "demo/service/Store.h"

#include "base/Text.h"
#include "engine/io/Files.h"

namespace qm::demo {

Json toJson(const Sections& sections) {
    Json object = Json::object();
    for (const auto& [name, value] : sections) {
        if (!value.isNull()) object.SetMember(name, value);
    }
    return object;
}

Sections toSections(const Json& object) {
    Sections sections;
    for (const auto& [name, value] : object.members()) sections[name.asString()] = value;
    return sections;
}

Store::Store(const std::string& directory)
    : path_(directory + "/state.json"), savedText_(files::read(path_).value_or("")) {
    const Json saved = Json::parse(savedText_);
    port = saved["port"].asInt();
    for (const auto& [id, user] : saved["users"].members()) state.users[toInt(id.view())] = toSections(user);
    for (const auto& [token, userId] : saved["tokens"].members()) state.tokens[token.asString()] = userId.asInt();
    state.world = toSections(saved["world"]);
    if (saved["records"].isArray()) records = saved["records"];
}

void Store::save() {
    Json all{{"port", port}};
    for (const auto& [id, user] : state.users) all.at("users").at(std::to_string(id)) = toJson(user);
    for (const auto& [token, userId] : state.tokens) all.at("tokens").at(token) = userId;
    all.at("world") = toJson(state.world);
    all.at("records") = records;
    std::string text = all.dump();
    if (text != savedText_ && files::writeAtomically(path_, text)) savedText_ = std::move(text);
}

}  // namespace qm::demo
