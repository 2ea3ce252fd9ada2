/*
 * Keeps settings as text items in localStorage under a prefix and reads them back through small
 * JavaScript functions that turn a storage exception into zero or null. A commit of several
 * changes stores the whole list as one item, applies the changes in order and then removes the
 * list. loadAll first replays a list that is still there, and only then reads the items. Text
 * coming from JavaScript is heap memory, owned and freed by StorageText. Refusals are latched in
 * two flags, so each kind reaches the log once per backend object.
 */
#include "engine/store/web/LocalStorageSettingsBackend.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/services/Log.h"
#include "engine/store/SettingText.h"

// clang-format off
EM_JS(int, orbkart_storage_available, (), {
    try {
        // typeof on an undeclared name gives 'undefined' instead of throwing, so a runtime without
        // localStorage answers 0 here.
        return typeof localStorage !== 'undefined' && localStorage !== null ? 1 : 0;
    } catch (e) {
        return 0;  // a browser that forbids storage throws on the mere look
    }
});

// Every item under the prefix, as a JSON object of names (without the prefix) to values.
EM_JS(char*, orbkart_storage_items, (const char* prefixText), {
    const prefix = UTF8ToString(prefixText);
    const items = {};
    try {
        for (let i = 0; i < localStorage.length; ++i) {
            const name = localStorage.key(i);
            // key(i) gives null for an index past the end, hence the check before startsWith.
            if (name !== null && name.startsWith(prefix)) {
                items[name.substring(prefix.length)] = localStorage.getItem(name);
            }
        }
    } catch (e) {
        // Null means that the storage could not be read. A storage with no matching item still
        // gives the text {}, so callers can tell the two apart.
        return 0;
    }
    return allocateUTF8(JSON.stringify(items));
});

// One item's text, or null when there is none.
EM_JS(char*, orbkart_storage_item, (const char* name), {
    try {
        const text = localStorage.getItem(UTF8ToString(name));
        // An item holding empty text comes back as an allocated empty string; an absent one
        // becomes null.
        return text === null ? 0 : allocateUTF8(text);
    } catch (e) {
        return 0;
    }
});

EM_JS(int, orbkart_storage_set, (const char* name, const char* value), {
    try {
        localStorage.setItem(UTF8ToString(name), UTF8ToString(value));
        return 1;
    } catch (e) {
        return 0;  // full, or refused
    }
});

