/*
 * Pushes small made-up designs into a slot by its different routes (a design object, an SHV file,
 * serialized bytes, another slot) and checks what the slot then holds. The result code tells the
 * outcome: 1 for success, 0 for nothing done or a failure, 2 for a design that does not fit the
 * sewing field, 4 for a full floppy. Status and error bits, the name and the design's bounds are
 * checked beside it. The helpers build designs of known size and turn a slot into bytes and back,
 * while a menu under a fake floppy gives slots an owner that receives their errors.
 */
#include "StitchFormatsAtelierI/SHVDataFile.h"

#include "MediaTestSupport.h"
#include "StitchFormats/tests/StitchFormatsTestSupport.h"

#include "Fundamentals/ArchiverStream.h"
#include "Qh4/IO/BaseArchiver.h"
#include "StitchFormatsAtelierI/DMVMenu.h"
#include "StitchFormats/Vp3/Vp3ReadWrite.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace QorSoftware;
using namespace QorSoftware::AtelierI;
using namespace MediaTest;
using StitchFormatsTest::Colour;
using StitchFormatsTest::Stitch;

namespace {

// A design of two colours whose stitches span width x height from (100, 200).
CSimpleDesign Box(int width, int height, int stitches = 40)
{
    CSimpleDesign d;
    d.AddColourStitch(Colour(0x0000FF), PointI{100, 200}, false);
    // Dividing by stitches - 1 puts the last stitch exactly on (100 + width, 200 + height). Points
    // between are rounded down: for 1500 x 3600 and 40 stitches, i = 1 gives (138, 292). The
    // second colour starts at i = 20.
    for (int i = 1; i < stitches; ++i) {
        if (i == stitches / 2)
            d.AddColourStitch(Colour(0x00FF00), PointI{100 + width * i / (stitches - 1), 200 + height * i / (stitches - 1)}, false);
        else
            d.AddStitch(Stitch(100 + width * i / (stitches - 1), 200 + height * i / (stitches - 1)));
    }
    return d;
}

RectI Bounds(const CDMVSHVDataFile& slot)
{
    return slot.Design().GetDesignRectangle();
}

// Two fills of short back-and-forth rows joined by one long travel stitch.
CSimpleDesign TwoFillsAndATravel(std::size_t& travel)
{
    CSimpleDesign d;
    d.AddColourStitch(Colour(0x0000FF), PointI{0, 0}, false);
    // Even rows run right from x0 to x0 + 300 and odd rows run back, in steps of 30 and 4 units
    // apart, so no move inside a fill is long. Row 9 is odd, so the fill ends at its left edge,
    // (x0, 36).
    auto rows = [&](int x0) {
        for (int row = 0; row < 10; ++row)
            for (int i = 0; i <= 10; ++i)
                d.AddStitch(Stitch(x0 + (row % 2 ? 300 - 30 * i : 30 * i), 4 * row));
    };
    rows(0);
    // Taken between the fills, the count is the index of the next stitch added, the one that jumps
    // from (0, 36) to (1200, 0).
    travel = d.GetStitchCount();
    // The second fill ends at x = 1500, the full width of the sewing field, so the design fits
    // unturned and its coordinates can be checked later.
    rows(1200);
    return d;
}

std::vector<std::uint8_t> Stored(const CDMVSHVDataFile& slot)
{
    Archivers::MemoryStreamRW bytes;
    CBaseArchiver out(&bytes, true);
    // SerializeObj both stores and loads, so it is not const and the cast is needed to store a
    // const slot. EXPECT is used because ASSERT needs a function that returns void.
    EXPECT_EQ(const_cast<CDMVSHVDataFile&>(slot).SerializeObj(out), 1);
    return bytes.GetBytes();
}

int LoadFrom(CDMVSHVDataFile& slot, const std::vector<std::uint8_t>& bytes)
{
    Archivers::MemoryStreamRW in(bytes);
    // The flag false makes the archiver load. The result goes back unchecked, since callers also
    // feed in bytes that must fail.
    CBaseArchiver archiver(&in, false);
    return slot.SerializeObj(archiver);
}

// Stands at the top of a slot's owner chain: it answers how much room is left and, being a
// CDMVObject, also collects the error bits raised below it.
class FakeFloppy : public CDMVObject, public IFloppySpace {
public:
    int GetFreeFDDSpace() const override { return m_free; }
    int m_free = 1000;
};

} // namespace

