// The logarithm's argument, worked out in extended precision and rounded to
// double, on any machine. Each row's exact argument lies so close to the
// midpoint of two doubles that rounding it to 64 bits lands on the midpoint,
// which then rounds to even; rounded to more bits first (binary128), or
// straight to double, it would round the other way. The expected values are
// tests/compute_model.py's.

#include "calc/Branching.h"

#include <gtest/gtest.h>

namespace {

struct Row {
    int branch;
    float phi;
    float theta;
    double argument;
};

const Row rows[] = {
    {1, -0x1.8822a2p+18f, 0x1.040962p+17f, -0x1.ca4d13e53ef8ap+21},
    {1, 0x1.a27166p+17f, -0x1.04633ep+16f, 0x1.d15d43bde0c2cp+20},
    {1, 0x1.ecd6b0p+9f, 0x1.b43ca4p+7f, -0x1.65f6d6336c962p+11},
    {2, 0x1.309b3ap+42f, 0x1.460008p+39f, 0x1.6a7107df4914cp+85},
    {2, 0x1.0185a8p+46f, -0x1.3555fap+43f, 0x1.030da117fe40ep+93},
    {2, -0x1.b358dcp+42f, 0x1.deaa9ap+39f, 0x1.722b8d3ffe7ccp+86},
};

TEST(Argument, RoundedToExtendedOnceEachStepThenToDouble)
{
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "branch " << row.branch << ", φ " << row.phi << ", θ " << row.theta);
        ASSERT_EQ(SelectBranch(row.phi, row.theta), row.branch);
        EXPECT_EQ(Argument(row.branch, row.phi, row.theta), row.argument);
    }
}

} // namespace
