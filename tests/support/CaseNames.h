#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace qem::test {

/// Names the instances of a table of cases after each case's readable `name`, with every character but
/// letters and digits turned into '_': INSTANTIATE_TEST_SUITE_P(Table, SomeTest, ValuesIn(cases),
/// CaseName()).
struct CaseName
{
    template <typename Case> std::string operator()(const ::testing::TestParamInfo<Case>& info) const
    {
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    }
};

} // namespace qem::test
