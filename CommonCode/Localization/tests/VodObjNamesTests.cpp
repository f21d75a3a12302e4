/*
 * Pins the English object names by type number, along with the two flags that append the appliqué
 * suffix and drop the ampersand.
 */
#include "Localization/VodObjNames.h"

#include <gtest/gtest.h>

using namespace QorSoftware::Localization;

TEST(VodObjNames, NamesByType)
{
    const auto names = MakeVodObjNames_English();
    EXPECT_EQ(names->GetNameUtf8(3, false, false), "Runnin&g Stitch");
    EXPECT_EQ(names->GetNameUtf8(3, false, true), "Running Stitch");
    EXPECT_EQ(names->GetNameUtf8(3, true, true), "Running Stitch Appliqu\xC3\xA9");
    EXPECT_EQ(names->GetNameUtf8(0, false, false), "No Object");
    EXPECT_EQ(names->GetNameUtf8(27, false, false), ".");
    EXPECT_EQ(names->GetNameUtf8(36, false, false), "*** OneObjComposite ***");
    EXPECT_EQ(names->GetNameUtf8(43, false, false), "Appliqu\xC3\xA9 Piece");
    EXPECT_EQ(names->GetNameUtf8(49, false, true), "Contour Fill");
    EXPECT_EQ(names->GetNameUtf8(45, false, true), names->GetNameUtf8(21, false, false));
    // The cases sit on both sides of the named range, with -1 just below 0 and 50 just above 49.
    for (int type : {-1, 50, 1000})
        EXPECT_EQ(names->GetNameUtf8(type, false, false), "???");
    // The suffix is added even to the placeholder for an unknown type.
    EXPECT_EQ(names->GetNameUtf8(50, true, false), "??? Appliqu\xC3\xA9");
    EXPECT_EQ(MakeVodObjNames_OS()->GetNameUtf8(44, false, false), "Group");
}
