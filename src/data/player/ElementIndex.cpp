/*
 * Keeps track of where each id stands in the cached arrays, so that an element can be found, saved
 * or replaced without a search through its list. The elements stay in the cache; lists_ owns the
 * rows of each entry, and holders_ leads from an id to the lists that have it. Both must change
 * together, since holders_ keeps bare pointers into lists_. A lookup goes from holders_ to the
 * list with the highest indexing number, then to a position, and then to the cache again.
 */
#include "data/player/ElementIndex.h"

#include <climits>

#include "data/cache/CacheBase.h"

namespace qm {

// Elements that are not objects get no row but still count as a position, so rows match the array.
// The hint at the end makes insertion cheap when the ids come in ascending order.
IdPositions::IdPositions(const Json& list) : length_(list.size()) {
    int position = 0;
    for (const Json& element : list.elements()) {
        if (element.isObject()) byId_.emplace_hint(byId_.end(), element["id"].asInt(), position);
        ++position;
    }
}

int IdPositions::first(int id) const {
    const auto found = byId_.lower_bound({id, INT_MIN});
    return found != byId_.end() && found->first == id ? found->second : -1;
}

// Steps back from the first pair beyond the id. For the ids 5, 7, 5 the pairs are (5,0), (5,2),
// (7,1): the bound for 5 is (7,1), and one step back gives position 2.
int IdPositions::last(int id) const {
    auto found = byId_.upper_bound({id, INT_MAX});
    if (found == byId_.begin()) return -1;
    --found;
    return found->first == id ? found->second : -1;
}

std::vector<int> IdPositions::all(int id) const {
    std::vector<int> positions;
    for (auto found = byId_.lower_bound({id, INT_MIN}); found != byId_.end() && found->first == id; ++found)
        positions.push_back(found->second);
    return positions;
}

std::vector<int> IdPositions::ids() const {
    std::vector<int> ids;
    for (const auto& [id, position] : byId_) {
        if (ids.empty() || ids.back() != id) ids.push_back(id);
    }
    return ids;
}

// Erases the exact pair, so other elements with the same old id keep their rows. The length stays
// as it was, because an element is exchanged and none is added.
void IdPositions::replaced(int position, int was, const Json& now) {
    byId_.erase({was, position});
    if (now.isObject()) byId_.emplace(now["id"].asInt(), position);
}

void IdPositions::renumber(int from, int to) {
    if (from == to) return;
    // `all` returns a copy, so the set can be changed inside the loop.
    for (const int position : all(from)) {
        byId_.erase({from, position});
        byId_.emplace(to, position);
    }
}

Json& ElementIndex::index(const std::string& key, const std::function<void(Json&)>& renew) {
    Json& entry = cache_.get(key);
    // Rows are reused only if they were built since the latest keepRows and the array still has
    // the same length; otherwise everything is built anew.
    if (const auto known = lists_.find(key); keeping_ && known != lists_.end()) {
        List& list = *known->second;
        // Rows made without `renew` have not seen the elements that it would change.
        if (list.keptIn == replies_ && list.positions.length() == entry.size() && (list.renewed || !renew)) {
            for (const int position : std::exchange(list.edited, {})) {
                if (renew && position < entry.size()) renew(entry.elements()[position]);
            }
            // Even with its rows kept, the entry becomes the latest one, and so answers for ids
            // that other lists share.
            list.indexed = ++indexings_;
            return entry;
        }
    }
    build(key, entry, renew);
    return entry;
}

void ElementIndex::refresh(const std::string& key) {
    // Built without `renew`, so a later `index` call that passes one does not reuse these rows and
    // goes over all elements.
    if (lists_.contains(key)) build(key, cache_.get(key), {});
}

void ElementIndex::build(const std::string& key, Json& entry, const std::function<void(Json&)>& renew) {
    if (renew) {
        // Comes before the rows are made, so they show the elements as `renew` leaves them.
        for (Json& element : entry.elements()) renew(element);
    }
    auto& slot = lists_[key];
    if (slot) {
        // The old ids are known only from the old rows, so they must be let go before the
        // positions are overwritten.
        for (const int id : slot->positions.ids()) letGo(id, slot.get());
    } else {
        slot = std::make_unique<List>();
        slot->key = key;
    }
    List& list = *slot;
    list.positions = IdPositions(entry);
    // The old holders are gone by now, so no pointer to the erased list remains.
    if (list.positions.empty()) {
        lists_.erase(key);
        return;
    }
    for (const int id : list.positions.ids()) hold(id, &list);
    list.indexed = ++indexings_;
    // While rows are kept, replies_ is at least 1, so 0 never matches and such rows are rebuilt at
    // the next indexing.
    list.keptIn = keeping_ ? replies_ : 0;
    list.renewed = static_cast<bool>(renew);
    list.edited.clear();
}

void ElementIndex::hold(int id, List* list) {
    holders_.emplace(id, list);
}

void ElementIndex::letGo(int id, List* list) {
    // Other lists may hold the same id, so only the pair with this list is erased, not the whole
    // key.
    auto [holder, end] = holders_.equal_range(id);
    while (holder != end && holder->second != list) ++holder;
    if (holder != end) holders_.erase(holder);
}

std::optional<ElementIndex::Row> ElementIndex::rowOf(int id) {
    List* latest = nullptr;
    for (auto [holder, end] = holders_.equal_range(id); holder != end; ++holder) {
        if (!latest || holder->second->indexed > latest->indexed) latest = holder->second;
    }
    if (!latest) return std::nullopt;
    const int position = latest->positions.last(id);
    const Json& element = cache_.get(latest->key)[position];
    // The entry may have changed since it was indexed, so a row counts only if the element there
    // still has the id.
    if (!element.isObject() || element["id"].asInt() != id) return std::nullopt;
    return Row{latest, position};
}

Json* ElementIndex::find(int id) {
    const auto row = rowOf(id);
    return row ? &cache_.get(row->list->key).elements()[row->position] : nullptr;
}

void ElementIndex::save(int id) {
    if (const auto row = rowOf(id)) {
        cache_.save(row->list->key);
        edited(row->list->key, row->position);
    }
}

std::optional<ElementIndex::Place> ElementIndex::replace(int id, const Json& value) {
    const auto row = rowOf(id);
    if (!row) return std::nullopt;
    List& list = *row->list;
    cache_.get(list.key).elements()[row->position] = value;
    cache_.save(list.key);
    edited(list.key, row->position);
    // An element that keeps its id keeps its row.
    if (!value.isObject() || value["id"].asInt() != id) {
        const int now = value["id"].asInt();
        // Must be read before the rows change: afterwards the new id is always present, and the
        // list would never be entered as its holder.
        const bool held = value.isObject() && list.positions.holds(now);
        list.positions.replaced(row->position, id, value);
        // Another element may still have the old id. With the ids 5, 5 and the last one replaced
        // by 9, the list goes on holding 5 at position 0.
        if (!list.positions.holds(id)) letGo(id, &list);
        if (value.isObject() && !held) hold(now, &list);
        list.indexed = ++indexings_;
    }
    return Place{list.key, row->position};
}

void ElementIndex::edited(const std::string& key, int position) {
    // Without kept rows the next indexing looks at every element anyway, so there is nothing to
    // note.
    if (!keeping_) return;
    if (const auto known = lists_.find(key); known != lists_.end()) known->second->edited.push_back(position);
}

void ElementIndex::dropKeptRows() {
    // The rows themselves stay and `find` goes on using them; only their reuse by `index` ends.
    keeping_ = false;
    for (auto& [key, list] : lists_) list->edited.clear();
}

}  // namespace qm
