/*
 * Draws pictures into one packed texture with a property list of their places, or onto a captioned
 * page for viewing. For a texture, frames with equal identity are first merged, then the distinct
 * pictures are measured and packed at the finest scale that fits, and only then rendered. A
 * picture and its slot share one index throughout, and a separate table leads from each frame to
 * that index.
 */
#include "tools/art/media/Sheet.h"

#include <cmath>

#include "tools/art/media/Packer.h"
#include "tools/art/paint/Text.h"
#include "tools/art/pipeline/Files.h"
#include "tools/art/recipes/Picture.h"

namespace qm::art {
namespace {

constexpr int kLargestTexture = 4096;

// The packer fills in x and y but leaves the slots in place, so slots[i] stays with the i-th
// picture.
struct Layout {
    double scale = 0;
    int width = 0, height = 0;
    std::vector<Slot> slots;
};

// Packs at several widths and keeps the layout with the least area, or returns nothing if none
// fits the largest texture.
std::optional<Layout> layOut(const std::vector<Picture>& pictures, double scale) {
    // The width starts at 4 so that an empty list still gives a valid image.
    Layout layout{scale, 4, 0, {}};
    double area = 0;
    for (const Picture& picture : pictures) {
        const Slot slot{picture.pixelWidth(scale), picture.pixelHeight(scale)};
        layout.slots.push_back(slot);
        layout.width = std::max(layout.width, slot.width + 2 * kSlotMargin);
        area += static_cast<double>(slot.width + 2 * kSlotMargin) * (slot.height + 2 * kSlotMargin);
    }
    // This must come before std::clamp, whose lower bound may not exceed its upper one, and before
    // packing, which needs every slot to fit the width.
    if (layout.width > kLargestTexture) return std::nullopt;

    std::optional<Layout> best;
    // The side of a square with the slots' total area is the first guess. An area of 1,000,000
    // tries widths 1000, 1250, 1500 and 2000.
    const int narrowest = std::clamp(static_cast<int>(std::sqrt(area)), layout.width, kLargestTexture);
    for (const int width : {narrowest, narrowest * 5 / 4, narrowest * 3 / 2, narrowest * 2}) {
        layout.width = std::min(width, kLargestTexture);
        layout.height = std::max(1, packSlots(layout.slots, layout.width));
        if (layout.height > kLargestTexture) continue;
        // Each packing overwrites the slot positions, so the whole layout is copied. On equal area
        // the earlier, narrower one stays.
        if (!best || layout.width * layout.height < best->width * best->height) best = layout;
    }
    return best;
}

Layout finestLayout(const std::vector<Picture>& pictures, const Place& blamed) {
    // Finest first, so the first layout that fits is the one wanted.
    for (const double scale : {0.75, 0.625, 0.5, 0.4}) {
        if (auto layout = layOut(pictures, scale)) return *layout;
    }
    blamed.fail("this sheet is too large for one texture");
}

std::string frameRecord(const std::string& name, const Slot& slot) {
    const auto integer = [](const std::string& key, int value) {
        return "<key>" + key + "</key><integer>" + std::to_string(value) + "</integer>";
    };
    return "<key>" + escapeXml(name) + "</key><dict>" + integer("x", slot.x) + integer("y", slot.y) +
           integer("width", slot.width) + integer("height", slot.height) + "</dict>\n";
}

}  // namespace

void requireDistinctNames(const std::vector<Entry>& entries) {
    // The pointers refer into entries, which does not change while the map lives.
    std::map<std::string, const Entry*> seen;
    for (const Entry& entry : entries) {
        const auto [first, isNew] = seen.emplace(entry.name, &entry);
        if (!isNew) entry.place.fail(entry.name + " is already made by " + first->second->place.text());
    }
}

void writeSheet(const std::vector<Entry>& frames, const Stock& stock, const fs::path& plist) {
    requireDistinctNames(frames);
    std::vector<Picture> pictures;
    std::vector<size_t> pictureOfFrame;
    std::map<std::string, size_t> known;
    for (const Entry& frame : frames) {
        // The current size is the index a new picture would get; a known identity keeps its old
        // one. Identities A, B, A give two pictures and the table 0, 1, 0.
        const auto [picture, isNew] = known.emplace(Picture::identity(frame), pictures.size());
        if (isNew) pictures.emplace_back(frame);
        pictureOfFrame.push_back(picture->second);
    }

    // With no frames there is no line to blame, so the output path stands in.
    const Layout layout = finestLayout(pictures, frames.empty() ? Place{plist} : frames.back().place);
    Image sheet(layout.width, layout.height);
    for (size_t i = 0; i < pictures.size(); ++i) {
        sheet.placeExtruded(pictures[i].render(stock, layout.scale), layout.slots[i].x, layout.slots[i].y);
    }

    std::string records;
    // Frames that share a picture get separate records with the same rectangle.
    for (size_t i = 0; i < frames.size(); ++i) records += frameRecord(frames[i].name, layout.slots[pictureOfFrame[i]]);
    writeFile(plist, propertyList("<key>scale</key><real>" + std::to_string(layout.scale) +
                                  "</real>\n<key>frames</key>\n<dict>\n" + records + "</dict>\n"));
    sheet.save(fs::path(plist).replace_extension(".png"));
}

void writeContactSheet(const std::vector<Entry>& entries, const Stock& stock, const fs::path& png) {
    constexpr int kWidth = 1800, kLargest = 580, kCaption = 20, kGap = 8;
    std::vector<Image> images;
    std::vector<Slot> slots;
    for (const Entry& entry : entries) {
        const Picture picture(entry);
        // Limits the longer side to 580 pixels: 1920x1080 is drawn at about 0.302, or 580x326.
        const double scale = std::min(0.75, 1.0 * kLargest / std::max(picture.pixelWidth(1), picture.pixelHeight(1)));
        images.push_back(picture.render(stock, scale));
        // Allows six pixels a character, so a 40-character name reserves 240 even under a narrow
        // picture.
        const int width = std::max(images.back().width(), static_cast<int>(entry.name.size()) * 6);
        // The width is capped because the packer requires a slot and its margins to fit the page.
        slots.push_back({std::min(width + kGap, kWidth - 2 * kSlotMargin), images.back().height() + kCaption + kGap});
    }
    const Image page(kWidth, std::max(1, packSlots(slots, kWidth)));
    Canvas canvas(page);
    canvas.rounded({0, 0, kWidth, 1.0 * page.height()}, 0).fill(parseColor("#8fa3ad"));
    for (size_t i = 0; i < slots.size(); ++i) {
        const Slot& slot = slots[i];
        canvas.paint(images[i], slot.x + (slot.width - images[i].width()) / 2, slot.y + kGap / 2);
        drawText(canvas, {1.0 * slot.x, 1.0 * slot.y + slot.height - kCaption, 1.0 * slot.width, kCaption - 2},
                 entries[i].name, {.fill = parseColor("black"), .size = 11, .family = "DejaVu Sans", .bold = false});
    }
    // A bare file name has an empty parent path; making it absolute first gives a real directory.
    fs::create_directories(fs::absolute(png).parent_path());
    page.save(png);
}

}  // namespace qm::art
