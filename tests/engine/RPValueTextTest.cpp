#include <gtest/gtest.h>

#include <string>

#include "LibRPCore.h"

namespace {

TEST(RPValueTextTest, GeneralTextWithFifteenSignificantDigits) {
    struct Case {
        long double value;
        const char* text;
    };
    const Case cases[] = {
        {0.0L, "0"},
        {-0.0L, "0"},
        {0.3L, "0.3"},
        {0.1L + 0.2L, "0.3"},
        {-2.5L, "-2.5"},
        {123456.789L, "123456.789"},
        {1200.0L, "1200"},
        {0.0001L, "0.0001"},
        {0.00012L, "0.00012"},
        {0.00001L, "1E-5"},
        {-0.000015L, "-1.5E-5"},
        {1e20L, "1E20"},
        {1234567890123456.0L, "1.23456789012346E15"},
        {999999999999999.0L, "999999999999999"},
        {999999999999999.9L, "1E15"},
        {1.0L / 3.0L, "0.333333333333333"},
        {2.0L / 3.0L, "0.666666666666667"},
    };
    TRPCore engine;
    for (const Case& c : cases) EXPECT_EQ(engine.FormatValue(c.value), c.text) << c.text;
}

}  // namespace
