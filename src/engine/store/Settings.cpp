/*
 * Answers reads from a typed map and carries finite writes on to a backend through a queue. A
 * setter changes the map, queues the change and tries a commit; a commit hands over the whole
 * queue, which is emptied only when the outcome says stored. While a group is open commits do
 * nothing, so its writes gather until the last group ends. pending_ and failureTold_ run in
 * parallel: whatever adds, replaces or removes an entry in one must do the same at that index in
 * the other.
 */
#include "engine/store/Settings.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>

#include "engine/services/Log.h"

namespace engine {

namespace {

bool isFiniteOrNotFloat(const SettingValue& value) {
    const float* real = std::get_if<float>(&value);
    return !real || std::isfinite(*real);
}

}  // namespace

Settings::Group::Group(Settings& settings) : settings_(settings) {
    ++settings_.openGroups_;
}

Settings::Group::~Group() {
    // Nested groups only count down: with two open, the inner end leaves 1 and commits nothing,
    // the outer reaches 0 and commits both groups' writes together.
    if (--settings_.openGroups_ == 0) settings_.retryUnsaved();
}

Settings::Settings(std::unique_ptr<SettingsBackend> backend) : backend_(std::move(backend)) {
    if (!backend_) return;
    auto loaded = backend_->loadAll();
    values_.insert(loaded.begin(), loaded.end());
}

Settings::~Settings() {
    saveBeforeClose();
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
    if (!isFiniteOrNotFloat(it->second)) {
        // SQLite would store a NaN as NULL, and an infinity is no sane amount of anything.
        Log::warning("Saved setting '" + it->first +
                     "' is not a finite number; it is kept for this session only");
        // An older finite value still queued for this key would otherwise be committed later,
        // although memory has moved on from it. What the backend already holds for the key is left
        // alone.
        forgetUnsaved(key);
        tell(SettingChange::set(it->first, it->second), {false, "not a finite number"});
        return;
    }
    queue(SettingChange::set(it->first, it->second));
    retryUnsaved();
}

void Settings::deleteAll() {
    values_.clear();
    // Whatever was still unsaved is wiped as well.
    pending_.clear();
    failureTold_.clear();
    // Queued after the clearing, so the wipe lands at index 0 and later writes follow it.
    queue(SettingChange::wipeAll());
    retryUnsaved();
}

void Settings::queue(SettingChange change) {
    // Within one commit only a wipe's place matters, and it is always first: a key waits once,
    // with its latest value, which has not been reported yet.
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        // Both kinds are checked because a wipe carries an empty key, which a Set under an empty
        // key would otherwise match and replace.
        if (change.kind == SettingChange::Kind::Set && pending_[i].key == change.key &&
            pending_[i].kind == SettingChange::Kind::Set) {
            // Replaced in place: with a=1, b=2 waiting, setting a to 3 leaves a=3, b=2. The flag
            // is reset since the new value's failure is news to the listener.
            pending_[i] = std::move(change);
            failureTold_[i] = false;
            return;
        }
    }
    pending_.push_back(std::move(change));
    failureTold_.push_back(false);
}

void Settings::forgetUnsaved(std::string_view key) {
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        if (pending_[i].kind == SettingChange::Kind::Set && pending_[i].key == key) {
            pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
            failureTold_.erase(failureTold_.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

void Settings::beginFrame() {
    waitLeftMilliseconds_ = kFrameWaitMilliseconds;
    retryUnsaved();
}

void Settings::retryUnsaved() {
    commitPending(waitLeftMilliseconds_);
}

void Settings::saveBeforeClose() {
    commitPending(kCloseWaitMilliseconds);
}

void Settings::commitPending(int waitMilliseconds) {
    if (pending_.empty() || openGroups_ > 0) return;
    const auto started = std::chrono::steady_clock::now();
    // Without a backend the default outcome counts as stored, so the queue still drains and the
    // listener hears success.
    const WriteOutcome outcome =
        backend_ ? backend_->commit(pending_, waitMilliseconds) : WriteOutcome{};
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - started)
                            .count();
    // A store still held after a wait is not waited for again before the next frame.
    waitLeftMilliseconds_ =
        outcome.stored ? std::max(0, waitLeftMilliseconds_ - static_cast<int>(waited)) : 0;
    if (outcome.stored) {
        for (const SettingChange& change : pending_) tell(change, outcome);
        pending_.clear();
        failureTold_.clear();
        return;
    }
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        // The whole queue stays for the next try, but only changes whose failure is still untold
        // are reported.
        if (failureTold_[i]) continue;
        failureTold_[i] = true;
        tell(pending_[i], outcome);
    }
}

void Settings::tell(const SettingChange& change, const WriteOutcome& outcome) const {
    if (listener_) listener_(change, outcome);
}

}  // namespace engine
