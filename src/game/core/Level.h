#pragma once

namespace engine {
class FieldVisitor;
}

namespace game {

// A level data asset of the reusable level catalogue.
class Level {
public:
    virtual ~Level() = default;
    virtual void InitiliazeLevel() {}
    virtual void reflect(engine::FieldVisitor&) {}
};

}  // namespace game
