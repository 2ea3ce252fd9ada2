/*
 * Replays scripted input, one JSON object a line. load checks the lines and sorts the steps by
 * frame; poll then walks them once with next_, a cursor that only moves forward, and turns each
 * due step into input. Load before the first poll, since a later load would reorder steps under
 * the cursor.
 */
#include "app/ScriptInput.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/services/Log.h"

namespace app {

namespace {

// Kinds are tried in order, so a line with both "press" and "key" is a press. load detects failure
// by a non-empty problem, not by the returned bool.
bool parseStep(const nlohmann::json& j, ScriptInput::Step& step, std::string& problem) {
    if (!j.is_object() || !j.contains("frame") || !j["frame"].is_number_unsigned()) {
        problem = "needs a \"frame\" number";
        return false;
    }
    step.frame = j["frame"].get<std::uint64_t>();
    if (j.contains("press") && j["press"].is_string()) {
        step.kind = ScriptInput::Step::Kind::Press;
        step.control = j["press"].get<std::string>();
    } else if (j.contains("touch") && j["touch"].is_object()) {
        const auto& t = j["touch"];
        const auto number = [&](const char* key) {
            return t.contains(key) && t[key].is_number() ? t[key].get<float>() : 0.0f;
        };
        step.kind = ScriptInput::Step::Kind::Touch;
        step.delta = {number("dx"), number("dy")};
    } else if (j.contains("release") && j["release"] == true) {
        step.kind = ScriptInput::Step::Kind::Release;
    } else if (j.contains("key") && j["key"].is_string()) {
        step.kind = ScriptInput::Step::Kind::Key;
        step.control = j["key"].get<std::string>();
        // Checked here because poll dereferences the same lookup without testing it.
        if (!engine::keyFromName(step.control)) {
            problem = "unknown key '" + step.control + "'";
            return false;
        }
    } else {
        problem = "needs one of \"press\", \"touch\", \"release\" or \"key\"";
        return false;
    }
    return true;
}

}  // namespace

bool ScriptInput::load(const std::string& path, std::string& error) {
    std::error_code ignored;
    std::ifstream file(path);
    // On some platforms a directory opens without error and would then pass for an empty script.
    if (!file || std::filesystem::is_directory(path, ignored)) {
        error = "cannot read input file '" + path + "'";
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(file, line)) {
        ++number;
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        Step step;
        std::string problem;
        if (j.is_discarded()) {
            problem = "is not JSON";
        } else {
            parseStep(j, step, problem);
        }
        if (!problem.empty()) {
            error = path + ":" + std::to_string(number) + ": input line " + problem;
            return false;
        }
        steps_.push_back(step);
    }
    // Stable, so steps that share a frame keep their order in the file.
    std::stable_sort(steps_.begin(), steps_.end(),
                     [](const Step& a, const Step& b) { return a.frame < b.frame; });
    return true;
}

void ScriptInput::poll(engine::Input& input, std::uint64_t frame) {
    // Keys from the previous poll go up first, so a scripted key is held until the next poll,
    // whereas a touch lasts until a release step.
    for (engine::Key key : heldKeys_) input.releaseKey(key);
    heldKeys_.clear();
    // Steps whose frame was passed over still run: at frame 7, waiting steps for 5 and 7 both
    // apply.
    while (next_ < steps_.size() && steps_[next_].frame <= frame) {
        const Step& step = steps_[next_++];
        switch (step.kind) {
            case Step::Kind::Press:
                if (presser_) presser_(step.control);
                break;
            case Step::Kind::Touch:
                // With no touch down, one starts first, at (400, 180) on an 800 by 600 screen, and
                // then moves by the delta.
                if (input.touchCount() == 0) {
                    input.pressPointer({input.screenWidth() * 0.5f, input.screenHeight() * 0.3f});
                }
                input.movePointer(step.delta);
                break;
            case Step::Kind::Release:
                input.releasePointer();
                break;
            case Step::Kind::Key: {
                const engine::Key key = *engine::keyFromName(step.control);
                input.pressKey(key);
                heldKeys_.push_back(key);
                break;
            }
        }
    }
}

}  // namespace app
