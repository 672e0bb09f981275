// Names a table's cases by their `name` member.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace promotest {

struct CaseName {
    template <class T>
    std::string operator()(const testing::TestParamInfo<T>& param) const {
        return std::string(param.param.name);
    }
};

}  // namespace promotest
