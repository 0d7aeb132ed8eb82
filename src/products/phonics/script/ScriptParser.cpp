/*
 * Turns JSON nodes into a tree of scripts by recursion, with one node budget for the whole tree.
 * parseScript fills the budget, parseNode takes from it and picks the type, and parseChildren
 * gathers what came out non-null. A factory must not call parseScript on the same parser, as that
 * would refill the budget halfway.
 */
#include "products/phonics/script/ScriptParser.h"

#include "products/phonics/script/ScriptCompany.h"
#include "products/phonics/script/ScriptDelay.h"
#include "products/phonics/script/ScriptRepeat.h"
#include "products/phonics/script/ScriptSeq.h"
#include "products/phonics/script/ScriptSpawn.h"

namespace qm {

RefPtr<Script> ScriptParser::parseScript(const Json& node) const {
    room_ = budget::kScriptNodes;
    return parseNode(node);
}

RefPtr<Script> ScriptParser::parseNode(const Json& node) const {
    if (room_ <= 0) return nullptr;
    // Taken before the type is known, so unknown nodes count too: with room for 3, a sequence of
    // three delays keeps two.
    --room_;
    const std::string type = node["type"].asString();
    if (type == "sequence") return makeInitialised<ScriptSeq>(parseChildren(node["value"]));
    if (type == "spawn") return makeInitialised<ScriptSpawn>(parseChildren(node["value"]));
    if (type == "delay") return makeInitialised<ScriptDelay>(node["duration"].asFloat());
    if (type == "company") {
        // Parsed in its own statement, because the order of arguments is unspecified and main has
        // to draw on the budget first.
        const auto main = parseNode(node["main"]);
        return makeInitialised<ScriptCompany>(main, parseNode(node["partner"]));
    }
    if (type == "repeat") {
        return makeInitialised<ScriptRepeat>(parseNode(node["repeater"]), node["interval"].asFloat(),
                                             node["times"].asInt(), node["delay"].asFloat());
    }
    const auto factory = factories_.find(type);
    return factory == factories_.end() ? nullptr : factory->second(node);
}

ScriptGroup::Children ScriptParser::parseChildren(const Json& list) const {
    ScriptGroup::Children children;
    for (const Json& element : list.elements()) {
        if (auto child = parseNode(element)) children.push_back(std::move(child));
    }
    return children;
}

}  // namespace qm
