#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/Json.h"

namespace qm {

class CacheBase;

// The positions of the objects of one array by their "id", kept as its elements change, so that each change costs
// what it changes.
class IdPositions {
public:
    IdPositions() = default;
    explicit IdPositions(const Json& list);

    // Of the array that it was made from.
    int length() const { return length_; }
    bool empty() const { return byId_.empty(); }
    bool holds(int id) const { return first(id) >= 0; }
    // -1 when no object has the id.
    int first(int id) const;
    int last(int id) const;
    // Ascending.
    std::vector<int> all(int id) const;
    // Each id once, ascending.
    std::vector<int> ids() const;

    // After the element at `position`, an object with the id `was`, became `now`.
    void replaced(int position, int was, const Json& now);
    // After every object with the id `from` took the id `to`.
    void renumber(int from, int to);

private:
    int length_ = 0;
    std::set<std::pair<int, int>> byId_;  // (id, position)
};

// Finds the elements of cached arrays by their "id". A row names an entry and a position rather than an address, so
// a replaced entry can never leave it dangling. Where several arrays hold an id, the one indexed last gives it, and
// within an array the last element with the id.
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
    // Replaces the element of the id by `value` and saves its entry; its entry then gives every id that it holds.
    // Where the element was, if it was found.
    struct Place {
        std::string key;
        int position = 0;
    };
    std::optional<Place> replace(int id, const Json& value);
    // Notes an element that was changed in place without the index, keeping its id.
    void edited(const std::string& key, int position);

    // Until `dropKeptRows`, an entry indexed once keeps its rows while its length holds: its elements are changed in
    // place, and indexing it again renews only those saved or noted since. One reply may patch a large list once for
    // each of its elements.
    void keepRows() {
        keeping_ = true;
        ++replies_;
    }
    void dropKeptRows();

private:
    struct List {
        std::string key;
        IdPositions positions;
        uint64_t indexed = 0;  // when it was last indexed
        uint64_t keptIn = 0;   // the reply that indexed it, whose rows it keeps
        bool renewed = false;
        std::vector<int> edited;
    };
    struct Row {
        List* list = nullptr;
        int position = 0;
    };

    std::optional<Row> rowOf(int id);
    void build(const std::string& key, Json& entry, const std::function<void(Json&)>& renew);
    void hold(int id, List* list);
    void letGo(int id, List* list);

    CacheBase& cache_;
    std::unordered_map<std::string, std::unique_ptr<List>> lists_;
    // The lists that hold each id.
    std::unordered_multimap<int, List*> holders_;
    uint64_t indexings_ = 0;
    uint64_t replies_ = 0;
    bool keeping_ = false;
};

}  // namespace qm
