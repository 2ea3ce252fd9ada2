/*
 * Holds the pointer, keys and touches as they stand in one frame. beginFrame() has to come first,
 * since it wipes the edges that the press and release calls then set. The pointer is kept twice,
 * as a mouse button and as a touch with a reserved id at the front of the list; setTouch() appends
 * new ids at the back. A touch that ends stays listed until the next beginFrame(), so that the
 * game can see its last phase.
 */
#include "engine/platform/Input.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "engine/services/Log.h"

namespace engine {

namespace {
// setTouch() with this id would overwrite the pointer's own touch.
constexpr int kPointerTouchId = 0;

std::string lower(std::string_view s) {
    std::string out(s);
    // tolower() is undefined for negative characters, hence the unsigned step.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
}  // namespace

std::optional<Key> keyFromName(std::string_view name) {
    const std::string n = lower(name);
    // Relies on the letters coming first and in order in Key: "c" gives 2, which is Key::C. The
    // digits likewise have to follow Num0 in order.
    if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z') return static_cast<Key>(n[0] - 'a');
    if (n.size() == 1 && n[0] >= '0' && n[0] <= '9') {
        return static_cast<Key>(static_cast<int>(Key::Num0) + (n[0] - '0'));
    }
    static constexpr std::pair<const char*, Key> kNamed[] = {{"space", Key::Space},
                                                             {"escape", Key::Escape},
                                                             {"return", Key::Return},
                                                             {"left shift", Key::LeftShift},
                                                             {"right shift", Key::RightShift},
                                                             {"left", Key::Left},
                                                             {"right", Key::Right},
                                                             {"up", Key::Up},
                                                             {"down", Key::Down}};
    for (const auto& [keyName, key] : kNamed) {
        if (n == keyName) return key;
    }
    return std::nullopt;
}

void Input::beginFrame() {
    mouseDown_ = false;
    mouseUp_ = false;
    keysDown_.fill(false);
    // Has to come before the loop below, which would turn ended touches back into stationary ones.
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [](const Touch& t) { return t.phase == TouchPhase::Ended; }),
                   touches_.end());
    for (Touch& t : touches_) {
        t.deltaPosition = Vec2(0.0f);
        t.phase = TouchPhase::Stationary;
    }
}

void Input::setScreenSize(int width, int height) {
    screenWidth_ = std::max(1, width);
    screenHeight_ = std::max(1, height);
}

Touch* Input::findTouch(int id) {
    for (Touch& t : touches_) {
        if (t.id == id) return &t;
    }
    return nullptr;
}

void Input::pressPointer(Vec2 position) {
    mousePosition_ = position;
    // Pressing again while held raises no second edge.
    if (!mouseHeld_) mouseDown_ = true;
    mouseHeld_ = true;
    // A live touch is left as it is. After a release in the same frame the ended touch is still
    // listed, so the new one goes in front, where findTouch() meets it first.
    if (Touch* t = findTouch(kPointerTouchId); t && t->phase != TouchPhase::Ended) return;
    touches_.insert(touches_.begin(),
                    Touch{kPointerTouchId, position, Vec2(0.0f), TouchPhase::Began});
}

void Input::movePointer(Vec2 delta) {
    delta = withinTheScreen(delta);
    mousePosition_ += delta;
    Touch* t = findTouch(kPointerTouchId);
    if (!t || t->phase == TouchPhase::Ended) return;
    t->position += delta;
    t->deltaPosition += delta;
    // A new touch stays Began for its whole first frame, though its movement already adds up.
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
}

Vec2 Input::withinTheScreen(Vec2 delta) {
    // The longer side limits both axes: on 1080x1920 a step of -5000 becomes -1920 on either.
    // Infinities are cut the same way.
    const float reach = static_cast<float>(std::max(screenWidth_, screenHeight_));
    Vec2 kept(0.0f);
    bool absurd = false;
    for (int axis = 0; axis < 2; ++axis) {
        const float d = delta[axis];
        // Tested first, because not a number fails every comparison and would otherwise be kept as
        // an ordinary step.
        if (std::isnan(d)) {
            absurd = true;
        } else if (std::abs(d) > reach) {
            kept[axis] = std::copysign(reach, d);
            absurd = true;
        } else {
            kept[axis] = d;
        }
    }
    if (absurd && !warnedAbsurdDelta_) {
        warnedAbsurdDelta_ = true;
        Log::warning("Pointer moved by (" + std::to_string(delta.x) + ", " +
                     std::to_string(delta.y) + ") in one step, beyond a " +
                     std::to_string(screenWidth_) + "x" + std::to_string(screenHeight_) +
                     " screen; such moves are cut to the screen");
    }
    return kept;
}

void Input::releasePointer() {
    // A release with no press before it raises no edge.
    if (mouseHeld_) mouseUp_ = true;
    mouseHeld_ = false;
    if (Touch* t = findTouch(kPointerTouchId)) t->phase = TouchPhase::Ended;
}

void Input::setPointerPosition(Vec2 position) {
    mousePosition_ = position;
}

void Input::pressKey(Key key) {
    // Repeated presses of a held key do not count as new ones.
    if (!keysHeld_[index(key)]) keysDown_[index(key)] = true;
    keysHeld_[index(key)] = true;
}

void Input::releaseKey(Key key) {
    // The down edge is left alone, so a key pressed and released within one frame is still seen by
    // keyDown().
    keysHeld_[index(key)] = false;
}

void Input::setTouch(const Touch& touch) {
    if (Touch* t = findTouch(touch.id)) {
        *t = touch;
    } else {
        touches_.push_back(touch);
    }
}

void Input::removeTouch(int id) {
    // Only marked here; the next beginFrame() erases it.
    if (Touch* t = findTouch(id)) t->phase = TouchPhase::Ended;
}

}  // namespace engine
