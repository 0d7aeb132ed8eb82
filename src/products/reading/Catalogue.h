#pragma once

#include <functional>

#include "engine/scene/Node.h"
#include "products/reading/Book.h"

namespace qm {

class VPageLayout;

/// A book's units and items in two columns a screen, with a close button. Add it at the origin.
class Catalogue : public Node {
public:
    /// The book must outlive it; `place` is where its pager lies.
    static RefPtr<Catalogue> create(const Book& book, Rect place) { return makeRef<Catalogue>(book, place); }
    Catalogue(const Book& book, Rect place);

    /// Turns to the item that the page belongs to, and marks it.
    void markPage(int page);
    /// "1/2"
    std::string numbering() const;

    /// An item was tapped; the page is -1 when it names none.
    std::function<void(int page)> chooseCallback;
    std::function<void()> turnCallback;
    std::function<void()> closeCallback;

private:
    void loadScreen(Node* screenNode, int screen);
    RefPtr<Node> loadCatelogItem(int rowIndex);

    const Book& book_;
    VPageLayout* pager_;
    RefPtr<Node> mark_;
};

}  // namespace qm
