/*
 * Builds PES header images byte by byte, loads them from a memory stream and checks what the
 * header classes derive from them: hoop id, multi-part type, work area, rotation, notes and custom
 * sizes. Bytes appends fields in call order, V3, V6 and V9 assemble whole layouts with it, and
 * Load parses the result as the requested class and returns the header for its getters. Header
 * sizes are in millimetres while GetCustomHoop answers in 0.1 mm, so a stored 250 comes back as
 * 2500. The tests share no state.
 */
#include "StitchFormats/PesHeaders.h"

#include "Fundamentals/ArchiverStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace QorSoftware::StitchFormats;
using QorSoftware::Archivers::MemoryStreamRW;

namespace {

// The order of the calls is the layout: nothing is padded or aligned. The vector stays public so
// that a test can cut or patch a finished header.
struct Bytes {
    std::vector<std::uint8_t> b;
    // Copies exactly eight characters without the terminator, so the literal must hold at least
    // eight.
    Bytes& Tag(const char* t)
    {
        b.insert(b.end(), t, t + 8);
        return *this;
    }
    // Low byte first: 1234 is 0x04D2 and is stored as D2 04. Bits above the sixteenth are dropped.
    Bytes& U16(unsigned v)
    {
        b.push_back(static_cast<std::uint8_t>(v & 0xFF));
        b.push_back(static_cast<std::uint8_t>(v >> 8));
        return *this;
    }
    Bytes& U32(unsigned v) { return U16(v & 0xFFFF).U16(v >> 16); }
    // The first character goes into the low byte, so the two land in reading order: "01" gives
    // 0x3130, stored as 30 31.
    Bytes& Code(const char* two) { return U16(static_cast<unsigned>(two[0]) | (static_cast<unsigned>(two[1]) << 8)); }
    // One count byte, then the characters. Keep the text below 255 bytes, because a count of 255
    // announces a longer count field instead.
    Bytes& Text(const std::string& t)
    {
        b.push_back(static_cast<std::uint8_t>(t.size()));
        b.insert(b.end(), t.begin(), t.end());
        return *this;
    }
    Bytes& Zeros(size_t n)
    {
        b.insert(b.end(), n, 0);
        return *this;
    }
};

// A failed expectation does not stop the test, and the header is returned even when loading was
// meant to fail. The stream ends with this function, so the getters must work from what was read
// here.
template <class H>
H Load(const Bytes& bytes, bool expectOk = true)
{
    H h;
    MemoryStreamRW s(bytes.b);
    EXPECT_EQ(h.LoadFromFile(s), expectOk);
    return h;
}

// Version 3: tag, offset, block count, machine code, width, height, rotation, eight fields.
Bytes V3(unsigned w, unsigned h, unsigned rot, unsigned blocks = 1)
{
    Bytes b;
    b.Tag("#PES0030").U32(1234).U16(blocks).Code("01").U16(w).U16(h).U16(rot).Zeros(16);
    return b;
}

// Versions 9 and 10: fixed part, five texts, the 14-byte block, a text, the 71-byte block.
Bytes V9(const char* code, unsigned custom, unsigned hoopId, unsigned rot, unsigned customIndex = 0,
         std::vector<std::string> texts = {"", "", "", "", ""})
{
    Bytes b;
    b.Tag("#PES0090").U32(99).U16(1).Code(code);
    for (const auto& t : texts)
        b.Text(t);
    // The 14-byte block: the 120 x 110 pair is the work area reported for user hoop 254.
    b.U16(0).U16(custom).U16(hoopId).U16(120).U16(110).U16(0).U16(0);
    b.Text("");
    // The start of the 71-byte block, four fields and 63 zeros. The 250 x 260 pair is the page
    // size, which also serves as the work area of a custom layout.
    b.U16(rot).U16(250).U16(260).U16(customIndex).Zeros(63);
    return b;
}

// Version 6: fixed part, five texts, ignored, custom code, w, h, rot, four sizes, ignored, eight fields.
Bytes V6(unsigned w, unsigned h, unsigned rot, unsigned custom, std::vector<std::string> texts)
{
    Bytes b;
    b.Tag("#PES0060").U32(77).U16(1).Code("01");
    for (const auto& t : texts)
        b.Text(t);
    // The values after the rotation are the page, 300 x 200, and the custom hoop, 130 x 180. They
    // differ from each other so that a shifted read shows up in GetCustomHoop.
    b.U16(0).U16(custom).U16(w).U16(h).U16(rot).U16(300).U16(200).U16(130).U16(180).U16(0).Zeros(16);
    return b;
}

} // namespace

