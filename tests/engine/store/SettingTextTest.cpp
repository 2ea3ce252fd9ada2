#include "engine/store/SettingText.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace {

using engine::SettingText;
using engine::SettingValue;

TEST(SettingTextTest, EveryValueReadsBackAsItselfWithItsType) {
    const SettingValue values[] = {
        0,
        -7,
        INT_MAX,
        INT_MIN,
        0.0f,
        0.1f,
        -2.5f,
        std::numeric_limits<float>::max(),
        std::numeric_limits<float>::min(),
        std::numeric_limits<float>::denorm_min(),
        std::nextafter(1.0f, 2.0f),
        std::string(),
        std::string("Kart"),
        std::string("int:3"),  // a string that looks like another type stays a string
        std::string("two\nlines: and \xc3\xa9"),
    };
    for (const SettingValue& value : values) {
        const std::string text = SettingText::encode(value);
        const std::optional<SettingValue> back = SettingText::decode(text);
        ASSERT_TRUE(back.has_value()) << text;
        EXPECT_EQ(back->index(), value.index()) << text;
        EXPECT_EQ(*back, value) << text;
    }
}

TEST(SettingTextTest, TextThatIsNotAValueOfItsTypeReadsAsNothing) {
    const char* damaged[] = {
        "",
        "3",                // no type
        "double:1.5",       // not one of ours
        "Int:3",            // types are exact
        "int:",             // nothing after the type
        "int:3.5",          // not whole
        "int:12abc",        // trailing letters
        "int: 3",           // a space
        "int:2147483648",   // past int
        "int:-2147483649",  // past int the other way
        "float:",
        "float:abc",
        "float:1.5x",
        "float: 1.5",
        "float:nan",
        "float:inf",
        "float:-inf",
        "float:1e39",  // past float range: it would read as infinite
        "float:1e400",
    };
    for (const char* text : damaged) EXPECT_FALSE(SettingText::decode(text).has_value()) << text;
}

TEST(SettingTextTest, WholeAndNegativeNumbersOfEitherKindRead) {
    EXPECT_EQ(SettingText::decode("int:-42"), SettingValue(-42));
    EXPECT_EQ(SettingText::decode("float:3"), SettingValue(3.0f));
    EXPECT_EQ(SettingText::decode("float:-0.25"), SettingValue(-0.25f));
    EXPECT_EQ(SettingText::decode("float:1e-3"), SettingValue(0.001f));
}

}  // namespace
