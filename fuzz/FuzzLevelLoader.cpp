// Arbitrary bytes as the first level's description, built by a scene that holds just the
// managers a level needs, so that each input takes little more than its own build.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "FuzzContent.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const char kScene[] =
        "{\"objects\": [{\"name\": \"Managers\", \"components\": [{\"type\": \"DPManager\"}, "
        "{\"type\": \"EX_LevelManager\"}]}]}";
    fuzz::writeInput("Scenes/LevelOnly.json", reinterpret_cast<const std::uint8_t*>(kScene),
                     std::strlen(kScene));
    fuzz::writeInput("Levels/Level_1.json", data, size);
    fuzz::playScene("LevelOnly");
    return 0;
}
