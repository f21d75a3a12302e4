/*
 * Draws the pictures for the disk and stitch menus, writes them to files and checks pixels, header
 * bytes and sizes, down to what happens with short or missing files. The image classes draw into
 * four bit planes with y counted upwards, and the files store columns from the bottom with two
 * pixels to a byte. Lower-level steps such as lines, text fields and jump handling are tested
 * first, since the two layout tests build on them. SlotFolder takes the place of a real menu and
 * supplies the designs.
 */
#include "StitchFormatsAtelierI/MenuFiles.h"

#include "MediaTestSupport.h"
#include "StitchFormats/tests/StitchFormatsTestSupport.h"

#include "StitchFormatsAtelierI/SHVDataFile.h"

#include <gtest/gtest.h>

#include <array>

using namespace QorSoftware;
using namespace QorSoftware::AtelierI;
using namespace MediaTest;
using StitchFormatsTest::Colour;
using StitchFormatsTest::Stitch;

namespace {

// 36 design slots, as a menu holds them.
class SlotFolder : public CDMVFolder {
public:
    SlotFolder()
    {
        // Every slot points back to this object, so a copied folder would hold slots that still
        // point to the original.
        for (auto& slot : m_slots)
            slot.m_pParent = this;
    }
    unsigned GetNumberOfObjects() const override { return 36; }
    // at() throws for an index above 35 instead of reaching past the array.
    CDMVObject* GetDMVObject(unsigned i) override { return &m_slots.at(i); }
    const CDMVObject* GetDMVObjectConst(unsigned i) const override { return &m_slots.at(i); }
    unsigned GetNumberOfObjectsWithFlag(ObjectState, unsigned) const override { return 0; }
    CDMVSHVDataFile& Slot(unsigned i) { return m_slots.at(i); }

private:
    std::array<CDMVSHVDataFile, 36> m_slots;
};

// Returned unsigned, so a byte such as FB compares as 251 and not as a negative number.
std::uint8_t At(const std::string& bytes, std::size_t i)
{
    return static_cast<std::uint8_t>(bytes.at(i));
}

} // namespace

TEST(MenuPictures, GeometryOfThePictures)
{
    CBaseImage base;
    // Create returns the bytes per row: 180 pixels need 22.5, which becomes 24, and 237 need 30.
    EXPECT_EQ(base.Create(180, 172, 0), 24);
    CStitchMenuFile menu;
    // The picture has its own size of 237 x 244 despite the zeros passed in. Dividing by 4 columns
    // and 3 rows gives cells of 59 x 81, with the remainder dropped.
    EXPECT_EQ(menu.Create(0, 0, 3), 30);
    EXPECT_EQ(menu.m_Width, 237);
    EXPECT_EQ(menu.m_Height, 244);
    EXPECT_EQ(menu.m_Columns, 4);
    EXPECT_EQ(menu.m_Rows, 3);
    EXPECT_EQ(menu.m_CellWidth, 59);
    EXPECT_EQ(menu.m_CellHeight, 81);
    // The full clip box admits x = width and y = height, inside the planes.
    menu.SetPixel(237, 244, 15);
    EXPECT_EQ(menu.GetPixel(237, 244), 15);
    menu.SetPixel(238, 0, 15);
    EXPECT_EQ(menu.GetPixel(238, 0), 0);
    menu.SetPixel(-1, 0, 15);
    menu.SetPixel(3, 2, 0x9); // bits 8 and 1: planes 0 and 3
    // Pixel 3 of a row is bit 0x80 >> 3 = 0x10 of its first byte, and each plane starts 8000 bytes
    // after the one before.
    EXPECT_EQ(menu.m_Planes[2 * 30 + 0] & 0x10, 0x10);
    EXPECT_EQ(menu.m_Planes[3 * 8000 + 2 * 30] & 0x10, 0x10);
    EXPECT_EQ(menu.m_Planes[8000 + 2 * 30] & 0x10, 0);
}

