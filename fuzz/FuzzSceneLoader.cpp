// Arbitrary bytes as the game scene: loading and a few frames must log, never crash.
#include <cstddef>
#include <cstdint>

#include "FuzzContent.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::writeInput("Scenes/Fuzz.json", data, size);
    fuzz::playScene("Fuzz");
    return 0;
}
