#pragma once

#include <optional>
#include <string>
#include <string_view>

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

private:
    std::string root_;
};

}  // namespace engine
