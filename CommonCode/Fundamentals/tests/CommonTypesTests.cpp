#include "Fundamentals/CommonTypes.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

using namespace QorSoftware::CommonTypes;

template <class T>
static std::string text(const T& v)
{
    std::ostringstream os;
    os << v;
    return os.str();
}

TEST(CommonTypes, TextForms)
{
    EXPECT_EQ(text(PointI{3, -4}), "PointI(3, -4)");
    EXPECT_EQ(text(SizeI{5, 6}), "SizeI(5, 6)");
    EXPECT_EQ(text(RectI{1, 2, 11, 22}), "RectI(LTRB=1, 2, 11, 22|10, 20|)");
    EXPECT_EQ(text(RectF{1, 2, 10, 20}), "RectI(LTRB=1, 2, 11, 22|10, 20|)");
    EXPECT_EQ(text(PointF{0.5f, 1.0f / 3}), "PointF(0.5, 0.333333)");
    EXPECT_EQ(text(SizeF{2.25f, 1e7f}), "SizeF(2.25, 1e+07)");
}

TEST(CommonTypes, OrdersCompareFirstThenSecondCoordinate)
{
    EXPECT_TRUE(LessXY()({1, 5}, {1, 7}));
    EXPECT_FALSE(LessXY()({2, 0}, {1, 9}));
    EXPECT_TRUE(LessYX()({9, 1}, {0, 2}));
    EXPECT_FALSE(LessXY()({4, 4}, {4, 4}));
    EXPECT_FALSE(LessYX()({4, 4}, {4, 4}));
    // Extreme values order without overflow.
    std::set<PointI, LessXY> s{{INT32_MAX, 0}, {INT32_MIN, 0}, {0, INT32_MIN}, {0, INT32_MAX}};
    EXPECT_EQ(s.begin()->x, INT32_MIN);
    EXPECT_EQ(s.rbegin()->x, INT32_MAX);
}
