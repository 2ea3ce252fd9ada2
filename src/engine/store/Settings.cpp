#include "engine/store/Settings.h"

#include <algorithm>
#include <cmath>

#include "engine/services/Log.h"

namespace engine {

namespace {

bool isFiniteOrNotFloat(const SettingValue& value) {
    const float* real = std::get_if<float>(&value);
    return !real || std::isfinite(*real);
}

}  // namespace

Settings::Settings(std::unique_ptr<SettingsBackend> backend) : backend_(std::move(backend)) {
    if (!backend_) return;
    auto loaded = backend_->loadAll();
    values_.insert(loaded.begin(), loaded.end());
}

Settings::~Settings() {
    retryUnsaved();
}

template <class T>
const T* Settings::find(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return nullptr;
    return std::get_if<T>(&it->second);
}

int Settings::getInt(std::string_view key, int defaultValue) const {
    const int* v = find<int>(key);
    return v ? *v : defaultValue;
}

float Settings::getFloat(std::string_view key, float defaultValue) const {
    const float* v = find<float>(key);
    return v ? *v : defaultValue;
}

std::string Settings::getString(std::string_view key, std::string_view defaultValue) const {
    const std::string* v = find<std::string>(key);
    return v ? *v : std::string(defaultValue);
}

bool Settings::hasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void Settings::setInt(std::string_view key, int value) {
    store(key, value);
}
void Settings::setFloat(std::string_view key, float value) {
    store(key, value);
}
void Settings::setString(std::string_view key, std::string_view value) {
    store(key, std::string(value));
}

void Settings::store(std::string_view key, SettingValue value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        it = values_.emplace(std::string(key), std::move(value)).first;
    } else {
        it->second = std::move(value);
    }
    forgetUnsaved(key);
    retryUnsaved();
    const WriteOutcome outcome = persist(it->first, it->second);
    if (listener_) listener_(it->first, it->second, outcome);
}

WriteOutcome Settings::persist(const std::string& key, const SettingValue& value) {
    if (!isFiniteOrNotFloat(value)) {
        // SQLite would store a NaN as NULL, and an infinity is no sane amount of anything.
        Log::warning("Saved setting '" + key +
                     "' is not a finite number; it is kept for this session only");
        return {false, "not a finite number"};
    }
    if (!backend_) return {};
    WriteOutcome outcome = backend_->write(key, value);
    if (!outcome.stored) unsaved_.push_back(key);
    return outcome;
}

void Settings::retryUnsaved() {
    // One failure means the store is still out of reach: the rest waits for the next write.
    while (!unsaved_.empty()) {
        const std::string key = unsaved_.front();
        const SettingValue& value = values_.find(key)->second;  // a wipe clears the list too
        if (!backend_->write(key, value).stored) return;
        unsaved_.erase(unsaved_.begin());
        if (listener_) listener_(key, value, WriteOutcome{});
    }
}

void Settings::forgetUnsaved(std::string_view key) {
    unsaved_.erase(std::remove(unsaved_.begin(), unsaved_.end(), key), unsaved_.end());
}

void Settings::deleteAll() {
    values_.clear();
    unsaved_.clear();
    if (backend_) backend_->deleteAll();
}

}  // namespace engine
