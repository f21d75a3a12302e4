// The font property list and the editor's text conversions.
#include "Apps/Embroidery/Utility/FontProperties.h"
#include "Apps/Embroidery/Utility/StringAdditions.h"

#include "Fundamentals/TextEncodings.h"

#include <gtest/gtest.h>

using namespace QorSoftware::Studio;

namespace {

// The numbers are added out of order, 3, 1, 2, so a sort that really reordered by index or by name
// would give 1, 2, 3 and fail here.
TEST(EditorFontProperties, KeepTheOrderTheyWereAddedInEvenAfterSorting)
{
    FontProperties list;
    for (int index : {3, 1, 2})
        list.addPropertyNumber("font" + std::to_string(index), index);
    list.sortFontProperties();
    ASSERT_EQ(list.getCount(), 3u);
    const int expected[] = {3, 1, 2};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(list.getFontPropertyAtIndex(i)->index(), expected[i]);
        EXPECT_EQ(list.getFontPropertyAtIndex(i)->objName(), "font" + std::to_string(expected[i]));
    }
    // An index one past the end gives null and does not throw.
    EXPECT_EQ(list.getFontPropertyAtIndex(3), nullptr);
}

TEST(EditorStringAdditions, RoundTripEveryPlaneAndReplaceWhatIsNoCharacterAsTheProjectDoes)
{
    // One character for each UTF-8 length, from one byte to four. The last lies beyond U+FFFF and
    // is a single wchar_t where that type has 32 bits.
    const std::wstring wide = L"A\u00e9\u4e2d\U0001F9F5";
    const std::string narrow = stringWithwstring(wide);
    EXPECT_EQ(narrow, "A\xc3\xa9\xe4\xb8\xad\xf0\x9f\xa7\xb5");
    EXPECT_EQ(getwstring(narrow), wide);
    EXPECT_EQ(getstring(stringWithstring(narrow)), narrow);
    // A lone surrogate and a value past U+10FFFF go through the project's one encoder.
    for (const std::wstring& odd : {std::wstring(1, wchar_t(0xD800)), std::wstring(1, wchar_t(0x110000))})
        EXPECT_EQ(stringWithwstring(odd), QorSoftware::makeNSString(odd.c_str()));
}

} // namespace