TEST(MenuPictures, LinesStepTheMinorAxisBeforePlotting)
{
    CBaseImage image;
    image.Create(16, 16, 0);
    image.DrawLine(0, 0, 2, 2, 5);
    // The points lie one above the true diagonal, and the start point itself stays blank.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 1}, {1, 2}, {2, 3}})
        EXPECT_EQ(image.GetPixel(x, y), 5) << x << "," << y;
    EXPECT_EQ(image.GetPixel(0, 0), 0);
    image.SetClipBox(0, 3, 3, 0);
    image.DrawLine(0, 5, 8, 5, 7); // outside the clip box: nothing
    // The checked pixel is inside the full box again, so a 0 means that it was never drawn.
    image.ResetClipBox();
    EXPECT_EQ(image.GetPixel(1, 5), 0);
}

TEST(MenuPictures, TextFieldsAreUtf8CutOnCharacterBoundaries)
{
    std::uint8_t field[12];
    // A field that is full has no terminator, so readers must go by its length.
    CBaseImage::StringToData(L"ABCDEFGHIJKLM", field, 12);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(field), 12), "ABCDEFGHIJKL");
    CBaseImage::StringToData(L"ABC", field, 12);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(field), 12), std::string("ABC") + std::string(9, '\0'));
    std::wstring text;
    CBaseImage::DataToString(text, field, 12);
    // The padding zeros stay in the string, so compare a prefix or expect the full length.
    EXPECT_EQ(text, std::wstring(L"ABC") + std::wstring(9, L'\0'));
    // The last letter takes two bytes in UTF-8 and only one is left, so it is dropped whole and
    // the byte stays zero.
    CBaseImage::StringToData(std::wstring(11, L'a') + L"\xE9", field, 12);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(field), 12), std::string(11, 'a') + '\0');
    // Written as UTF-8 and read as UTF-8: a rewrite keeps the name as it was.
    CBaseImage::StringToData(L"R\xF6schen", field, 12);
    CBaseImage::DataToString(text, field, 12);
    EXPECT_EQ(text.substr(0, 7), L"R\xF6schen");
    std::uint8_t again[12];
    CBaseImage::StringToData(text, again, 12);
    EXPECT_EQ(std::memcmp(field, again, 12), 0);
}

TEST(MenuPictures, JumpAngles)
{
    struct Case {
        PointI a, b, c;
        int degrees;
    };
    // Results are whole degrees from 0 for doubling back to 179 for straight on. The two right
    // angles give 90 and 89, so an exact test for 90 would miss some. When the last two points
    // coincide, the answer is also 179.
    for (const Case& c : {Case{{0, -1}, {0, 0}, {0, 1}, 179}, Case{{0, 1}, {0, 0}, {1, 0}, 90}, Case{{1, 1}, {0, 0}, {1, -1}, 89},
                          Case{{3, 4}, {0, 0}, {3, 4}, 0}, Case{{0, -1}, {0, 0}, {0, 0}, 179}})
        EXPECT_EQ(CBaseImage::GetJumpAngle(c.a, c.b, c.c), c.degrees) << c.a.x << "," << c.a.y << " " << c.c.x << "," << c.c.y;

    // Each list holds one record more than the count passed with it.
    std::vector<CBaseImage::JumpRecord> two(3);
    two[1].kind = 1;
    CBaseImage::ProcessJumps(two, 2);
    EXPECT_EQ(two[1].kind, 1);
    // A jump that doubles back on the stitch before it and is doubled back on by the
    // stitch after it is drawn as a stitch.
    std::vector<CBaseImage::JumpRecord> run = {{0, 0, 0, 0},  {10, 0, 0, 0}, {0, 1, 0, 1},  {-10, 2, 0, 0}, {0, 3, 0, 0},
                                               {10, 3, 0, 0}, {20, 3, 0, 0}, {30, 3, 0, 0}, {}};
    CBaseImage::ProcessJumps(run, 8);
    EXPECT_EQ(run[2].kind, 0);
    // The same jump whose scan runs into the last stitch is kept.
    std::vector<CBaseImage::JumpRecord> end = {run[0], run[1], {0, 1, 0, 1}, run[3], {}};
    CBaseImage::ProcessJumps(end, 4);
    EXPECT_EQ(end[2].kind, 1);
}

