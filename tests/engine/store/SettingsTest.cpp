#include "engine/store/Settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Settings;
using engine::SettingValue;

TEST(SettingsTest, ReadsYieldTheStoredValueOnlyForItsOwnType) {
    Settings settings;
    settings.setInt("count", 7);
    settings.setFloat("speed", 2.5f);
    settings.setString("name", "kart");

    struct Read {
        const char* key;
        int asInt;
        float asFloat;
        std::string asString;
    };
    const Read reads[] = {
        {"count", 7, -1.0f, "none"},   {"speed", -1, 2.5f, "none"},  {"name", -1, -1.0f, "kart"},
        {"absent", -1, -1.0f, "none"}, {"Count", -1, -1.0f, "none"},  // keys are case-sensitive
    };
    for (const Read& read : reads) {
        SCOPED_TRACE(read.key);
        EXPECT_EQ(settings.getInt(read.key, -1), read.asInt);
        EXPECT_EQ(settings.getFloat(read.key, -1.0f), read.asFloat);
        EXPECT_EQ(settings.getString(read.key, "none"), read.asString);
    }
    EXPECT_TRUE(settings.hasKey("speed"));
    EXPECT_FALSE(settings.hasKey("absent"));
}

TEST(SettingsTest, AWriteOfAnotherTypeReplacesTheValue) {
    Settings settings;
    settings.setInt("level", 3);
    settings.setString("level", "three");
    EXPECT_EQ(settings.getInt("level", -1), -1);
    EXPECT_EQ(settings.getString("level"), "three");
}

TEST(SettingsTest, ListenerHearsEveryWriteEvenOfAnUnchangedValue) {
    Settings settings;
    std::vector<std::pair<std::string, SettingValue>> heard;
    settings.setWriteListener(
        [&](const std::string& key, const SettingValue& value) { heard.emplace_back(key, value); });
    settings.setInt("level", 1);
    settings.setInt("level", 1);
    settings.setFloat("Currency", 9.5f);
    settings.getInt("level");

    const std::vector<std::pair<std::string, SettingValue>> expected{
        {"level", 1}, {"level", 1}, {"Currency", 9.5f}};
    EXPECT_EQ(heard, expected);
}

TEST(SettingsTest, DeleteAllForgetsEveryKey) {
    Settings settings;
    settings.setInt("level", 4);
    settings.setString("levels", "1,2");
    settings.deleteAll();
    EXPECT_FALSE(settings.hasKey("level"));
    EXPECT_FALSE(settings.hasKey("levels"));
    EXPECT_EQ(settings.getInt("level", 11), 11);
}

}  // namespace
