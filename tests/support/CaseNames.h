#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace testing_support {

// A test name from the words of `text`, so a parameterised test reads as the case it checks and
// not as its index: "spheres touching" -> "SpheresTouching", "health -2, 1.5" ->
// "HealthMinus2_1p5".
inline std::string testNameOf(std::string_view text) {
    std::string name;
    bool newWord = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const bool digitNext = i + 1 < text.size() && std::isdigit(text[i + 1]);
        if (std::isalnum(c)) {
            // Two numbers in a row stay apart: "(1, 0)" -> "1_0".
            if (newWord && std::isdigit(c) && !name.empty() && std::isdigit(name.back()))
                name += '_';
            name += newWord ? static_cast<char>(std::toupper(c)) : static_cast<char>(c);
            newWord = false;
        } else if (c == '.' && digitNext && !name.empty()) {
            name += 'p';
        } else if (c == '-' && digitNext) {
            name += "Minus";
        } else {
            newWord = true;
        }
    }
    return name;
}

// Names each test of a suite by what its case prints as (its PrintTo or operator<<).
struct NameAsPrinted {
    template <class Case>
    std::string operator()(const testing::TestParamInfo<Case>& info) const {
        return testNameOf(testing::PrintToString(info.param));
    }
};

}  // namespace testing_support
