/*
 * Drives the buttons, the switch and the tab view with simulated touches and checks which frame
 * shows, which callbacks ran and what reaches a button behind. The fixture registers frames of 200
 * x 100, addButton() places a button at kMiddle that counts into clicks, and face() reads its look
 * back as a frame name. Within a test the gestures build on the state left by the ones before, so
 * their order matters.
 */
#include "engine/render/Sprite.h"
#include "platform/AudioManager.h"
#include "tests/ui/WidgetTest.h"
#include "ui/buttons/VBubbleButton.h"
#include "ui/buttons/VLabelButton.h"
#include "ui/buttons/VSwitch.h"
#include "ui/buttons/VTabView.h"
#include "ui/buttons/VaButton.h"
#include "ui/containers/VClipToBoundsNode.h"

namespace qm::test {
namespace {

using testing::ElementsAre;

constexpr Vec2 kMiddle{500, 500};

class ButtonsTest : public WidgetTest {
protected:
    ButtonsTest() {
        for (const char* frame : {"up.png", "down.png", "off.png"}) addFrame(frame, 200, 100);
    }

    VButton* addButton(Node* parent, Vec2 position = kMiddle) {
        auto* button = put(VButton::create("up.png", "down.png", "off.png")).at(position).in(parent);
        button->clickCallback = [this] { ++clicks; };
        return button;
    }

    // Joins the names of the visible children, so two faces showing at once give a string that
    // matches no single frame. The cast requires the visible children to be sprites.
    static std::string face(const Node* button) {
        std::string shown;
        for (const auto& child : button->children()) {
            if (child->isVisible()) shown += static_cast<Sprite*>(child.get())->getFrameName();
        }
        return shown;
    }

