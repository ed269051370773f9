// Results that blew up (NaN, infinities, values near the largest double)
// are drawn at defined device coordinates in every style, output and mode.
#include "DisplayFixture.h"

#include "analysis/ModelArrays.h"
#include "display/DeviceCoord.h"

#include <cmath>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct BadValue {
    const char* name;
    double value;
};

// The two huge values are finite and pass a plain finiteness test, yet adding two of them already
// overflows to infinity.
const BadValue kBadValues[] = {
    {"NaN", kNaN}, {"PlusInfinity", kInf}, {"MinusInfinity", -kInf}, {"Huge", 1e308}, {"MinusHuge", -1e308},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadValue; otherwise a failure would print the struct's raw bytes.
void PrintTo(const BadValue& bad, std::ostream* os) { *os << bad.name; }

class NonFiniteDrawingTest : public DisplayTest, public ::testing::WithParamInterface<BadValue> {
protected:
    // Every result row, at every line, holds value.
    void FillEveryResult(double value)
    {
        TpaWorkspace ws;
        BindModelArrays(m_view->Model(), ws);
        ws.nPaths = m_shape.paths;
        ws.nResponses = m_shape.responses;
        ws.nLines = m_shape.lines;
        // Goes through the result arrays by their declared life instead of naming them, with row
        // lengths taken from the shape set above.
        ForEachTpaArray(ws, TpaLife::Result, [&](const TpaArray&, int, double** rows, int rowCount) {
            for (int r = 0; r < rowCount; ++r)
                FillRow(rows[r], ws.nLines, value);
        });
    }
};

TEST_P(NonFiniteDrawingTest, EveryPointLiesInTheDeviceRange)
{
    ASSERT_TRUE(OpenComputed());
    // Comes after OpenComputed so that the bad values replace the computed ones.
    FillEveryResult(GetParam().value);
    for (const bool components : {false, true}) {
        SetComponentMode(components);
        for (int style = 0; style <= 4; ++style) {
            SelectStyle(style);
            for (const DisplayOutput output : {DisplayOutput::Screen, DisplayOutput::Printing}) {
                Draw(output);
                // Without any record the loops below would pass having checked nothing.
                ASSERT_FALSE(Records().empty());
                for (const DcRecord& record : Records())
                    for (const CPoint& point : record.points) {
                        // Widened before taking the absolute value, because the most negative
                        // 32-bit integer has no positive counterpart in 32 bits.
                        EXPECT_LE(std::abs(static_cast<long long>(point.x)), kDeviceCoordLimit)
                            << record.call << " style " << style;
                        EXPECT_LE(std::abs(static_cast<long long>(point.y)), kDeviceCoordLimit)
                            << record.call << " style " << style;
                    }
            }
        }
    }
}

// The names become part of the test names, where GoogleTest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Values, NonFiniteDrawingTest, ::testing::ValuesIn(kBadValues),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
