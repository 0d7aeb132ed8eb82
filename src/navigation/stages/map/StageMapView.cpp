#include "navigation/stages/map/StageMapView.h"

#include <algorithm>

#include "navigation/stages/map/StageItem.h"
#include "navigation/stages/map/StagePathTable.h"
#include "services/screen/ScreenKit.h"

namespace qm {
namespace {

// The layers beneath the stages, lowest first.
enum Depth { kGroundZ = -6, kSceneryZ, kVergeZ, kRoadZ, kDotZ, kBandZ };

// How far the ground goes on past the map's end, for when it is pulled beyond it.
constexpr float kSpareGround = 740;
constexpr float kGroundStretch = 1.3f;

struct Ornament {
    const char* frame;
    Vec2 foot;
};

// What stands beside each section of the path, clear of every place that a stage can take.
constexpr Ornament kScenery[] = {
    {"s_house.png", {95, 120}},      {"s_tree.png", {725, 105}},        {"s_flowers.png", {850, 40}},
    {"s_pond.png", {120, -300}},     {"s_mushrooms.png", {640, -310}},  {"s_pines.png", {1290, 130}},
    {"s_flowers.png", {1230, -190}}, {"s_bush.png", {1790, 190}},       {"s_windmill.png", {2060, 90}},
    {"s_pond.png", {2070, -310}},    {"s_tree.png", {2340, 125}},       {"s_flowers.png", {1700, -70}},
    {"s_pines.png", {2830, 120}},    {"s_mushrooms.png", {2230, -190}}, {"s_bush.png", {2840, -270}},
    {"s_flowers.png", {3220, -10}},  {"s_tree.png", {3620, 135}},       {"s_pond.png", {3470, -320}},
    {"s_bush.png", {1380, -630}},    {"s_flowers.png", {760, -600}},    {"s_mushrooms.png", {330, -620}},
    {"s_bush.png", {2300, -630}},    {"s_mushrooms.png", {2750, -590}}, {"s_flowers.png", {3400, -600}},
    {"s_bush.png", {480, 340}},      {"s_mushrooms.png", {1050, 350}},  {"s_flowers.png", {1560, 350}},
    {"s_bush.png", {2560, 350}},     {"s_flowers.png", {3150, 350}},
};

Vec2 onMap(Vec2 pathPoint) {
    return pathPoint + Vec2{0, middleY() - 40};
}

std::string itemName(int stageId) {
    return format("stage_%d", stageId);
}

}  // namespace

// Stretched further on a screen taller than 4:3, so that the ground still reaches the horizon and the bottom edge.
void addGround(Node* parent, float right, int z) {
    for (float x = -555; x < right; x += 202) {
        putSprite("g_bg.png")
            .at(x, middleY() - 50)
            .with([](Sprite& ground) {
                ground.setScale(1, std::max(kGroundStretch, (screenHeight() - 100) / ground.height()));
            })
            .z(z)
            .in(parent);
    }
}

StageMapView::StageMapView(const Json& stages, const Options& options) {
    content_ = putGroup().at(options.margin, 0).in(this);
    float width = kScreenWidth;
    int index = 0;
    for (const Json& stage : stages.elements()) {
        addStage(stage, index++);
        addTrail(stage);
        width = std::max(width, StagePathTable::centerOf(stage).x + options.runOut);
    }
    content_->setSize({width, screenHeight()});
    avatar_ = putGroup().named("avatar").in(content_);

    const float fullWidth = width + 2 * options.margin;
    addGround(content_, fullWidth + kSpareGround, kGroundZ);
    addScenery(fullWidth + kSpareGround);
    if (options.sectionBands) addBands(stages);

    setSize({kScreenWidth, screenHeight()});
    setInnerContainerSize({fullWidth, screenHeight()});
    setDirection(Direction::Horizontal);
    setBounceEnabled(true);
}

void StageMapView::addStage(const Json& stage, int index) {
    const int id = stage["id"].asInt();
    auto* item = put(StageItem::create(stage))
                     .at(onMap(StagePathTable::centerOf(stage)))
                     .named(itemName(id))
                     .tagged(10000 + index)
                     .in(content_);
    item->clickCallback = [this, id] {
        if (stageCallback) stageCallback(id);
    };
}

void StageMapView::addTrail(const Json& stage) {
    // The dots lie so close that the two wide ones merge into a road with a verge.
    for (const Vec2 dot : StagePathTable::trailTo(stage)) {
        putSprite("s_verge.png").at(onMap(dot)).z(kVergeZ).in(content_);
        putSprite("s_road.png").at(onMap(dot)).z(kRoadZ).in(content_);
        putSprite("s_point.png").at(onMap(dot)).z(kDotZ).in(content_);
    }
}

void StageMapView::addScenery(float width) {
    for (float left = 0; left < width; left += StagePathTable::kSectionWidth) {
        for (const auto& [frame, foot] : kScenery) {
            if (left + foot.x > width) continue;
            putSprite(frame).anchored(anchor::kBottom).at(onMap(foot) + Vec2{left, 0}).z(kSceneryZ).in(content_);
        }
    }
    putSprite("g_bg_logo.png").at(1680, 85).z(kSceneryZ).in(content_);
}

void StageMapView::addBands(const Json& stages) {
    constexpr float kBandHeight = 70;
    constexpr float kPlateBottom = 125;  // how far a stage's name plate reaches below its centre
    // A plate closer than this above a band would seem to stand on it.
    constexpr float kClearance = 40;
    // An eighth of the way up, but in a window taller than 4:3 no further below the stages than there: the bands name
    // the stages above them.
    constexpr float kFurthestBelowStages = 500;
    const float bandY = std::max(screenHeight() * 0.125f, onMap({}).y - kFurthestBelowStages);
    const float clearBelow = bandY + kBandHeight / 2 + kClearance + kPlateBottom - onMap({}).y;
    int index = 0;
    for (const auto& [name, left, right] : StagePathTable::bandsOf(stages, clearBelow)) {
        const float width = std::max(right - left, 0.f);
        auto* band = putNineSlice(format("s_section_bg_%d.png", index % 2), width, kBandHeight)
                         .at((left + right) / 2, bandY)
                         .z(kBandZ)
                         .named(format("band_%d", index))
                         .in(content_);
        ++index;
        auto* label = putLabel(name, 32, StageItem::kNameColor).centeredIn(band);
        if (label && label->width() > width - 10) label->setString(UTF8Utils::ellipsis(name, (width - 30) / 32));
    }
}

StageItem* StageMapView::itemOf(int stageId) const {
    return content_->child<StageItem>(itemName(stageId));
}

void StageMapView::comeIn(int place) {
    const int first = std::max(1, place - 3);
    for (const auto& child : content_->children()) {
        if (auto* item = dynamic_cast<StageItem*>(child.get()))
            item->comeIn(0.05f * static_cast<float>(std::max(0, item->place() - first)));
    }
}

Vec2 StageMapView::positionOf(int stageId) const {
    const auto* item = itemOf(stageId);
    return item ? item->position() : Vec2{};
}

Vec2 StageMapView::avatarPositionOn(int stageId) const {
    const auto* item = itemOf(stageId);
    return positionOf(stageId) + Vec2{-5, item && item->type() == ExerciseType::Timed ? 179.f : 169.f};
}

float StageMapView::offsetFor(int stageId) const {
    return positionOf(stageId).x - kMiddleX;
}

}  // namespace qm