TEST(ShvSlot, DesignsAreFittedToTheSewingField)
{
    struct Case {
        int width, height, result;
        std::uint64_t error;
        int widthAfter, heightAfter;
    };
    // The field is 1500 x 3600. A 3600 x 1500 design fits once turned, which counts as success but
    // sets DesignRotated. 1501 x 3601 fits neither way, so its expected sizes of -1 are not used.
    for (const Case& c : {Case{1500, 3600, 1, 0, 1500, 3600}, Case{3600, 1500, 1, CDMVObject::DesignRotated, 1500, 3600},
                          Case{1501, 3601, 2, CDMVObject::DesignTooLarge, -1, -1}}) {
        CDMVSHVDataFile slot;
        EXPECT_EQ(slot.LoadFromDesign(Box(c.width, c.height), L"A design name of twenty"), c.result) << c.width;
        EXPECT_EQ(slot.m_ErrorFlags, c.error) << c.width;
        if (c.result == 1) {
            const RectI box = Bounds(slot);
            EXPECT_NEAR(box.right - box.left, c.widthAfter, 1) << c.width;
            EXPECT_NEAR(box.bottom - box.top, c.heightAfter, 1) << c.width;
            // The name is cut to its first 12 characters, spaces included.
            EXPECT_EQ(slot.m_Name, L"A design nam");
            EXPECT_TRUE(slot.CheckStatus(CDMVObject::HasData));
            // Loading a design object sets HasData alone; AddedDesign comes with OpenFile and
            // InitFrom, as tests below show.
            EXPECT_FALSE(slot.CheckStatus(CDMVObject::AddedDesign));
        } else {
            // A refused design leaves no status bit and no stitches, so the slot cannot be taken
            // for a filled one.
            EXPECT_EQ(slot.m_Status, 0u);
            EXPECT_EQ(slot.Design().GetStitchCount(), 0u);
        }
    }
}

TEST(ShvSlot, UsedSpaceEstimate)
{
    CDMVSHVDataFile slot;
    EXPECT_EQ(slot.GetUsedSpace(), 0u);
    CSimpleDesign d;
    d.AddColourStitch(Colour(1), PointI{0, 0}, false);
    // This stitch sets the far corner: the loop below stays under 900 across and under 1000 down,
    // so the design measures 995 x 1234.
    d.AddColourStitch(Colour(2), PointI{995, 1234}, false);
    d.AddColourStitch(Colour(3), PointI{10, 10}, false);
    for (int i = 3; i < 1000; ++i)
        d.AddStitch(Stitch(i % 900, i % 1200));
    ASSERT_EQ(slot.LoadFromDesign(d, L"x"), 1);
    // Three colour stitches and 997 plain ones make 1000 stitches, and the whole sum is 8792.
    EXPECT_EQ(slot.GetUsedSpace(), 550u + 42u + 2000u + 100u * 62u);
    double w = 2000, h = 10;
    // Both arguments are read and written: each is raised to the design's size if smaller. 2000 is
    // above 995 and stays, while 10 becomes 1234.
    slot.RWHelpCalculateFontScale(w, h);
    EXPECT_EQ(w, 2000);
    EXPECT_EQ(h, 1234);
    EXPECT_EQ(CDMVSHVDataFile::GetShortFilename(L"ABCDEFGHIJKLMNOPQ", 12), L"ABCDEFGHIJKL");
    EXPECT_EQ(CDMVSHVDataFile::GetShortFilename(L"ABC", 12), L"ABC");
}

