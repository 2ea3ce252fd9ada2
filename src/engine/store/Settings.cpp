#include "engine/store/Settings.h"

#include "engine/services/Log.h"

namespace engine {

Settings::Settings(std::unique_ptr<SettingsBackend> backend) : backend_(std::move(backend)) {
    if (backend_) values_ = backend_->loadAll();
}

Settings::~Settings() = default;

namespace {
template <class T>
const T* findTyped(const std::map<std::string, SettingValue, std::less<>>& values,
                   std::string_view key) {
    auto it = values.find(key);
    if (it == values.end()) return nullptr;
    return std::get_if<T>(&it->second);
}
}  // namespace

int Settings::getInt(std::string_view key, int defaultValue) const {
    const int* v = findTyped<int>(values_, key);
    return v ? *v : defaultValue;
}

float Settings::getFloat(std::string_view key, float defaultValue) const {
    const float* v = findTyped<float>(values_, key);
    return v ? *v : defaultValue;
}

std::string Settings::getString(std::string_view key, std::string_view defaultValue) const {
    const std::string* v = findTyped<std::string>(values_, key);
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
    std::string name(key);
    auto it = values_.find(key);
    if (it == values_.end()) {
        it = values_.emplace(name, value).first;
    } else {
        it->second = value;
    }
    if (backend_ && !backend_->write(name, value)) {
        Log::error("Saved setting '" + name +
                   "' could not be written; it is kept for this session only");
    }
    if (listener_) listener_(name, it->second);
}

void Settings::deleteAll() {
    values_.clear();
    if (backend_ && !backend_->deleteAll()) Log::error("Saved settings could not be wiped on disk");
}

}  // namespace engine
