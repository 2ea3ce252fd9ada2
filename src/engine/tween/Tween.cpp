/*
 * Adjusts, queries and ends one tween through a slot index and a generation, which are checked
 * against the engine's pool on each call. On a handle whose tween has ended the setters do nothing
 * and still return the handle, so a chain needs no checks of its own.
 */
#include "engine/tween/Tween.h"

#include <string>

#include "engine/services/Log.h"
#include "engine/tween/TweenEngine.h"

namespace engine {

TweenState* Tween::liveState() const {
    if (!engine_ || !engine_->pool_.isLive(index_, generation_)) return nullptr;
    return &engine_->pool_.state(index_);
}

TweenRecord* Tween::liveRecord() const {
    if (!engine_ || !engine_->pool_.isLive(index_, generation_)) return nullptr;
    return &engine_->pool_.record(index_);
}

Tween& Tween::setEase(Ease ease) {
    if (TweenState* s = liveState()) s->ease = ease;
    return *this;
}

Tween& Tween::setDelay(float seconds) {
    TweenState* s = liveState();
    if (!s) return *this;
    // Negated so that NaN, which fails every comparison, is caught along with negative delays.
    if (!(seconds >= 0.0f)) {
        Log::warning("Tween delay " + std::to_string(seconds) + " is not a time; using 0");
        seconds = 0.0f;
    }
    s->delay = seconds;
    return *this;
}

Tween& Tween::setLoops(int count, LoopType type) {
    TweenState* s = liveState();
    if (!s) return *this;
    if (count == 0 || count < -1) {
        Log::warning("Tween loop count " + std::to_string(count) + " is invalid; playing once");
        count = 1;
    }
    // Counts the plays after the first: 3 loops store 2, a single play stores 0, and endless stays
    // -1.
    s->playsLeft = count < 0 ? -1 : count - 1;
    // A shake played backward is just another shake.
    s->loopType = s->isShake() ? LoopType::Restart : type;
    return *this;
}

Tween& Tween::setRelative(bool relative) {
    if (TweenRecord* r = liveRecord()) r->relative = relative;
    return *this;
}

Tween& Tween::setId(int id) {
    if (TweenRecord* r = liveRecord()) {
        liveState()->idKind = TweenIdKind::Int;
        r->intId = id;
    }
    return *this;
}

Tween& Tween::setId(std::string_view id) {
    if (TweenRecord* r = liveRecord()) {
        liveState()->idKind = TweenIdKind::String;
        r->stringId.assign(id);
    }
    return *this;
}

Tween& Tween::setTarget(GameObject& target) {
    if (TweenState* s = liveState()) {
        s->target = Ref<GameObject>(&target);
        // The flag lets the engine tell a tween whose target is gone from one that never had a
        // target.
        s->set(TweenState::HasTarget, true);
    }
    return *this;
}

Tween& Tween::onUpdate(TweenCallback callback) {
    if (TweenRecord* r = liveRecord()) {
        r->onUpdate = callback;
        // Mirrors whether a callback is there, so passing an empty one switches updates off during
        // play.
        liveState()->set(TweenState::HasUpdate, static_cast<bool>(r->onUpdate));
    }
    return *this;
}

Tween& Tween::onComplete(TweenCallback callback) {
    if (TweenRecord* r = liveRecord()) r->onComplete = callback;
    return *this;
}

bool Tween::isActive() const {
    return liveState() != nullptr;
}

void Tween::kill() {
    if (!liveState()) return;
    TweenEngine::BusyScope busy(*engine_);
    engine_->pool_.retire(index_);
}

void Tween::complete() {
    if (!liveState()) return;
    // Held while the end callbacks run: the slot is not reused under them, and a step they ask for
    // is ignored.
    TweenEngine::BusyScope busy(*engine_);
    engine_->completeTween(index_);
}

}  // namespace engine