    int clicks = 0;
};

TEST_F(ButtonsTest, ClicksOnlyForAFingerThatStaysCloseAndEndsInside) {
    // Offsets from the middle. A finger may stray 20 along either axis; 21 loses the click even if
    // it comes back to the start. The last case moves just 10 but ends at 105, beyond the button's
    // half width of 100.
    const struct {
        Vec2 start, via, end;
        int clicks;
    } cases[] = {
        {{0, 0}, {20, -20}, {20, -20}, 1},
        {{0, 0}, {21, 0}, {0, 0}, 0},
        {{0, 0}, {0, -21}, {0, 0}, 0},
        {{95, 0}, {105, 0}, {105, 0}, 0},
    };
    AudioManager::getInstance()->preloadAudio();
    auto* button = addButton(stage());
    for (const auto& gesture : cases) {
        clicks = 0;
        pupil.press(kMiddle + gesture.start).moveTo(kMiddle + gesture.via).moveTo(kMiddle + gesture.end);
        EXPECT_EQ(face(button), "down.png");
        pupil.release();
        EXPECT_EQ(face(button), "up.png");
        EXPECT_EQ(clicks, gesture.clicks) << gesture.via.x << ", " << gesture.via.y;
    }
    // Of the four gestures one was a click, and the sound goes with the click.
    EXPECT_EQ(timesPlayed("click.mp3"), 1);
}

TEST_F(ButtonsTest, DisabledButtonBlocksWhileHiddenOrCollapsedOneLetsThrough) {
    addButton(stage());
    auto* group = put(Node::create()).in(stage());
    auto* top = addButton(group);
    top->clickCallback = [] { ADD_FAILURE(); };
    std::vector<bool> changes;
    top->enabledChangedCallback = [&](bool enabled) { changes.push_back(enabled); };

    // The button is enabled from the start, so this call must not be reported as a change.
    top->setEnabled(true);
    top->setEnabled(false);
    pupil.tapAt(kMiddle);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(face(top), "off.png");

    top->setEnabled(true);
    // Without height there is nothing to hit, so this tap, like the later one under a hidden
    // parent, reaches the button behind: two clicks in all.
    top->setScaleY(0);
    pupil.tapAt(kMiddle);
    top->setScale(1);
    group->setVisible(false);
    pupil.tapAt(kMiddle);
    EXPECT_EQ(clicks, 2);
    EXPECT_THAT(changes, ElementsAre(false, true));
}

TEST_F(ButtonsTest, DisabledWhileHeldLosesItsPressedFaceAndItsClick) {
    // There is no frame for the disabled look here, so the button has to fall back to up.png.
    auto* button = put(VButton::create("up.png", "down.png")).at(kMiddle).in(stage());
    button->clickCallback = [this] { ++clicks; };
    for (const auto phase : {TouchPhase::Ended, TouchPhase::Cancelled}) {
        button->setEnabled(true);
        pupil.press(kMiddle);
        button->setEnabled(false);
        Input::getInstance()->touch(phase, kMiddle);
        EXPECT_EQ(face(button), "up.png");
    }
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonsTest, TakesNoTouchWhereItIsClippedAway) {
    // The button spans x from 400 to 600 and the clip ends at 500, so 550 is on the part cut off
    // and 450 on the part that shows.
    addButton(put(VClipToBoundsNode::create({500, 1000})).in(stage()));
    pupil.tapAt({550, 500});
    EXPECT_EQ(clicks, 0);
    pupil.tapAt({450, 500});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonsTest, ClickMayRemoveTheButtonAndReplaceItsCallback) {
    auto* button = addButton(stage());
    // The callback drops itself and its button and then still reads its captures, so the running
    // function must stay alive until it returns. The second tap finds nothing to click.
    button->clickCallback = [this, button, step = std::make_shared<int>(1)] {
        button->clickCallback = nullptr;
        button->removeFromParent();
        clicks += *step;
    };
    pupil.tapAt(kMiddle).tapAt(kMiddle);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonsTest, MissingPartsGiveNoButtonOrAFacelessOne) {
    EXPECT_EQ(VButton::create("gone.png")->size(), Size{});
    EXPECT_FALSE(VLabelButton::create(nullptr));
    EXPECT_FALSE(VaButton::create("好", "xx"));
    EXPECT_FALSE(VBubbleButton::create("gone.png", "up.png", "down.png"));
    // The misses above are intended, so they are taken off the record.
    missingResources.clear();
}

TEST_F(ButtonsTest, SkinnedButtonUsesTheFontOfItsSkinFamily) {
    for (const char* frame : {"b_bmf_normal.png", "b_bmf_pressed.png"}) addFrame(frame, 300, 100);
    // 597d is the code of 好; the skin bmf takes its glyphs from the bmfont frames.
    addFrame("b_bmfont_597d.png", 40, 40);
    const auto button = VaButton::create("好", "bmf");
    const Node* word = button->getNormalNode()->child("word");
    EXPECT_EQ(word->width(), 40);
    EXPECT_EQ(word->position(), Vec2(150, 54));
    EXPECT_EQ(button->getDisabledNode(), nullptr);

    button->setExtraText("好");
    // The second text replaces the first, which leaves the word and one extra; its two glyphs of
    // 40 have to fit into a width of 40.
    button->setExtraText("好好");
    EXPECT_EQ(button->getPressedNode()->children().size(), 2u);
    EXPECT_EQ(button->getPressedNode()->child("extra")->bounds().width, 40);

    button->setOpacity(51);
    EXPECT_EQ(word->children().front()->displayedOpacity(), 51);
}

TEST_F(ButtonsTest, BubbleShowsItsNumberAndBouncesUnlessHeld) {
    auto* bubble = put(VBubbleButton::create("off.png", "up.png", "", "down.png")).at(kMiddle).in(stage());
    bubble->setNumber(12);
    EXPECT_TRUE(pupil.sees("12"));
    bubble->setNumber(0);
    EXPECT_FALSE(pupil.sees("12"));

    const Node* icon = bubble->getNormalNode();
    bubble->setEnableAction(true, 0.5f);
    pupil.wait(0.6f);
    EXPECT_GT(icon->scaleX(), 1.1f);
    // While held, the icon rests at exactly 1; the bouncing resumes after the release.
    pupil.wait(1).press(kMiddle).wait(0.9f);
    EXPECT_EQ(icon->scaleX(), 1);
    pupil.release().wait(1.9f);
    EXPECT_GT(icon->scaleX(), 1);
    bubble->setEnableAction(false);
    EXPECT_EQ(icon->scaleX(), 1);
}

TEST_F(ButtonsTest, SwitchFlipsNotifiesAndSlidesItsCursor) {
    auto* toggle =
        put(VSwitch::create(VButton::create("up.png"), VButton::create("off.png"), true)).at(kMiddle).in(stage());
    const auto cursor = Node::create();
    toggle->setCursor(cursor, {150, 50}, {50, 50});
    std::vector<bool> told;
    toggle->statusCallback = [&](bool on) { told.push_back(on); };

    // The switch is on already, so even a call that asks for the callback tells nothing. The later
    // setStatus(false) does change it, but silently, so the two taps alone are told.
    toggle->setStatus(true, true);
    pupil.tapAt(kMiddle).wait(0.25f);
    EXPECT_FLOAT_EQ(cursor->x(), 50);
    pupil.tapAt(kMiddle);
    toggle->setStatus(false);
    EXPECT_THAT(told, ElementsAre(false, true));
}

TEST_F(ButtonsTest, TabViewKeepsExactlyOneTabSelected) {
    auto* tabs = put(VTabView::create()).in(stage());
    float x = 0;
    for (const char* name : {"a", "b", "c"}) {
        tabs->addMenu(put(VButton::create("up.png", "down.png", "off.png")).at(x += 300, 500).named(name).node(), name);
    }
    std::string visited;
    tabs->switchCallback = [&](const std::string& name) { visited += name; };

    // No tab is selected yet, so neither call does anything. The second tap on b, the unknown name
    // and the step past c change nothing either, which leaves b, c, b.
    tabs->switchToNext();
    tabs->switchToPrev();
    pupil.tap("b").tap("b");
    tabs->switchTo("unknown");
    tabs->switchToNext();
    tabs->switchToNext();
    tabs->switchToPrev();
    EXPECT_EQ(visited, "bcb");
    EXPECT_EQ(face(tabs->child("a")) + face(tabs->child("b")) + face(tabs->child("c")), "up.pngoff.pngup.png");

    // The callback switches again while the switch to a is still being told; c has to win, and a
    // must not stay selected.
    tabs->switchCallback = [&](const std::string& name) {
        if (name == "a") tabs->switchTo("c");
    };
    pupil.tap("a");
    EXPECT_EQ(face(tabs->child("a")) + face(tabs->child("b")) + face(tabs->child("c")), "up.pngup.pngoff.png");
}

}  // namespace
}  // namespace qm::test
