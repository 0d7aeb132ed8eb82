/*
 * Lists one course's chapters at a time under a row of course tabs and hands the chosen one to a
 * detail panel or a training. Entering builds the tabs, and switching to one rebuilds the list in
 * setInnerContent from the categories Player holds. The place is kept in instanceData under two
 * sets of keys: the current_ ones follow the pupil, and willExit copies them to the plain ones,
 * which the next willEnter uses and then resets.
 */
#include "exercise/review/MistakePanel.h"

#include <algorithm>

#include "base/JsonTools.h"
#include "data/player/CacheKeys.h"
#include "engine/render/SpriteFrameCache.h"
#include "exercise/common/Background2Panel.h"
#include "exercise/common/BoxBackgroundPanel.h"
#include "exercise/review/MistakeDetailPanel.h"
#include "exercise/review/MistakeRow.h"
#include "exercise/review/TrainScene.h"
#include "services/screen/ScreenKit.h"
#include "ui/buttons/VTabView.h"

namespace qm {
namespace {

bool hasMistakes(const Json& category) {
    return category["mistakes"].asInt() > 0;
}

}  // namespace

void MistakePanel::willLoad() {
    if (!isReturning()) trackEvent("mistake", {{"from", intent["from"].asString("unknow")}});
    addDependSheet("mistake");
    setLoading(LoadingPanel::create(true, true, true));

    // The read brings every course's categories too. Should it fail, an older copy of the book still opens.
    const bool cached = Player::me()->hasCache(cache_key::mistakeCourses(gradeId()));
    const auto loaded = [cached, endTask = pendingTask(this)](bool ok, const std::string& message) {
        endTask(ok || cached, message);
    };
    Player::me()->preload({{"type", "m_courses"}, {"grade_id", gradeId()}}, loaded, this, !isReturning());
    logPageView("/Quillmoor/error.shtml");
}

// The order matters: content_ must exist before a tab is selected, because the switch fills it,
// and applyReduction searches the rows that the switch has built.
void MistakePanel::willEnter() {
    auto* container = put(Layer::create()).named("container").in(root);
    put(Background2Panel::create()).in(container);
    putSprite("mp_banner.png").anchored(anchor::kTop).at(kMiddleX, screenHeight()).in(container);
    addTabs(container);
    put(BoxBackgroundPanel::create(screenHeight() - 245)).anchored(anchor::kBottom).at(kMiddleX, 30).in(container);
    content_ = put(Layer::create()).named("content_container").in(container);

    selectFirstTab();
    if (!isReturning()) popIn(container);
    applyReduction();
    putCloseButton(this, "g_gray_close").at(1830, screenHeight() - 90).in(container);

    // The place has been restored; a later visit to the tab starts at the top.
    setInstanceData("focus_category_id", 0);
    setInstanceData("scroll_top", 0);
}

void MistakePanel::willExit() {
    setInstanceData("focus_category_id", instanceData["current_focus_category_id"]);
    setInstanceData("scroll_top", instanceData["current_scroll_top"]);
}

// Follows the course_id in instanceData, so setInnerContent has to store the new course before it
// asks for the list.
const Json& MistakePanel::categories() const {
    return Player::me()->getMCategories(gradeId(), instanceData["course_id"].asInt());
}

void MistakePanel::addTabs(Node* container) {
    tabs_ = put(VTabView::create()).named("tabview").in(container);
    tabs_->switchCallback = [this](const std::string& tab) { setInnerContent(toInt(tab)); };

    float x = kMiddleX - 820;
    for (const Json& course : Player::me()->getMCourses(gradeId()).elements()) {
        const int id = course["id"].asInt();
        const std::string face = format("mp_%d_normal.png", id);
        // A course without a normal picture gets no tab, and x stays put so that no gap is left in
        // the row.
        if (!SpriteFrameCache::getInstance()->findFrame(face)) continue;

        const std::string tab = std::to_string(id);
        auto* button = putButton(face, face, format("mp_%d_selected.png", id), {})
                           .at(x, screenHeight() - 190)
                           .named(tab)
                           .in(tabs_);
        button->focusCallback = [this, tab] { tabs_->switchTo(tab); };
        tabs_->addMenu(button, tab);
        x += 200;
    }
}

// Prefers the course shown last, then the one in the intent, then the first tab. A wish counts
// only if it is a number and its tab was made, so a missing course_id is not taken for course 0.
void MistakePanel::selectFirstTab() {
    if (tabs_->children().empty()) return;
    for (const Json* wish : {&instanceData["course_id"], &intent["course_id"]}) {
        const std::string tab = std::to_string(wish->asInt());
        if (wish->isInt() && tabs_->child(tab)) return tabs_->switchTo(tab);
    }
    tabs_->switchTo(tabs_->children().front()->name());
}

void MistakePanel::setInnerContent(int course) {
    // Compared before course_id is overwritten below, since a saved place belongs only to the
    // course it was saved in. Another course starts at the top with no row focused.
    const bool isSameCourse = instanceData["course_id"] == course;
    const int focusedCategory = isSameCourse ? instanceData["focus_category_id"].asInt() : 0;
    const float scrollTop = isSameCourse ? instanceData["scroll_top"].asFloat() : 0;
    setInstanceData("course_id", course);

    content_->removeAllChildren();
    scroll_ = put(VuiScrollView::create())
                  .sized(kScreenWidth - 50, screenHeight() - 315)
                  .anchored(anchor::kBottom)
                  .at(kMiddleX, 95)
                  .named("scroll")
                  .in(content_);
    // The old handler points at a button that went with the old rows, so it must not outlive them.
    // addRows sets a new one if there is a row to enter.
    keyPress = nullptr;
    if (std::ranges::none_of(categories().elements(), hasMistakes)) {
        putSprite("mp_empty_tip.png").at(screenCenter()).named("empty").in(content_);
        return;
    }

    // Cleared chapters keep their room, so that the list can be scrolled to where it was. A short list starts a
    // little below the top of the view, which is always taller than this.
    const float listHeight = std::max(MistakeRow::kPitch * static_cast<float>(categories().size()),
                                      static_cast<float>(static_cast<int>(screenHeight() - 360)));
    // With a screen height of 1080, five categories need 650 and get 720, while six get 780.
    scroll_->setInnerContainerSize({scroll_->width(), listHeight});
    putSprite("mp_time_tip.png").at(1690, 65).in(content_);
    addRows(focusedCategory, listHeight);
    if (scrollTop > 0) scroll_->jumpToVertical(scrollTop);
    setInstanceData("current_scroll_top", scroll_->getScrollTop());
}

void MistakePanel::addRows(int focusedCategory, float listHeight) {
    const float middleX = scroll_->getInnerContainerSize().width / 2;
    int index = 0;
    for (const Json& category : categories().elements()) {
        if (!hasMistakes(category)) continue;
        const int id = category["id"].asInt();
        // index counts only the rows shown, so they close up at the top although the height allows
        // for all categories. At a list height of 780 they stand at 710, 580, 450 and so on.
        const float y = listHeight - 70 - MistakeRow::kPitch * static_cast<float>(index);
        auto* row = put(MistakeRow::create(category)).at(middleX, y).in(scroll_);
        row->browseButton()->clickCallback = [this, id, title = category["name"].asString()] { browse(id, title); };
        row->trainButton()->clickCallback = [this, id] { train(id); };
        // Goes before the focus check, because it arms keyPress for the first row and a restored
        // row has to clear that again.
        connectKeys(row->browseButton(), id, index++ == 0);
        if (id == focusedCategory) {
            keyPress = nullptr;
            row->browseButton()->focus();
        }
    }
}

// What a finished training took off its chapter.
void MistakePanel::applyReduction() {
    const Json& reduction = Player::me()->getEvent("m_reduce");
    if (reduction.isNull()) return;
    // The row is missing when another course is shown or the chapter was not listed. The event is
    // used up all the same.
    if (auto* row = content_->find<MistakeRow>(MistakeRow::nameFor(reduction["category_id"].asInt()))) {
        row->setMistakes(reduction["to_mistakes"].asInt());
        // At zero the row has dropped its buttons, and keyPress may still point at the one
        // removed.
        if (!row->browseButton()) keyPress = nullptr;
    }
    Player::me()->removeEvent("m_reduce");
}

void MistakePanel::browse(int categoryId, const std::string& categoryName) {
    rememberPlace(categoryId);
    const int count = elementById(categories(), categoryId)["mistakes"].asInt();
    openPanel<MistakeDetailPanel>(
        {{"category_id", categoryId}, {"category_name", categoryName}, {"mistake_count", count}});
}

void MistakePanel::train(int categoryId) {
    rememberPlace(categoryId);
    openScene<TrainScene>({{"category_id", categoryId}});
}

void MistakePanel::rememberPlace(int categoryId) {
    setInstanceData("current_focus_category_id", categoryId);
    setInstanceData("current_scroll_top", scroll_->getScrollTop());
}

void MistakePanel::connectKeys(VButtonBase* browseButton, int categoryId, bool isFirst) {
    browseButton->focusCallback = [this, browseButton, categoryId] {
        scrollIntoView(browseButton->parent()->y());
        rememberPlace(categoryId);
    };
    // The result tells whether the key was used up. Left is swallowed on every row, Up only on the
    // first, where it leads back to the tabs.
    browseButton->keyPressCallback = [this, isFirst](int key) {
        const bool leavesForTabs = isFirst && key == KEY_DPAD_UP;
        if (leavesForTabs) tabs_->focus();
        return leavesForTabs || key == KEY_DPAD_LEFT;
    };
    if (!isFirst) return;
    // Lets Down enter the list at its first row, once: the handler then takes itself away.
    keyPress = [this, browseButton](int key) {
        if (key != KEY_DPAD_DOWN) return false;
        browseButton->focus();
        keyPress = nullptr;
        return true;
    };
}

// y counts from the bottom of the list upwards, while the scroll top grows downwards. With the
// lower edge at 300 and a view 765 high, a row under 400 moves the list on by 200 and one over 965
// moves it back by 200. In between nothing moves.
void MistakePanel::scrollIntoView(float y) {
    const float bottom = scroll_->getScrollBottom();
    if (y < bottom + 100) {
        scroll_->scrollToVertical(scroll_->getScrollTop() + 200, 0.6f);
    } else if (y > bottom + scroll_->height() - 100) {
        scroll_->scrollToVertical(scroll_->getScrollTop() - 200, 0.6f);
    }
}

}  // namespace qm
