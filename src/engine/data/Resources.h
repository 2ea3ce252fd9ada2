#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// Where authored data lives: a root directory holding Scenes/, Templates/ and Levels/. The root is
// the build's resource directory unless the ORBKART_RESOURCES environment variable or setRoot()
// says otherwise.
class Resources {
public:
    Resources();

    const std::string& root() const { return root_; }
    void setRoot(std::string root) { root_ = std::move(root); }

    // "Levels/Level_3" -> "<root>/Levels/Level_3.json".
    std::string pathOf(std::string_view resourcePath) const;
    // The whole text of a resource; logs an error naming the file when it is missing, unreadable
    // or empty.
    std::optional<std::string> readText(std::string_view resourcePath) const;
    // The parsed document of a resource; null, with the error logged naming the file, when the
    // file cannot be read or is not JSON, at every load that asks. Files do not change while the
    // game runs, so each is parsed once per process and its document kept for the later loads; a
    // file whose text is no longer the text that was parsed (a test rewrote it) is parsed again.
    std::shared_ptr<const nlohmann::json> readJson(std::string_view resourcePath) const;

private:
    std::string root_;
};

}  // namespace engine
