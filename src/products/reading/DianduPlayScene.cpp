/*
 * Shows a downloaded book two pages at a time, with areas to tap, a catalogue, a choice of modes
 * and a settings panel. Entering adds the book's folders to the search paths, reads the book and
 * builds the pager and the controls; leaving stops the sound and takes the folders out again. The
 * pager loads a screen's pictures on demand, and the areas are laid over a page once its picture
 * has arrived. The catalogue and the book share one number label, so a change of either goes
 * through showNumbering. Settings come back through willDiscover, are stored in UserDefaults where
 * they concern display, and take effect on the screens already loaded.
 */
#include "products/reading/DianduPlayScene.h"

#include <algorithm>

#include "data/files/FileServer.h"
#include "engine/io/Files.h"
#include "engine/io/UserDefaults.h"
#include "framework/PictureLoader.h"
#include "platform/VAudioTrack.h"
#include "products/reading/Catalogue.h"
#include "products/reading/DianduSetPanel.h"
#include "products/reading/DianduTrack.h"
#include "products/reading/TranslationBox.h"
#include "services/screen/ScreenKit.h"
#include "ui/buttons/VSwitch.h"
#include "ui/style/Magician.h"

namespace qm {

namespace {

constexpr const char* kShowTranslationKey = "diandu_show_translate";
constexpr const char* kShowTrackAreasKey = "diandu_show_trackarea";

// In the order of the modes.
constexpr const char* kModeButtons[] = {"btn_diandu", "btn_liandu", "btn_fudu"};

}  // namespace

void DianduPlayScene::willLoad() {
    trackIn(this, "diandu_play_in", {{"id", productId()}, {"name", bookName()}});
    addDependSheet("diandu");
    style()->loadChildren(root, "bgs");
    coverScreen(root->child("backdrop"));
}

void DianduPlayScene::willEnter() {
    logPageView(format("/Quillmoor/diandu_play.shtml?product=%d", productId()));
    // Fails when the book has no pages, which is also the case when its "book.json" cannot be
    // read.
    if (!openBook()) {
        // Without its files the book is downloaded afresh at the next visit.
        FileServer::getInstance()->removeFileByGroup(bookKey(productId()));
        return finishWithError("课本文件已损坏，请重新下载");
    }
    // The state is set back on entering. The catalogue pointer is cleared too, so that the next
    // opening builds one for the book just read.
    mode_ = Mode::Single;
    currentTrack_ = Book::kNoTrack;
    catalogue_ = nullptr;
    // Until the pupil chooses otherwise, translations are shown and the borders of the areas are
    // not.
    showTranslation_ = UserDefaults::getInstance()->getBool(kShowTranslationKey, true);
    showTrackAreas_ = UserDefaults::getInstance()->getBool(kShowTrackAreasKey, false);

    style()->loadChildren(root, "book_bg");
    // Holds what gives way to the catalogue: setCatelogVisible hides this layer as a whole.
    playLayer_ = putGroup().named("play_layer").in(root);
    addPager();
    addControls();
    // Comes after addControls because turning a page writes to the number label, which is among
    // the controls. The selection does not exist yet, so a turn here leaves the translation box
    // alone.
    pager_->scrollTo(1, false);
    // Made hidden and without a parent; the reference in selection_ keeps it alive until it is
    // placed.
    selection_ = putNineSlice("dian_select.png", 0, 0).named("selection").hidden().node();
    translation_ = put(TranslationBox::create()).at(style()->getPos("translate_pos")).named("translate").in(playLayer_);
}

void DianduPlayScene::willExit() {
    VAudioTrack::getInstance()->stop();
    selection_ = nullptr;
    // Books use the same file names, such as "book.json", so a folder left in the search paths
    // could answer for another book.
    for (const std::string& path : searchPaths()) FileServer::getInstance()->removeSearchPath(path);
    trackOut(this, "diandu_play_out", {{"id", productId()}, {"name", bookName()}, {"time", secondsSinceIn(this)}});
}

// The back key closes the settings without data, which leaves them as they were.
void DianduPlayScene::willDiscover(const Json& data) {
    // Other panels may also return data here; only the one opened under "set" carries settings.
    if (openTag(this) != "set") return;
    // A key that is missing leaves its setting as it is.
    if (data.has("repeat")) setRepeatClip(data["repeat"].asInt() > 0);
    if (data.has("show_track_area")) setShowTrackAreas(data["show_track_area"].asInt() > 0);
    if (data.has("show_translate")) setShowTranslation(data["show_translate"].asInt() > 0);
}

Magician* DianduPlayScene::style() {
    return Magician::getInstance("style_diandu_play.json");
}

std::string DianduPlayScene::bookName() const {
    return Player::me()->getData(bookKey(productId()))["name"].asString();
}

std::array<std::string, 3> DianduPlayScene::searchPaths() const {
    const std::string group = bookKey(productId());
    // The book's own folder and two below it, all named after its download group. Entering and
    // leaving both use this list, so what is added is also removed.
    return {group, group + "/bookshow", group + "/hiq"};
}

bool DianduPlayScene::openBook() {
    auto* fileServer = FileServer::getInstance();
    // The sharper pictures of "hiq" win over those of the same name.
    for (const std::string& path : searchPaths()) fileServer->addSearchPath(path, path.ends_with("/hiq"));
    book_ = Book(Json::parse(files::read(fileServer->getFileByName("book.json")).value_or("")));
    return book_.pageCount() > 0;
}

void DianduPlayScene::addPager() {
    pager_ = put(VPageLayout::create())
                 .at(style()->getPos("page_pos"))
                 .sized(style()->getSize("page_size"))
                 .named("page_layout")
                 .in(playLayer_);
    pager_->disableTouchOutside();
    // The screen of the last page is the number of screens: 38 pages end at index 37 and need 37 /
    // 2 + 1 = 19, while 39 pages need 20.
    pager_->setPages(Book::screenOf(book_.pageCount() - 1));
    pager_->pageChangedCallback = [this](int, int, int) {
        showNumbering();
        showTranslationOnScreen();
    };
    pager_->pageLoadCallback = [this](Node* screenNode, int screen) {
        const int left = Book::leftPageOf(screen);
        loadPage(left, screenNode);
        // With an odd number of pages, the last screen has a left page alone.
        if (left + 1 < book_.pageCount()) loadPage(left + 1, screenNode);
    };
}

// A still page is decoded off the main thread, at the size it is shown at, and an animated one made ready there.
void DianduPlayScene::loadPage(int index, Node* screenNode) {
    const std::string path = FileServer::getInstance()->getFileByName(book_.pages()[index].picture);
    // A page whose picture is not found stays blank, and its areas are not added either.
    if (path.empty()) return;
    // Each page gets half the width of the screen node and its full height.
    const Size shown = PictureLoader::pixelsShown(*screenNode, {screenNode->width() / 2, screenNode->height()});
    PictureLoader::getInstance()->load(
        path, shown,
        [this, index, screen = RefPtr<Node>(screenNode)](RefPtr<Node> picture) {
            if (picture) placePage(index, picture, screen.get());
        },
        this);
}

void DianduPlayScene::placePage(int index, const RefPtr<Node>& picture, Node* screenNode) {
    const Book::Page& page = book_.pages()[index];
    // An empty picture would make the scale below divide by zero.
    if (picture->size().empty()) return;

    // 1 is the left side and 2 the right: page 4 goes left, page 5 right. The number picks the
    // position in the style and becomes the picture's tag.
    const int side = index % 2 + 1;
    put(picture)
        .at(style()->getPos(format("page_item%d_pos", side)))
        .scaled(std::min(screenNode->width() / 2 / picture->width(), screenNode->height() / picture->height()))
        .tagged(side)
        .named(format("page_%d", index))
        .in(screenNode);
    for (const Book::Area& area : page.areas) {
        // The areas are added after the picture has been placed and scaled, since a track is
        // created from that picture.
        auto* track = put(DianduTrack::create(area, *picture)).in(screenNode);
        // The id is copied, because the reference to the area ends with the loop.
        onTap(track, [this, id = area.id] { trackClick(id); });
        // Pages that load later take up the present setting here; setShowTrackAreas sees to those
        // already loaded.
        if (showTrackAreas_) track->showTrackBorder();
    }
}

void DianduPlayScene::addControls() {
    auto* topLayer = putGroup().z(2).in(root);
    style()->loadChildren(topLayer, "overs");
    // The tag says whether the mode buttons are open, 1 or 0. Visibility cannot tell, as the group
    // stays visible for 0.6 seconds while it closes.
    auto* modes = put(style()->loadNode("mode")).named("mode_cont").hidden().tagged(0).in(topLayer);

    onButton("btn_back", [this] { finish(); });
    onButton("btn_set", [this] { openSettings(); });
    onButton("btn_catelog", [this] { setCatelogVisible(!isCatalogueShown()); });
    if (modes) onButton("btn_mode", [this, modes] { setModeBtnVisible(modes->tag() == 0); });
    int modeNumber = 0;
    for (const char* button : kModeButtons) {
        // The number is raised before the cast, so the three buttons stand for modes 1, 2 and 3.
        // The order of kModeButtons has to match the values of Mode.
        onButton(button, [this, mode = static_cast<Mode>(++modeNumber)] {
            setDianduMode(mode);
            setModeBtnVisible(false);
        });
    }

    // Back closes what is open over the book before it leaves the book.
    keyPress = [this, modes](int key) {
        if (key != KEY_BACK) return false;
        // The mode buttons close first, then the catalogue. One press closes one thing, and with
        // nothing open the key is passed on by returning false.
        if (modes && modes->tag() != 0) {
            setModeBtnVisible(false);
            return true;
        }
        if (!isCatalogueShown()) return false;
        setCatelogVisible(false);
        return true;
    };

    // If the style gives something other than a VSwitch, playPause_ is null and no callback is
    // set.
    playPause_ = dynamic_cast<VSwitch*>(put(style()->loadNode("play_pause")).hidden().in(playLayer_));
    if (!playPause_) return;
    playPause_->statusCallback = [](bool on) {
        on ? VAudioTrack::getInstance()->resume() : VAudioTrack::getInstance()->pause();
    };
}

void DianduPlayScene::onButton(const char* buttonName, std::function<void()> onClick) {
    // A button that the style leaves out is passed over.
    if (auto* button = root->find<VButton>(buttonName)) button->clickCallback = std::move(onClick);
}

void DianduPlayScene::setText(const char* labelName, const std::string& text) {
    if (auto* label = root->find<VBitmapLabel>(labelName)) label->setText(text);
}

void DianduPlayScene::showNumbering() {
    setText("page_no_label", isCatalogueShown() ? catalogue_->numbering() : book_.numbering(pager_->getCurrentPage()));
}

void DianduPlayScene::setModeBtnVisible(bool visible) {
    Node* modes = root->find("mode_cont");
    if (!modes) return;
    modes->setTag(visible ? 1 : 0);
    for (const char* buttonName : kModeButtons) {
        Node* button = modes->find(buttonName);
        if (!button) continue;
        // A quick second tap may come while the button still grows or shrinks; the old action
        // would fight the new one.
        button->stopAllActions();
        if (visible) {
            bounceIn(button);
        } else {
            button->runAction(ease(Ease::Out, scaleTo(0.2f, 0)));
        }
    }
    // Also stops a hide that is still waiting. Otherwise opening the buttons again within 0.6
    // seconds would end with them hidden.
    modes->stopAllActions();
    if (visible) {
        modes->setVisible(true);
    } else {
        // The wait outlasts the 0.2 seconds in which the buttons shrink, so the closing can be
        // seen.
        modes->runAction(sequence(delay(0.6f), hide()));
    }
}

bool DianduPlayScene::isCatalogueShown() const {
    return catalogue_ && catalogue_->isVisible();
}

void DianduPlayScene::setCatelogVisible(bool visible) {
    // Built at the first opening and then kept. The callbacks are set before markPage, which may
    // turn a page and so call turnCallback.
    if (!catalogue_) {
        catalogue_ = put(Catalogue::create(book_, pager_->bounds())).named("catelog_layer").hidden().in(root);
        catalogue_->chooseCallback = [this](int page) { jumpToPage(page); };
        catalogue_->turnCallback = [this] { showNumbering(); };
        catalogue_->closeCallback = [this] { setCatelogVisible(false); };
    }
    if (visible) {
        const Book::Area* current = book_.area(currentTrack_);
        // The page of the current track wins, even when the pager shows another screen. Without a
        // track it is the left page in view.
        catalogue_->markPage(current ? current->page : Book::leftPageOf(pager_->getCurrentPage()));
    }
    // Visibility is set before showNumbering, which asks isCatalogueShown to choose between the
    // catalogue's "1/2" and the book's printed numbers. A turn made inside markPage still finds
    // the catalogue hidden, so this last call puts the label right.
    catalogue_->setVisible(visible);
    playLayer_->setVisible(!visible);
    if (Node* modeLabel = root->find("page_mode_label")) modeLabel->setVisible(!visible);
    showNumbering();
}

void DianduPlayScene::jumpToPage(int page) {
    // Closes the catalogue first, so the book is in view again when the page turns or the reading
    // starts.
    setCatelogVisible(false);
    // Single mode just turns to the page; the other modes start reading from it.
    if (mode_ == Mode::Single) {
        pager_->scrollTo(Book::screenOf(page));
    } else {
        readFromPage(page);
    }
}

void DianduPlayScene::openSettings() {
    openTaggedPanel(this, "set", makeRef<DianduSetPanel>(),
                    {{"repeat", repeatClip_ ? 1 : 0},
                     {"show_translate", showTranslation_ ? 1 : 0},
                     {"show_track_area", showTrackAreas_ ? 1 : 0}});
}

void DianduPlayScene::setShowTrackAreas(bool shown) {
    UserDefaults::getInstance()->setBool(kShowTrackAreasKey, shown);
    showTrackAreas_ = shown;
    for (int screen = 1; screen <= pager_->getPages(); ++screen) {
        const Node* screenNode = pager_->getPageNode(screen);
        // A screen that has no node yet is skipped; its borders are settled in placePage.
        if (!screenNode) continue;
        for (const auto& child : screenNode->children()) {
            // The page pictures are children of the same node, so the cast picks out the tracks.
            if (auto* track = dynamic_cast<DianduTrack*>(child.get()))
                shown ? track->showTrackBorder() : track->hideTrackBorder();
        }
    }
}

// The translation goes with its area: a turn that takes the area away takes the translation too, and a turn back
// while the area is still selected brings it back.
void DianduPlayScene::showTranslationOnScreen() {
    // A track counts as selected while its frame is visible; currentTrack_ alone may still name
    // one whose frame is hidden.
    const Book::Area* selected = selection_ && selection_->isVisible() ? book_.area(currentTrack_) : nullptr;
    if (!showTranslation_ || !selected) return;
    const bool onScreen = Book::screenOf(selected->page) == pager_->getCurrentPage();
    translation_->showText(onScreen ? selected->translation : "");
}

void DianduPlayScene::setShowTranslation(bool shown) {
    UserDefaults::getInstance()->setBool(kShowTranslationKey, shown);
    showTranslation_ = shown;
    const Book::Area* selected = selection_ && selection_->isVisible() ? book_.area(currentTrack_) : nullptr;
    // Applies the choice at once: the selected area's translation appears, and without a selection
    // or with the setting off the box gets an empty text.
    translation_->showText(shown && selected ? selected->translation : "");
}

}  // namespace qm
