#pragma once

#include "framework/VScene.h"
#include "navigation/stages/map/StageMap.h"

namespace qm {

// The stage map of one chapter. Intent: "category_id"; "target_stage_id" opens that stage at once, and starts it with
// "auto_play"; "from" is handed on to it; "disable_reload" waits for the stages rather than previewing cached ones.
class StageScene : public VScene {
public:
    static RefPtr<StageScene> create() { return makeRef<StageScene>(); }

protected:
    void willLoad() override;
    void willEnter() override;
    void willExit() override;
    void willCover() override { map_.willCover(); }
    void willDiscover(const Json& data) override { map_.willDiscover(data); }

private:
    std::string asyncGroup() const;

    StageMap map_{this, StageMap::Kind::WholeScene};
};

}  // namespace qm