TEST(MenuPictures, DiskMenuFileLayout)
{
    TempFolder tmp;
    CDiskMenuFile disk;
    disk.Create(180, 172, 0);
    disk.SetDiskName(L"Garden", 2);
    const std::wstring names[4] = {L"Roses", L"", L"Tulips with a long name", L""};
    disk.SetMenuName(names);
    disk.m_DiskFlag = 1;
    disk.m_DiskType = 0x8123;
    // The entries not listed are false, so menus 0 and 2 are in use and the others are not.
    bool used[16] = {true, false, true};
    disk.DrawImage(used);
    // Button 0 starts at (26, 120) and button 1 at (26, 82). The used and the unused one differ
    // both in the fill and in the edge one row up.
    EXPECT_EQ(disk.GetPixel(26 + 13, 120 + 10), 11);
    EXPECT_EQ(disk.GetPixel(26 + 13, 82 + 10), 10);
    EXPECT_EQ(disk.GetPixel(26 + 13, 120 + 1), 15);
    EXPECT_EQ(disk.GetPixel(26 + 13, 82 + 1), 1);
    ASSERT_TRUE(disk.WriteToDisk(tmp.wide("MENU_SEL.PHV"), used));
    const std::string bytes = ReadBytes(tmp.path() / "MENU_SEL.PHV");
    // A header of 1275 bytes, then 180 columns of 172 / 2 = 86 bytes.
    ASSERT_EQ(bytes.size(), 16755u);
    EXPECT_EQ(bytes.substr(0, MenuFileCompanyText().size()), MenuFileCompanyText());
    EXPECT_EQ(At(bytes, 87), 1);
    // The disk type is stored high byte first.
    EXPECT_EQ(At(bytes, 88), 0x81);
    EXPECT_EQ(At(bytes, 89), 0x23);
    // The name fields are 24 bytes each from byte 90; the one with index 15 ends at 474, where the
    // next check begins.
    EXPECT_EQ(bytes.substr(90 + 24 * 15, 24), std::string("Garden") + std::string(18, '\0'));
    EXPECT_EQ(bytes.substr(474, 4), std::string("\x5A\xA0\x39\x82", 4));
    EXPECT_EQ(bytes.substr(866 + 12 * 3, 12), "Tulips with ");
    EXPECT_EQ(At(bytes, 1252), 2);
    const std::string buttons = bytes.substr(1253, 20);
    // Five bytes a button: x, y, width, height and the menu's number counted from 1, or 0 if it is
    // unused. The first is 26, 120, 29, 23, 1.
    EXPECT_EQ(buttons, std::string("\x1A\x78\x1D\x17\x01" "\x1A\x52\x1D\x17\x00" "\x1A\x2C\x1D\x17\x03" "\x1A\x06\x1D\x17\x00", 20));
    EXPECT_EQ(At(bytes, 1273), 180);
    EXPECT_EQ(At(bytes, 1274), 172);
    // Column 39 from the bottom: pixel (39, 130) is the high nibble of byte 65 of that column.
    EXPECT_EQ(At(bytes, 1275 + 39 * 86 + 65) >> 4, 11);

    CDiskMenuFile back;
    ASSERT_TRUE(back.ReadFromDisk(tmp.wide("MENU_SEL.PHV")));
    EXPECT_EQ(back.m_DiskType, 0x8123);
    EXPECT_EQ(back.m_DiskFlag, 1);
    EXPECT_EQ(back.m_DiskName.substr(0, 6), L"Garden");
    EXPECT_EQ(back.m_DiskName.size(), 24u);
    EXPECT_EQ(back.m_MenuNames[2], L"Tulips with ");

    std::string other = bytes;
    // Changing one letter of the company text is enough for the file to be refused.
    other[0] ^= 0x20;
    WriteBytes(tmp.path() / "other.PHV", other);
    EXPECT_FALSE(back.ReadFromDisk(tmp.wide("other.PHV")));
    WriteBytes(tmp.path() / "short.PHV", bytes.substr(0, 100));
    ASSERT_TRUE(back.ReadFromDisk(tmp.wide("short.PHV")));
    // A file that ends early is accepted and its missing fields become zeros, replacing the names
    // left from the earlier read.
    EXPECT_EQ(back.m_MenuNames[0], std::wstring(12, L'\0'));
    EXPECT_FALSE(back.ReadFromDisk(tmp.wide("missing.PHV")));
}

