// The numbers a save writes into the project file read as Qt's JSON writer
// writes them, which wrote every project file saved so far: a save that
// keeps a value keeps its text.
#include "analysis/project/ProjectFileText.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <cmath>

namespace {

std::string QtNumberText(double value)
{
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2).toStdString();
}

TEST(ProjectNumberTextTest, NumbersAreWrittenAsQtWritesThem)
{
    const double mantissas[] = {1.0, 1.2, 1.25, 2.5, 3.0, 1.0 / 3.0, 9.87654321, 1.0 + 1e-15, 7.0e-1};
    int compared = 0;
    for (int exponent = -30; exponent <= 30; ++exponent)
        for (const double m : mantissas)
            for (const double sign : {1.0, -1.0}) {
                const double value = sign * m * std::pow(10.0, exponent);
                EXPECT_EQ(JsonNumberText(value), QtNumberText(value)) << value;
                ++compared;
            }
    for (const double value : {0.0, 9007199254740992.0, 9007199254740994.0, 18446744073709551616.0, 5e-324,
                               1.7976931348623157e308, 0.001, 0.0001, 0.00012, 123456.0, 1e15, 1e16})
        EXPECT_EQ(JsonNumberText(value), QtNumberText(value)) << value;
    EXPECT_GT(compared, 1000);
}

} // namespace
