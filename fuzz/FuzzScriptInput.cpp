// Arbitrary bytes as a scripted-input file, loaded and played against an input state.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzFiles.h"
#include "app/ScriptInput.h"
#include "engine/platform/Input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz::writeInput("input.jsonl", data, size);
    app::ScriptInput script;
    std::string error;
    if (!script.load(path, error)) return 0;
    script.setControlPresser([](const std::string&) {});
    engine::Input input;
    for (std::uint64_t frame = 0; frame < 64; ++frame) {
        input.beginFrame();
        script.poll(input, frame * 97);
    }
    return 0;
}
