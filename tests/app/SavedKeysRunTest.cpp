#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "game/economy/SavedKeys.h"
#include "support/BinaryFixture.h"

namespace {

using game::SavedKeys;

// What the game stores while it is played: a shopping, won run, then the switches and the cheat
// panel pressed by a script. Every key it writes is on the list with the type it writes, and
// every key the list says play writes is written.
class SavedKeysRunTest : public testing_support::BinaryFixture {
protected:
    void collect(const testing_support::ProcessRun& r) {
        ASSERT_EQ(r.status, 0) << r.errors;
        for (const auto& save : r.named("save"))
            written[save["key"].get<std::string>()].insert(save["type"].get<std::string>());
    }
    std::map<std::string, std::set<std::string>> written;
};

TEST_F(SavedKeysRunTest, PlayWritesTheListedKeysWithTheirListedTypes) {
    const std::string save = (dir_ / "played.db").string();
    collect(
        run("--headless --autoplay --runs 1 --seed 5 --set float:Currency=2000 --trace - "
            "--save " +
            save));
    const std::string script = file("switches.jsonl",
                                    "{\"frame\": 5, \"press\": \"Haptic\"}\n"
                                    "{\"frame\": 6, \"press\": \"Sound\"}\n"
                                    "{\"frame\": 7, \"key\": \"c\"}\n"
                                    "{\"frame\": 8, \"press\": \"CheatSpeed\"}\n"
                                    "{\"frame\": 9, \"press\": \"CheatAds\"}\n"
                                    "{\"frame\": 10, \"press\": \"CheatClose\"}\n");
    collect(run("--headless --frames 20 --input " + script + " --trace - --save " + save));

    for (const auto& [key, types] : written) {
        const auto listed = SavedKeys::typeOf(key);
        ASSERT_TRUE(listed) << key << " is written but not on the list";
        EXPECT_EQ(types, std::set<std::string>{SavedKeys::nameOf(*listed)}) << key;
    }
    for (const SavedKeys::Key* key = SavedKeys::begin(); key != SavedKeys::end(); ++key) {
        if (key->writer == "nobody") continue;
        EXPECT_TRUE(written.count(std::string(key->name)))
            << key->name << " is said to be written by " << key->writer << ", but was not";
    }
    for (const char* upgrade : {"IncKartUpLevel", "IncKartUpCost"})
        EXPECT_TRUE(written.count(upgrade)) << upgrade;
}

}  // namespace
