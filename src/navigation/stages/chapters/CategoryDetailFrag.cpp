/*
 * Builds its three lines from the chapter's name and the "orign" part of the download record, the
 * same part whose total size the tile's progress label reads.
 */
#include "navigation/stages/chapters/CategoryDetailFrag.h"

#include "navigation/stages/chapters/CategoryDeleteFrag.h"
#include "navigation/stages/chapters/PackageControls.h"
#include "services/screen/ScreenKit.h"

namespace qm {

void CategoryDetailFrag::willEnter() {
    const Json pack = Player::me()->getDownloadInfo(categoryId())["orign"];
    const std::string size = format("%.2fMB", megabytesOf(pack["total_size"].asInt64()));
    const std::vector<std::string> lines{"文件名称：" + highlighted(chapterName()), "文件大小：" + highlighted(size),
                                         "下载时间：" + highlighted(pack["date"].asString())};

    auto* box = addBox("boxt_icon_i.png", "缓存信息");
    addText(box, join(lines, "<br/><br/>"), 1000, 64, "left");
    // The delete dialog replaces this one and gets the same intent, from which it reads
    // "category_id".
    putTextButton("删除文件", "bm", [this] { openPanel<CategoryDeleteFrag>(intent, START_REPLACE); })
        .at(kMiddleX, middleY() - 360)
        .in(box);
}

}  // namespace qm
