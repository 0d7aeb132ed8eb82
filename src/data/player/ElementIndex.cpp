#include "data/player/ElementIndex.h"

#include "data/cache/CacheBase.h"

namespace qm {

Json& ElementIndex::index(const std::string& key, const std::function<void(Json&)>& renew) {
    Json& entry = cache_.get(key);
    if (const auto kept = kept_.find(key); kept != kept_.end()) {
        // Rows made without `renew` have not seen the elements that it would change.
        if (kept->second.length == entry.size() && (kept->second.renewed || !renew)) {
            for (const int position : std::exchange(kept->second.edited, {})) {
                if (renew && position < entry.size()) renew(entry.elements()[position]);
            }
            return entry;
        }
    }
    dropRows(key);
    int position = 0;
    for (Json& element : entry.elements()) {
        if (renew) renew(element);
        if (element.isObject()) {
            const JsonRef row{key, position};
            const auto [found, added] = rows_.try_emplace(element["id"].asInt(), row);
            if (!added) {
                if (found->second.key != key) kept_.erase(found->second.key);
                found->second = row;
            }
        }
        ++position;
    }
    if (position > 0) indexed_.insert(key);
    if (keeping_) kept_[key] = {entry.size(), {}, static_cast<bool>(renew)};
    return entry;
}

void ElementIndex::refresh(const std::string& key) {
    if (dropRows(key)) index(key);
}

Json* ElementIndex::find(int id) {
    const auto row = rows_.find(id);
    if (row == rows_.end()) return nullptr;
    const auto& [key, position] = row->second;
    Json& entry = cache_.get(key);
    const bool stillThere = entry[position].isObject() && entry[position]["id"].asInt() == id;
    return stillThere ? &entry.elements()[position] : nullptr;
}

void ElementIndex::save(int id) {
    if (const auto row = rows_.find(id); row != rows_.end()) {
        cache_.save(row->second.key);
        edited(row->second.key, row->second.position);
    }
}

void ElementIndex::edited(const std::string& key, int position) {
    if (const auto kept = kept_.find(key); kept != kept_.end()) kept->second.edited.push_back(position);
}

void ElementIndex::dropKeptRows() {
    keeping_ = false;
    kept_.clear();
}

bool ElementIndex::dropRows(const std::string& key) {
    kept_.erase(key);
    if (indexed_.erase(key) == 0) return false;
    return std::erase_if(rows_, [&](const auto& row) { return row.second.key == key; }) > 0;
}

}  // namespace qm
