// The fits' sums of squares take their exponentials four at a time; each must be the C
// library's own exp to the last bit, so that a fit comes out as it does point by point.
#include "regrava/ExpLanes.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace {

void ExpectSameAsStdExp(const std::vector<double>& values)
{
    std::vector<double> result(values.size());
    regrava::ExpLanes(values.data(), result.data(), static_cast<int>(values.size()));
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(result[i]), std::bit_cast<std::uint64_t>(std::exp(values[i])))
            << std::hexfloat << values[i];
    }
}

TEST(ExpLanesTest, EdgesOfTheMainRangeAndSpecialValuesGiveWhatStdExpGives)
{
    const double inf = std::numeric_limits<double>::infinity();
    ExpectSameAsStdExp({0.0,
                        -0.0,
                        inf,
                        -inf,
                        std::nan(""),
                        0x1p-54,
                        -0x1p-54,
                        0x1p-55,
                        0x1.fffffffffffffp-55,
                        511.99999999999994,
                        512.0,
                        -512.0,
                        -511.99999999999994,
                        709.782712893384,
                        709.79,
                        -708.4,
                        -745.1,
                        -745.2,
                        1e-300,
                        -1e-310,
                        1.0,
                        -1.0,
                        0.5,
                        0.34657359027997264,
                        100.5,
                        -100.5});
}

// Every count from 0 to 9 (whole groups of four and the rest), also written over the input.
TEST(ExpLanesTest, AnyCountAndInPlace)
{
    for (int count = 0; count <= 9; ++count) {
        std::vector<double> values;
        for (int i = 0; i < count; ++i) {
            values.push_back(-3.0 + 0.77 * i);
        }
        ExpectSameAsStdExp(values);
        std::vector<double> inPlace = values;
        regrava::ExpLanes(inPlace.data(), inPlace.data(), count);
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(inPlace[i], std::exp(values[i])) << count;
        }
    }
}

// Random exponents over the whole range (the model's are mostly within +-40) and random bit
// patterns.
TEST(ExpLanesTest, RandomValuesGiveWhatStdExpGives)
{
    std::mt19937_64 random(62);
    std::uniform_real_distribution<double> wide(-750.0, 712.0);
    std::uniform_real_distribution<double> model(-40.0, 40.0);
    std::vector<double> values;
    for (int i = 0; i < 400000; ++i) {
        switch (i % 3) {
        case 0:
            values.push_back(wide(random));
            break;
        case 1:
            values.push_back(model(random));
            break;
        default:
            values.push_back(std::bit_cast<double>(random()));
        }
    }
    ExpectSameAsStdExp(values);
}

} // namespace
