#pragma once

#include "framework/VSceneBase.h"

namespace qm {

class VScene;

/// A dialog on the panel stack of a scene. The back key closes it unless its keyPress consumes the key.
class VPanel : public VSceneBase {
public:
    VPanel();

    /// The scene that holds the panel; null until it is started.
    VScene* parentScene = nullptr;

    void finish() override;
    void finishWithData(const Json& data) override;

    /// Puts a full-screen colour behind the panel's nodes, in place of an earlier one.
    void setBackground(Color color);

    using VSceneBase::doStart;
    void doStart(VScene* scene, Node* layer, Method method);

protected:
    void triggerWillLoad() override;
};

}  // namespace qm
