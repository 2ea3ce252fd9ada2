#include "engine/store/Settings.h"

namespace engine {

Settings::Settings(std::unique_ptr<SettingsBackend> backend) : backend_(std::move(backend)) {
    if (!backend_) return;
    auto loaded = backend_->loadAll();
    values_.insert(loaded.begin(), loaded.end());
}

Settings::~Settings() = default;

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
    if (backend_) backend_->write(it->first, it->second);
    if (listener_) listener_(it->first, it->second);
}

void Settings::deleteAll() {
    values_.clear();
    if (backend_) backend_->deleteAll();
}

}  // namespace engine
