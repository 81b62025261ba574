#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace eng::testing {

/// A case's description as a test name: letters and digits stay, each run of anything else becomes one '_'
/// (test names may hold nothing else, and raw parameter bytes make unreadable, unstable ones).
inline std::string CaseName(std::string_view text) {
    std::string name;
    for (char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (plain)
            name += c;
        else if (!name.empty() && name.back() != '_')
            name += '_';
    }
    while (!name.empty() && name.back() == '_')
        name.pop_back();
    return name.empty() ? "unnamed" : name;
}

/// Names each case of a parameterised suite after the `name` member of its parameter.
struct NameOfCase {
    template <class Param>
    std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
        return CaseName(info.param.name);
    }
};

} // namespace eng::testing
