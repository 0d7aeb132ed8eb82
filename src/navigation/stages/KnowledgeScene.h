#pragma once

#include "framework/VScene.h"

namespace qm {

class KnowledgeScene : public VScene {
public:
    static RefPtr<KnowledgeScene> create() { return makeRef<KnowledgeScene>(); }
};

}  // namespace qm
