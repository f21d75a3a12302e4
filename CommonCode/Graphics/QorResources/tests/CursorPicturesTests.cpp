/*
 * Draws cursor pictures by name and checks their size, that chosen variants look different from
 * every other listed name, and that unknown names give no picture.
 */
#include "Graphics/QorResources/CursorPictures.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace QorSoftware::QorResources;

TEST(CursorPictures, EveryNameIsDrawnAt16PointsAndUnknownNamesGiveNone)
{
    // Keyed by the TIFF bytes, so names with the same drawing end up in one set.
    std::map<std::vector<uint8_t>, std::set<std::string>> byPixels;
    for (const std::string& name : CursorPictureNames()) {
        auto picture = MakeCursorPicture(name);
        ASSERT_TRUE(picture) << name;
        EXPECT_EQ(picture->Size().width, 16) << name;
        EXPECT_EQ(picture->Size().height, 16) << name;
        byPixels[picture->TIFFRepresentation()].insert(name);
    }
    // The variants of a family must be told apart on screen.
    for (const auto& [pixels, names] : byPixels)
        for (const char* variant : {"Cursor_BoxSelectAdd", "Cursor_ColorSelectSubtract", "Cursor_StitchPointToggleSelect"})
            if (names.count(variant)) {
                // Only these three variants must have a drawing of their own; other names may
                // share one.
                EXPECT_EQ(names.size(), 1u) << variant;
            }
    for (const char* unknown : {"", "Cursor_", "Cursor_BoxSelectMore", "cursor_pen"})
        EXPECT_FALSE(MakeCursorPicture(unknown)) << unknown;
}

TEST(CursorPictures, TheStitchEditorsNamesAreDrawn)
{
    // Spelled out by hand, so a name dropped from CursorPictureNames is still asked for here.
    for (const char* name : {"Cursor_NotPermitted_(8-8)", "Cursor_LineDivivir", "Cursor_ColorSelect", "Cursor_ColorSelectAdd",
                             "Cursor_ObjectSelect", "Cursor_InsertColor", "Cursor_InsertStop", "Cursor_StitchPointToggleSelect"})
        EXPECT_TRUE(MakeCursorPicture(name)) << name;
}