TEST(ShvSlot, ShvFilesRoundTripWithTheirNames)
{
    TempFolder tmp;
    CDMVSHVDataFile slot;
    ASSERT_EQ(slot.LoadFromDesign(Box(800, 900), L"Rose"), 1);
    ASSERT_EQ(slot.WriteTo(tmp.wide("DES01_01.SHV")), 1);
    EXPECT_TRUE(fs::is_regular_file(tmp.path() / "DES01_01.SHV")); // exactly the name asked for

    CDMVSHVDataFile back;
    ASSERT_EQ(back.ReadFrom(tmp.wide("DES01_01.SHV"), 0), 1);
    // ReadFrom takes the name stored inside the file, not DES01_01 from the path, and builds
    // m_Path from that name.
    EXPECT_EQ(back.m_Name, L"Rose");
    EXPECT_EQ(back.m_Path, L"Rose.hus");
    EXPECT_EQ(back.Design().GetColourCount(), 2u);
    const RectI a = Bounds(slot), b = Bounds(back);
    // SHV stitches start from the origin, so only the far corner is compared.
    EXPECT_EQ(b.right, a.right);
    EXPECT_EQ(b.bottom, a.bottom);

    unsigned index = 77;
    CDMVSHVDataFile opened;
    // The same bytes under another host name show that OpenFile, unlike ReadFrom, names the slot
    // after the host file, cut to 12 characters. The index is passed as 77 to show that it is left
    // alone.
    std::filesystem::copy_file(tmp.path() / "DES01_01.SHV", tmp.path() / "A host design name.SHV");
    ASSERT_EQ(opened.OpenFile(tmp.wide("A host design name.SHV"), index, 0), 1);
    EXPECT_EQ(index, 77u);
    EXPECT_EQ(opened.m_Name, L"A host desig");
    EXPECT_TRUE(opened.CheckStatus(CDMVObject::AddedDesign));
    ASSERT_EQ(opened.SaveFile(tmp.wide("plain.SHV")), 1);
}

TEST(ShvSlot, FailuresAreReportedAndNeverDeleteFiles)
{
    TempFolder tmp;
    CDMVSHVDataFile empty;
    EXPECT_EQ(empty.WriteTo(tmp.wide("x.SHV")), 0);
    EXPECT_FALSE(fs::exists(tmp.path() / "x.SHV"));

    // Nothing there: nothing done, no error bit.
    EXPECT_EQ(empty.ReadFrom(tmp.wide("missing.SHV"), 0), 0);
    EXPECT_EQ(empty.m_ErrorFlags, 0u);
    // Undecodable bytes on the medium: the decode bit, at the root too.
    CDMVObject root;
    // The child is given root as its owner, so an error bit set on the child must travel up to it.
    CDMVSHVDataFile child(&root);
    WriteBytes(tmp.path() / "bad.SHV", "not an shv file at all");
    EXPECT_EQ(child.ReadFrom(tmp.wide("bad.SHV"), 0), 0);
    EXPECT_EQ(root.m_ErrorFlags, CDMVObject::DesignDecodeFailed);
    unsigned index = 0;
    // The same bad bytes give 0 here too, but OpenFile sets no error bit where ReadFrom sets
    // DesignDecodeFailed.
    EXPECT_EQ(empty.OpenFile(tmp.wide("bad.SHV"), index, 0), 0);
    EXPECT_EQ(empty.m_ErrorFlags, 0u);

    // A writer that refuses (more colours than the format holds) leaves the file that was there.
    CDMVSHVDataFile unnamed;
    CSimpleDesign colourful;
    // The 300 colours span only 299 x 299 units, so the slot accepts the design and the refusal
    // comes from the writer.
    for (int i = 0; i < 300; ++i)
        colourful.AddColourStitch(Colour(static_cast<unsigned>(i)), PointI{i, i}, false);
    ASSERT_EQ(unnamed.LoadFromDesign(colourful, L"Many"), 1);
    WriteBytes(tmp.path() / "keep.SHV", "old design");
    EXPECT_EQ(unnamed.WriteTo(tmp.wide("keep.SHV")), 0);
    EXPECT_EQ(ReadBytes(tmp.path() / "keep.SHV"), "old design");
    EXPECT_EQ(unnamed.WriteTo(tmp.wide("no/such/folder/x.SHV")), 0);
}

TEST(ShvSlot, CopyingBetweenSlots)
{
    CDMVSHVDataFile source, target, other;
    ASSERT_EQ(source.LoadFromDesign(Box(300, 400), L"Tulip"), 1);
    source.m_Path = L"Tulip.hus";
    // CanInitFrom wants three things: a target marked AcceptsDesigns, exactly one source, and a
    // source that holds data. Each refusal here lacks one of them.
    EXPECT_FALSE(target.CanInitFrom({&source})); // the target does not take designs
    target.SetStatus(CDMVObject::AcceptsDesigns);
    EXPECT_TRUE(target.CanInitFrom({&source}));
    EXPECT_FALSE(target.CanInitFrom({&source, &source}));
    EXPECT_FALSE(target.CanInitFrom({&other}));
    ASSERT_EQ(target.InitFrom(std::vector<CDMVObject*>{&source}), 1);
    EXPECT_EQ(target.m_Name, L"Tulip");
    EXPECT_EQ(target.m_Path, L"Tulip.hus");
    EXPECT_TRUE(target.CheckStatus(CDMVObject::AddedDesign));
    EXPECT_EQ(target.Design().GetStitchCount(), source.Design().GetStitchCount());

    EXPECT_EQ(target.InitFrom(other), 0); // a source without data empties the target
    // A status of zero means that AcceptsDesigns, set above, is gone as well as HasData.
    EXPECT_EQ(target.m_Status, 0u);
    EXPECT_EQ(target.Design().GetStitchCount(), 0u);
    CDMVObject plain;
    // A plain CDMVObject is not a slot and has no design to give, so the copy reports 0.
    EXPECT_EQ(target.InitFrom(plain), 0);
}

