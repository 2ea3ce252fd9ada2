#include "engine/store/web/LocalStorageSettingsBackend.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/services/Log.h"
#include "engine/store/SettingText.h"

// clang-format off
EM_JS(int, orbkart_storage_available, (), {
    try {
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
            if (name !== null && name.startsWith(prefix)) {
                items[name.substring(prefix.length)] = localStorage.getItem(name);
            }
        }
    } catch (e) {
        return 0;
    }
    return allocateUTF8(JSON.stringify(items));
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

using StorageText = std::unique_ptr<char, decltype(&std::free)>;

bool isDamagedCopy(const std::string& name) {
    return name.rfind(kDamaged, 0) == 0;
}

}  // namespace

LocalStorageSettingsBackend::LocalStorageSettingsBackend(std::string prefix)
    : prefix_(std::move(prefix)) {}

bool LocalStorageSettingsBackend::available() {
    return orbkart_storage_available() != 0;
}

void LocalStorageSettingsBackend::reportOnce(bool& reported, const std::string& message) {
    if (reported) return;
    reported = true;
    Log::error(message);
}

std::map<std::string, SettingValue, std::less<>> LocalStorageSettingsBackend::loadAll() {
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
        if (isDamagedCopy(key) || !item.is_string()) continue;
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
        if (orbkart_storage_set((prefix_ + kDamaged + key).c_str(), stored.c_str())) {
            orbkart_storage_remove(name.c_str());
        }
    }
    return values;
}

WriteOutcome LocalStorageSettingsBackend::write(const std::string& key, const SettingValue& value) {
    const std::string name = prefix_ + key;
    if (orbkart_storage_set(name.c_str(), SettingText::encode(value).c_str())) return {};
    reportOnce(reportedRefusal_,
               "The browser's storage refuses a write (full, or not allowed): "
               "settings are kept for this visit only");
    return {false, "browser storage refused the write"};
}

void LocalStorageSettingsBackend::deleteAll() {
    const StorageText text(orbkart_storage_items(prefix_.c_str()), &std::free);
    const nlohmann::json items =
        text ? nlohmann::json::parse(text.get(), nullptr, false) : nlohmann::json();
    if (!items.is_object()) return;
    for (const auto& [key, item] : items.items()) {
        if (isDamagedCopy(key)) continue;
        if (!orbkart_storage_remove((prefix_ + key).c_str())) {
            reportOnce(reportedRemoval_, "The browser's storage refuses to forget settings");
        }
    }
}

}  // namespace engine