TEST(MenuPictures, MenuPictureLayoutAndDrawing)
{
    TempFolder tmp;
    SlotFolder menu;
    CSimpleDesign d;
    d.AddColourStitch(Colour(0x0000FF), PointI{0, 0}, false);
    for (int i = 1; i <= 50; ++i)
        d.AddStitch(Stitch(i * 20, i * 10));
    ASSERT_EQ(menu.Slot(0).LoadFromDesign(d, L"Line"), 1);
    CSimpleDesign dot;
    dot.AddColourStitch(Colour(0x00FF00), PointI{5, 5}, false);
    // All points coincide, so this design has no width or height to scale by.
    dot.AddStitch(Stitch(5, 5));
    ASSERT_EQ(menu.Slot(1).LoadFromDesign(dot, L"Dot"), 1);

    CStitchMenuFile picture;
    picture.Create(0, 0, 0);
    picture.SetMenuName(L"Menu01");
    picture.DrawImage(menu, 36);
    // The design stays inside the first cell (x 0..39, y 202..242) in its machine colour.
    const std::uint8_t pen = static_cast<std::uint8_t>(CBaseImage::GetMachineColour(0x0000FF));
    int inside = 0;
    for (int x = 0; x <= 39; ++x)
        for (int y = 201; y <= 242; ++y)
            inside += picture.GetPixel(x, y) == pen;
    EXPECT_GT(inside, 20);
    for (int x = 40; x < 235; ++x)
        for (int y = 0; y < 242; ++y)
            if (picture.GetPixel(x, y) == pen && pen != 1 && pen != 11)
                FAIL() << "stroke outside its cell at " << x << "," << y;
    // Slot 10 (column 3, row 1) is numbered "1" at 143 and "0" six columns further.
    EXPECT_EQ(picture.GetPixel(143 + 3, 198), 1);
    EXPECT_EQ(picture.GetPixel(149 + 2, 198), 1);
    EXPECT_EQ(picture.GetPixel(149 + 1, 198), 0);
    EXPECT_EQ(picture.GetPixel(39, 100), 11); // grid line

    ASSERT_TRUE(picture.WriteToDisk(tmp.wide("MENU_01.MHV"), menu));
    const std::string bytes = ReadBytes(tmp.path() / "MENU_01.MHV");
    // A header of 319 bytes, then 235 columns of 121 bytes.
    EXPECT_EQ(bytes.size(), 28754u);
    EXPECT_EQ(bytes.substr(86, 12), std::string("Menu01") + std::string(6, '\0'));
    EXPECT_EQ(At(bytes, 278), 117);
    EXPECT_EQ(At(bytes, 279), 0xFB);
    EXPECT_EQ(At(bytes, 280), 1);
    EXPECT_EQ(At(bytes, 281), 1);
    EXPECT_EQ(At(bytes, 316), 36);
    std::uint8_t type = 99;
    ASSERT_TRUE(CStitchMenuFile::ReadMenuTypeFromFile(tmp.wide("MENU_01.MHV"), type));
    // The file stores the type one higher than the value given to Create: 0 becomes 1 here, and 5
    // becomes 6 below.
    EXPECT_EQ(type, 1);

    CStitchMenuFile small;
    small.Create(0, 0, 5);
    small.DrawImage(menu, 6);
    ASSERT_TRUE(small.WriteToDisk(tmp.wide("MENU_02.MHV"), menu));
    const std::string b2 = ReadBytes(tmp.path() / "MENU_02.MHV");
    EXPECT_EQ(b2.size(), 319u + 238u * 122u);
    EXPECT_EQ(At(b2, 280), 6);
    EXPECT_EQ(At(b2, 317), 238);
    EXPECT_EQ(At(b2, 278), 119);

    WriteBytes(tmp.path() / "short.MHV", "abc");
    ASSERT_TRUE(CStitchMenuFile::ReadMenuTypeFromFile(tmp.wide("short.MHV"), type));
    // A file too short to hold the type still reads as success, and the 1 from before is replaced
    // by 0; only a missing file fails.
    EXPECT_EQ(type, 0);
    EXPECT_FALSE(CStitchMenuFile::ReadMenuTypeFromFile(tmp.wide("missing.MHV"), type));
}
