/*
 * Checks the decoding of raw little-endian samples of five data types into rows of doubles,
 * together with the integer range reported for them. A table of hand-encoded cases drives the
 * parameterised tests, which run each type through size lookup, plain decoding, unaligned sources
 * and interleaved channels. The remaining tests cover refused arguments, empty input and NaN.
 * Success is reported as 1 and refusal as 0, and a refused conversion must leave its outputs
 * untouched.
 */
#include "SampleCodec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

// One data type with hand-encoded little-endian samples and their values.
struct CodecCase {
    std::string name;
    int code;
    int bytes;
    // Holds bytes * values.size() bytes. The tests take their sample count from values, so a
    // shorter raw would be read past its end.
    std::vector<std::uint8_t> raw;
    std::vector<double> values;
    // The range is in integers even for floating-point types: -2.5 is expected as -3, -0.5 as -1,
    // and 1e300 is capped at the largest 32-bit integer.
    int expectedMin;
    int expectedMax;
};

std::vector<CodecCase> CodecCases()
{
    return {
        {"int8", 1, 1, {0x00, 0x01, 0xFF, 0x7F, 0x80}, {0, 1, -1, 127, -128}, -128, 127},
        {"int16", 2, 2, {0x34, 0x12, 0xFE, 0xFF, 0xFF, 0x7F, 0x00, 0x80}, {0x1234, -2, 32767, -32768}, -32768, 32767},
        {"int32",
         3,
         4,
         {0x78, 0x56, 0x34, 0x12, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x00, 0x00, 0x00, 0x80},
         {0x12345678, -1, 2147483647.0, -2147483648.0},
         std::numeric_limits<std::int32_t>::min(),
         std::numeric_limits<std::int32_t>::max()},
        // 1.5 = 0x3FC00000, -2.5 = 0xC0200000, 2.6f rounds to 3, smallest subnormal 0x00000001.
        {"float32",
         4,
         4,
         {0x00, 0x00, 0xC0, 0x3F, 0x00, 0x00, 0x20, 0xC0, 0x66, 0x66, 0x26, 0x40, 0x01, 0x00, 0x00, 0x00},
         {1.5, -2.5, static_cast<double>(2.6f), std::ldexp(1.0, -149)},
         -3,
         3},
        // -0.5 = 0xBFE0000000000000, 1e300 saturates the integer maximum.
        {"float64",
         5,
         8,
         {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xE0, 0xBF, 0x9C, 0x75, 0x00, 0x88, 0x3C, 0xE4, 0x37, 0x7E},
         {-0.5, 1e300},
         -1,
         std::numeric_limits<std::int32_t>::max()},
    };
}

class SampleCodecTypesTest : public ::testing::TestWithParam<CodecCase> {};

TEST_P(SampleCodecTypesTest, ReportsBytesPerSample)
{
    // Starting at -1, which is no valid size, shows that the call really wrote the result.
    int bytes = -1;
    EXPECT_EQ(SampleCodecBytesPerSample(GetParam().code, &bytes), 1);
    EXPECT_EQ(bytes, GetParam().bytes);
    ASSERT_EQ(GetParam().raw.size(), GetParam().values.size() * GetParam().bytes);
}

TEST_P(SampleCodecTypesTest, DecodesKnownValuesAndRange)
{
    const CodecCase& c = GetParam();
    const int count = static_cast<int>(c.values.size());
    // The extra last element keeps 42.0 unless the conversion writes more than count samples.
    std::vector<double> row(count + 1, 42.0);
    int lowest = 0;
    int highest = 0;
    ASSERT_EQ(SampleCodecConvert(c.code, row.data(), c.raw.data(), count, 1, &lowest, &highest), 1);
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(row[i], c.values[i]) << "sample " << i;
    EXPECT_EQ(row[count], 42.0) << "wrote past the count";
    EXPECT_EQ(lowest, c.expectedMin);
    EXPECT_EQ(highest, c.expectedMax);
}

TEST_P(SampleCodecTypesTest, ReadsUnalignedSource)
{
    const CodecCase& c = GetParam();
    // Offsets 1 to 7 cover every misalignment of the widest type, 8 bytes. The null range pointers
    // also show that a caller may leave the range out.
    for (std::size_t shift = 1; shift < 8; ++shift) {
        std::vector<std::uint8_t> buffer(shift, 0xEE);
        buffer.insert(buffer.end(), c.raw.begin(), c.raw.end());
        std::vector<double> row(c.values.size());
        ASSERT_EQ(SampleCodecConvert(c.code, row.data(), buffer.data() + shift, static_cast<int>(row.size()), 1,
                                     nullptr, nullptr),
                  1);
        EXPECT_EQ(row, c.values) << "offset " << shift;
    }
}