TEST(ShvSlot, TheByteFormHoldsTheNameThenTheDesignAsVp3)
{
    CDMVSHVDataFile slot;
    ASSERT_EQ(slot.LoadFromDesign(Box(800, 900), L"x"), 1);
    // Set directly, the name escapes the cut to 12, which shows that storing keeps all 20
    // characters and that loading does the cutting.
    slot.m_Name = L"Twenty characters!!!";
    const std::vector<std::uint8_t> bytes = Stored(slot);
    ASSERT_GT(bytes.size(), 30u);
    // The length comes first as four bytes, lowest first, then one byte for each character. With
    // 20 characters the design therefore starts at offset 24.
    EXPECT_EQ((std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 4)), (std::vector<std::uint8_t>{20, 0, 0, 0}));
    EXPECT_EQ(std::string(bytes.begin() + 4, bytes.begin() + 24), "Twenty characters!!!");
    EXPECT_EQ(std::string(bytes.begin() + 24, bytes.begin() + 29), "%qor%");

    CDMVSHVDataFile back;
    ASSERT_EQ(LoadFrom(back, bytes), 1);
    EXPECT_EQ(back.m_Name, L"Twenty chara");
    EXPECT_TRUE(back.CheckStatus(CDMVObject::HasData));
    EXPECT_FALSE(back.CheckStatus(CDMVObject::AddedDesign));
    EXPECT_EQ(back.Design().GetColourCount(), 2u);
    EXPECT_EQ(Bounds(back).right - Bounds(back).left, Bounds(slot).right - Bounds(slot).left);

    // Bad bytes leave the slot empty: a name longer than the bytes, a cut design, nothing.
    std::vector<std::uint8_t> longName = bytes;
    // Changing the highest length byte turns 20 into 0xFF000014, far more than the bytes that
    // follow. The loader must check the length before it reads the name.
    longName[3] = 0xFF;
    const std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + 40);
    // The slot still holds the good design when the first bad bytes arrive, so the checks show
    // that a failed load also clears old contents.
    for (const auto& bad : {longName, cut, std::vector<std::uint8_t>{}}) {
        EXPECT_EQ(LoadFrom(back, bad), 0) << bad.size();
        EXPECT_EQ(back.m_Status, 0u);
        EXPECT_EQ(back.Design().GetStitchCount(), 0u);
    }
    // A design from the bytes that fits the sewing field in no way: 2, the slot emptied.
    std::vector<std::uint8_t> huge{1, 0, 0, 0, 'H'};
    std::vector<std::uint8_t> vp3;
    Vp3Lib::CVP3ReadWrite writer;
    ASSERT_EQ(writer.WriteToBytes(Vp3Lib::CDesignHolder(static_cast<const IDesign&>(Box(1600, 3700))), vp3,
                                  PointI{0, 0}, true),
              Vp3Lib::Vp3Ok);
    huge.insert(huge.end(), vp3.begin(), vp3.end());
    EXPECT_EQ(LoadFrom(back, huge), 2);
    EXPECT_EQ(back.m_ErrorFlags & CDMVObject::DesignTooLarge, std::uint64_t{CDMVObject::DesignTooLarge});
    EXPECT_EQ(back.Design().GetStitchCount(), 0u);

    // A menu fills a slot from a loading archiver only.
    CDMVMenu menu;
    menu.DeleteData();
    Archivers::MemoryStreamRW in(bytes);
    CBaseArchiver storing(&in, true);
    // The refusal must leave the stream as it was, because the loading archiver below reads the
    // same stream from its start.
    EXPECT_EQ(menu.ReadObjFromArchiveToIndex(storing, 5), 0);
    CBaseArchiver loading(&in, false);
    // The index is an output here: it starts at 99 so that 0 proves the menu chose the slot and
    // reported it.
    unsigned index = 99;
    ASSERT_EQ(menu.ReadObjFromArchive(loading, index), 1);
    EXPECT_EQ(index, 0u);
    EXPECT_EQ(menu.Slot(0).m_Name, L"Twenty chara");
    EXPECT_TRUE(menu.CheckStatus(CDMVObject::HasData));
}

