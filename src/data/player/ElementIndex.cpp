#include "data/player/ElementIndex.h"

#include "data/cache/CacheBase.h"

namespace qm {

Json& ElementIndex::index(const std::string& key) {
    dropRows(key);
    Json& entry = cache_.get(key);
    int position = 0;
    for (const Json& element : entry.elements()) {
        if (element.isObject()) rows_[element["id"].asInt()] = {key, position};
        ++position;
    }
    if (position > 0) indexed_.insert(key);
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
    if (const auto row = rows_.find(id); row != rows_.end()) cache_.save(row->second.key);
}

bool ElementIndex::dropRows(const std::string& key) {
    if (indexed_.erase(key) == 0) return false;
    return std::erase_if(rows_, [&](const auto& row) { return row.second.key == key; }) > 0;
}

}  // namespace qm
