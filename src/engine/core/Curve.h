#pragma once

#include <vector>

namespace engine {

class FieldVisitor;

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
    void reflect(FieldVisitor& v);
};

// An authored response curve: cubic Hermite between keys (using the left key's out tangent and
// the right key's in tangent), held flat before the first key and after the last. Keys must be in
// increasing time order.
class Curve {
public:
    std::vector<Keyframe> keys;

    float evaluate(float time) const;
    void reflect(FieldVisitor& v);
};

}  // namespace engine
