// Arbitrary bytes as a template that a fixed scene places twice, once patched.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "FuzzContent.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const char kScene[] =
        "{\"objects\": [{\"template\": \"Fuzz\"}, {\"template\": \"Fuzz\", \"name\": \"Patched\", "
        "\"position\": [1, 1, 20], \"components\": [{\"type\": \"ParticleSystem\", \"burst\": "
        "3}]}]}";
    fuzz::writeInput("Scenes/Placing.json", reinterpret_cast<const std::uint8_t*>(kScene),
                     std::strlen(kScene));
    fuzz::writeInput("Templates/Fuzz.json", data, size);
    fuzz::playScene("Placing");
    return 0;
}
