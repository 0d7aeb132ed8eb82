#pragma once

#include "framework/VSceneBase.h"

namespace qm {

class VScene;

/// A part of a scene with a lifecycle of its own. It lets touches through, and ends with its scene or through
/// VScene::removeFragment; finish() does nothing.
class VFragment : public VSceneBase {
public:
    void setParent(VScene* scene) { parent_ = scene; }
    VScene* getParentScene() const { return parent_; }
    /// Its scene has no panel open.
    bool isInForground() const;

protected:
    friend class VScene;

    /// As VScene's hooks, and called before them.
    virtual void willCover() {}
    virtual void willDiscover(const Json& /*data*/) {}

private:
    VScene* parent_ = nullptr;
};

}  // namespace qm
