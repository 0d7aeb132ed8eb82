/*
 * Stores each value as text under its key, whatever setter wrote it, so a key has no fixed type
 * and a getter parses what it finds.
 */
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/core/Singleton.h"

namespace qm {

// Small device-local values, kept in an owner-only file in the writable directory. Every change is saved at once.
class UserDefaults : public Singleton<UserDefaults> {
public:
    // Public because Singleton constructs it; FileUtils needs its writable path by then.
    UserDefaults();

    bool has(const std::string& key) const { return values_.contains(key); }
    std::string getString(const std::string& key, const std::string& fallback = {}) const;
    int getInt(const std::string& key, int fallback = 0) const;
    std::int64_t getInt64(const std::string& key, std::int64_t fallback = 0) const;
    double getDouble(const std::string& key, double fallback = 0) const;
    bool getBool(const std::string& key, bool fallback = false) const;

    void setString(const std::string& key, const std::string& value);
    void setInt(const std::string& key, std::int64_t value);
    void setDouble(const std::string& key, double value);
    void setBool(const std::string& key, bool value);
    void remove(const std::string& key);

private:
    void save() const;

    // Empty when there was no writable directory at construction; values then live only in memory.
    std::string path_;
    std::map<std::string, std::string> values_;
};

}  // namespace qm