TEST(PesHeaders, Version2HoopIdDependsOnRotation)
{
    Bytes b;
    b.Tag("#PES0020").U32(50).U16(180).U16(130).U16(0).Zeros(16);
    // The same 180 x 130 is hoop 1 only when the rotation field is 1. Unrotated it matches no
    // listed hoop and falls back to 254.
    EXPECT_EQ(Load<PES2Header>(b).GetBrotherHoopId(), 254);
    Bytes r;
    r.Tag("#PES0020").U32(50).U16(180).U16(130).U16(1).Zeros(16);
    const auto h = Load<PES2Header>(r);
    EXPECT_EQ(h.GetBrotherHoopId(), 1);
    EXPECT_EQ(h.GetCardDataPos(), 50);
    EXPECT_EQ(h.GetVersion(), 20);
}

TEST(PesHeaders, Version3FirstMatchingHoopWinsAndMultiPartTypesFollowTheSize)
{
    const auto h = Load<PES25_3Header>(V3(260, 160, 1, 3));
    EXPECT_EQ(h.GetBrotherHoopId(), 2);
    EXPECT_EQ(h.GetCardDataBlockCount(), 3);
    EXPECT_EQ(h.GetVersion(), 30);
    // The second and fourth cases swap the sides of the one before, which changes the type as
    // well. Type 0 means no multi-part hoop.
    struct Case {
        unsigned w, h;
        int type;
    } cases[] = {{300, 130, 1}, {130, 300, 2}, {172, 100, 3}, {100, 172, 4}, {100, 100, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(Load<PES25_3Header>(V3(c.w, c.h, 0)).GetMultiPartHoopType(), c.type) << c.w << "x" << c.h;
}

TEST(PesHeaders, ShortHeadersFailToLoad)
{
    // A complete version 3 header takes 38 bytes: 8 + 4 + 2 + 2 + three sizes of 2 + 16. One byte
    // less must fail.
    auto b = V3(100, 100, 0);
    b.b.resize(37);
    Load<PES25_3Header>(b, false);
    Bytes v1;
    // Fourteen bytes are too few for version 1. The two added below bring it to 16, which is
    // enough.
    v1.Tag("#PES0001").U32(16).U16(1);
    Load<PES1Header>(v1, false);
    v1.U16(1);
    const auto h = Load<PES1Header>(v1);
    uint16_t w = 0, hh = 0;
    // Starts as true so that the false expected below proves that GetWorkArea wrote it. No size is
    // stored in these bytes, so 130 x 180 is a fixed answer.
    bool rot = true;
    h.GetWorkArea(w, hh, rot);
    EXPECT_EQ(w, 130);
    EXPECT_EQ(hh, 180);
    EXPECT_FALSE(rot);
    // A version 6 text whose content is cut short fails the whole header.
    Bytes v6;
    v6.Tag("#PES0060").U32(77).U16(1).Code("01");
    v6.b.push_back(10);
    v6.b.push_back('x');
    Load<PES6Header>(v6, false);
}

TEST(PesHeaders, Version9RotationAndIndustrialRules)
{
    // The rotation field alone does not decide: hoops 35 and 19 are both stored as turned, with
    // the same machine code, and only 19 asks for the 180 degree turn.
    EXPECT_FALSE(Load<PES9Header>(V9("10", 0, 35, 1)).Requires180Rotate());
    EXPECT_TRUE(Load<PES9Header>(V9("10", 0, 19, 1)).Requires180Rotate());
    const auto twoPart = Load<PES9Header>(V9("20", 0, 19, 0));
    EXPECT_TRUE(twoPart.IsIndustrialMachine());
    EXPECT_EQ(twoPart.GetMultiPartHoopType(), 5);
    EXPECT_EQ(Load<PES9Header>(V9("01", 0, 13, 1)).GetMultiPartHoopType(), 1);
    EXPECT_EQ(Load<PES9Header>(V9("02", 0, 12, 0)).GetMultiPartHoopType(), 4);

    uint16_t w = 0, h = 0;
    bool rot = false;
    // Hoop 1 is 130 x 180, and rotation 1 swaps the sides. The 120 x 110 stored in the header
    // plays no part for this hoop.
    Load<PES9Header>(V9("01", 0, 1, 1)).GetWorkArea(w, h, rot);
    EXPECT_EQ(w, 180);
    EXPECT_EQ(h, 130);
    EXPECT_TRUE(rot);
    // A user hoop of the home machine.
    Load<PES9Header>(V9("01", 0, 254, 0)).GetWorkArea(w, h, rot);
    EXPECT_EQ(w, 120);
    EXPECT_EQ(h, 110);
}

TEST(PesHeaders, Version9CustomFieldOtherThanOneIsStillACustomLayout)
{
    // With the custom field at 2 the stored hoop 5 is ignored: the id becomes 254, the type 6, and
    // the work area is the page size. Only IsCustomSize insists on the value 1.
    const auto h = Load<PES9Header>(V9("01", 2, 5, 0));
    EXPECT_FALSE(h.IsCustomSize());
    EXPECT_EQ(h.GetBrotherHoopId(), 254);
    EXPECT_EQ(h.GetMultiPartHoopType(), 6);
    uint16_t w = 0, hh = 0;
    bool rot = true;
    h.GetWorkArea(w, hh, rot);
    EXPECT_EQ(w, 250);
    EXPECT_EQ(hh, 260);
    // The custom id follows the machine code: 255 for "10", where "01" gave 254.
    EXPECT_EQ(Load<PES9Header>(V9("10", 1, 5, 0)).GetBrotherHoopId(), 255);
}

TEST(PesHeaders, Version9CustomHoopIndexTable)
{
    // The index selects a hoop size in 0.1 mm. Indexes 0, 12 and 19 all give 1000 x 1000, and the
    // page size is the same whatever the index.
    struct Case {
        unsigned index;
        int w, h;
    } cases[] = {{0, 1000, 1000}, {19, 1000, 1000}, {1, 1300, 1800}, {3, 1600, 2600}, {7, 3000, 2000},
                 {12, 1000, 1000}, {16, 1800, 1300}, {18, 3600, 2000}};
    for (const Case& c : cases) {
        int pw = 0, ph = 0, hw = 0, hh = 0;
        Load<PES9Header>(V9("01", 1, 0, 0, c.index)).GetCustomHoop(pw, ph, hw, hh);
        EXPECT_EQ(pw, 2500);
        EXPECT_EQ(ph, 2600);
        EXPECT_EQ(hw, c.w) << c.index;
        EXPECT_EQ(hh, c.h) << c.index;
    }
}

TEST(PesHeaders, SmallestHoopOfTheMachineTypeHoldsTheExtent)
{
    // Limits are inclusive: 1000 x 1000 still fits hoop 0, while 1001 x 1000 moves on to hoop 26.
    // An extent too large for the hoops of its machine type gets that type's custom id, as 2721
    // does where 2720 still fits hoop 36.
    const struct {
        int width, height; // 0.1 mm
        BrotherMachineType type;
        BrotherHoopId hoop;
    } cases[] = {
        {1000, 1000, BrotherHomeMachine, 0},     {1001, 1000, BrotherHomeMachine, 26},
        {1300, 1800, BrotherHomeMachine, 1},     {1000, 1801, BrotherHomeMachine, 25},
        {1500, 1500, BrotherHomeMachine, 26},    {1600, 2600, BrotherHomeMachine, 2},
        {2720, 4080, BrotherHomeMachine, 36},    {2721, 100, BrotherHomeMachine, kBrotherHomeCustomHoop},
        {400, 200, BrotherIndustrialMachine, 27}, {3600, 600, BrotherIndustrialMachine, 20},
        {3600, 2001, BrotherIndustrialMachine, kBrotherIndustrialCustomHoop},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SmallestBrotherHoopHolding(c.width, c.height, c.type), c.hoop) << c.width << " x " << c.height;
}

TEST(PesHeaders, NotesJoinTextsWithSpaces)
{
    std::string notes;
    // Version 9 keeps the empty texts, so five texts give four spaces between A and B. Version 6
    // below skips them and leaves one.
    Load<PES9Header>(V9("01", 0, 0, 0, 0, {"A", "", "", "", "B"})).CopyNotes(notes, 1024);
    EXPECT_EQ(notes, "A    B");
    notes.clear();
    const auto v6 = Load<PES6Header>(V6(100, 100, 0, 0, {"A", "", "", "", "B"}));
    v6.CopyNotes(notes, 1024);
    EXPECT_EQ(notes, "A B");
    EXPECT_EQ(v6.GetDesignName(), L"A");
    notes.clear();
    // The limit counts the joining space too: five letters, a space and one more letter make 7.
    Load<PES6Header>(V6(100, 100, 0, 0, {"Hello", "World", "", "", ""})).CopyNotes(notes, 7);
    EXPECT_EQ(notes, "Hello W");
}

TEST(PesHeaders, TextWithLongCountHoldsExactlyTheCountedBytes)
{
    Bytes b;
    b.Tag("#PES0060").U32(77).U16(1).Code("01");
    // A count byte of 255 means that the real count follows as 16 bits, here 3. Reading one byte
    // too many or too few would shift all the fields after it.
    b.b.push_back(255);
    b.U16(3);
    b.b.insert(b.b.end(), {'x', 'y', 'z'});
    for (int i = 0; i < 4; ++i)
        b.Text("");
    b.U16(0).U16(0).U16(100).U16(100).U16(0).U16(0).U16(0).U16(0).U16(0).U16(0).Zeros(16);
    EXPECT_EQ(Load<PES6Header>(b).GetDesignName(), L"xyz");
}

TEST(PesHeaders, Version6CustomSizeAndWorkAreaRules)
{
    // The custom code outranks the stored 100 x 100, so the hoop id is 254 and the type 6.
    const auto custom = Load<PES6Header>(V6(100, 100, 0, 1, {"", "", "", "", ""}));
    EXPECT_TRUE(custom.IsCustomSize());
    EXPECT_EQ(custom.GetBrotherHoopId(), 254);
    EXPECT_EQ(custom.GetMultiPartHoopType(), 6);
    int pw, ph, hw, hh;
    custom.GetCustomHoop(pw, ph, hw, hh);
    EXPECT_EQ(pw, 3000);
    EXPECT_EQ(hh, 1800);

    uint16_t w, h;
    bool rot;
    // Turning swaps the reported sides but not the identity: 130 x 180 stays hoop 1.
    const auto rotated = Load<PES6Header>(V6(130, 180, 1, 0, {"", "", "", "", ""}));
    rotated.GetWorkArea(w, h, rot);
    EXPECT_EQ(w, 180);
    EXPECT_EQ(h, 130);
    EXPECT_TRUE(rot);
    EXPECT_EQ(rotated.GetBrotherHoopId(), 1);
    EXPECT_TRUE(Load<PES6Header>(V6(200, 300, 0, 0, {"", "", "", "", ""})).Requires180Rotate());
}

TEST(PesHeaders, FactoryCoversEveryKnownVersion)
{
    for (int v : {1, 20, 25, 30, 40, 50, 55, 56, 60, 70, 71, 80, 90, 93, 100, 102, 110, 111})
        EXPECT_NE(MakePesHeader(v), nullptr) << v;
    // Versions close to known ones, such as 65 or 103, are refused with null and not rounded to a
    // neighbour.
    for (int v : {0, 2, 65, 94, 103, 112})
        EXPECT_EQ(MakePesHeader(v), nullptr) << v;
}

TEST(PesHeaders, Versions4To8LayoutsPlaceTheHoopFieldsAfterTheTexts)
{
    // Versions 4 and 5: fixed part, five texts, a kept field, w, h, rotation, eight fields.
    const auto v45 = [](const char* tag, unsigned w, unsigned h, unsigned rot) {
        Bytes b;
        b.Tag(tag).U32(500).U16(1).Code("01").Text("Rose").Text("").Text("").Text("").Text("");
        b.U16(0).U16(w).U16(h).U16(rot).Zeros(16);
        return b;
    };
    const auto v4 = Load<PES4Header>(v45("#PES0040", 130, 180, 0));
    uint16_t w = 0, h = 0;
    bool rot = true;
    v4.GetWorkArea(w, h, rot);
    EXPECT_EQ(w, 130);
    EXPECT_EQ(h, 180);
    EXPECT_FALSE(rot);
    EXPECT_EQ(v4.GetBrotherHoopId(), 1);
    EXPECT_EQ(v4.GetDesignName(), L"Rose");
    EXPECT_EQ(v4.GetCardDataPos(), 500);
    // The last byte belongs to the eight trailing fields, which version 4 insists on, unlike
    // version 8 further down.
    auto shortV4 = v45("#PES0040", 130, 180, 0);
    shortV4.b.pop_back();
    Load<PES4Header>(shortV4, false);

    const auto v5 = Load<PES5Header>(v45("#PES0055", 300, 200, 1));
    v5.GetWorkArea(w, h, rot);
    EXPECT_FALSE(rot); // (300, 200, 1) reports not rotated
    // The machine code is still "01", so the industrial answer does not come from the code.
    EXPECT_TRUE(v5.IsIndustrialMachine());
    EXPECT_EQ(v5.GetVersion(), 55);
    EXPECT_TRUE(Load<PES5Header>(v45("#PES0050", 200, 300, 0)).Requires180Rotate());

    // Version 7 reads the version 6 layout and corrects (90, 80, 0) to not rotated.
    auto v7bytes = V6(90, 80, 0, 0, {"", "", "", "", ""});
    // Only the tag changes. The class given to Load decides the rules, which is why the same bytes
    // can be read as version 6 and as version 7.
    std::memcpy(v7bytes.b.data(), "#PES0070", 8);
    Load<PES6Header>(v7bytes).GetWorkArea(w, h, rot);
    EXPECT_TRUE(rot);
    Load<PES7Header>(v7bytes).GetWorkArea(w, h, rot);
    EXPECT_FALSE(rot);
    auto v7turned = V6(300, 200, 1, 0, {"", "", "", "", ""});
    EXPECT_TRUE(Load<PES7Header>(v7turned).Requires180Rotate());

    // Version 8: a kept field, custom code, w, h, rotation, one more uint16, page and
    // custom hoop sizes, ignored, eight fields (unchecked), then a text read and dropped.
    Bytes v8;
    v8.Tag("#PES0080").U32(600).U16(1).Code("01").Text("").Text("").Text("").Text("").Text("");
    // 0xEEEE marks the additional field. If it were not skipped, the page and hoop sizes checked
    // below would be off by one field.
    v8.U16(0).U16(0).U16(100).U16(172).U16(1).U16(0xEEEE).U16(250).U16(260).U16(130).U16(180).U16(0);
    const size_t fieldsAt = v8.b.size();
    v8.Zeros(16).Text("xy");
    const auto h8 = Load<PES8Header>(v8);
    // Rotation 1 turns the type around: unrotated, 100 x 172 is type 4 in version 3.
    EXPECT_EQ(h8.GetMultiPartHoopType(), 3); // (100, 172, 1)
    int pw = 0, ph = 0, hw = 0, hh = 0;
    h8.GetCustomHoop(pw, ph, hw, hh);
    EXPECT_EQ(pw, 2500);
    EXPECT_EQ(ph, 2600);
    EXPECT_EQ(hw, 1300);
    EXPECT_EQ(hh, 1800);
    // A text that has begun must be complete: the count says 2 but one character is left. Cutting
    // at fieldsAt removes the text altogether, and that loads.
    auto cutText = v8;
    cutText.b.pop_back();
    Load<PES8Header>(cutText, false);
    auto noFields = v8;
    noFields.b.resize(fieldsAt);
    Load<PES8Header>(noFields, true);
}

TEST(PesHeaders, Version11ReadsTwoValueListsBeforeTheLastBlock)
{
    Bytes b;
    b.Tag("#PES0110").U32(700).U16(1).Code("01").Text("A").Text("").Text("").Text("").Text("");
    b.U16(0).U16(0).U16(37).U16(100).U16(100).U16(39).U16(39);
    b.Text("");
    // Each list is a count followed by that many values, so the rotation and page are found only
    // if both lists are consumed exactly.
    b.U16(0).U16(2).U16(11).U16(12).U16(0).U16(0); // field, list of 2 values, empty list, field
    b.U16(1).U16(300).U16(200).U16(7).Zeros(63);   // rotation, page 300 x 200, custom hoop index 7
    const auto h = Load<PES11Header>(b);
    EXPECT_EQ(h.GetVersion(), 110);
    EXPECT_EQ(h.GetBrotherHoopId(), 37);
    EXPECT_EQ(h.GetCardDataPos(), 700);
    int pw = 0, ph = 0, hw = 0, hh = 0;
    h.GetCustomHoop(pw, ph, hw, hh);
    EXPECT_EQ(pw, 3000);
    EXPECT_EQ(ph, 2000);
    EXPECT_EQ(hw, 3000);
    EXPECT_EQ(hh, 2000);
    uint16_t w = 0, hgt = 0;
    bool rot = false;
    h.GetWorkArea(w, hgt, rot);
    EXPECT_TRUE(rot);
    // The work area is that of hoop 37, not the 100 x 100 stored beside it.
    EXPECT_EQ(w, 272);
    EXPECT_EQ(hgt, 272);
    auto cut = b;
    cut.b.pop_back();
    Load<PES11Header>(cut, false);
}
