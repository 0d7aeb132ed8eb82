#pragma once

#include "engine/scene/Node.h"
#include "products/reading/Book.h"

namespace qm {

/// The place on a page that plays one clip when it is tapped. It belongs beside the page's picture, not inside it.
class DianduTrack : public Node {
public:
    static RefPtr<DianduTrack> create(const Book::Area& area, const Node& picture) {
        return makeRef<DianduTrack>(area, picture);
    }
    DianduTrack(const Book::Area& area, const Node& picture);

    /// The tag by which an area is found on its screen.
    static int tagOf(int trackId);

    void showTrackBorder();
    void hideTrackBorder() { removeAllChildren(); }
};

}  // namespace qm
