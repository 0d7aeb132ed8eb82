#pragma once

#include <functional>
#include <string>
#include <unordered_map>

#include "base/Json.h"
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
    RefPtr<Script> parseScript(const Json& node) const;

private:
    ScriptGroup::Children parseChildren(const Json& list) const;

    std::unordered_map<std::string, Factory> factories_;
};

}  // namespace qm
