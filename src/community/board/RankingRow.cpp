/*
 * Builds one line of a ranking, whose look depends on which ranking it is and whether the row is
 * the viewer's own. The constructor lays out everything from left to right: place, movement,
 * portrait, name, figures and thumb-up. Nothing is updated later, so changed data needs a new row.
 * The thumb-up callback is supplied by the owner after construction.
 */
#include "community/board/RankingRow.h"

#include <cstdlib>

#include "community/board/BoardParts.h"
#include "community/board/ThumbUps.h"
#include "services/screen/ScreenKit.h"

namespace qm {

RankingRow::RankingRow(Ranking ranking, const Json& pupil, int place, bool isOwn) {
    const bool isTop = ranking == Ranking::Top;
    initWithImage(format(isTop ? "cp_rbg%d.png" : "cp_rnbg%d.png", isOwn ? 2 : 1), "", "");
    setName(format("row_%d", pupil["id"].asInt()));
    addPlace(place);
    // The top ranking shows no movement, and its portrait and name move 60 to the left into the
    // gap.
    if (!isTop) addMovement(pupil["no"].asInt(), place);

    const float shift = isTop ? -60 : 0;
    addRowPortrait(this, pupil, {235 + shift, 54}, {325 + shift, 54}, isOwn);
    const Json& name = pupil[ranking == Ranking::Class ? "realname" : "nickname"];
    putBoldLabel(UTF8Utils::ellipsis(name.view(), isTop ? 13 : 9), 40, isOwn ? kBoardGreen : kBoardBrown)
        .anchored(anchor::kLeft)
        .at(365 + shift, 54)
        .in(this);
    addFigures(ranking, pupil, isOwn);

    // Nobody can give a thumb-up to themselves, and the top ranking offers none.
    if (isTop || isOwn) return;
    const auto give = [this] {
        // Looked up at the tap, because the callback is still empty while the constructor runs.
        if (thumbUpCallback) thumbUpCallback();
    };
    // Only the lowest bit counts: 1 and 3 mean given, 0 and 2 do not.
    putThumbUp((pupil["thumbuped"].asInt() & 1) != 0, give).at(1545, 51).in(this);
}

void RankingRow::addPlace(int place) {
    constexpr const char* kMedals[] = {"cp_first.png", "cp_second.png", "cp_third.png"};
    // Places 1 to 3 index the medals from 0, so a place below 1 must not be passed.
    if (place <= std::ssize(kMedals)) {
        putSprite(kMedals[place - 1]).at(57, 54).in(this);
    } else {
        putBitmapDigits("clan_rank_font", std::to_string(place)).at(57, 54).in(this);
    }
}

void RankingRow::addMovement(int previousPlace, int place) {
    // From place 5 to 3 gives 2, a rise; from 3 to 5 gives -2, a fall shown as 2. A former place
    // of 0 or less means there is none to compare, and the row counts as unmoved.
    const int risen = previousPlace > 0 ? previousPlace - place : 0;
    if (risen == 0) {
        putSprite("cp_equal.png").at(140, 54).named("equal").in(this);
        return;
    }
    putSprite(risen > 0 ? "cp_up.png" : "cp_down.png").at(140, 72).in(this);
    putBitmapDigits(risen > 0 ? "cp_upfont" : "cp_downfont", std::to_string(std::abs(risen)))
        .at(140, 32)
        .named(risen > 0 ? "up" : "down")
        .in(this);
}

void RankingRow::addFigures(Ranking ranking, const Json& pupil, bool isOwn) {
    // Each figure's node is named after its Json key, and an own row uses a different font.
    const auto putFigure = [&](const char* figure) -> Placement<VBitmapLabel> {
        return putBitmapDigits(isOwn ? "clan_mefont" : "clan_other_font", std::to_string(pupil[figure].asInt()))
            .named(figure);
    };
    if (ranking == Ranking::Top) {
        putFigure("stars").at(855, 54).in(this);
        putFigure("days").anchored(anchor::kLeft).at(1127, 51).in(this);
        putFigure("times").anchored(anchor::kLeft).at(1425, 51).in(this);
    } else {
        putFigure("stars").at(845, 54).in(this);
        putFigure("days").anchored(anchor::kLeft).at(1090, 51).in(this);
        putFigure("thumbups").anchored(anchor::kLeft).at(1354, 51).in(this);
    }
}

}  // namespace qm