TEST(ShvSlot, CopiesGoThroughTheByteFormAndNeedRoomOnTheFloppy)
{
    CDMVSHVDataFile source;
    ASSERT_EQ(source.LoadFromDesign(Box(300, 400), L"Tulip"), 1);
    source.m_Name = L"A long name from the disk"; // as a disk's own file may carry
    FakeFloppy floppy;
    CDMVMenu menu(&floppy);
    menu.DeleteData();
    ASSERT_EQ(menu.Slot(3).InitFrom(source), 1);
    EXPECT_EQ(menu.Slot(3).m_Name, source.m_Name); // the base copy brings the source's name
    EXPECT_TRUE(menu.Slot(3).CheckStatus(CDMVObject::AddedDesign));
    EXPECT_EQ(Bounds(menu.Slot(3)).right - Bounds(menu.Slot(3)).left, 300);

    floppy.m_free = -1;
    // With a negative amount of free space the copy returns 4 and the slot ends up empty. The
    // error bit climbs from the slot through the menu to the floppy, which is checked last.
    EXPECT_EQ(menu.Slot(4).InitFrom(source), 4);
    EXPECT_EQ(menu.Slot(4).m_Status, 0u);
    EXPECT_EQ(menu.Slot(4).Design().GetStitchCount(), 0u);
    EXPECT_EQ(floppy.m_ErrorFlags & CDMVObject::FloppyFull, std::uint64_t{CDMVObject::FloppyFull});
}

TEST(ShvSlot, LongTravelIsHiddenOnEveryWayIn)
{
    std::size_t travel = 0;
    const CSimpleDesign design = TwoFillsAndATravel(travel);
    auto hidden = [](const CDMVSHVDataFile& slot) {
        std::vector<std::size_t> out;
        const auto& stitches = slot.Design().GetStitches();
        for (std::size_t i = 0; i < stitches.size(); ++i)
            if (stitches[i].visible == 0)
                out.push_back(i);
        return out;
    };
    CDMVSHVDataFile fromDesign;
    ASSERT_EQ(fromDesign.LoadFromDesign(design, L"Fills"), 1);
    EXPECT_EQ(hidden(fromDesign), (std::vector<std::size_t>{travel}));

    CDMVSHVDataFile fromBytes;
    ASSERT_EQ(LoadFrom(fromBytes, Stored(fromDesign)), 1);
    // Only the number of hidden stitches is compared after the byte form, not their index.
    EXPECT_EQ(hidden(fromBytes).size(), 1u);

    TempFolder tmp;
    ASSERT_EQ(fromDesign.SaveFile(tmp.wide("fills.SHV")), 1);
    CDMVSHVDataFile fromFile;
    unsigned index = 0;
    ASSERT_EQ(fromFile.OpenFile(tmp.wide("fills.SHV"), index, 0), 1);
    // The file adds its own lead-in through the design's centre: every hidden stitch is
    // a long move, and the travel between the fills is one of them.
    const std::vector<std::size_t> moves = hidden(fromFile);
    const auto& stitches = fromFile.Design().GetStitches();
    bool travelHidden = false;
    for (std::size_t m : moves) {
        // The distance is measured from the stitch before, so a hidden stitch at index 0 would
        // read outside the list.
        ASSERT_GT(m, 0u);
        const PointI a = stitches[m - 1].position, b = stitches[m].position;
        EXPECT_GT(std::hypot(double(b.x - a.x), double(b.y - a.y)), 450.0) << m;
        // The travel is known by its ends: it starts inside the first fill, which reaches x = 300,
        // and lands on x = 1200. A lead-in move through the centre, near x = 750, cannot match
        // both.
        travelHidden = travelHidden || (b.x == 1200 && a.x <= 300);
    }
    EXPECT_TRUE(travelHidden);
}
