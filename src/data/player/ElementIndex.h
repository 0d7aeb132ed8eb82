#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "base/Json.h"

namespace qm {

class CacheBase;

// Finds the elements of cached arrays by their "id". A row names an entry and a position rather than an address, so
// a replaced entry can never leave it dangling.
class ElementIndex {
public:
    explicit ElementIndex(CacheBase& cache) : cache_(cache) {}

    // Replaces the rows of an entry by its present elements, and returns the entry.
    Json& index(const std::string& key);
    // The same for an entry that has been replaced, if it had rows.
    void refresh(const std::string& key);

    // Null when the id is unknown.
    Json* find(int id);
    // Saves the entry that holds the element.
    void save(int id);

private:
    struct JsonRef {
        std::string key;
        int position = 0;
    };

    bool dropRows(const std::string& key);

    CacheBase& cache_;
    std::unordered_map<int, JsonRef> rows_;
    // The entries that gave rows, so that a key that gave none costs no look at the rows: a reply stores many entries,
    // and each store asks to drop the rows of its key.
    std::unordered_set<std::string> indexed_;
};

}  // namespace qm
