#include "engine/data/Resources.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include <nlohmann/json.hpp>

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

struct ParsedFile {
    std::string text;
    std::shared_ptr<const nlohmann::json> document;
};

// By full path, for the whole process. Never torn down: the documents are wanted until the end,
// and the end of the process gives their memory back without walking them.
std::unordered_map<std::string, ParsedFile>& parsedFiles() {
    static auto* files = new std::unordered_map<std::string, ParsedFile>();
    return *files;
}

std::shared_ptr<const nlohmann::json> parse(const std::string& path, const std::string& text) {
    try {
        return std::make_shared<const nlohmann::json>(nlohmann::json::parse(text));
    } catch (const nlohmann::json::exception& e) {
        // The library's message carries the line and column; drop its "[json.exception...]" tag.
        std::string_view message = e.what();
        if (const std::size_t tagEnd = message.find("] "); tagEnd != std::string_view::npos)
            message.remove_prefix(tagEnd + 2);
        Log::error(path + ": invalid JSON: " + std::string(message));
        return nullptr;
    }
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

std::shared_ptr<const nlohmann::json> Resources::readJson(std::string_view resourcePath) const {
    std::optional<std::string> text = readText(resourcePath);
    if (!text) return nullptr;
    const std::string path = pathOf(resourcePath);
    auto& files = parsedFiles();
    if (const auto known = files.find(path); known != files.end() && known->second.text == *text)
        return known->second.document;
    std::shared_ptr<const nlohmann::json> document = parse(path, *text);
    // Only what parsed is kept, so that a damaged file is reported again at each load.
    if (document) files.insert_or_assign(path, ParsedFile{std::move(*text), document});
    return document;
}

}  // namespace engine
