#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Singleton.h"
#include "framework/Keys.h"
#include "framework/Pump.h"
#include "framework/VScene.h"

namespace qm {

enum class Key;

/// The types of VDirector::toast.
inline constexpr int kToastSuccess = 0;
inline constexpr int kToastError = 1;

/// The screen manager: the world's three layers, the stack of scenes, the keys and the toasts.
/// Every change of the stack runs on StepQueue: at once from a click or a reply, after the hook from inside a hook.
class VDirector : public Singleton<VDirector> {
public:
    /// What the director needs of later folders; the application shell supplies it. Any member may be empty.
    struct Hooks {
        std::function<RefPtr<Node>(const std::string& text, int type)> makeToast;
        std::function<RefPtr<Node>(const std::string& title, const std::string& content, float seconds)>
            makeTitledToast;
        std::function<void()> playClickSound;
        std::function<void(const std::string& text)> showExitPrompt;
        std::function<void()> flushBeforeExit;
        std::function<std::string()> pickLoadingTip;
    };

    VDirector();
    ~VDirector();

    Hooks hooks;

    /// Builds the world and puts it on the stage.
    void createWorld();
    /// Above every scene: toasts and app-wide overlays.
    Layer* getWorldSky() const { return worldSky_; }
    /// Beneath every scene.
    Layer* getWorldLower() const { return worldLower_; }

    /// Installs the keys and the toast events "message" and "message_error". Calling it again changes nothing.
    void appFinishLoading();

    /// Covers the top scene; with START_REPLACE, takes its place.
    void startScene(RefPtr<VScene> scene, int flags = 0);
    /// Pushes them all and starts the last. The others first start when they are uncovered, with METHOD_BACK.
    void startMultiScene(std::vector<RefPtr<VScene>> scenes, int flags = 0);
    /// Keeps the lowest `index` scenes and starts this one on top of them.
    void replaceAndPopTo(RefPtr<VScene> scene, int index);
    /// Returns to the scene at that index (the top one when negative) and rebuilds it. Its panels are closed first
    /// when both flags are set.
    void popSceneTo(int index, bool finishPanels, bool alsoPanels);
    void popSceneTo(VScene* scene);
    /// Rebuilds the top scene in place with the tag as its intent "reload_scene_tag".
    void reloadCurrentScene(const std::string& tag, bool finishPanels);
    /// Closes the scene if it is the top one.
    void finishScene(VScene* scene);
    void finishSceneWithPopData(VScene* scene, const Json& data);

    /// Opens a panel on the top scene.
    void startPanel(RefPtr<VPanel> panel, int flags = 0);

    VScene* getCurrentScene() const;
    int getStackSize() const { return static_cast<int>(sceneStack_.size()); }
    /// The lowest scene of that name; null, or index 0, when there is none.
    VScene* getSceneByName(const std::string& name) const;
    int getSceneIndexByName(const std::string& name) const;

    /// The screen last loaded or uncovered; null when it has finished since.
    VSceneBase* getCurrentSceneBase() const { return currentSceneBase_; }
    void setCurrentSceneBase(VSceneBase* screen) { currentSceneBase_ = screen; }
    void unsetCurrentSceneBase(VSceneBase* screen);

    /// Global listeners are asked before any screen, oldest first. Their owner must remove them itself.
    void addKeyPressListener(KeyPressListener listener, const void* owner);
    void removeKeyPressListener(const void* owner);
    void onKeyPress(int key);

    /// When set, leaving the last scene ends the app without the second press.
    void setDirectEnd(bool directEnd) { directEnd_ = directEnd; }
    /// Flushes the statistics and ends the app a moment later.
    void end();

    /// A short notice of plain text or markup.
    void toast(const std::string& text, int type);
    /// Takes down at once the short notices of that plain text, once what they say is no longer so.
    void withdrawToast(const std::string& text);
    /// A titled notice box, which replaces the previous one.
    void toast(const std::string& title, const std::string& content, float seconds);

private:
    struct KeyListener {
        const void* owner;
        KeyPressListener callback;  // Empty once removed.
    };

    void finishTop(VSceneBase::Method method);
    void startTop(VSceneBase::Method method);
    void restartTop(VSceneBase::Method method, bool closePanels);
    void popDownTo(int size);
    void onKeyReleased(Key key);
    void onBackOnLastScene();

    std::vector<std::shared_ptr<KeyListener>> keyPressListeners_;
    std::vector<RefPtr<VScene>> sceneStack_;
    RefPtr<Node> world_;
    Layer* worldSky_ = nullptr;
    Layer* worldScenes_ = nullptr;
    Layer* worldLower_ = nullptr;
    VSceneBase* currentSceneBase_ = nullptr;
    bool directEnd_ = false;
    bool exitArmed_ = false;
    Pump pump_;
};

}  // namespace qm
