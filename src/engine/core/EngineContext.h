#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class AnalyticsSink;
class AssetLoader;
class Audio;
class Haptics;
class Input;
class PhysicsWorld;
class Random;
class Settings;
class Time;
class TweenEngine;
class World;
template <class T>
struct SharedInstance;
template <template <class> class Value>
class TypeTable;

// A component roster's entries; a removed component leaves a blank until the next read.
template <class T>
struct ComponentList {
    std::vector<T*> items;
    std::size_t blanks = 0;
};

// The parts of the running engine, for code that uses a part and not the whole aggregate
// (engine/Engine.h, which defines these): include the part's own header beside this one.
namespace context {

bool exists();
World& world();
Time& time();
Random& random();
Input& input();
PhysicsWorld& physics();
TweenEngine& tweens();
Settings& settings();
Haptics& haptics();
Audio& audio();
AnalyticsSink& analytics();
// Null until the application attaches the resource loader.
AssetLoader* assets();
// Per-type state that lives and dies with the engine: the shared manager of each type, and the
// roster of attached components of each type that keeps one.
TypeTable<SharedInstance>& sharedInstances();
TypeTable<ComponentList>& rosters();

const std::string& sceneName();
// The scene loads at the end of the current frame.
void requestSceneLoad(const std::string& name);
void requestSceneReload();

}  // namespace context

}  // namespace engine