TEST_P(SampleCodecTypesTest, StrideSkipsInterleavedChannels)
{
    const CodecCase& c = GetParam();
    // Channel 0 holds the known samples, channel 1 a filler byte pattern.
    std::vector<std::uint8_t> interleaved;
    // Each round appends one real sample and one filler of the same width. The stride of 2 passed
    // below counts samples, not bytes: for int16 the second value is read at byte 4.
    for (std::size_t i = 0; i < c.values.size(); ++i) {
        interleaved.insert(interleaved.end(), c.raw.begin() + i * c.bytes, c.raw.begin() + (i + 1) * c.bytes);
        interleaved.insert(interleaved.end(), c.bytes, 0x11);
    }
    std::vector<double> row(c.values.size());
    ASSERT_EQ(
        SampleCodecConvert(c.code, row.data(), interleaved.data(), static_cast<int>(row.size()), 2, nullptr, nullptr),
        1);
    EXPECT_EQ(row, c.values);
}

// The case name becomes the test's suffix, so it must be unique and may hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(AllTypes, SampleCodecTypesTest, ::testing::ValuesIn(CodecCases()),
                         [](const auto& info) { return info.param.name; });

TEST(SampleCodecTest, UnknownCodesAreRefusedWithoutWriting)
{
    const std::uint8_t raw[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // Valid codes run from 1 to 5, so 0 and 6 are the nearest values on either side.
    for (int code : {0, 6, -1, 255}) {
        int bytes = 99;
        EXPECT_EQ(SampleCodecBytesPerSample(code, &bytes), 0) << code;
        // The size lookup sets its output to 0 when it refuses a code, whereas the conversion
        // below leaves the row and the range as they were.
        EXPECT_EQ(bytes, 0) << code;
        double row[2] = {7.0, 7.0};
        int lowest = 5;
        int highest = 6;
        EXPECT_EQ(SampleCodecConvert(code, row, raw, 2, 1, &lowest, &highest), 0) << code;
        EXPECT_EQ(row[0], 7.0);
        EXPECT_EQ(row[1], 7.0);
        EXPECT_EQ(lowest, 5);
        EXPECT_EQ(highest, 6);
    }
    // The output pointer is optional; with null the return value alone tells whether the code is
    // known.
    EXPECT_EQ(SampleCodecBytesPerSample(7, nullptr), 0);
    EXPECT_EQ(SampleCodecBytesPerSample(2, nullptr), 1);
}

TEST(SampleCodecTest, BadCountStrideOrPointersAreRefused)
{
    const std::uint8_t raw[4] = {1, 0, 2, 0};
    double row[2] = {7.0, 7.0};
    // Code 2 is valid and each call spoils a single argument, so every refusal can be traced to
    // that argument.
    EXPECT_EQ(SampleCodecConvert(2, row, raw, -1, 1, nullptr, nullptr), 0);
    EXPECT_EQ(SampleCodecConvert(2, row, raw, 2, 0, nullptr, nullptr), 0);
    EXPECT_EQ(SampleCodecConvert(2, nullptr, raw, 2, 1, nullptr, nullptr), 0);
    EXPECT_EQ(SampleCodecConvert(2, row, nullptr, 2, 1, nullptr, nullptr), 0);
    EXPECT_EQ(row[0], 7.0);
    EXPECT_EQ(row[1], 7.0);
}

TEST(SampleCodecTest, EmptyOrNanOnlyInputGivesZeroRange)
{
    int lowest = 5;
    int highest = 6;
    // With a count of 0 even null buffers are accepted, unlike in the previous test where the
    // count is 2. The range is then written as 0 to 0.
    EXPECT_EQ(SampleCodecConvert(5, nullptr, nullptr, 0, 1, &lowest, &highest), 1);
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(highest, 0);

    // Quiet NaN 0x7FC00000 as float32, then 1.0f = 0x3F800000.
    const std::uint8_t raw[8] = {0x00, 0x00, 0xC0, 0x7F, 0x00, 0x00, 0x80, 0x3F};
    double row[2];
    // Reset to 9 so that the zeros expected next must come from this call and not from the one
    // before.
    lowest = highest = 9;
    ASSERT_EQ(SampleCodecConvert(4, row, raw, 1, 1, &lowest, &highest), 1);
    EXPECT_TRUE(std::isnan(row[0]));
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(highest, 0);
    // The NaN is still in the row but does not count towards the range, which is 1 to 1 rather
    // than 0 to 1.
    ASSERT_EQ(SampleCodecConvert(4, row, raw, 2, 1, &lowest, &highest), 1);
    EXPECT_EQ(row[1], 1.0);
    EXPECT_EQ(lowest, 1);
    EXPECT_EQ(highest, 1);
}

} // namespace
