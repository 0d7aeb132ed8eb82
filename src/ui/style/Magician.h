#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/Json.h"
#include "base/NameHash.h"
#include "engine/actions/Action.h"
#include "engine/core/Budgets.h"
#include "engine/scene/Node.h"

namespace qm {

// Reads one style file, {"data": {ENTRY: VALUE, ...}}, and builds nodes, actions, positions, colours and texts from its
// named entries; docs/style-files.md describes the format. Nothing is reported: whatever is missing or malformed gives
// null, zero or an empty text. Wherever a `spec` is taken, a string stands for the entry of that name.
class Magician : public Ref {
public:
    using Params = std::map<std::string, std::string, std::less<>>;

    // What one build may make, an outermost call of a builder, of `getAction` or of a text getter with all that it
    // builds inside, is bounded by the style budgets of engine/core/Budgets.h: nodes beyond the first so many are
    // left out (a template level counts as a node, and each parameter that it gives as one more), each "Repeat" runs
    // only as often as the parts still allowed to run, texts are cut where the build has written so many bytes (a
    // placeholder spends at least its own length, whatever it comes to), and nothing is built deeper than
    // budget::kStyleDepth levels.

    // The shared reader of a file on the search paths. Never null; it lives until destoryAllInstance.
    static Magician* getInstance(const std::string& file, float visibleWidth, float visibleHeight);
    // The same, for the present visible size.
    static Magician* getInstance(const std::string& file);
    static void destoryInstance(const std::string& file);
    // Forgets every reader, so that the files are read again.
    static void destoryAllInstance();

    static RefPtr<Magician> createWithFile(const std::string& file, float visibleWidth, float visibleHeight);

    // `entries` is what a file holds under "data".
    Magician(Json entries, float visibleWidth, float visibleHeight);

    void setVisibleSize(float width, float height) { visible_ = {width, height}; }
    // The values of the {$name} placeholders in whatever is read or built from now on.
    void setParams(Params params) { params_ = std::move(params); }

    bool hasValue(const std::string& name) const;
    const Json& getValue(const std::string& name) const;
    const Json& getValue(const std::string& name, const std::string& member) const;
    int getInt(const std::string& name) const;
    double getDouble(const std::string& name) const;
    // With its placeholders replaced.
    std::string getString(const std::string& name) const;
    std::string getStringByString(const std::string& text) const;
    Vec2 getPos(const std::string& name) const;
    // The entry's "pos" moved n - 1 times by its "delta".
    Vec2 getRepeatPos(const std::string& name, int n) const;
    Size getSize(const std::string& name) const;
    Color getColor(const std::string& name) const;

    std::string parseText(const Json& value) const { return getStringByString(value.asString()); }
    Vec2 parsePos(const Json& value) const;
    Size parseSize(const Json& value) const;
    Color parseColor(const Json& value) const;
    bool matchCondition(const Json& condition) const;

    RefPtr<Action> getAction(const Json& spec) const;

    RefPtr<Node> loadNode(const Json& spec);
    // Builds the node into the parent, which owns it. Null when there is no node or no parent.
    Node* loadChild(Node* parent, const Json& spec);
    // Builds every node of an array into the parent.
    void loadChildren(Node* parent, const Json& spec);
    // Applies the common keys (position, anchor, scale, name, action...) to a node built elsewhere.
    void loadNodeSet(Node* node, const Json& spec, bool withChildren = true);

private:
    struct Budget {
        int nodes = budget::kStyleNodes;
        std::int64_t actionRuns = budget::kStyleActionRuns;
        std::size_t textBytes = budget::kStyleTextBytes;
    };

    // Held by each builder while it runs: the outermost one starts with a fresh budget.
    class BuildScope {
    public:
        explicit BuildScope(const Magician& style) : style_(style) {
            if (style_.building_++ == 0) style_.budget_ = {};
        }
        ~BuildScope() { --style_.building_; }
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        const Magician& style_;
    };
    // Where each member of an object is.
    using NameIndex = std::unordered_map<std::string_view, const Json*>;
    static NameIndex indexOf(const Json& object);
    static const Json* lookUp(const NameIndex& index, std::string_view name);

    const Json* entry(std::string_view name) const;
    const Json& resolve(const Json& spec) const;
    RefPtr<Node> loadTemplate(const Json& spec);
    std::string_view paramValue(std::string_view name) const;
    // The parameters that a template level gives while it is built, each taking the place of the same name's outer one.
    void giveParameters(const Json& params);
    void takeParameters(const Json& params);

    Json entries_;
    // Where each entry of a file of many is: a screen looks its entries up one by one, and looking for each name among
    // all the others would cost the square of their number. Empty for a few entries, which are looked for in turn.
    NameIndex byName_;
    Size visible_;
    Params params_;
    // The template nodes being built.
    std::unordered_set<const Json*> templates_;
    // The values of each name that the templates being built give as texts, innermost last.
    std::unordered_map<std::string_view, std::vector<std::string_view>, NameHash> templateParams_;
    // How deep the builders are nested.
    int depth_ = 0;
    mutable Budget budget_;
    mutable int building_ = 0;
};

}  // namespace qm
