// Throwaway in-memory store until the SQLite one lands on main; remove then.
#include <map>
#include <variant>

#include "engine/prefs/PrefsStore.hpp"

namespace engine {
namespace {
using Value = std::variant<int, float, std::string>;
// A function-local static is built at first use, so callers in other files do not depend on the
// order of static initialisation. The transparent comparator lets find take a string_view without
// building a string.
std::map<std::string, Value, std::less<>>& Map() {
    static std::map<std::string, Value, std::less<>> map;
    return map;
}
// An empty path is the mark for a closed store, which IsOpen relies on.
std::string& OpenPath() {
    static std::string path;
    return path;
}
}  // namespace
bool PrefsStore::Open(const std::string& path) {
    // No file is read, so reopening the same path starts with no values.
    Map().clear();
    OpenPath() = path;
    return true;
}
void PrefsStore::Close() {
    Map().clear();
    OpenPath().clear();
}
bool PrefsStore::IsOpen() { return !OpenPath().empty(); }
const std::string& PrefsStore::Path() { return OpenPath(); }
int PrefsStore::GetInt(std::string_view key, int d) {
    auto it = Map().find(key);
    // The stored type must match exactly: a key set with SetFloat reads as the default here,
    // without conversion.
    return it != Map().end() && std::holds_alternative<int>(it->second) ? std::get<int>(it->second) : d;
}
float PrefsStore::GetFloat(std::string_view key, float d) {
    auto it = Map().find(key);
    return it != Map().end() && std::holds_alternative<float>(it->second) ? std::get<float>(it->second) : d;
}
std::string PrefsStore::GetString(std::string_view key, std::string_view d) {
    auto it = Map().find(key);
    return it != Map().end() && std::holds_alternative<std::string>(it->second) ? std::get<std::string>(it->second)
                                                                                : std::string(d);
}
// Assigning replaces an earlier value even when it had another type.
void PrefsStore::SetInt(std::string_view key, int v) { Map()[std::string(key)] = v; }
void PrefsStore::SetFloat(std::string_view key, float v) { Map()[std::string(key)] = v; }
void PrefsStore::SetString(std::string_view key, std::string_view v) { Map()[std::string(key)] = std::string(v); }
bool PrefsStore::HasKey(std::string_view key) { return Map().find(key) != Map().end(); }
void PrefsStore::DeleteKey(std::string_view key) {
    auto it = Map().find(key);
    // Erasing by iterator avoids building a string, since map's erase takes no string_view key
    // before C++23.
    if (it != Map().end()) Map().erase(it);
}
void PrefsStore::DeleteAll() { Map().clear(); }
void PrefsStore::Save() {}
}  // namespace engine
