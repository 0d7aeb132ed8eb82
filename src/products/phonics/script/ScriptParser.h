#pragma once

#include <functional>
#include <string>
#include <unordered_map>

#include "base/Json.h"
#include "engine/core/Budgets.h"
#include "products/phonics/script/ScriptGroup.h"

namespace qm {

// Builds a script tree from JSON. It knows "sequence", "spawn", "delay", "company" and "repeat"; a scene adds its own.
class ScriptParser : public Ref {
public:
    // May answer null.
    using Factory = std::function<RefPtr<Script>(const Json& node)>;

    static RefPtr<ScriptParser> create() { return makeRef<ScriptParser>(); }

    // Replaces an earlier factory of that name, but never a built-in type.
    void regType(const std::string& type, Factory factory) { factories_[type] = std::move(factory); }

    // Null for an unknown type, and for a company or repeat that lacks a part. A group leaves such children out.
    // One tree holds at most budget::kScriptNodes nodes; those beyond are left out in the same way.
    RefPtr<Script> parseScript(const Json& node) const;

private:
    RefPtr<Script> parseNode(const Json& node) const;
    ScriptGroup::Children parseChildren(const Json& list) const;

    // What the tree being built may still hold.
    mutable int room_ = 0;

    std::unordered_map<std::string, Factory> factories_;
};

}  // namespace qm
