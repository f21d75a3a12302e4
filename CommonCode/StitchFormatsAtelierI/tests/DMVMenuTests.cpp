/*
 * Checks a single menu of design slots: how filling it picks a slot and a grid and passes flags up
 * to the parent, which sources a copy accepts, and how a menu folder is written and read back. The
 * tests call DeleteData before filling or reading, which gives the menu its default name and
 * status. Filling answers 1 on success and otherwise the reason: 2 for a design too large, 3 for a
 * full menu, 4 for a full disk.
 */
#include "StitchFormatsAtelierI/DMVMenu.h"

#include "MediaTestSupport.h"
#include "StitchFormats/tests/StitchFormatsTestSupport.h"

#include <gtest/gtest.h>

using namespace QorSoftware;
using namespace QorSoftware::AtelierI;
using namespace MediaTest;
using StitchFormatsTest::Colour;
using StitchFormatsTest::Stitch;

namespace {

// A disk that says whether it has space left.
class FakeFloppy : public CDMVObject, public IFloppySpace {
public:
    int GetFreeFDDSpace() const override { return m_free; }
    int m_free = 1000;
};

} // namespace

TEST(DMVMenu, GridFollowsTheHighestUsedSlotAndNeverShrinks)
{
    CDMVMenu menu;
    menu.DeleteData();
    const CSimpleDesign d = SmallDesign();
    // Slot 5 is the sixth, so the 3 x 2 grid is enough; slot 9 is the tenth and needs the 12
    // places of 4 x 3.
    ASSERT_EQ(menu.ReadObjFromDesignToIndex(d, 5, nullptr), 1);
    EXPECT_EQ(menu.m_GridFormat, CDMVMenu::Grid3x2);
    ASSERT_EQ(menu.ReadObjFromDesignToIndex(d, 9, nullptr), 1);
    EXPECT_EQ(menu.m_GridFormat, CDMVMenu::Grid4x3);
    EXPECT_EQ(menu.GetGridSize(), 12u);
    menu.Slot(9).DeleteData();
    EXPECT_FALSE(menu.UpdateGridFormat());
    EXPECT_EQ(menu.m_GridFormat, CDMVMenu::Grid4x3);

    // Slot 30 fits the 36 places of the font grid, and the format must stay the font one instead
    // of turning into Grid6x6.
    menu.SetGridFormat(CDMVMenu::FontGrid6x6);
    ASSERT_EQ(menu.ReadObjFromDesignToIndex(d, 30, nullptr), 1);
    EXPECT_EQ(menu.m_GridFormat, CDMVMenu::FontGrid6x6);
    EXPECT_EQ(menu.GetGridSize(), 36u);
    menu.SetGridFormat(static_cast<CDMVMenu::GridFormats>(9));
    EXPECT_EQ(menu.GetGridSize(), 36u);
}

