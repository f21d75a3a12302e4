/*
 * Covers the item object that wraps one category or style record for display. Equality, the
 * description and typed record access all depend on which kind of record the item holds, so both
 * kinds are built through the factory functions and compared. The picture tests use real files in
 * a scratch folder and the item's read counter to tell a cached answer from a fresh read.
 */
#include "SkeinhubUI1/DesignAssistants/ProjectInTheHoop/ProjectInTheHoopItem.h"

#include "Fundamentals/tests/ResourceTestFolder.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/DesignAssistants/tests/PithFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace PithTest;

TEST(ProjectInTheHoopItem, EqualityFollowsKindAndIdentifier)
{
    // The category and the first style share the identifier "Card", so only their kind can keep
    // them apart.
    const auto category = ProjectInTheHoopItem::MakeCategoryItem(MakeCategory("Card", "Cards"));
    const auto styleSameId = ProjectInTheHoopItem::MakeStyleItem(MakeStyle("Card", "A card"));
    const auto styleA = ProjectInTheHoopItem::MakeStyleItem(MakeStyle("s1", "First"));
    const auto styleB = ProjectInTheHoopItem::MakeStyleItem(MakeStyle("s1", "Another copy, another name"));
    const auto otherStyle = ProjectInTheHoopItem::MakeStyleItem(MakeStyle("s2", "First"));
    const auto sameCategory = ProjectInTheHoopItem::MakeCategoryItem(MakeCategory("Card", "Karten"));

    struct Case {
        std::shared_ptr<ProjectInTheHoopItem> a, b;
        bool equal;
    } cases[] = {
        {category, styleSameId, false}, {styleSameId, category, false}, {styleA, styleB, true},
        {styleA, otherStyle, false},    {category, sameCategory, true}, {category, nullptr, false},
        {styleA, nullptr, false},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].a->isEqual(cases[i].b), cases[i].equal) << i;

    // An item holding nothing is never equal, not even to itself.
    const auto empty = QorPlatform::Foundation::Make<ProjectInTheHoopItem>();
    // Given the same equality text as styleA, the empty item can differ only through its missing
    // record. Both directions are then checked.
    empty->setItemEquality(styleA->itemEquality());
    EXPECT_FALSE(empty->isEqual(empty));
    EXPECT_FALSE(styleA->isEqual(empty));
}

TEST(ProjectInTheHoopItem, DescriptionIsTheDeliveredNameUnchanged)
{
    // The two escaped bytes are one accented letter in UTF-8 and must come through untouched.
    EXPECT_EQ(ProjectInTheHoopItem::MakeCategoryItem(MakeCategory("PC", "Phone Case \xc3\xa9tui"))->description(),
              "Phone Case \xc3\xa9tui");
    EXPECT_EQ(ProjectInTheHoopItem::MakeStyleItem(MakeStyle("s", "Slim"))->description(), "Slim");
    // Access by key must give the same text as the direct call.
    EXPECT_EQ(ProjectInTheHoopItem::MakeCategoryItem(MakeCategory("PC", "x"))->ValueForKey("description").AsString(),
              "x");
}

TEST(ProjectInTheHoopItem, RecordAccessGivesACopyOfTheStyleOnly)
{
    Style s = MakeCardStyle({{"Postcard", "Square"}});
    const auto style = ProjectInTheHoopItem::MakeStyleItem(s);
    // The cast yields an optional holding the record by value; a category item or a null pointer
    // gives an empty one.
    const auto copy = as<pith_item<Style>>(style);
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ(copy->record.styleId, "card1");
    ASSERT_EQ(copy->record.subStyles.size(), 1u);
    EXPECT_FALSE(as<pith_item<Style>>(ProjectInTheHoopItem::MakeCategoryItem(MakeCategory("c", "C"))).has_value());
    EXPECT_FALSE(as<pith_item<Style>>(nullptr).has_value());
}

TEST(ProjectInTheHoopItem, PictureIsReadOncePerPath)
{
    QorTest::ScratchFolder folder;
    const std::string first = folder.path("first.png"), second = folder.path("second.png");
    WritePng(first, 4, 3);
    WritePng(second, 6, 2);
    // The file exists but cannot be decoded, which separates this case from the missing file
    // below.
    folder.write("broken.png", "not a picture");

    const auto item = ProjectInTheHoopItem::MakeStyleItem(MakeStyle("s", "S", "Other", folder.wpath("first.png")));
    const auto picture = item->image();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Size().width, 4);
    std::filesystem::remove(first); // a second read would now fail
    // Comparing the pictures themselves, not their sizes, shows that the first result was handed
    // out again.
    EXPECT_EQ(item->image(), picture);
    EXPECT_EQ(item->picturesRead(), 1u);

    // A new path replaces the one entry; an undecodable or missing file gives a cached nil.
    EXPECT_EQ(item->makeImageWithPath(folder.wpath("second.png"))->Size().width, 6);
    EXPECT_EQ(item->makeImageWithPath(folder.wpath("broken.png")), nullptr);
    EXPECT_EQ(item->makeImageWithPath(folder.wpath("broken.png")), nullptr);
    EXPECT_EQ(item->makeImageWithPath(folder.wpath("missing.png")), nullptr);
    // The four reads are first, second, broken and missing. The repeated request for the broken
    // file adds none, so a failed result is cached like a good one.
    EXPECT_EQ(item->picturesRead(), 4u);
}

TEST(ProjectInTheHoopItem, EmptyPicturePathGivesNilWithoutReading)
{
    const auto item = ProjectInTheHoopItem::MakeCategoryItem(MakeCategory("c", "C"));
    EXPECT_EQ(item->image(), nullptr);
    // The counter stays at zero, so an empty path is settled before a read is attempted.
    EXPECT_EQ(item->picturesRead(), 0u);
}
