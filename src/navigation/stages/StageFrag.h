#pragma once

#include "framework/VFragment.h"
#include "navigation/stages/map/StageMap.h"

namespace qm {

// A chapter's stage map as a part of another scene, which caches the stages first and draws StageMap::addBackdrop.
// Intent: "category_id", and optionally "target_stage_id", "auto_play" and "from".
class StageFrag : public VFragment {
public:
    static RefPtr<StageFrag> create() { return makeRef<StageFrag>(); }

    void reloadContent(bool firstBuild) { map_.reloadContent(firstBuild); }

protected:
    void willEnter() override { map_.willEnter(getParentScene()); }
    void willCover() override { map_.willCover(); }
    void willDiscover(const Json& data) override { map_.willDiscover(data); }

private:
    StageMap map_{this, StageMap::Kind::Fragment};
};

}  // namespace qm