TEST(DMVMenu, FillingSlots)
{
    FakeFloppy floppy;
    CDMVMenu menu(&floppy);
    // Has to be set before DeleteData, which makes the name from it: 15 + 1 gives Menu16.
    menu.m_MenuIndex = 15;
    menu.DeleteData();
    EXPECT_EQ(menu.m_Name, L"Menu16");
    EXPECT_EQ(menu.m_Status, std::uint32_t{CDMVObject::NoFontData | CDMVObject::AcceptsDesigns});

    // The 99 must be overwritten: ReadObjFromDesign picks the first free slot itself and reports
    // it here.
    unsigned index = 99;
    ASSERT_EQ(menu.ReadObjFromDesign(SmallDesign(100), index), 1);
    EXPECT_EQ(index, 0u);
    EXPECT_TRUE(menu.CheckStatus(CDMVObject::HasData));
    EXPECT_TRUE(floppy.CheckStatus(CDMVObject::HasData));
    // A given slot is replaced even when it holds a design.
    ASSERT_EQ(menu.ReadObjFromDesignToIndex(SmallDesign(300), 0, nullptr), 1);
    EXPECT_EQ(menu.Slot(0).Design().GetDesignRectangle().right, 300);
    EXPECT_EQ(menu.GetMenuFileSize(), menu.Slot(0).GetUsedSpace());

    // No room on the disk: the design goes again, the error is recorded.
    floppy.m_free = -1;
    EXPECT_EQ(menu.ReadObjFromDesign(SmallDesign(), index), 4);
    EXPECT_FALSE(menu.Slot(1).CheckStatus(CDMVObject::HasData));
    EXPECT_EQ(floppy.m_ErrorFlags & CDMVObject::FloppyFull, std::uint64_t{CDMVObject::FloppyFull});
    floppy.m_free = 1000;

    // 5000 x 5000 in units of 0.1 mm is 500 mm each way, too large for the 150 x 360 mm field even
    // when turned, so the slot stays empty.
    CSimpleDesign huge;
    huge.AddColourStitch(Colour(1), PointI{0, 0}, false);
    huge.AddStitch(Stitch(5000, 5000));
    EXPECT_EQ(menu.ReadObjFromDesign(huge, index), 2);
    EXPECT_FALSE(menu.Slot(1).CheckStatus(CDMVObject::HasData));

    // Slot 0 is filled already, so slots 1 to 35 complete the 36.
    for (unsigned i = 1; i < 36; ++i)
        ASSERT_EQ(menu.ReadObjFromDesignToIndex(SmallDesign(), i, nullptr), 1);
    EXPECT_EQ(menu.ReadObjFromDesignToIndex(SmallDesign(600), 4, nullptr), 3); // full: slot 4 untouched
    EXPECT_EQ(menu.Slot(4).Design().GetDesignRectangle().right, 200);
    EXPECT_EQ(menu.m_GridFormat, CDMVMenu::Grid6x6);
}

TEST(DMVMenu, CopyKeepsSlotPositionsAndChecksTheSources)
{
    CDMVMenu source, target, other;
    for (CDMVMenu* m : {&source, &target, &other})
        m->DeleteData();
    ASSERT_EQ(source.ReadObjFromDesignToIndex(SmallDesign(), 2, nullptr), 1);
    ASSERT_EQ(source.ReadObjFromDesignToIndex(SmallDesign(), 7, nullptr), 1);
    ASSERT_EQ(target.InitFrom(std::vector<CDMVObject*>{&source}), 1);
    EXPECT_TRUE(target.Slot(2).CheckStatus(CDMVObject::HasData));
    EXPECT_TRUE(target.Slot(7).CheckStatus(CDMVObject::HasData));
    EXPECT_FALSE(target.Slot(0).CheckStatus(CDMVObject::HasData));
    // Slot 7 is the eighth and the highest in use, so the copy ends with the nine places of 3 x 3.
    EXPECT_EQ(target.m_GridFormat, CDMVMenu::Grid3x3);

    ASSERT_EQ(other.ReadObjFromDesignToIndex(SmallDesign(), 0, nullptr), 1);
    EXPECT_FALSE(target.CanInitFrom({&source, &other}));              // two menus
    EXPECT_FALSE(target.CanInitFrom({&source.Slot(2), nullptr}));     // a null entry
    EXPECT_FALSE(target.CanInitFrom({&target}));                      // itself
    EXPECT_FALSE(target.CanInitFrom({&target.Slot(2)}));              // its own child
    EXPECT_TRUE(target.CanInitFrom({&source.Slot(2), &source.Slot(7)}));
    target.SetStatus(CDMVObject::ReadOnly);
    EXPECT_FALSE(target.CanInitFrom({&source.Slot(2)}));

    CDMVMenu empty;
    empty.DeleteData();
    EXPECT_EQ(target.InitFrom(static_cast<const CDMVObject&>(empty)), 0);
}

