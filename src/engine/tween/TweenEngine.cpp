/*
 * Creates tweens in pooled slots, moves them forward on each step and ends them by completion,
 * kill or loss of the target. A factory fills a slot's TweenState and TweenRecord; properties and
 * transforms read their start value only once the delay is over. From then on advance runs the
 * clock and apply writes the value through a setter or the Transform. Tweens that end in a step
 * gather in endedInStep_, and their callbacks run after the walk, in start order. A BusyScope is
 * held throughout, so that slots still in use are not handed out again.
 */
#include "engine/tween/TweenEngine.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/services/Log.h"

namespace engine {

namespace {

constexpr std::uint8_t kAxisX = 0b001;
constexpr std::uint8_t kAxisY = 0b010;
constexpr std::uint8_t kAxisZ = 0b100;

Vec4 toVec4(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}

// The Quat constructor takes w first, while the Vec4 keeps it last.
Quat toQuat(const Vec4& v) {
    return Quat(v.w, v.x, v.y, v.z);
}

Quat slerpShortest(const Quat& from, const Quat& to, float t) {
    // The ends are returned untouched, so a finished turn lands exactly on the rotation asked for.
    if (t == 0.0f) return from;
    if (t == 1.0f) return to;
    // A quaternion and its negative are the same rotation; the one with a non-negative dot product
    // lies on the shorter arc.
    return glm::slerp(from, glm::dot(from, to) < 0.0f ? -to : to, t);
}

// Axes whose bit is clear keep their current value, so moveX and moveY can run on one object
// together without undoing each other. Axis 1 tests 1 << 1 = 0b010, which is kAxisY.
Vec3 mixAxes(Vec3 current, const TweenState& s, std::uint8_t axes, float eased) {
    for (int axis = 0; axis < 3; ++axis) {
        if (axes & (1u << axis)) current[axis] = glm::mix(s.from[axis], s.to[axis], eased);
    }
    return current;
}

Quat rotationAt(const TweenState& s, float eased) {
    // Here from and to hold Euler angles, not quaternions. A turn of 360 degrees has the same
    // rotation at both ends, so interpolating quaternions would show no motion.
    if (s.rotateMode == RotateMode::FullTurn) {
        return quatFromEuler(glm::mix(Vec3(s.from), Vec3(s.to), eased));
    }
    return slerpShortest(toQuat(s.from), toQuat(s.to), eased);
}

// The height rides on the same eased progress as the ground track, so the arcs keep their shape
// whatever the ease; it is zero at every landing, the last one included.
Vec3 jumpAt(const TweenState& s, const TweenRecord& r, float eased) {
    // With 2 jumps and eased = 0.25, arcs is 0.5 and along is 0.5, so the height is 4 * power *
    // 0.25 = power, the top of the first arc. At eased = 1, along is 0 and so is the height.
    const float arcs = eased * static_cast<float>(r.jumps);
    const float along = arcs - std::floor(arcs);
    const float height = 4.0f * r.jumpPower * along * (1.0f - along);
    return glm::mix(Vec3(s.from), Vec3(s.to), eased) + Vec3(0.0f, height, 0.0f);
}

int mixInt(int from, int to, float eased) {
    // Worked out in double, because to - from can overflow an int and a float cannot hold every
    // int. From 0 to 10 at 0.26 gives 2.6, which rounds to 3.
    const double value = from + (static_cast<double>(to) - from) * eased;
    return static_cast<int>(std::lround(value));
}

}  // namespace

// Room for the tweens that end in one step of a busy frame, so ending them never allocates.
constexpr std::size_t kExpectedEndsPerStep = 512;

TweenEngine::TweenEngine(Random& random) : random_(random) {
    endedInStep_.reserve(kExpectedEndsPerStep);
}
TweenEngine::~TweenEngine() = default;

Tween TweenEngine::create(TweenKind kind, GameObject* target, float duration) {
    // The negated test also catches NaN.
    if (!(duration >= 0.0f)) {
        Log::warning("Tween duration " + std::to_string(duration) + " is not a time; using 0");
        duration = 0.0f;
    }
    // A tween created while the engine is busy is a newborn: the walk in progress leaves it for a
    // later step.
    const std::uint32_t index = pool_.acquire(busyDepth_ > 0);
    TweenState& s = pool_.state(index);
    s.kind = kind;
    s.duration = duration;
    TweenRecord& r = pool_.record(index);
    // Slots are recycled, so an index says nothing about age; this counter gives end callbacks
    // their order.
    r.startOrder = nextStartOrder_++;
    if (target) {
        s.target = Ref<GameObject>(target);
        s.set(TweenState::HasTarget, true);
    }
    return Tween(this, index, r.generation);
}

Tween TweenEngine::transformTween(TweenKind kind, GameObject& target, const Vec3& to,
                                  float duration, std::uint8_t axes) {
    Tween tween = create(kind, &target, duration);
    TweenState& s = pool_.state(tween.index_);
    s.to = Vec4(to, 0.0f);
    s.axes = axes;
    return tween;
}

Tween TweenEngine::move(GameObject& target, const Vec3& to, float duration) {
    return transformTween(TweenKind::Position, target, to, duration);
}
// The zeros on the other axes are not applied, since mixAxes skips axes outside the mask. The same
// holds for the other one-axis moves.
Tween TweenEngine::moveX(GameObject& target, float to, float duration) {
    return transformTween(TweenKind::Position, target, Vec3(to, 0, 0), duration, kAxisX);
}
Tween TweenEngine::moveY(GameObject& target, float to, float duration) {
    return transformTween(TweenKind::Position, target, Vec3(0, to, 0), duration, kAxisY);
}
Tween TweenEngine::moveZ(GameObject& target, float to, float duration) {
    return transformTween(TweenKind::Position, target, Vec3(0, 0, to), duration, kAxisZ);
}
Tween TweenEngine::localMove(GameObject& target, const Vec3& to, float duration) {
    return transformTween(TweenKind::LocalPosition, target, to, duration);
}
Tween TweenEngine::localMoveX(GameObject& target, float to, float duration) {
    return transformTween(TweenKind::LocalPosition, target, Vec3(to, 0, 0), duration, kAxisX);
}
Tween TweenEngine::localMoveY(GameObject& target, float to, float duration) {
    return transformTween(TweenKind::LocalPosition, target, Vec3(0, to, 0), duration, kAxisY);
}
Tween TweenEngine::localMoveZ(GameObject& target, float to, float duration) {
    return transformTween(TweenKind::LocalPosition, target, Vec3(0, 0, to), duration, kAxisZ);
}

Tween TweenEngine::rotate(GameObject& target, const Vec3& eulerTo, float duration,
                          RotateMode mode) {
    // The Euler target waits in the state as given. readStartValue turns it into the form the mode
    // needs once the start rotation is known.
    Tween tween = transformTween(TweenKind::Rotation, target, eulerTo, duration);
    pool_.state(tween.index_).rotateMode = mode;
    return tween;
}
Tween TweenEngine::localRotate(GameObject& target, const Vec3& eulerTo, float duration,
                               RotateMode mode) {
    Tween tween = transformTween(TweenKind::LocalRotation, target, eulerTo, duration);
    pool_.state(tween.index_).rotateMode = mode;
    return tween;
}

Tween TweenEngine::scale(GameObject& target, const Vec3& to, float duration) {
    return transformTween(TweenKind::Scale, target, to, duration);
}
Tween TweenEngine::scale(GameObject& target, float uniformTo, float duration) {
    return transformTween(TweenKind::Scale, target, Vec3(uniformTo), duration);
}

Tween TweenEngine::shake(TweenKind kind, GameObject& target, float duration, const Vec3& strength,
                         int vibrato, float randomness, bool fadeOut) {
    // These checks only warn; ShakePath::configure brings the values into range.
    if (vibrato < 1) {
        Log::warning("Shake vibrato " + std::to_string(vibrato) + " is below 1; using 1");
    }
    if (!(randomness >= 0.0f && randomness <= 180.0f)) {
        Log::warning("Shake randomness " + std::to_string(randomness) +
                     " is outside 0..180 degrees; clamping");
    }
    Tween tween = create(kind, &target, duration);
    // applyToTransform feeds the path raw progress, so an ease set later on the handle does not
    // bend a shake.
    pool_.state(tween.index_).ease = Ease::Linear;
    pool_.record(tween.index_).shake.configure(strength, vibrato, randomness, fadeOut);
    return tween;
}

Tween TweenEngine::shakePosition(GameObject& target, float duration, const Vec3& strength,
                                 int vibrato, float randomness, bool fadeOut) {
    return shake(TweenKind::ShakePosition, target, duration, strength, vibrato, randomness,
                 fadeOut);
}
Tween TweenEngine::shakeRotation(GameObject& target, float duration, const Vec3& strength,
                                 int vibrato, float randomness, bool fadeOut) {
    return shake(TweenKind::ShakeRotation, target, duration, strength, vibrato, randomness,
                 fadeOut);
}

Tween TweenEngine::jumpTween(TweenKind kind, GameObject& target, const Vec3& to, float power,
                             int jumps, float duration) {
    if (jumps < 1) {
        Log::warning("Jump count " + std::to_string(jumps) + " is below 1; using 1");
        // With no jumps, arcs in jumpAt would stay 0 and the object would slide along the ground.
        jumps = 1;
    }
    Tween tween = transformTween(kind, target, to, duration);
    TweenRecord& r = pool_.record(tween.index_);
    r.jumpPower = power;
    r.jumps = jumps;
    return tween;
}

Tween TweenEngine::jump(GameObject& target, const Vec3& to, float power, int jumps,
                        float duration) {
    return jumpTween(TweenKind::Jump, target, to, power, jumps, duration);
}
Tween TweenEngine::localJump(GameObject& target, const Vec3& to, float power, int jumps,
                             float duration) {
    return jumpTween(TweenKind::LocalJump, target, to, power, jumps, duration);
}

// A timer is a tween without a value: its duration is the wait and the action is its completion
// callback. It dies with the owner, without running the action. Calling onComplete on the returned
// handle replaces the action.
Tween TweenEngine::delay(GameObject& owner, float seconds, TweenCallback action) {
    Tween tween = create(TweenKind::Timer, &owner, seconds);
    tween.onComplete(std::move(action));
    return tween;
}

Tween TweenEngine::value(float from, float to, float duration, FloatSetter setter) {
    if (!setter) {
        // The empty handle has no engine, so options chained onto it do nothing.
        Log::error("Float tween without a setter: not started");
        return {};
    }
    Tween tween = create(TweenKind::Float, nullptr, duration);
    TweenState& s = pool_.state(tween.index_);
    s.from.x = from;
    s.to.x = to;
    pool_.floatSetter(tween.index_) = setter;
    return tween;
}

Tween TweenEngine::value(int from, int to, float duration, IntSetter setter) {
    if (!setter) {
        Log::error("Int tween without a setter: not started");
        return {};
    }
    Tween tween = create(TweenKind::Int, nullptr, duration);
    TweenRecord& r = pool_.record(tween.index_);
    // Kept as ints in the record, because the floats in the state are exact for all whole numbers
    // only up to 16777216.
    r.intFrom = from;
    r.intTo = to;
    r.setInt = setter;
    return tween;
}

Tween TweenEngine::property(GameObject& target, FloatGetter get, FloatSetter set, float to,
                            float duration) {
    if (!get || !set) {
        Log::error("Property tween on '" + target.name() + "' lacks a getter or a setter");
        return {};
    }
    Tween tween = create(TweenKind::Float, &target, duration);
    pool_.state(tween.index_).to.x = to;
    // No start value is stored here: the getter is called when the delay is over, so the tween
    // sets out from the value at that moment.
    pool_.record(tween.index_).getFloat = get;
    pool_.floatSetter(tween.index_) = set;
    return tween;
}

Tween TweenEngine::colorProperty(GameObject& target, ColorGetter get, ColorSetter set,
                                 const Color& to, float duration) {
    if (!get || !set) {
        Log::error("Colour tween on '" + target.name() + "' lacks a getter or a setter");
        return {};
    }
    Tween tween = create(TweenKind::Colour, &target, duration);
    pool_.state(tween.index_).to = to;
    TweenRecord& r = pool_.record(tween.index_);
    r.getColor = get;
    r.setColor = set;
    return tween;
}

// Retires the matching tweens and returns their number. No final value is applied and no end
// callback runs.
template <class Matches>
int TweenEngine::killWhere(Matches matches) {
    BusyScope busy(*this);
    int killed = 0;
    pool_.forEachAlive(pool_.usedSize(), [&](std::uint32_t i) {
        if (!matches(i)) return;
        pool_.retire(i);
        ++killed;
    });
    return killed;
}

// Tweens that callbacks start meanwhile are newborn and left alone, so a tween that restarts
// itself on completion cannot keep the loop going.
template <class Matches>
int TweenEngine::completeWhere(Matches matches) {
    BusyScope busy(*this);
    int completed = 0;
    pool_.forEachAlive(pool_.usedSize(), [&](std::uint32_t i) {
        // The order matters: completeTween has effects, so it comes last. It returns false for an
        // endless tween or a lost target, and those are not counted.
        if (pool_.state(i).isRunnable() && matches(i) && completeTween(i)) ++completed;
    });
    return completed;
}

bool TweenEngine::hasTargetObject(std::uint32_t index, const GameObject& target) const {
    // Slot and generation are compared together, so a tween tied to an earlier object in the same
    // slot does not match.
    const TweenState& s = pool_.state(index);
    return s.has(TweenState::HasTarget) && s.target.slot() == target.slot() &&
           s.target.generation() == target.generation();
}

bool TweenEngine::hasId(std::uint32_t index, int id) const {
    // The kind is tested first because the record may still hold an id of the other kind from an
    // earlier setId; the last one set counts.
    return pool_.state(index).idKind == TweenIdKind::Int && pool_.record(index).intId == id;
}

bool TweenEngine::hasId(std::uint32_t index, std::string_view id) const {
    return pool_.state(index).idKind == TweenIdKind::String && pool_.record(index).stringId == id;
}

int TweenEngine::kill(const GameObject& target) {
    return killWhere([&](std::uint32_t i) { return hasTargetObject(i, target); });
}
int TweenEngine::kill(int id) {
    return killWhere([&](std::uint32_t i) { return hasId(i, id); });
}
int TweenEngine::kill(std::string_view id) {
    return killWhere([&](std::uint32_t i) { return hasId(i, id); });
}
int TweenEngine::complete(const GameObject& target) {
    return completeWhere([&](std::uint32_t i) { return hasTargetObject(i, target); });
}
int TweenEngine::complete(int id) {
    return completeWhere([&](std::uint32_t i) { return hasId(i, id); });
}
int TweenEngine::complete(std::string_view id) {
    return completeWhere([&](std::uint32_t i) { return hasId(i, id); });
}

void TweenEngine::killAll() {
    killWhere([](std::uint32_t) { return true; });
}

std::size_t TweenEngine::activeCount() const {
    return pool_.liveCount();
}

void TweenEngine::step(float deltaSeconds) {
    // A nested step would walk the pool in the middle of a walk and clear endedInStep_ while its
    // callbacks are still running.
    if (busyDepth_ > 0) {
        Log::warning("Tween step asked for from inside a tween callback: ignored");
        return;
    }
    if (!(deltaSeconds > 0.0f)) {
        // Zero passes quietly; negative values and NaN are logged.
        if (deltaSeconds != 0.0f) {
            Log::warning("Tween step of " + std::to_string(deltaSeconds) + " s: ignored");
        }
        return;
    }
    BusyScope busy(*this);
    // Slots that callbacks hand out meanwhile hold newborns, which wait for the next step anyway.
    pool_.forEachAlive(pool_.usedSize(), [&](std::uint32_t index) {
        TweenState& s = pool_.state(index);
        // Shortcut for a step that stays inside the current play. With duration 1 and a step of
        // 0.25, elapsed 0.5 calls the setter at once, while elapsed 0.9 would pass the end and
        // goes through advance, which handles loops and endings.
        if (s.isPlainFloat() && s.elapsed + deltaSeconds < s.duration) {
            pool_.floatSetter(index)(s.advanceInsidePlay(deltaSeconds));
        } else if (s.isRunnable()) {
            advance(index, deltaSeconds);
        }
    });
    // The walk goes by slot, which depends on recycling; sorting makes callbacks run in the order
    // the tweens were created.
    sortEndedByStartOrder();
    // By index: a callback may end more tweens (complete) while this runs.
    for (std::size_t i = 0; i < endedInStep_.size(); ++i) runEndCallbacks(endedInStep_[i]);
    endedInStep_.clear();
}

void TweenEngine::advance(std::uint32_t index, float seconds) {
    TweenState& s = pool_.state(index);
    // A tween whose target is gone ends silently: no last value and no callbacks.
    if (s.has(TweenState::HasTarget) && !s.target) {
        pool_.retire(index);
        return;
    }
    // begin takes the rest of the delay out of seconds, so the clock below gets only what is left.
    // A delay of 0.3 and a step of 0.5 leave 0.2 for the first play.
    if (!s.has(TweenState::Started) && !begin(index, seconds)) return;
    const ClockStep clock = s.advance(seconds);
    if (clock == ClockStep::Ended) {
        finish(index, true);
        return;
    }
    // A shake path only moves forward, so each further play needs a fresh one.
    if (clock == ClockStep::NewPlay && s.isShake()) pool_.record(index).shake.restart(random_);
    if (!apply(index, s.progress())) return;
    // The setter called by apply may have killed this tween, so Alive is tested again before its
    // callback runs.
    if (s.has(TweenState::Alive) && s.has(TweenState::HasUpdate)) pool_.record(index).onUpdate();
}

bool TweenEngine::begin(std::uint32_t index, float& seconds) {
    TweenState& s = pool_.state(index);
    // A delay equal to the step does not wait: the tween starts with 0 seconds left and applies
    // its start value.
    if (s.delay > seconds) {
        s.delay -= seconds;
        return false;
    }
    seconds -= s.delay;
    s.delay = 0.0f;
    s.set(TweenState::Started, true);
    readStartValue(index);
    // Reading the start value can end the tween, either because the target is gone or because a
    // getter killed it.
    return s.has(TweenState::Alive);
}

// Fixes the start and turns a relative end into an absolute one. The Started flag lets this happen
// once per tween; a second run would add the start value to the end again.
void TweenEngine::readStartValue(std::uint32_t index) {
    TweenState& s = pool_.state(index);
    TweenRecord& r = pool_.record(index);
    if (s.kind == TweenKind::Int) {
        // From 5 with a relative 3, the end becomes 8.
        if (r.relative) r.intTo += r.intFrom;
        return;
    }
    if (s.kind == TweenKind::Timer) return;
    if (s.kind == TweenKind::Float || s.kind == TweenKind::Colour) {
        // Plain values were given their start; properties read it now.
        if (r.getFloat) s.from.x = r.getFloat();
        if (r.getColor) s.from = r.getColor();
        if (r.relative) s.to += s.from;
        return;
    }
    GameObject* object = s.target.get();
    if (!object) {
        pool_.retire(index);
        return;
    }
    const Transform& t = object->transform();
    switch (s.kind) {
        case TweenKind::Position:
        case TweenKind::Jump:
            s.from = Vec4(t.position(), 0.0f);
            break;
        case TweenKind::LocalPosition:
        case TweenKind::LocalJump:
            s.from = Vec4(t.localPosition(), 0.0f);
            break;
        case TweenKind::Scale:
            s.from = Vec4(t.localScale(), 0.0f);
            break;
        case TweenKind::Rotation:
        case TweenKind::LocalRotation: {
            const Quat current = s.kind == TweenKind::Rotation ? t.rotation() : t.localRotation();
            const Vec3 given(s.to);
            const Vec3 startEuler = eulerFromQuat(current);
            // Relative turns are added as Euler angles in both modes: a start of 30 degrees and a
            // given 90 end at 120 about that axis.
            const Vec3 endEuler = r.relative ? startEuler + given : given;
            if (s.rotateMode == RotateMode::FullTurn) {
                s.from = Vec4(startEuler, 0.0f);
                s.to = Vec4(endEuler, 0.0f);
            } else {
                s.from = toVec4(current);
                s.to = toVec4(quatFromEuler(endEuler));
            }
            // Returns instead of breaking out: the relative part is already in endEuler, and the
            // addition after the switch would spoil the quaternions.
            return;
        }
        case TweenKind::ShakePosition:
            // This is the rest position that the offsets are added to. Each step writes rest plus
            // offset, so other changes to the local position during the shake are overwritten.
            s.from = Vec4(t.localPosition(), 0.0f);
            r.shake.restart(random_);
            return;
        case TweenKind::ShakeRotation:
            s.from = toVec4(t.localRotation());
            r.shake.restart(random_);
            return;
        case TweenKind::Float:
        case TweenKind::Int:
        case TweenKind::Colour:
        case TweenKind::Timer:
            return;
    }
    // Reached by moves, jumps and scales. A start of (1, 0, 0) and a relative (2, 0, 0) give the
    // end (3, 0, 0).
    if (r.relative) s.to += s.from;
}

// Returns false only when a needed target is gone, after retiring the tween. Callers then stop, so
// no callback follows.
bool TweenEngine::apply(std::uint32_t index, float progress) {
    TweenState& s = pool_.state(index);
    if (s.kind == TweenKind::Float) {
        pool_.floatSetter(index)(s.floatAt(progress));
        return true;
    }
    TweenRecord& r = pool_.record(index);
    if (s.kind == TweenKind::Int) {
        r.setInt(mixInt(r.intFrom, r.intTo, evaluateEase(s.ease, progress)));
        return true;
    }
    if (s.kind == TweenKind::Colour) {
        r.setColor(glm::mix(s.from, s.to, evaluateEase(s.ease, progress)));
        return true;
    }
    GameObject* object = s.target.get();
    if (!object) {
        pool_.retire(index);
        return false;
    }
    // Tested after the target, so that a timer whose owner has gone returns false and its action
    // does not run.
    if (s.kind == TweenKind::Timer) return true;
    applyToTransform(index, *object, progress);
    return true;
}

void TweenEngine::applyToTransform(std::uint32_t index, GameObject& object, float progress) {
    const TweenState& s = pool_.state(index);
    TweenRecord& r = pool_.record(index);
    Transform& t = object.transform();
    const float eased = evaluateEase(s.ease, progress);
    switch (s.kind) {
        case TweenKind::Position:
            // The current position is read back on each step, so that axes outside the mask keep
            // what other code gave them.
            t.setPosition(mixAxes(t.position(), s, s.axes, eased));
            break;
        case TweenKind::LocalPosition:
            t.setLocalPosition(mixAxes(t.localPosition(), s, s.axes, eased));
            break;
        case TweenKind::Rotation:
            t.setRotation(rotationAt(s, eased));
            break;
        case TweenKind::LocalRotation:
            t.setLocalRotation(rotationAt(s, eased));
            break;
        case TweenKind::Scale:
            t.setLocalScale(glm::mix(Vec3(s.from), Vec3(s.to), eased));
            break;
        case TweenKind::ShakePosition:
            t.setLocalPosition(Vec3(s.from) + r.shake.offsetAt(progress, random_));
            break;
        case TweenKind::ShakeRotation:
            // The offset is multiplied on the right, so it turns the object about its own axes as
            // they stood at the start.
            t.setLocalRotation(toQuat(s.from) * quatFromEuler(r.shake.offsetAt(progress, random_)));
            break;
        case TweenKind::Jump:
            t.setPosition(jumpAt(s, r, eased));
            break;
        case TweenKind::LocalJump:
            t.setLocalPosition(jumpAt(s, r, eased));
            break;
        case TweenKind::Float:
        case TweenKind::Int:
        case TweenKind::Colour:
        case TweenKind::Timer:
            break;
    }
}

// Needs a BusyScope held by the caller, because the slot is read after it has been retired.
void TweenEngine::finish(std::uint32_t index, bool inStep) {
    const float progress = pool_.state(index).finalProgress();
    // Retired before the last value is applied, so a setter that looks at the handle finds it
    // ended and cannot end it a second time.
    pool_.retire(index);
    if (!apply(index, progress)) return;
    // Within a step the callbacks wait until the walk is over. A tween completed by a call runs
    // them at once, before that call returns.
    if (inStep) {
        endedInStep_.push_back(index);
        return;
    }
    runEndCallbacks(index);
}

void TweenEngine::sortEndedByStartOrder() {
    if (endedInStep_.size() < 2) return;
    std::sort(endedInStep_.begin(), endedInStep_.end(), [this](std::uint32_t a, std::uint32_t b) {
        // The counter gives each tween its own number, so there are no ties and the sort need not
        // be stable.
        return pool_.record(a).startOrder < pool_.record(b).startOrder;
    });
}

void TweenEngine::runEndCallbacks(std::uint32_t index) {
    // The slot stays untouched until the engine is no longer busy, so the callbacks can run from
    // it even though the tween has ended.
    const TweenRecord& r = pool_.record(index);
    // advance returns before its own onUpdate call when a tween ends, so the last update is given
    // here, ahead of completion.
    if (r.onUpdate) r.onUpdate();
    if (r.onComplete) r.onComplete();
}

bool TweenEngine::completeTween(std::uint32_t index) {
    TweenState& s = pool_.state(index);
    // An endless tween has no last play and so no final value to land on; it is left running.
    if (s.endless()) return false;
    if (s.has(TweenState::HasTarget) && !s.target) {
        pool_.retire(index);
        return false;
    }
    // A tween still in its delay has not read its start. That must happen first, since a relative
    // end or a rotation target is not in its final form until then.
    if (!s.has(TweenState::Started)) {
        s.delay = 0.0f;
        s.set(TweenState::Started, true);
        readStartValue(index);
        // Ended while reading the start value, so there is nothing left to complete.
        if (!s.has(TweenState::Alive)) return false;
    }
    finish(index);
    return true;
}

}  // namespace engine
