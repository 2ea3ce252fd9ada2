#pragma once

#include <functional>
#include <string>

namespace engine {

class FieldVisitor;

// Fills a data asset (any type with reflect) from the resources, e.g. "Levels/Level_3".
class AssetLoader {
public:
    virtual ~AssetLoader() = default;
    // False (with the reason logged, naming the file) when the asset is missing or broken.
    virtual bool loadAsset(const std::string& resourcePath,
                           const std::function<void(FieldVisitor&)>& reflect) = 0;

    template <class R>
    bool loadInto(const std::string& resourcePath, R& record) {
        return loadAsset(resourcePath, [&record](FieldVisitor& v) { record.reflect(v); });
    }
};

}  // namespace engine
