/*
 * Turns style specs into trees of nodes. loadNode resolves the spec, tests its condition and
 * either enters a template or picks a builder from the type table; the builder makes the bare
 * node, and loadNodeSet adds the common keys, the children and the action. Children come back
 * through loadNode, so the recursion is held in by the depth count, the node budget and the set of
 * open templates, all shared by the whole build.
 */
#include <algorithm>

#include "engine/render/NineSlice.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Put.h"
#include "engine/text/Label.h"
#include "ui/buttons/VBubbleButton.h"
#include "ui/buttons/VButton.h"
#include "ui/buttons/VSwitch.h"
#include "ui/buttons/VaButton.h"
#include "ui/containers/VLinearLayout.h"
#include "ui/containers/VRowLayout.h"
#include "ui/effects/ACloud.h"
#include "ui/images/VImage.h"
#include "ui/style/Magician.h"
#include "ui/text/VBitmapLabel.h"
#include "ui/text/VHtml.h"

namespace qm {
namespace {

// A node inside another is written out in place; only a template may name an entry.
RefPtr<Node> buildInner(Magician& style, const Json& spec) {
    // Turning strings away keeps nested nodes from reaching another entry except through a
    // template, where loops are caught.
    return spec.isObject() ? style.loadNode(spec) : nullptr;
}

RefPtr<Node> buildPlainNode(Magician&, const Json&) {
    return Node::create();
}

RefPtr<Node> buildSprite(Magician& style, const Json& spec) {
    // A frame name wins when both keys are present.
    if (spec.has("framename")) return Sprite::createWithFrameName(style.parseText(spec["framename"]));
    if (spec.has("filename")) return Sprite::createWithFile(style.parseText(spec["filename"]));
    return nullptr;
}

RefPtr<Node> buildNineSlice(Magician& style, const Json& spec) {
    return NineSlice::create(style.parseText(spec["framename"]));
}

RefPtr<Node> buildLabel(Magician& style, const Json& spec) {
    const auto label =
        Label::create(style.parseText(spec["text"]), style.parseText(spec["fontname"]), spec["fontsize"].asFloat());
    if (spec.has("dimensions")) label->setDimensions(spec["dimensions"].asFloat());
    if (spec.has("textalign")) label->setAlignment(VHtml::parseTextAlign(style.parseText(spec["textalign"])));
    // The test matters: parseColor answers black for a missing value, which would replace the
    // label's own colour.
    if (spec.has("color")) label->setTextColor(style.parseColor(spec["color"]));
    return label;
}

RefPtr<Node> buildBitmapLabel(Magician& style, const Json& spec) {
    const auto label = VBitmapLabel::create(style.parseText(spec["fontname"]));
    label->setUtf8Enable(spec["utf8"].isTrue());
    label->setText(style.parseText(spec["text"]));
    return label;
}

RefPtr<Node> buildButton(Magician& style, const Json& spec) {
    // Without a picture the button is made from the size keys of the spec itself, "w" and "h" with
    // their "pw" and "ph" shares.
    if (!spec.has("normal")) return VButton::create(style.parseSize(spec));
    return VButton::create(style.parseText(spec["normal"]), style.parseText(spec["pressed"]),
                           style.parseText(spec["disabled"]));
}

RefPtr<Node> buildSkinnedButton(Magician& style, const Json& spec) {
    static constexpr std::string_view kSkins[] = {"bs", "bm", "bmf", "gm", "gmf"};
    const std::string skin = style.parseText(spec["buttontype"]);
    // Checked after the placeholders are replaced, since the skin may come from a parameter.
    if (std::ranges::find(kSkins, skin) == std::end(kSkins)) return nullptr;
    return VaButton::create(style.parseText(spec["text"]), skin);
}

RefPtr<Node> buildBubbleButton(Magician& style, const Json& spec) {
    return VBubbleButton::create(style.parseText(spec["bubble"]), style.parseText(spec["normal"]),
                                 style.parseText(spec["pressed"]));
}

RefPtr<Node> buildSwitch(Magician& style, const Json& spec) {
    const auto on = buildInner(style, spec["on"]);
    const auto off = buildInner(style, spec["off"]);
    // The cast turns an inner node that is no button into null. Both references are held by the
    // locals above while the switch is being created from plain pointers.
    const auto toggle = VSwitch::create(dynamic_cast<VButtonBase*>(on.get()), dynamic_cast<VButtonBase*>(off.get()),
                                        spec["is_on"].isTrue());
    if (!toggle) return nullptr;
    const Json& cursor = spec["cursor"];
    // The cursor's spec does double duty: it describes the node and also carries the two
    // positions, which are read as full position entries with "px" and "py".
    toggle->setCursor(buildInner(style, cursor), style.parsePos(cursor["on_pos"]), style.parsePos(cursor["off_pos"]));
    return toggle;
}

RefPtr<Node> buildRemoteImage(Magician& style, const Json& spec) {
    const auto image = VImage::create(style.parseText(spec["url"]));
    image->setDefaultImage(style.parseText(spec["default"]));
    return image;
}

RefPtr<Node> buildCloud(Magician& style, const Json& spec) {
    return ACloud::create(style.parseText(spec["framename"]), spec["speed"].asFloat());
}

RefPtr<Node> buildProgressBar(Magician& style, const Json& spec) {
    return ProgressTimer::createBar(style.parseText(spec["framename"]));
}

RefPtr<Node> buildRow(Magician& style, const Json& spec) {
    const auto row = VRowLayout::create();
    for (const Json& child : spec["children"].elements()) {
        // "align" and "margin_left" sit in the child's spec but are read by the row; the common
        // keys never look at them.
        row->addChild(buildInner(style, child), child["align"].asFloat(0.5f), child["margin_left"].asFloat());
    }
    return row;
}

RefPtr<Node> buildColumn(Magician& style, const Json& spec) {
    const auto column = VLinearLayout::create();
    const std::string align = style.parseText(spec["align"]);
    // Any other text leaves the layout's default alignment.
    if (align == "left") column->setAlign(VLinearLayout::Align::LEFT);
    if (align == "right") column->setAlign(VLinearLayout::Align::RIGHT);
    for (const Json& child : spec["children"].elements()) {
        // A child left out, for instance by its condition, takes its margin with it, so no gap
        // remains.
        if (const auto node = buildInner(style, child)) column->addChild(node, child["margin_top"].asFloat());
    }
    return column;
}

void matchFirstChild(Node& node) {
    if (node.children().empty()) return;
    Node& child = *node.children().front();
    node.setSize(child.size());
    // Puts the child's lower left corner on the node's origin, whatever its anchor: a 200 x 80
    // child anchored at (0.5, 0.5) goes to (100, 40). The position from its own spec is
    // overwritten.
    child.setPosition(child.anchor().x * child.width(), child.anchor().y * child.height());
}

struct NodeType {
    std::string_view name;
    RefPtr<Node> (*build)(Magician& style, const Json& spec);
    // True for the layouts, which read "children" themselves to get at the margins. Without it
    // loadNodeSet would build the same children a second time.
    bool buildsOwnChildren = false;
};

constexpr NodeType kNodeTypes[] = {
    {"node", buildPlainNode},
    {"sprite", buildSprite},
    {"scale9sprite", buildNineSlice},
    {"label", buildLabel},
    {"bitmaplabel", buildBitmapLabel},
    {"button", buildButton},
    {"vabutton", buildSkinnedButton},
    {"bubblebutton", buildBubbleButton},
    {"switch", buildSwitch},
    {"vimage", buildRemoteImage},
    {"cloud", buildCloud},
    {"progress", buildProgressBar},
    {"rowlayout", buildRow, true},
    {"linearlayout", buildColumn, true},
};

}  // namespace

RefPtr<Node> Magician::loadNode(const Json& nameOrSpec) {
    const BuildScope build(*this);
    // Builders recurse through templates and children: the levels must fit the stack.
    if (depth_ >= budget::kStyleDepth) return nullptr;
    ++depth_;
    // Lowers the depth again on every return below, the early null ones included.
    const struct Level {
        int& depth;
        ~Level() { --depth; }
    } level{depth_};

    const Json& spec = resolve(nameOrSpec);
    // Tested before the budget is touched, so a node that is left out costs none, and nothing
    // inside it is built.
    if (spec.has("condition") && !matchCondition(spec["condition"])) return nullptr;
    const std::string_view name = spec["type"].view();
    // Leaves before loadNodeSet, so position, name and other common keys written beside "template"
    // have no effect; they belong in the entry it names.
    if (name == "template") return loadTemplate(spec);

    const auto* type = std::ranges::find(kNodeTypes, name, &NodeType::name);
    if (type == std::end(kNodeTypes) || budget_.nodes <= 0) return nullptr;
    // Paid before building, so that nodes nested inside already see the smaller rest.
    --budget_.nodes;
    auto node = type->build(*this, spec);
    loadNodeSet(node, spec, !type->buildsOwnChildren);
    // Has to follow loadNodeSet, which adds the children; the child's size thereby replaces one
    // given by "w" and "h".
    if (name == "node" && spec.has("match_child")) matchFirstChild(*node);
    return node;
}

RefPtr<Node> Magician::loadTemplate(const Json& spec) {
    // A template that leads back to itself would never end.
    if (templates_.contains(&spec)) return nullptr;
    // A level costs a node, and each parameter that it gives one more.
    const Json& params = spec["params"];
    // Three parameters make a cost of 4, and the node that the template leads to pays for itself
    // on top. If less is left, nothing is charged or built.
    const int cost = 1 + static_cast<int>(params.members().size());
    if (budget_.nodes < cost) return nullptr;
    budget_.nodes -= cost;
    // Read before the parameters are given, so the entry's name is filled in from the outer
    // levels, not from this template's own "params".
    const Json& entry = getValue(parseText(spec["value"]));
    // The mark is the address of this spec, not the entry's name, so different template nodes may
    // use the same entry inside one another.
    templates_.insert(&spec);
    giveParameters(params);
    auto node = buildInner(*this, entry);
    // Parameters and mark must be undone on every path, so no return may come between giving and
    // taking them; otherwise later siblings would see these values.
    takeParameters(params);
    templates_.erase(&spec);
    return node;
}

Node* Magician::loadChild(Node* parent, const Json& spec) {
    return put(loadNode(spec)).in(parent);
}

void Magician::loadChildren(Node* parent, const Json& spec) {
    // Makes all children draw on one budget when the call comes from outside a build.
    const BuildScope build(*this);
    for (const Json& child : resolve(spec).elements()) put(buildInner(*this, child)).in(parent);
}

void Magician::loadNodeSet(Node* node, const Json& nameOrSpec, bool withChildren) {
    if (!node) return;
    const BuildScope build(*this);
    const Json& spec = resolve(nameOrSpec);
    // "x" switches the whole position on; a spec with "y" alone leaves the node where it is. "ax",
    // "sx" and "w" do the same for anchor, scale and size.
    if (spec.has("x")) {
        // Unlike in a position entry, "px" counts here only together with "py".
        node->setPosition(spec.has("py") ? parsePos(spec) : Vec2{spec["x"].asFloat(), spec["y"].asFloat()});
    }
    if (spec.has("ax")) node->setAnchor({spec["ax"].asFloat(), spec["ay"].asFloat()});
    // A lone "sx" scales evenly: sx 2 without "sy" gives 2 both ways.
    if (spec.has("sx")) node->setScale(spec["sx"].asFloat(), spec["sy"].asFloat(spec["sx"].asFloat()));
    if (spec.has("rotation")) node->setRotation(spec["rotation"].asFloat());
    if (spec.has("opacity")) node->setOpacity(spec["opacity"].asInt());
    if (spec.has("name")) node->setName(parseText(spec["name"]));
    if (spec.has("w")) node->setSize(parseSize(spec));
    if (spec.has("zindex")) node->setZOrder(spec["zindex"].asInt());
    if (withChildren && spec["children"].isArray()) loadChildren(node, spec["children"]);
    // Comes last, so that relative actions such as "MoveBy" start from the position and scale set
    // above.
    node->runAction(getAction(spec["action"]));
}

}  // namespace qm
