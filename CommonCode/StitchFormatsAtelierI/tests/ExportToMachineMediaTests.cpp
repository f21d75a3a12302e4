/*
 * Exports lists of designs into scratch folders that stand for a floppy or a stick, then checks
 * the result code and what ended up there. The first test writes with ExportSHVDesigns and reads
 * the folder back through CDMVFDD, twice in the same folder so that the second run can show the
 * emptying. The second test goes through refusals and failures, and its design list is cut down on
 * the way, so its steps depend on their order.
 */
#include "StitchFormatsAtelierI/ExportToMachineMedia.h"

#include "MediaTestSupport.h"
#include "StitchFormats/tests/StitchFormatsTestSupport.h"

#include "StitchFormatsAtelierI/DMVFDD.h"

#include <gtest/gtest.h>

using namespace QorSoftware;
using namespace QorSoftware::AtelierI;
using namespace QorSoftware::Export;
using namespace MediaTest;
using StitchFormatsTest::Colour;
using StitchFormatsTest::Stitch;

namespace {

// The pointers are borrowed: they hold only while the vector passed in lives and is not resized.
std::vector<const IDesign*> Pointers(const std::vector<CSimpleDesign>& designs)
{
    std::vector<const IDesign*> out;
    for (const auto& d : designs)
        out.push_back(&d);
    return out;
}

// The stem of this path, Rose, is what the exported designs are named after.
MachineMediaSettings Settings()
{
    MachineMediaSettings s;
    s.filePath = L"/home/user/Rose.shv";
    return s;
}

} // namespace

TEST(ExportToMachineMedia, DesignsFillTheMenusInOrderUnderNumberedNames)
{
    TempFolder tmp;
    fs::create_directories(tmp.path() / "floppy");
    const std::wstring folder = tmp.wide("floppy") + L"/";
    std::vector<CSimpleDesign> designs(40, SmallDesign());
    // A menu takes 36 designs, so 40 fill menu 0 and leave 4 for menu 1, where the numbering
    // starts again at 01.
    ASSERT_EQ(ExportSHVDesigns(Pointers(designs), folder, false, Settings()), MediaExportOk);
    CDMVFDD back;
    ASSERT_EQ(back.ReadFrom(tmp.wide("floppy"), 0), 1);
    EXPECT_EQ(back.Menu(0).GetNumberOfObjectsWithFlag(CDMVObject::HasData, 1), 36u);
    EXPECT_EQ(back.Menu(1).GetNumberOfObjectsWithFlag(CDMVObject::HasData, 1), 4u);
    EXPECT_EQ(back.Menu(0).Slot(0).m_Name, L"Rose_01");
    EXPECT_EQ(back.Menu(0).Slot(35).m_Name, L"Rose_36");
    EXPECT_EQ(back.Menu(1).Slot(0).m_Name, L"Rose_01");
    // The caller's designs are never changed.
    EXPECT_EQ(designs[0].GetStitches()[0].position.x, 0);

    std::vector<CSimpleDesign> one(1, SmallDesign());
    ASSERT_EQ(ExportSHVDesigns(Pointers(one), folder, true, Settings()), MediaExportOk);
    ASSERT_EQ(back.ReadFrom(tmp.wide("floppy"), 0), 1);
    // A lone design gets the bare name, without a number.
    EXPECT_EQ(back.Menu(0).Slot(0).m_Name, L"Rose");
    EXPECT_FALSE(back.Menu(1).CheckStatus(CDMVObject::HasData)); // the disk was emptied first
}

TEST(ExportToMachineMedia, RefusalsAndFailures)
{
    TempFolder tmp;
    fs::create_directories(tmp.path() / "floppy");
    const std::wstring folder = tmp.wide("floppy") + L"/";
    std::vector<CSimpleDesign> none;
    EXPECT_EQ(ExportSHVDesigns(Pointers(none), folder, false, Settings()), MediaExportNothingToExport);
    std::vector<CSimpleDesign> designs(145, SmallDesign());
    // The list is too long as well (four menus of 36 make 144), so this answer shows that the
    // folder is judged before the count.
    EXPECT_EQ(ExportSHVDesigns(Pointers(designs), L"/", false, Settings()), MediaExportNothingToExport);
    // More than the disk holds: refused, nothing written.
    EXPECT_EQ(ExportSHVDesigns(Pointers(designs), folder, false, Settings()), MediaExportTooManyDesigns);
    EXPECT_FALSE(fs::exists(tmp.path() / "floppy/MENU_SEL.PHV"));

    // Processing that fails leaves the disk alone.
    MachineMediaSettings failing = Settings();
    failing.process = [](auto&, auto&) { return false; };
    designs.resize(3);
    // The result is Ok all the same, so the code alone does not tell a caller that nothing was
    // written.
    EXPECT_EQ(ExportSHVDesigns(Pointers(designs), folder, false, failing), MediaExportOk);
    EXPECT_FALSE(fs::exists(tmp.path() / "floppy/MENU_SEL.PHV"));

    // Designs too big for the disk together: the floppy is full.
    CSimpleDesign heavy;
    heavy.AddColourStitch(Colour(1), PointI{0, 0}, false);
    for (int i = 0; i < 400000; ++i)
        heavy.AddStitch(Stitch(i % 7, i % 5));
    std::vector<CSimpleDesign> big(2, heavy);
    EXPECT_EQ(ExportSHVDesigns(Pointers(big), folder, false, Settings()), MediaExportFloppyFull);

    // A stick that cannot be read.
    MachineMediaSettings usb = Settings();
    usb.atelierIOptions.usb = true;
    fs::create_directories(tmp.path() / "plain");
    // The folder exists but is empty, and three designs would fit, so the failure comes from the
    // stick itself.
    EXPECT_EQ(ExportSHVDesigns(Pointers(designs), tmp.wide("plain") + L"/", false, usb), MediaExportStickRead);
}
