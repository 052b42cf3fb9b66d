#include "Wexel/DataModel/Objects/FormatParamValue.h"

#include <gtest/gtest.h>

#include <string>

namespace FormatParamValueTest {

using Wexel::DataModel::Objects::FormatParamValue;

// Halves are rounded as printf rounds the exact binary value: 2.5 to even, 0.125 down, 0.375 up.
TEST(FormatParamValue, WholeTypesShowNoDecimalsAndTheOthersTwo) {
    const struct {
        double value;
        int type;
        const char *text;
    } cases[] = {
        {0.126, 2, "0.13"},        {0.4, 1, "0"}, {3, 7, "3.00"}, {1, 0, "1"},   {0.6, 3, "1"},      {-2.5, 2, "-2.50"},
        {1234.5678, 2, "1234.57"}, {-7, 1, "-7"}, {2.5, 1, "2"},  {3.5, 0, "4"}, {0.125, 2, "0.12"}, {0.375, 9, "0.38"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(std::string(c.text), FormatParamValue(c.value, c.type).GetCString()) << c.value << " type " << c.type;
}

} // namespace FormatParamValueTest
