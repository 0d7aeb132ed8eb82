#pragma once

#include "framework/VPanel.h"

namespace qm {

class QiangHongBaoPanel : public VPanel {
public:
    static RefPtr<QiangHongBaoPanel> create() { return makeRef<QiangHongBaoPanel>(); }
};

}  // namespace qm