TEST(DMVMenu, WritesAndReadsTheMenuFolder)
{
    TempFolder tmp;
    CDMVMenu menu;
    // Numbers on disk are one higher than in memory: index 2 gives MENU_03, and slots 0 and 2 give
    // DES03_01.SHV and DES03_03.SHV.
    menu.m_MenuIndex = 2;
    menu.DeleteData();
    const std::wstring names[] = {L"One", L"Three"};
    ASSERT_EQ(menu.ReadObjFromDesignToIndex(SmallDesign(), 0, &names[0]), 1);
    ASSERT_EQ(menu.ReadObjFromDesignToIndex(SmallDesign(), 2, &names[1]), 1);
    ASSERT_EQ(menu.WriteTo(tmp.wide()), 1);
    EXPECT_TRUE(fs::is_regular_file(tmp.path() / "MENU_03/MENU_03.MHV"));
    EXPECT_TRUE(fs::is_regular_file(tmp.path() / "MENU_03/DES03_01.SHV"));
    EXPECT_TRUE(fs::is_regular_file(tmp.path() / "MENU_03/DES03_03.SHV"));
    EXPECT_FALSE(fs::exists(tmp.path() / "MENU_03/DES03_02.SHV"));

    CDMVObject root;
    // ReadFrom gets only the folder's name and looks for it below the parent's path.
    root.m_Path = tmp.wide() + L"/";
    CDMVMenu back(&root);
    back.m_MenuIndex = 2;
    back.DeleteData();
    // Larger than needed on purpose: filling never shrinks the grid, but reading sets it anew, and
    // slot 2 as the highest gives 3 x 2.
    back.SetGridFormat(CDMVMenu::Grid4x4);
    ASSERT_EQ(back.ReadFrom(L"MENU_03", 0), 1);
    EXPECT_EQ(back.Slot(0).m_Name, L"One");
    EXPECT_EQ(back.Slot(2).m_Name, L"Three");
    EXPECT_FALSE(back.Slot(1).CheckStatus(CDMVObject::HasData));
    EXPECT_EQ(back.m_GridFormat, CDMVMenu::Grid3x2); // assigned from the designs found

    // The type byte decides: 7 marks a font menu, 0 an unusable picture.
    std::string picture = ReadBytes(tmp.path() / "MENU_03/MENU_03.MHV");
    picture[280] = 7;
    WriteBytes(tmp.path() / "MENU_03/MENU_03.MHV", picture);
    back.DeleteData(); // slots resolve their files below their own emptied paths
    EXPECT_EQ(back.ReadFrom(L"MENU_03", 0), 255);
    picture[280] = 0;
    WriteBytes(tmp.path() / "MENU_03/MENU_03.MHV", picture);
    back.DeleteData();
    EXPECT_EQ(back.ReadFrom(L"MENU_03", 0), 2);
    EXPECT_FALSE(back.Slot(0).CheckStatus(CDMVObject::HasData));
    EXPECT_EQ(back.ReadFrom(L"MENU_99", 0), 0);
}

TEST(DMVMenu, ADesignThatCannotBeWrittenFailsTheMenu)
{
    TempFolder tmp;
    CDMVMenu menu;
    menu.DeleteData();
    ASSERT_EQ(menu.ReadObjFromDesignToIndex(SmallDesign(), 0, nullptr), 1);
    // A file cannot take the place of a folder, so this one design fails and the whole menu
    // answers 0. The folder is empty, which lets fs::remove take it away again.
    fs::create_directories(tmp.path() / "MENU_01/DES01_01.SHV"); // a folder where the design goes
    EXPECT_EQ(menu.WriteTo(tmp.wide()), 0);
    fs::remove(tmp.path() / "MENU_01/DES01_01.SHV");
    EXPECT_EQ(menu.WriteTo(tmp.wide()), 1); // without a name of its own the file's name is stored
    CDMVMenu empty;
    empty.DeleteData();
    // An empty menu answers 0 although its picture is written, so 0 alone does not mean that
    // nothing is on disk.
    EXPECT_EQ(empty.WriteTo(tmp.wide("other")), 0);
    EXPECT_TRUE(fs::is_regular_file(tmp.path() / "other/MENU_01/MENU_01.MHV"));
}
