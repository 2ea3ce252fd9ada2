#include "engine/data/Resources.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/services/Log.h"

namespace engine {

namespace {
// The folder named by ORBKART_RESOURCES, else the `resources` folder beside the running program
// (the build links one there; an installed or moved game carries its own), else one in the
// working directory.
std::string defaultRoot() {
    const char* fromEnvironment = std::getenv("ORBKART_RESOURCES");
    if (fromEnvironment && *fromEnvironment) return fromEnvironment;
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const std::filesystem::path beside = program.parent_path() / "resources";
        if (std::filesystem::is_directory(beside, error)) return beside.string();
    }
    return "resources";
}
}  // namespace

Resources::Resources() : root_(defaultRoot()) {}

std::string Resources::pathOf(std::string_view resourcePath) const {
    std::string path = root_;
    if (!path.empty() && path.back() != '/') path += '/';
    path += resourcePath;
    path += ".json";
    return path;
}

std::optional<std::string> Resources::readText(std::string_view resourcePath) const {
    const std::string path = pathOf(resourcePath);
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        Log::error(path + ": resource file not found");
        return std::nullopt;
    }
    std::ifstream file;
    if (std::filesystem::is_regular_file(path, error)) file.open(path, std::ios::binary);
    std::ostringstream stream;
    if (file) stream << file.rdbuf();
    if (!file.is_open() || file.bad()) {
        Log::error(path + ": resource file cannot be read");
        return std::nullopt;
    }
    std::string text = std::move(stream).str();
    if (text.empty()) {
        Log::error(path + ": resource file is empty");
        return std::nullopt;
    }
    return text;
}

}  // namespace engine