EM_JS(int, orbkart_storage_remove, (const char* name), {
    try {
        // Removing a name that is not there is no error in localStorage, so this still returns 1.
        localStorage.removeItem(UTF8ToString(name));
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

namespace engine {

namespace {

constexpr const char* kDamaged = "damaged/";
// Never a setting's own item: the list of changes being applied.
constexpr const char* kListBeingApplied = "pending/changes";

using StorageText = std::unique_ptr<char, decltype(&std::free)>;

// rfind from position 0 can match only at the very start, so this is a prefix test.
bool isDamagedCopy(const std::string& name) {
    return name.rfind(kDamaged, 0) == 0;
}

// Names the backend writes for itself. Loading must not take them for settings, and a wipe must
// leave them: the wipe may be an entry of the stored list, whose later entries would be lost if
// the list went and the visit ended there.
bool isOwnItem(const std::string& name) {
    return isDamagedCopy(name) || name == kListBeingApplied;
}

// Order is kept, because a wipe followed by a set leaves one item while the reverse leaves none.
std::string listText(const std::vector<SettingChange>& changes) {
    nlohmann::json list = nlohmann::json::array();
    for (const SettingChange& change : changes) {
        if (change.kind == SettingChange::Kind::WipeAll) {
            list.push_back({{"wipe", true}});
        } else {
            list.push_back({{"key", change.key}, {"value", SettingText::encode(change.value)}});
        }
    }
    return list.dump();
}

// Empty when the text is not such a list.
std::optional<std::vector<SettingChange>> listOf(const char* text) {
    // The last argument turns parse exceptions off: bad text gives a discarded value, which is not
    // an array and fails the next check.
    const nlohmann::json list = nlohmann::json::parse(text, nullptr, false);
    if (!list.is_array()) return std::nullopt;
    std::vector<SettingChange> changes;
    for (const auto& entry : list) {
        if (!entry.is_object()) return std::nullopt;
        if (entry.value("wipe", false)) {
            changes.push_back(SettingChange::wipeAll());
            continue;
        }
        const auto key = entry.find("key");
        const auto value = entry.find("value");
        if (key == entry.end() || value == entry.end() || !key->is_string() || !value->is_string())
            return std::nullopt;
        std::optional<SettingValue> decoded = SettingText::decode(value->get<std::string>());
        // One bad entry rejects the whole list, so no part of it is applied.
        if (!decoded) return std::nullopt;
        changes.push_back(SettingChange::set(key->get<std::string>(), std::move(*decoded)));
    }
    return changes;
}

}  // namespace

LocalStorageSettingsBackend::LocalStorageSettingsBackend(std::string prefix)
    : prefix_(std::move(prefix)) {}

bool LocalStorageSettingsBackend::available() {
    return orbkart_storage_available() != 0;
}

// The caller picks the flag for its kind of failure; once set it stays set, so repeated refusals
// do not fill the log.
void LocalStorageSettingsBackend::reportOnce(bool& reported, const std::string& message) {
    if (reported) return;
    reported = true;
    Log::error(message);
}

// The list is replayed from its first entry even if some changes had landed. That is harmless,
// since an entry either wipes or sets an absolute value, and a second run over the same list ends
// in the same state.
void LocalStorageSettingsBackend::finishLeftList() {
    const std::string name = prefix_ + kListBeingApplied;
    const StorageText text(orbkart_storage_item(name.c_str()), &std::free);
    if (!text) return;
    if (const std::optional<std::vector<SettingChange>> changes = listOf(text.get())) {
        for (const SettingChange& change : *changes) {
            if (!apply(change)) return;  // tried again at the next visit
        }
    } else {
        Log::warning("Browser storage holds an unreadable list of saved changes; it is dropped");
    }
    // Reached after a full replay and also for unreadable text, so a bad list does not come back
    // at each start.
    orbkart_storage_remove(name.c_str());
}

std::map<std::string, SettingValue, std::less<>> LocalStorageSettingsBackend::loadAll() {
    // Comes first because the list may set or wipe the very items read below.
    finishLeftList();
    std::map<std::string, SettingValue, std::less<>> values;
    const StorageText text(orbkart_storage_items(prefix_.c_str()), &std::free);
    if (!text) {
        reportOnce(reportedRefusal_,
                   "The browser refuses its storage: settings are kept for this visit only");
        return values;
    }
    const nlohmann::json items = nlohmann::json::parse(text.get(), nullptr, false);
    if (!items.is_object()) return values;
    for (const auto& [key, item] : items.items()) {
        if (isOwnItem(key) || !item.is_string()) continue;
        const std::string& stored = item.get_ref<const std::string&>();
        if (std::optional<SettingValue> value = SettingText::decode(stored)) {
            values.emplace(key, std::move(*value));
            continue;
        }
        Log::warning("Saved setting '" + key +
                     "' in browser storage does not hold a finite value of its type; the "
                     "default is used");
        // Kept for whoever looks, then dropped so that the next visit does not warn again.
        const std::string name = prefix_ + key;
        // The copy is written before the original goes, so a full storage that refuses the copy
        // does not cost the stored text.
        if (orbkart_storage_set((prefix_ + kDamaged + key).c_str(), stored.c_str())) {
            orbkart_storage_remove(name.c_str());
        }
    }
    return values;
}

// An empty list succeeds without touching the storage. The wait is left unnamed, as localStorage
// writes before it returns.
WriteOutcome LocalStorageSettingsBackend::commit(const std::vector<SettingChange>& changes, int) {
    const std::string listName = prefix_ + kListBeingApplied;
    const bool several = changes.size() > 1;
    bool stored = !several || orbkart_storage_set(listName.c_str(), listText(changes).c_str());
    // The first refused change stops the rest. A stored list then stays in place for
    // finishLeftList.
    for (std::size_t i = 0; stored && i < changes.size(); ++i) stored = apply(changes[i]);
    if (!stored) {
        reportOnce(reportedRefusal_,
                   "The browser's storage refuses a write (full, or not allowed): changes are "
                   "kept in memory and saved if it takes them again");
        return {false, "browser storage refused the write"};
    }
    // Removed last: until this point a visit that is cut short can still replay every change.
    if (several) orbkart_storage_remove(listName.c_str());
    return {};
}

bool LocalStorageSettingsBackend::apply(const SettingChange& change) {
    if (change.kind == SettingChange::Kind::WipeAll) return wipeAll();
    const std::string name = prefix_ + change.key;
    return orbkart_storage_set(name.c_str(), SettingText::encode(change.value).c_str()) != 0;
}

bool LocalStorageSettingsBackend::wipeAll() {
    // The names are taken as one snapshot first, since removing items while walking the storage by
    // index could skip some.
    const StorageText text(orbkart_storage_items(prefix_.c_str()), &std::free);
    const nlohmann::json items =
        text ? nlohmann::json::parse(text.get(), nullptr, false) : nlohmann::json();
    // A refused read leaves a null value and fails here, while a storage with nothing to wipe
    // gives {} and succeeds.
    if (!items.is_object()) return false;
    for (const auto& [key, item] : items.items()) {
        if (isOwnItem(key)) continue;
        if (!orbkart_storage_remove((prefix_ + key).c_str())) {
            reportOnce(reportedRemoval_, "The browser's storage refuses to forget settings");
            return false;
        }
    }
    return true;
}

}  // namespace engine
