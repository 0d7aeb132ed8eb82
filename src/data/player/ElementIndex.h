#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/Json.h"

namespace qm {

class CacheBase;

// Finds the elements of cached arrays by their "id". A row names an entry and a position rather than an address, so
// a replaced entry can never leave it dangling.
class ElementIndex {
public:
    explicit ElementIndex(CacheBase& cache) : cache_(cache) {}

    // Replaces the rows of an entry by its present elements, and returns the entry. `renew` is called on each element
    // looked at anew: every element, unless the rows are kept (below).
    Json& index(const std::string& key, const std::function<void(Json&)>& renew = {});
    // The same for an entry that has been replaced, if it had rows.
    void refresh(const std::string& key);

    // Null when the id is unknown.
    Json* find(int id);
    // Saves the entry that holds the element.
    void save(int id);
    // Notes an element that was changed in place without the index.
    void edited(const std::string& key, int position);

    // Until `dropKeptRows`, an entry indexed once keeps its rows while they are all its own and its length holds: its
    // elements are changed in place, and indexing it again renews only those saved or noted since. One reply may
    // patch a large list once for each of its elements.
    void keepRows() { keeping_ = true; }
    void dropKeptRows();

private:
    struct JsonRef {
        std::string key;
        int position = 0;
    };
    struct Kept {
        int length = 0;
        std::vector<int> edited;
        bool renewed = false;
    };

    bool dropRows(const std::string& key);

    CacheBase& cache_;
    std::unordered_map<int, JsonRef> rows_;
    // The entries that gave rows, so that a key that gave none costs no look at the rows: a reply stores many entries,
    // and each store asks to drop the rows of its key.
    std::unordered_set<std::string> indexed_;
    bool keeping_ = false;
    std::unordered_map<std::string, Kept> kept_;
};

}  // namespace qm
