// A typed pattern number checked against the built-in and the user's fills, and the
// pattern preview, finite for points of no width or height.
#include "SkeinhubUI1/ObjectViews/OtherUI/SatinPatternFill.h"

#include "CanFileManager/FillPatternCatalogue.h"
#include "Platform/Graphics/Image.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using namespace ShapeListObjects;
using QorSoftware::optional;

// Stands in for the built-in fills with little more than a count. With 40 fills, the cases below
// expect 40 to be the last valid built-in number and 41 to be refused.
class CountedSystemFills : public ISystemFills {
public:
    int32_t count = 40;
    std::vector<std::string> categories;
    int GetNumberFillPatterns() override { return count; }
    const std::vector<std::string>& GetSystemFillsCategories() override { return categories; }
    int GetSystemFillsCategoryValue(std::string) override { return 1; }
    std::unique_ptr<QorSoftware::Graphics::BWMap> GetBitmap(int) override { return nullptr; }
    optional<FillIconLayout> LookupIconify(int, int, int) override { return {}; }
    void SetMock(std::function<FillMock::Result(const FillMock::Data&)>) override {}
};

// Numbers run on from the caller's base: base 500 with a count of 3 gives 501, 502 and 503, and a
// count of 0 gives an empty list.
class ListedUserFills : public IUserFills {
public:
    int32_t count = 0;
    int GetNumberFillPatterns() override { return count; }
    std::vector<int32_t> GetUserFillNumbers(bool, int32_t base) const override
    {
        std::vector<int32_t> v;
        for (int32_t k = 1; k <= count; ++k)
            v.push_back(base + k);
        return v;
    }
    void BumpForPossibleFillDbChange() override {}
    std::unique_ptr<QorSoftware::Graphics::BWMap> GetBitmap(int, bool) override { return nullptr; }
};

// Puts both stubs behind the shared fill services for one test. The services hold plain pointers
// to these members, so they must be taken out again before the fixture goes.
class SatinPatternFillTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Starts from the services already in place, so entries other than the two fills stay as
        // they were.
        FillPatternServices s = GetFillPatternServices();
        s.systemFills = &system;
        s.userFills = &user;
        SetFillPatternServices(s);
    }
    // TearDown runs before the members are destroyed, so the pointers are dropped while the stubs
    // still exist.
    void TearDown() override { SetFillPatternServices(FillPatternServices()); }
    CountedSystemFills system;
    ListedUserFills user;
};

TEST_F(SatinPatternFillTest, ValidPatterns)
{
    // Zero is valid as a satin but not as a fill. The two extreme values must be refused, not
    // wrapped into a valid range.
    const struct {
        int32_t pattern;
        FillSatin kind;
        int32_t userFills;
        bool valid;
    } cases[] = {
        {0, FillSatin::Fill, 0, false},        {0, FillSatin::Satin, 0, true},
        {-3, FillSatin::Fill, 0, false},       {-3, FillSatin::Satin, 0, false},
        {1, FillSatin::Fill, 0, true},         {40, FillSatin::Fill, 0, true},
        {41, FillSatin::Fill, 0, false},       {500, FillSatin::Fill, 3, false},
        {501, FillSatin::Fill, 0, false},      {501, FillSatin::Fill, 1, true},
        {503, FillSatin::Satin, 3, true},      {504, FillSatin::Fill, 3, false},
        {INT32_MAX, FillSatin::Fill, 3, false}, {INT32_MIN, FillSatin::Satin, 3, false},
    };
    for (const auto& c : cases) {
        // The services point at this same object, so the new count is seen without installing it
        // again.
        user.count = c.userFills;
        EXPECT_EQ(IsValidPattern(c.pattern, c.kind), c.valid)
            << c.pattern << " kind " << int(c.kind) << " with " << c.userFills << " user fills";
    }
}

TEST_F(SatinPatternFillTest, PreviewIsFiniteForFlatPatterns)
{
    // The picture is 200 wide and its height follows the points: 200 × 200 / 400 = 100. With no
    // width or no height that ratio is infinite, zero or undefined, and the height must still come
    // out finite, here 800 or 1.
    const struct {
        const char* name;
        std::vector<std::pair<int32_t, int32_t>> points;
        double height;
    } cases[] = {
        {"twice as wide as high", {{0, 0}, {400, 200}}, 100},
        {"no height", {{0, 0}, {400, 0}}, 1},
        {"no width", {{5, 0}, {5, 300}}, 800},
        {"one point", {{9, 9}}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto image = CreateFillPreviewWith3D(c.points);
        ASSERT_TRUE(image);
        EXPECT_DOUBLE_EQ(image->Size().width, 200);
        EXPECT_DOUBLE_EQ(image->Size().height, c.height);
    }
    // No points at all still gives an image, not null.
    EXPECT_DOUBLE_EQ(CreateFillPreviewWith3D({})->Size().width, 1);
}

} // namespace
