#pragma once

#include <array>

#include "framework/VScene.h"
#include "products/reading/Book.h"

namespace qm {

class Catalogue;
class Magician;
class TranslationBox;
class VPageLayout;
class VSwitch;

/// A downloaded textbook, two pages at a time, which reads aloud what the pupil taps. Intent: "product_id".
class DianduPlayScene : public VScene {
public:
    static RefPtr<DianduPlayScene> create() { return makeRef<DianduPlayScene>(); }

protected:
    void willLoad() override;
    void willEnter() override;
    void willExit() override;
    void willDiscover(const Json& data) override;

private:
    /// What follows a clip: nothing, the rest of the book, or the same page round and round.
    enum class Mode { Single = 1, Continuous = 2, RepeatPage = 3 };

    /// The flags that go to the host with a clip.
    static constexpr int kAfterAnother = 1;
    static constexpr int kBeforeAnother = 2;

    static Magician* style();
    int productId() const { return intent["product_id"].asInt(); }
    std::string bookName() const;
    std::array<std::string, 3> searchPaths() const;

    // The book and its controls (DianduPlayScene.cpp)
    bool openBook();
    void addPager();
    void loadPage(int index, Node* screenNode);
    void placePage(int index, const RefPtr<Node>& picture, Node* screenNode);
    void addControls();
    void onButton(const char* buttonName, std::function<void()> onClick);
    void setText(const char* labelName, const std::string& text);
    void showNumbering();
    void showTranslationOnScreen();
    void setModeBtnVisible(bool visible);
    bool isCatalogueShown() const;
    void setCatelogVisible(bool visible);
    void jumpToPage(int page);
    void openSettings();
    void setShowTrackAreas(bool shown);
    void setShowTranslation(bool shown);

    // Reading aloud (DianduPlaySceneReading.cpp)
    void setDianduMode(Mode mode);
    void setRepeatClip(bool repeat);
    void trackClick(int id);
    void readFromPage(int page);
    void playTrack(int id, int flags);
    void select(const Book::Area& area);
    void pollSingle();
    void pollContinuous();
    void pollRepeatedPage();
    void stopPolling();
    void playComplete();

    Book book_;
    Mode mode_ = Mode::Single;
    int currentTrack_ = Book::kNoTrack;
    int firstRepeated_ = Book::kNoTrack;
    int lastRepeated_ = Book::kNoTrack;
    bool repeatClip_ = false;
    bool showTranslation_ = true;
    bool showTrackAreas_ = false;

    Node* playLayer_ = nullptr;
    VPageLayout* pager_ = nullptr;
    VSwitch* playPause_ = nullptr;
    TranslationBox* translation_ = nullptr;
    Catalogue* catalogue_ = nullptr;
    /// Moves from screen to screen with the clip.
    RefPtr<Node> selection_;
};

}  // namespace qm
