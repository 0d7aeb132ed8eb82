/*
 * Looks at the live scene tree for the monkey: which screen is on top, what on it can be touched,
 * and whether it draws anything. A panel of the current scene counts as the top screen in place of
 * the scene. The class name of that screen and the kinds of its targets are the keys under which
 * Curiosity remembers, so a change to either splits or merges its memories.
 */
#include "tests/journeys/monkey/Screens.h"

#include <cxxabi.h>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Stage.h"
#include "framework/VDirector.h"

namespace qm::test {
namespace {

std::string plainName(const std::type_info& type) {
    const std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr),
                                                           std::free);
    const std::string name = demangled.get();
    // Without a colon rfind gives npos, and adding 1 wraps to 0, which keeps the whole name.
    return name.substr(name.rfind(':') + 1);
}

VSceneBase* topScreen() {
    VScene* scene = VDirector::getInstance()->getCurrentScene();
    if (scene && scene->getCurrentPanel()) return scene->getCurrentPanel();
    return scene;
}

std::string kindOf(const Node& node) {
    const Node* named = &node;
    while (named->name().empty() && named->parent()) named = named->parent();
    std::string kind = named->name();
    // Numbered items share one kind: key_1 and key_2 both become "key", and track_2 becomes "tra".
    // An unnamed Sprite in row_3 is "row/Sprite" plus any caption.
    if (kind.starts_with("key_") || kind.starts_with("row_") || kind.starts_with("track_")) kind.resize(3);
    if (named == &node) return kind;
    const Node* caption = node.findIf([](const Node& inner) { return !inner.visibleText().empty(); });
    // The limit is in bytes, so 24 hold eight Chinese characters in UTF-8.
    return kind + "/" + plainName(typeid(node)) + (caption ? caption->visibleText().substr(0, 24) : "");
}

void collectTargets(Node& node, Rect view, const Node* coveredRoot, std::vector<TouchTarget>& targets) {
    if (!node.isVisible()) return;
    // Goes into the panel instead of the scene it covers. Passing null from here on keeps the swap
    // from happening twice.
    if (&node == coveredRoot) return collectTargets(*topScreen()->root, view, nullptr, targets);
    if (!node.touchListeners().empty()) {
        const Rect area = node.worldBounds().intersection(view);
        if (area.width >= 1 && area.height >= 1) targets.push_back({&node, area, kindOf(node)});
    }
    // The view is a copy, so clipping narrows it for the descendants and not for siblings.
    if (node.clipsChildren()) view = view.intersection(node.worldBounds());
    for (const auto& child : node.children()) collectTargets(*child, view, coveredRoot, targets);
}

}  // namespace

std::string topScreenName() {
    const VSceneBase* screen = topScreen();
    return screen ? plainName(typeid(*screen)) : "";
}

bool hasTopScreenEntered() {
    return topScreen() && topScreen()->state == VSceneBase::STATE_ENTERED;
}

std::vector<TouchTarget> touchTargets() {
    const VScene* scene = VDirector::getInstance()->getCurrentScene();
    // A panel that has no root yet covers nothing, and the scene's own targets are collected.
    const bool isCovered = scene && scene->getCurrentPanel() && scene->getCurrentPanel()->root;
    std::vector<TouchTarget> targets;
    collectTargets(*Stage::getInstance()->root(), {{}, windowSize()}, isCovered ? scene->root : nullptr, targets);
    return targets;
}

bool drawsSomething() {
    const Stage* stage = Stage::getInstance();
    // Draws into a renderer of its own, so the check needs no frame from the window.
    Renderer renderer;
    renderer.begin(stage->frameSize(), stage->viewport(), stage->windowSize());
    stage->root()->visit(renderer, {});
    return !renderer.end().quads.empty();
}

}  // namespace qm::test
