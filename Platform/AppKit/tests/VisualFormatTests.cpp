/*
 * Checks the visual format language in two stages: parsing text into items, and turning such text
 * into constraint sets that place real views. The parser is tested alone with a table of texts.
 * The layout tests look names up in a map of views, activate the resulting set and read the frames
 * back, also after the superview has changed its size.
 */
#include "Platform/AppKit/VisualFormat.h"

#include <gtest/gtest.h>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;

namespace {

// Gaps count as items just as views do. The first text has a gap, a, a gap of 0, b and a last gap,
// which makes 5, while [a][b] has no gap and makes 2. A refused text yields no result at all, not
// a partial one.
TEST(VisualFormat, ReadsTheSubsetAndRefusesEverythingElse)
{
    struct Case {
        const char* text;
        bool ok;
        std::size_t items;
    };
    const Case cases[] = {
        {"V:|-[a(==40@999)]-(0)-[b(==0@999)]-(>=20)-|", true, 5},
        {"H:|-[a]-|", true, 3},
        {"[a][b]", true, 2},
        {"V:|-[gallery(>=100@999)]-|", true, 3},
        {"V:|-[a(==40@1001)]-|", false, 0},
        {"V:|-[a(==x)]-|", false, 0},
        {"V:|-[]-|", false, 0},
        {"V:|-[a-|", false, 0},
        {"V:|--[a]|", false, 0},
        {"V:|-(5-[a]|", false, 0},
        {"V:|-|", false, 0},
        {"V:|-[a]-|x", false, 0},
        {"V:|-[a(==1e300)]-|", false, 0},
        {"", false, 0},
    };
    for (const Case& c : cases) {
        std::string why;
        const auto parsed = ParseVisualFormat(c.text, &why);
        EXPECT_EQ(parsed.has_value(), c.ok) << c.text << " " << why;
        if (parsed) {
            EXPECT_EQ(parsed->items.size(), c.items) << c.text;
        }
    }
    // A long run of open brackets must be refused, not followed to any depth.
    EXPECT_FALSE(ParseVisualFormat(std::string(5000, '[')).has_value());
    const auto f = *ParseVisualFormat("V:|-[a(>=100@999)]-(>=20)-|");
    EXPECT_TRUE(f.vertical && f.leadingEdge && f.trailingEdge);
    // Item 0 is the gap after the leading edge, so the view is item 1 and the gap of at least 20
    // is item 2.
    EXPECT_EQ(f.items[1].length->relation, VisualFormatItem::Relation::AtLeast);
    EXPECT_EQ(f.items[1].length->constant, 100);
    EXPECT_EQ(f.items[1].length->priority, 999);
    EXPECT_EQ(f.items[2].length->constant, 20);
}

class VisualFormatLayoutTest : public ::testing::Test {
protected:
    VisualFormatLayoutTest()
    {
        for (const char* name : {"a", "b", "c"}) {
            auto v = Foundation::Make<View>(Foundation::MakeRect(0, 0, 50, 30));
            parent->AddSubview(v);
            views[name] = v;
        }
    }
    Rect FrameOf(const char* name) { return views[name]->Frame(); }
    // Its initializer runs before the constructor's body, which already adds views to it.
    std::shared_ptr<ConstraintLayoutView> parent = Foundation::Make<ConstraintLayoutView>(Foundation::MakeRect(0, 0, 200, 300));
    std::map<std::string, std::shared_ptr<View>> views;
};

TEST_F(VisualFormatLayoutTest, AVerticalChainStacksFromTheTopAndTheFlexibleViewTakesTheRest)
{
    // Plain dashes are gaps of 8. In a height of 300, a takes 252 to 292, b sits at 252 with no
    // height, and c gets 8 to 244. That is 300 - 64 = 236, where 64 is 8 + 40 + 0 + 8 + 8.
    auto set = ConstraintSet::WithVisualFormat("V:|-[a(==40@999)]-(0)-[b(==0@999)]-[c(>=100@999)]-|", views);
    ASSERT_NE(set, nullptr);
    set->Activate();
    // a: 8 below the top; b collapsed right under it; c from 8 under b to 8 above the bottom.
    EXPECT_EQ(FrameOf("a"), Foundation::MakeRect(0, 300 - 8 - 40, 50, 40));
    EXPECT_EQ(FrameOf("b").size.height, 0);
    EXPECT_EQ(FrameOf("b").origin.y, 252);
    EXPECT_EQ(FrameOf("c"), Foundation::MakeRect(0, 8, 50, 300 - 8 - 40 - 0 - 8 - 8));
    parent->SetFrameSize({200, 500});
    EXPECT_EQ(FrameOf("c").size.height, 500 - 64.0) << "follows the superview";
    set->Deactivate();
    parent->SetFrameSize({200, 300});
    EXPECT_EQ(FrameOf("c").size.height, 500 - 64.0) << "inactive sets leave the views alone";
    EXPECT_TRUE(ActiveConstraintSets(*parent).empty());
}

TEST_F(VisualFormatLayoutTest, TooLittleRoomMakesOptionalLengthsGiveWayButNotRequiredOnes)
{
    // The length of a has no priority and is required; b asks for 10000 at 999 and must shrink.
    // The upper limit checked for it, 84, takes off a and two gaps of 8.
    auto set = ConstraintSet::WithVisualFormat("V:|-[a(==200)]-[b(==10000@999)]-(>=20)-|", views);
    ASSERT_NE(set, nullptr);
    set->Activate();
    EXPECT_EQ(FrameOf("a").size.height, 200);
    EXPECT_GE(FrameOf("b").size.height, 0);
    EXPECT_LE(FrameOf("b").size.height, 300 - 200 - 16);
    auto wide = ConstraintSet::WithVisualFormat("H:|-[c]-|", views);
    wide->Activate();
    // A horizontal set changes x and width only; y and height stay as they were made.
    EXPECT_EQ(FrameOf("c"), Foundation::MakeRect(8, 0, 200 - 16, 30));
    EXPECT_EQ(ActiveConstraintSets(*parent).size(), 2u);
    // A set that goes away is no longer applied.
    set.reset();
    EXPECT_EQ(ActiveConstraintSets(*parent).size(), 1u);
    // Unknown names and views without the one superview make no set.
    EXPECT_EQ(ConstraintSet::WithVisualFormat("V:|-[z]-|", views), nullptr);
    // The name is now known, but this view was never added to the parent, so a and z have no
    // superview in common.
    views["z"] = Foundation::Make<View>(Foundation::MakeRect(0, 0, 5, 5));
    EXPECT_EQ(ConstraintSet::WithVisualFormat("V:|-[a]-[z]-|", views), nullptr);
}

} // namespace
