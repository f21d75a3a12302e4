/*
 * Saves small hand-built designs as PES bytes and checks both the bytes at fixed offsets and the
 * designs that come back from them. Most tests go through one chain: MakeDesign builds the
 * stitches, Options picks version and hoop, SavePes runs the writer against an expected status,
 * and LoadPes reads the bytes with a fresh reader. Refusal tests patch a good file, or assemble
 * one by hand, and compare the status code the loader returns. The segment and thumbnail tests
 * call the section writers directly, so that offsets can be counted from zero. Coordinates are in
 * tenths of a millimetre while hoop options are in millimetres, so a 100 mm hoop reaches 500 units
 * each way from its centre.
 */
#include "StitchFormats/LoadSave.h"
#include "StitchFormats/MachinePalettes.h"
#include "StitchFormats/PesFile.h"
#include "StitchFormats/PesSections.h"
#include "StitchFormats/SaveInformation.h"
#include "StitchFormats/ThreadChartColours.h"

#include "StitchFormatsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace StitchFormatsTest;

namespace {

// A design under the old colour rules: colour stitch, then stitches; a second colour.
std::shared_ptr<CSimpleDesign> MakeDesign(const std::vector<PointI>& first, const std::vector<PointI>& second,
                                          unsigned c1 = GetBrotherRGB(4), unsigned c2 = GetBrotherRGB(9))
{
    // The list `first` must hold at least one point, because its front gives the colour stitch its
    // position. An empty `second` is allowed and gives a design of one colour. Each colour stitch
    // sits on the first needle point of its block, so it adds no travel of its own.
    auto d = std::make_shared<CSimpleDesign>();
    d->AddColourStitch(Colour(c1), first.front(), false);
    for (const PointI& p : first)
        d->AddStitch(Stitch(p.x, p.y));
    if (!second.empty()) {
        d->AddColourStitch(Colour(c2), second.front(), false);
        for (const PointI& p : second)
            d->AddStitch(Stitch(p.x, p.y));
    }
    return d;
}

// Null options leave the choice of version and hoop to the writer. A status other than `expected`
// is recorded as a failure but does not stop the caller, so tests that go on to index the result
// either check its size or rely on the save having succeeded.
std::vector<std::uint8_t> SavePes(const std::vector<std::shared_ptr<IDesign>>& designs,
                                  const ISaveInformation* options = nullptr, int expected = SaveOk)
{
    CPESReadWrite writer(designs);
    MemoryRetriever out;
    EXPECT_EQ(writer.Save(out, options, nullptr), expected);
    // A refused save may have opened no stream at all, and then there are no bytes to ask for; the
    // caller gets an empty vector instead.
    return out.streams.empty() ? std::vector<std::uint8_t>{} : out.Bytes();
}

// Designs are fetched whatever the status is, so a caller can also check that a failed load hands
// over nothing. The info is passed on after a failure too, and is meaningful to compare when the
// status is LoadOk.
int LoadPes(const std::vector<std::uint8_t>& bytes, std::vector<std::shared_ptr<IDesign>>& designs,
            DesignInfo* infoOut = nullptr)
{
    CPESReadWrite reader;
    Archivers::MemoryStreamRW in(bytes);
    DesignDecodingSupport support;
    DesignInfo info;
    const int r = reader.Load(in, support, info);
    reader.GetDesigns(designs);
    if (infoOut)
        *infoOut = info;
    return r;
}

// Builds the full set of options the tests vary, with sizes in millimetres. The user hoop is
// preset to 120 x 120 so that tests which do not care about it need not name it; a test that does
// care overwrites both values afterwards.
std::unique_ptr<CustomSaveInformation> Options(int version, int hoopW, int hoopH, int machine, int hoopId,
                                               bool rotate = false)
{
    auto o = std::make_unique<CustomSaveInformation>(false);
    o->SetI("PESSaveVersion", version);
    o->SetI("PESSaveHoopWidth", hoopW);
    o->SetI("PESSaveHoopHeight", hoopH);
    o->SetI("PESSaveMachineType", machine);
    o->SetI("PESSaveHoopID", hoopId);
    o->SetB("PESSaveRotate90", rotate);
    o->SetI("PESUserHoopWidth", 120);
    o->SetI("PESUserHoopHeight", 120);
    return o;
}

// Keeps the stitches with command 0. The tests use 1 for jumps, 2 for colour changes and 3 for
// stops, and those may be split or merged on the way through a file, so comparing needle points
// alone tests what is really sewn.
std::vector<PointI> NeedlePoints(const IDesign& d)
{
    std::vector<PointI> out;
    for (const CAbsStitch& s : Stitches(d))
        if (s.command == 0)
            out.push_back(s.position);
    return out;
}

// Reads a little-endian value; the caller must make sure that four bytes exist from `at`. The top
// byte is widened to unsigned before the shift, since a byte of 0x80 or more shifted by 24 as a
// plain int would run into the sign bit.
std::uint32_t U32At(const std::vector<std::uint8_t>& b, size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t(b[at + 3]) << 24);
}

} // namespace

// Runs the same design through seven versions, since the header and colour list differ between
// them while the stitches must not. The design spans -200 to 250 and -400 to 300, inside the 500
// units of the hoop, so it is not centred and its positions can be compared exactly.
TEST(PesFile, RoundTripKeepsNeedlePointsAndPaletteColours)
{
    const auto design = MakeDesign({{-100, -50}, {0, 0}, {120, 30}, {-200, 300}}, {{-200, 300}, {250, -400}});
    for (int version : {1, 2, 4, 6, 9, 10, 11}) {
        const auto options = Options(version, 100, 100, 0, 0);
        const auto bytes = SavePes({design}, options.get());
        ASSERT_FALSE(bytes.empty()) << version;
        std::vector<std::shared_ptr<IDesign>> back;
        DesignInfo info;
        // The status and the design count are asserted rather than expected, because the lines
        // below index the loaded design and would read past the end of an empty list.
        ASSERT_EQ(LoadPes(bytes, back, &info), LoadOk) << version;
        ASSERT_EQ(back.size(), 1u);
        // A needle point repeated on the same place comes back too (a stitch of length zero).
        EXPECT_EQ(NeedlePoints(*back[0]), NeedlePoints(*design)) << version;
        ASSERT_EQ(back[0]->GetColourCount(), 2u);
        // The file stores a palette colour, not the exact RGB of the design. The expected colour
        // is therefore derived by the same route: the colour the writer sees, then its closest
        // palette entry, then the named colour nearest to that entry.
        const unsigned written = CRelativeStitches(*design, true).GetColorRGB(1);
        ColourData named;
        GetNearestColourData(named, GetBrotherRGB(GetClosestBrotherToRGB(written, nullptr, nullptr, nullptr)),
                                        0);
        EXPECT_EQ(back[0]->GetColour(1).colours[0], named.colours[0]);
        EXPECT_EQ(*info.brotherHoopId, 0);
        EXPECT_EQ(*info.hoopId, "BrotherInnov_100x100");
        EXPECT_EQ(*info.hoopSizeMm, std::make_pair(100, 100));
    }
}

// With null options the result is a version 10 file on a hoop 100 mm wide. A right edge at exactly
// 500 still counts as inside.
TEST(PesFile, DefaultsAndLayoutOfAVersion10File)
{
    const auto bytes = SavePes({MakeDesign({{0, 0}, {500, 0}}, {})});
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), "#PES0100");
    // The PEC block offset points at the first PEC header, just after "CSewSeg".
    const std::uint32_t pec = U32At(bytes, 8);
    // Keeps the three-byte slice below within the file, so that a bad offset fails here and not as
    // a read past the end.
    ASSERT_LT(pec + 3, bytes.size());
    EXPECT_EQ(std::string(bytes.begin() + pec, bytes.begin() + pec + 3), "LA:");
    // A design that fits the hoop but not where it lies is centred in it; one larger
    // than the hoop is refused.
    std::vector<std::shared_ptr<IDesign>> back;
    // The point at 501 lies one unit outside the hoop, but the width of 501 fits in 1000. Centring
    // moves the design by half its width, 501 / 2 = 250 in whole numbers, which gives -250 and
    // 251.
    ASSERT_EQ(LoadPes(SavePes({MakeDesign({{0, 0}, {501, 0}}, {})}), back), LoadOk);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(NeedlePoints(*back[0]), (std::vector<PointI>{{-250, 0}, {251, 0}}));
    // From -500 to 501 is 1001 units, one more than the hoop holds, so no shift can make it fit.
    SavePes({MakeDesign({{-500, 0}, {501, 0}}, {})}, nullptr, SaveTooLarge);
}

// The writer reads a plain design in place: it writes what it writes from a copy (a
// design of another type is copied) and leaves the caller's design as it was.
TEST(PesFile, WriterReadsAPlainDesignInPlace)
{
    // Reaches x = 501, so on the two 100 mm option sets below it has to be centred. That is the
    // step in which a writer working in place could move the caller's own stitches.
    const auto offCentre = MakeDesign({{0, 0}, {501, 0}}, {{501, 0}, {501, 200}});
    // Adds what a builder would not normally produce: a colour change whose index has no record,
    // and a stop carrying an index of its own. Both ways of reading the design must treat these
    // alike.
    auto unordered = MakeDesign({{0, 0}, {30, 0}}, {{30, 0}, {30, 60}});
    CAbsStitch change = Stitch(30, 60, 2);
    change.colourIndex = 7; // a colour change of no colour record
    unordered->AddStitch(change);
    unordered->AddStitch(Stitch(90, 60));
    CAbsStitch stop = Stitch(90, 60, 3);
    stop.colourIndex = 2;
    unordered->AddStitch(stop);
    unordered->AddStitch(Stitch(90, 0));
    for (const auto& plain : {offCentre, unordered}) {
        const std::vector<CAbsStitch> before = Stitches(*plain);
        // Holds the same stitches behind a different type, which sends the writer down its copying
        // path; the plain design takes the direct one.
        auto other = std::make_shared<ForwardingDesign>();
        CSimpleDesign::Copy(*plain, other->d, true);
        // Returns the status together with the bytes instead of expecting SaveOk, so a combination
        // the writer refuses still counts as equal when both forms are refused in the same way.
        const auto save = [](const std::vector<std::shared_ptr<IDesign>>& designs, const ISaveInformation* o) {
            CPESReadWrite writer(designs);
            MemoryRetriever out;
            const int status = writer.Save(out, o, nullptr);
            return std::make_pair(status, out.streams.empty() ? std::vector<std::uint8_t>{} : out.Bytes());
        };
        for (const auto& o : {Options(10, 100, 100, 0, 0), Options(1, 100, 100, 0, 0), Options(11, 130, 180, 1, 19)}) {
            EXPECT_EQ(save({plain}, o.get()), save({other}, o.get()));
            // The same object is passed twice here. If writing the first altered it, the second
            // would be written from altered stitches and the bytes would differ from those of the
            // copied form.
            EXPECT_EQ(save({plain, plain}, o.get()), save({other, other}, o.get()));
        }
        const std::vector<CAbsStitch> after = Stitches(*plain);
        // The counts must agree before the loop, which indexes both lists by the size of one.
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < after.size(); ++i)
            EXPECT_EQ(after[i].position, before[i].position);
    }
}

// Separates the two ways of refusing: SaveCannotWrite for a version or colour count the format
// code does not take, and SaveTooLarge for stitches outside the frame.
TEST(PesFile, WriterRefusals)
{
    const auto design = MakeDesign({{0, 0}, {10, 0}}, {});
    for (int version : {3, 5, 7, 8})
        SavePes({design}, Options(version, 100, 100, 0, 0).get(), SaveCannotWrite);
    // The octagonal frames: inside the square but outside the octagon.
    SavePes({MakeDesign({{0, 0}, {400, 400}}, {})}, Options(10, 100, 100, 1, 22).get(), SaveTooLarge);
    // These points touch the edge of the square where the octagon still reaches it. (500, -210) is
    // accepted although it lies further out than (400, 400), because the octagon cuts the corners
    // and not the sides.
    for (PointI p : {PointI{500, 0}, PointI{0, 500}, PointI{500, -210}})
        SavePes({MakeDesign({{0, 0}, p}, {})}, Options(10, 100, 100, 1, 22).get(), SaveOk);
    auto many = std::make_shared<CSimpleDesign>();
    // The blocks run from x = 0 to 250, well inside the hoop, so size cannot be the reason for the
    // refusal; the 251 colour blocks are. A design of 140 blocks is accepted in
    // ManyColourBlocksLoadBackWhole.
    for (int i = 0; i < 251; ++i) {
        many->AddColourStitch(Colour(GetBrotherRGB(i % 60)), PointI{i, 0}, false);
        many->AddStitch(Stitch(i, 0));
    }
    SavePes({many}, nullptr, SaveCannotWrite);
}

// The requested version fixes the first three digits of the tag and the hoop id decides the last.
// Version 9 becomes 0091 for hoop 26 and 0093 for hoop 27, for example.
TEST(PesFile, VersionTagsFollowTheHoop)
{
    const auto design = MakeDesign({{0, 0}, {10, 0}}, {});
    struct Case {
        int version, hoopId;
        const char* tag;
    } cases[] = {{9, 26, "#PES0091"}, {9, 27, "#PES0093"}, {10, 35, "#PES0102"}, {10, 30, "#PES0101"},
                 {11, 37, "#PES0111"}, {11, 1, "#PES0110"}};
    for (const Case& c : cases) {
        const auto bytes = SavePes({design}, Options(c.version, 200, 200, 1, c.hoopId).get());
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), c.tag);
    }
    // A user hoop of 120 x 120 mm writes 120, 120, 47, 47.
    const auto user = SavePes({design}, Options(10, 100, 100, 0, 254).get());
    const std::vector<std::uint8_t> sizes = {120, 0, 120, 0, 47, 0, 47, 0};
    // Offset 27 is the 12 bytes of tag and PEC offset plus 15 header bytes: block count 2, machine
    // code 2, five empty texts 5, and three 16-bit fields 6. The four sizes follow as
    // little-endian 16-bit values.
    EXPECT_EQ(std::vector<std::uint8_t>(user.begin() + 27, user.begin() + 35), sizes);
}

TEST(PesFile, ManyColourBlocksLoadBackWhole)
{
    auto design = std::make_shared<CSimpleDesign>();
    // Neighbouring blocks alternate between two palette entries, so no two in a row share a colour
    // and could be joined into one. The count of 140 is above 127, so it would also turn negative
    // if it were read as a signed byte.
    for (int i = 0; i < 140; ++i) {
        design->AddColourStitch(Colour(GetBrotherRGB(i % 2 == 0 ? 4 : 9)), PointI{i, 0}, false);
        design->AddStitch(Stitch(i, 0));
        design->AddStitch(Stitch(i, 10));
    }
    const auto bytes = SavePes({design});
    std::vector<std::shared_ptr<IDesign>> back;
    ASSERT_EQ(LoadPes(bytes, back), LoadOk);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0]->GetColourCount(), 140u);
}

// Saving two designs on the default hoop succeeds, which SavePes checks, but loading the result is
// refused by status. The content of `back` is not looked at.
TEST(PesFile, TwoDesignsEachOpenColourTableEntries)
{
    const auto a = MakeDesign({{0, 0}, {100, 0}}, {{100, 0}, {100, 100}});
    const auto b = MakeDesign({{-100, 0}, {-50, 50}}, {});
    const auto bytes = SavePes({a, b});
    std::vector<std::shared_ptr<IDesign>> back;
    // Two designs on an ordinary hoop are not a multi-position layout.
    EXPECT_EQ(LoadPes(bytes, back), LoadUnrecognizedFormat);
}

TEST(PesFile, TwoPartHoopDesignsComeBackInPlace)
{
    // The industrial 350 x 350 mm frame: design 1 is stored turned and placed by its
    // reference point.
    const auto a = MakeDesign({{-600, -300}, {-100, 200}, {-500, 400}}, {});
    // Both designs are triangles without symmetry, placed away from the origin. A turn, mirroring
    // or shift that the reader failed to undo would change at least one of their points.
    const auto b = MakeDesign({{200, -400}, {700, 100}, {300, 600}}, {});
    const auto bytes = SavePes({a, b}, Options(10, 350, 350, 1, 19).get());
    ASSERT_FALSE(bytes.empty());
    std::vector<std::shared_ptr<IDesign>> back;
    DesignInfo info;
    ASSERT_EQ(LoadPes(bytes, back, &info), LoadOk);
    // Two separate designs must come back, in the order they were saved; one merged design would
    // stop the test here, before the second is indexed.
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(*info.hoopId, "BrotherPR1000_350");
    EXPECT_EQ(NeedlePoints(*back[0]), NeedlePoints(*a));
    EXPECT_EQ(NeedlePoints(*back[1]), NeedlePoints(*b));
}

// Each case changes one thing in a copy of a file that loads, so the status can be put down to
// that change. All loads share `back`, which is checked once at the end.
TEST(PesFile, ReaderRefusesDamagedHeaders)
{
    const auto good = SavePes({MakeDesign({{0, 0}, {100, 0}}, {})});
    std::vector<std::shared_ptr<IDesign>> back;
    auto can = good;
    // 13 is the length of the name without its terminating zero, so no extra byte is overwritten
    // after it.
    std::memcpy(can.data() + 200, "SColourStitch", 13);
    EXPECT_EQ(LoadPes(can, back), LoadCorrupt);
    auto v65 = good;
    // The version digits follow the four characters of "#PES". An unknown version is reported as
    // an unrecognised format, not as a corrupt file.
    std::memcpy(v65.data() + 4, "0065", 4);
    EXPECT_EQ(LoadPes(v65, back), LoadUnrecognizedFormat);
    auto noBlock = good;
    // This is the low byte of a 16-bit count. The file holds one design, so the high byte is
    // already 0 and the count becomes 0.
    noBlock[12] = 0; // block count 0
    EXPECT_EQ(LoadPes(noBlock, back), LoadCorrupt);
    // Seven bytes cut the eight-byte tag short. The next case keeps 40 bytes, so tag and PEC
    // offset are whole but the block they point at lies past the end.
    EXPECT_EQ(LoadPes(std::vector<std::uint8_t>(good.begin(), good.begin() + 7), back), LoadCorrupt);
    EXPECT_EQ(LoadPes(std::vector<std::uint8_t>(good.begin(), good.begin() + 40), back), LoadCorrupt);
    auto farOffset = good;
    // Byte 11 is the top byte of the little-endian PEC offset, so the offset becomes at least
    // 0x7F000000, far beyond the end of the file.
    farOffset[11] = 0x7F;
    EXPECT_EQ(LoadPes(farOffset, back), LoadCorrupt);
    EXPECT_TRUE(back.empty());
}

// A one-block file whose stitch data is replaced: a mask of maskW x maskH, `jumps`
// feeds of +2047 along x, then the given stitches.
TEST(PesFile, BlockPlacementFollowsItsMaskAndFarStitchesAreRefused)
{
    // One row per file: the mask size, the number of leading jumps, the relative stitches, and the
    // status expected. The needle points are absolute and are compared when the load succeeds.
    struct Case {
        int maskW, maskH, jumps;
        std::vector<std::pair<int, int>> stitches;
        int status;
        std::vector<PointI> needles;
    };
    // In the third row the jump reaches x = 2047, half the mask takes off 100 and 50, and the
    // stitch adds 1, giving (1948, -50). Seven jumps end at 14330 units and are accepted. Eight
    // reach 16376, and the last row shows that stepping back by 60, to 16316, is still too far.
    const std::vector<Case> cases = {
        // Without a start jump the block starts at the design's origin, whatever the mask.
        {200, 100, 0, {{50, 30}, {10, -5}}, LoadOk, {{50, 30}, {60, 25}}},
        {40, 40, 0, {{50, 30}}, LoadOk, {{50, 30}}},
        // With one, moved back by half the mask.
        {200, 100, 1, {{1, 0}}, LoadOk, {{2047 - 100 + 1, -50}}},
        // Far but still on a machine field, then past any field.
        {0, 0, 7, {{1, 0}}, LoadOk, {{7 * 2047 + 1, 0}}},
        {0, 0, 8, {{1, 0}}, LoadCorrupt, {}},
        {0, 0, 8, {{-60, 0}}, LoadCorrupt, {}},
    };
    const auto good = SavePes({MakeDesign({{0, 0}, {10, 0}}, {})});
    const std::uint32_t pec = U32At(good, 8);
    for (const Case& c : cases) {
        // Names the row in a failure message by jumps and mask width; 1200 means one jump and a
        // mask 200 wide.
        SCOPED_TRACE(c.jumps * 1000 + c.maskW);
        // Keeps everything up to the end of the 512-byte PEC header and drops the original stitch
        // block, whose place is taken by the bytes appended below.
        std::vector<std::uint8_t> b(good.begin(), good.begin() + pec + 512);
        // The mask sizes are 16-bit little-endian with the high byte fixed at 0, so a row may use
        // sizes up to 255. The marker 31 FF F0 stands five bytes into the block, with the sizes
        // right after it.
        const std::vector<std::uint8_t> head = {0, 0, 0, 0, 0, 0x31, 0xFF, 0xF0, static_cast<std::uint8_t>(c.maskW),
                                                0, static_cast<std::uint8_t>(c.maskH), 0, 0xE0, 0x01, 0xB0, 0x01};
        b.insert(b.end(), head.begin(), head.end());
        // The low 12 bits of 97 FF are 7FF, which is 2047 along x, and those of 90 00 are 0 along
        // y.
        for (int j = 0; j < c.jumps; ++j)
            b.insert(b.end(), {0x97, 0xFF, 0x90, 0x00});
        // The short form holds a move in seven bits of two's complement, so rows must stay within
        // -64 to 63. A move of -5 becomes 0x7B and one of -60 becomes 0x44.
        for (const auto& [x, y] : c.stitches)
            b.insert(b.end(), {static_cast<std::uint8_t>(x & 0x7F), static_cast<std::uint8_t>(y & 0x7F)});
        // Ends the stitch list; the loader needs it to know where the block stops.
        b.push_back(0xFF);
        std::vector<std::shared_ptr<IDesign>> back;
        ASSERT_EQ(LoadPes(b, back), c.status);
        if (c.status == LoadOk) {
            ASSERT_EQ(back.size(), 1u);
            EXPECT_EQ(NeedlePoints(*back[0]), c.needles);
        }
    }
}

TEST(PesFile, CustomLayoutWithATinyHoopIsRefused)
{
    // Version 6, two blocks, custom size: page 300 x 300 mm, custom hoop 20 x 20 mm,
    // which leaves no step between the hoopings.
    std::vector<std::uint8_t> b = {'#', 'P', 'E', 'S', '0', '0', '6', '0', 0, 1, 0, 0, // tag, PEC offset 256
                                   2, 0, '0', '1',                                   // blocks, machine code
                                   0, 0, 0, 0, 0,                                    // five empty texts
                                   0, 0, 1, 0,                                       // ignored, custom code 1
                                   100, 0, 100, 0, 0, 0,                             // hoop, rotation
                                   44, 1, 44, 1, 20, 0, 20, 0,                       // page, custom hoop
                                   0, 0};                                            // ignored
    // Pads the file so that the PEC offset of 256 lies inside it. The refusal then does not come
    // from an offset past the end.
    b.resize(600, 0);
    std::vector<std::shared_ptr<IDesign>> back;
    EXPECT_EQ(LoadPes(b, back), LoadCorrupt);
}

TEST(PesSegments, ABackAndForthJumpRunFoldsIntoOnePoint)
{
    // The records are relative moves. After 10 and 110 the two jumps lead to -90, and the next
    // stitch of -50 lands on -140; the jumps leave no points of their own. The rest gives -40 and
    // -30.
    const std::vector<CStitch> records = {{kStitchNormal, 10, 0},  {kStitchNormal, 100, 0}, {kStitchJump, -100, 0},
                                          {kStitchJump, -100, 0}, {kStitchNormal, -50, 0}, {kStitchNormal, 100, 0},
                                          {kStitchNormal, 10, 0},  {kStitchEnd, 0, 0}};
    ByteWriter w;
    // The return value is the number of segments written. Because the jumps are folded away, the
    // whole run stays one stitch segment.
    EXPECT_EQ(WriteSewSegSection(records, {0x0000FF}, 10, w), 1);
    const auto& b = w.Bytes();
    // Type 0 (stitch), colour 0, 6 points: (0,0) (10,0) (110,0) (-140,0) (-40,0) (-30,0).
    const std::vector<std::uint8_t> expected = {0, 0, 0, 0, 6, 0,    0, 0, 0, 0,    10, 0, 0, 0,
                                                110, 0, 0, 0, 0x74, 0xFF, 0, 0, 0xD8, 0xFF, 0, 0,
                                                0xE2, 0xFF, 0, 0};
    EXPECT_EQ(std::vector<std::uint8_t>(b.begin(), b.begin() + static_cast<long>(expected.size())), expected);

    // Turning the second jump to the y axis makes the run bend, so it can no longer be folded. It
    // becomes a segment between two stitch segments, which makes three.
    auto bent = records;
    bent[3] = CStitch{kStitchJump, 0, -100};
    ByteWriter w2;
    EXPECT_EQ(WriteSewSegSection(bent, {0x0000FF}, 10, w2), 3);
    // The jump segment after the first stitch segment: separator 03 80, type 1, two points.
    const auto& b2 = w2.Bytes();
    // The first segment takes a header of 6 bytes (type, colour, point count) and 4 bytes for each
    // of its points (0,0), (10,0) and (110,0), so the separator starts at 18.
    const size_t second = 6 + 4 * 3;
    EXPECT_EQ(std::vector<std::uint8_t>(b2.begin() + second, b2.begin() + second + 8),
              (std::vector<std::uint8_t>{0x03, 0x80, 1, 0, 0, 0, 2, 0}));
}

// Version 4 writes the palette entry plus one, so entries 4 and 9 become 5 and 10. Version 10
// writes the position in the design's own colour list, 0 and 1.
TEST(PesSegments, ColourValuesArePaletteNumbersBeforeVersion6)
{
    const std::vector<CStitch> records = {{kStitchNormal, 1, 0}, {kStitchColour, 0, 0}, {kStitchNormal, 1, 0},
                                          {kStitchEnd, 0, 0}};
    const std::vector<unsigned> colours = {GetBrotherRGB(4), GetBrotherRGB(9)};
    ByteWriter v4, v10;
    WriteSewSegSection(records, colours, 4, v4);
    WriteSewSegSection(records, colours, 10, v10);
    EXPECT_EQ(v4.Bytes()[2], 5);
    EXPECT_EQ(v10.Bytes()[2], 0);
    // Second segment: separator, type, colour value.
    EXPECT_EQ(v4.Bytes()[6 + 8 + 4], 10);
    EXPECT_EQ(v10.Bytes()[6 + 8 + 4], 1);
}

// The trailer grows with the number of designs and with the colours of all designs together, so
// one call has a single design of three colours and the other has two designs that share three
// colours between them.
TEST(PesThumbnailTrailer, SizesOfOneAndTwoDesigns)
{
    const auto one = MakeDesign({{0, 0}, {50, 0}}, {{50, 0}, {50, 50}});
    one->AddColourStitch(Colour(GetBrotherRGB(20)), PointI{50, 50}, false);
    one->AddStitch(Stitch(0, 50));
    std::vector<std::shared_ptr<CRelativeStitches>> forms = {std::make_shared<CRelativeStitches>(*one, true)};
    ByteWriter w;
    WriteThumbnailTrailer(forms, {one}, CollectAllColours(forms), 100, 100, 0, one->GetDesignRectangle(), w);
    // 571 is one 128-byte colour list, 3 x 144 and 3 x 3 bytes for the three colours, and 2 bytes
    // after them.
    EXPECT_EQ(w.Size(), 571u);
    // The first byte of a design's list is its colour count less one, here 3 - 1.
    EXPECT_EQ(w.Bytes()[0], 2);

    const auto a = MakeDesign({{0, 0}, {50, 0}}, {{50, 0}, {50, 50}});
    const auto b = MakeDesign({{0, 0}, {-50, 0}}, {});
    std::vector<std::shared_ptr<CRelativeStitches>> two = {std::make_shared<CRelativeStitches>(*a, true),
                                                           std::make_shared<CRelativeStitches>(*b, true)};
    ByteWriter w2;
    WriteThumbnailTrailer(two, {a, b}, CollectAllColours(two), 100, 100, 0, RectI{-50, 0, 50, 50}, w2);
    // Each design adds a 128-byte list, while the per-colour parts count the 2 + 1 colours of both
    // designs. The block images that follow are what makes this trailer so much longer than the
    // first.
    EXPECT_EQ(w2.Size(), 2u * 128 + 3 * 144 + 3 * 3 + 16740);
    // The second design's list holds its own colour; a design of 2 colours pads with spaces.
    EXPECT_EQ(w2.Bytes()[128 + 1], GetClosestBrotherToRGB(two[1]->GetColorRGB(0), nullptr, nullptr, nullptr) + 1);
    // Byte 0 is the count and bytes 1 and 2 hold the two colours, so byte 3 is the first one of
    // padding.
    EXPECT_EQ(w2.Bytes()[3], 0x20);
    // N, the number of block images, follows the per-colour parts.
    const size_t n = 2 * 128 + 3 * 144 + 9;
    EXPECT_EQ(w2.Bytes()[n], 3);
}

// Digits come most significant first. Zero gives an empty list rather than a single 0, so a caller
// that needs to show it must handle that case itself.
TEST(PesFile, DigitsOfNumbers)
{
    EXPECT_EQ(breakNumberIntoSingleDigits(61), (std::vector<int>{6, 1}));
    EXPECT_TRUE(breakNumberIntoSingleDigits(0).empty());
}

TEST(PesFile, EntryPointsLoadAndSavePes)
{
    // Under the new colour rules as the entry points hand designs over.
    auto design = MakeDesign({{-30, -20}, {100, 0}, {100, 100}}, {{100, 100}, {-100, 100}, {-100, -100}});
    // MakeDesign follows the old colour rules. Without this step the design would reach Save in a
    // form the entry points are not meant to receive.
    ConvertStitchesForColourRules(*design, NewColourRules);
    MemoryRetriever out;
    ASSERT_EQ(Save(*design, out, Pes, nullptr, nullptr), SaveOk);
    EXPECT_EQ(std::string(out.Bytes().begin(), out.Bytes().begin() + 8), "#PES0100");
    DesignList designs;
    DesignInfo info;
    const LoadReturn r = Load(out.Bytes(), L"rose.PES", designs, 0, info);
    ASSERT_TRUE(r.Succeeded());
    ASSERT_EQ(designs.size(), 1u);
    EXPECT_EQ(designs[0]->GetColourCount(), 2u);
    const auto stitches = Stitches(*designs[0]);
    ASSERT_FALSE(stitches.empty());
    // The design lies within the default hoop and is not centred, so its first and last stitches
    // must keep their exact positions.
    EXPECT_EQ(stitches.front().position, (PointI{-30, -20}));
    EXPECT_EQ(stitches.back().position, (PointI{-100, -100}));
}

TEST(PesFile, ADesignWithNotesReadsBackWithNone)
{
    // Our headers hold five empty texts: no note is written, and none reads back (the
    // texts' separators are no note).
    auto design = MakeDesign({{0, 0}, {100, 0}}, {});
    design->SetDesignNotes(L"notes here");
    // The support object below takes a raw pointer from this, so the encoding has to stay alive
    // until the loads are done.
    auto encoding = MakeWin1252Encoding();
    for (const int version : {1, 2, 4, 6, 9, 10, 11}) {
        SCOPED_TRACE(version);
        const auto options = Options(version, 100, 100, 0, 0);
        const auto bytes = SavePes({design}, options.get());
        CPESReadWrite reader;
        Archivers::MemoryStreamRW in(bytes);
        DesignDecodingSupport support{encoding.get(), nullptr, nullptr};
        DesignInfo info;
        ASSERT_EQ(reader.Load(in, support, info), LoadOk);
        // A new design has no notes of its own, so anything found in it afterwards could have come
        // from the reader alone.
        CSimpleDesign back;
        reader.GetDesign(back);
        EXPECT_EQ(back.GetDesignNotes(), L"");
    }
}

// The designs a reader hands over are what copies of them would be, whatever the
// design they go into holds already.
TEST(PesFile, DesignsHandedOverAreTheCopies)
{
    const auto bytes = SavePes({MakeDesign({{-30, -20}, {100, 0}}, {{100, 0}, {-100, 100}})});
    // The lambda returns nothing because a failing ASSERT leaves it with a bare return. Its stream
    // is gone before the designs are fetched, so the reader must hold all it needs once Load has
    // finished.
    const auto read = [&](CPESReadWrite& reader) {
        Archivers::MemoryStreamRW in(bytes);
        DesignDecodingSupport support;
        DesignInfo info;
        ASSERT_EQ(reader.Load(in, support, info), LoadOk);
    };
    // The kinds build on each other: 0 is empty, 1 has notes, 2 adds a colour and 3 adds a stitch.
    // Together they cover the states of a target in which taking and copying could come out
    // differently.
    const auto start = [](int kind) {
        auto d = std::make_shared<CSimpleDesign>();
        if (kind >= 1)
            d->SetDesignNotes(L"kept notes");
        if (kind >= 2)
            d->AddColourStitch(Colour(5), {1, 2}, false);
        if (kind >= 3)
            d->AddStitch(Stitch(7, 8));
        return d;
    };
    for (int kind = 0; kind < 4; ++kind) {
        SCOPED_TRACE(kind);
        // Two readers load the same bytes so that each way of handing over starts from the same
        // state. Copying serves as the reference and taking must match it in notes, colours and
        // stitches.
        CPESReadWrite copied, taken;
        read(copied);
        read(taken);
        auto byCopy = start(kind), byTaking = start(kind);
        copied.GetDesign(*byCopy);
        taken.TakeDesign(*byTaking);
        EXPECT_EQ(byTaking->GetDesignNotes(), byCopy->GetDesignNotes());
        ASSERT_EQ(byTaking->GetColourCount(), byCopy->GetColourCount());
        for (unsigned long i = 0; i < byCopy->GetColourCount(); ++i)
            EXPECT_EQ(byTaking->GetColour(i).colours[0], byCopy->GetColour(i).colours[0]);
        const auto a = Stitches(*byTaking), b = Stitches(*byCopy);
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].position, b[i].position);
            EXPECT_EQ(a[i].colourIndex, b[i].colourIndex);
            EXPECT_EQ(a[i].command, b[i].command);
        }
        std::vector<std::shared_ptr<IDesign>> listCopied, listTaken;
        // Taking moves on to a third, freshly loaded reader, because `taken` has already handed
        // over its design. `copied` is used again, since copying must leave the reader's designs
        // in place.
        CPESReadWrite again;
        read(again);
        copied.GetDesigns(listCopied);
        again.TakeDesigns(listTaken);
        ASSERT_EQ(listTaken.size(), listCopied.size());
        EXPECT_EQ(Stitches(*listTaken[0]).size(), Stitches(*listCopied[0]).size());
    }
}

TEST(PesFile, VersionHeadersAndColourListBytes)
{
    using Bytes = std::vector<std::uint8_t>;
    // Joins the parts of a header in order, so that the expected bytes can be written field by
    // field with a comment on each.
    const auto cat = [](std::initializer_list<Bytes> parts) {
        Bytes all;
        for (const Bytes& p : parts)
            all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    const Bytes fields8 = {7, 0, 19, 0, 0, 0, 1, 0, 0, 0, 25, 0, 0, 0, 0, 0}; // 7, 19, 0, 1, 0, 25, 0, 0
    const Bytes transform = {0, 0, 0x80, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0,        // 1.0f, 0, 0
                             0, 0, 0x80, 0x3F, 0, 0, 0x7A, 0x44, 0, 0, 0x7A, 0x44}; // 1.0f, 1000.0f, 1000.0f
    const Bytes cEmbOneStart = {1, 0, 0xFF, 0xFF};                             // uint16 1, class tag
    // One colour: palette entry 19 (0, 0, 0, thread "900", palette number 20).
    const Bytes colours = cat({{1, 0},                                         // colour count
                               {3, '9', '0', '0'},                             // thread code text
                               {0x00, 0x00, 0x00},                             // red, green, blue
                               {0x00, 0x0A, 0x00, 0x00, 0x00},
                               {2, '2', '0'},                                  // palette number text
                               {10, 'E', 'M', 'B', 'R', 'O', 'I', 'D', 'E', 'R', 'Y'},
                               {0}});                                          // empty text
    // The same colour as above with each text in 16-bit characters. The byte after FF FE FF counts
    // characters, not bytes: "900" has a length of 3 and takes six bytes.
    const Bytes wideColours = cat({{1, 0},
                                   {0xFF, 0xFE, 0xFF, 3, '9', 0, '0', 0, '0', 0},
                                   {0x00, 0x00, 0x00},
                                   {0x00, 0x0A, 0x00, 0x00, 0x00},
                                   {0xFF, 0xFE, 0xFF, 2, '2', 0, '0', 0},
                                   {0xFF, 0xFE, 0xFF, 10, 'E', 0, 'M', 0, 'B', 0, 'R', 0, 'O', 0, 'I', 0, 'D', 0,
                                    'E', 0, 'R', 0, 'Y', 0},
                                   {0xFF, 0xFE, 0xFF, 0}});
    const Bytes v6Tail = {0, 0, 0,                                             // 3 bytes 0
                          0x80, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x3F,     // 0x3F80, 0, 0, 0, 0, 0x3F80
                          0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};                 // six 0
    const Bytes v9Tail = cat({{0, 0, 10, 0, 0, 0, 0, 0, 0},                     // area type 0, 10, 0, 3 bytes 0
                              transform, Bytes(16, 0)});
    // One row holds the options of a save and the header bytes they must give. A page width of 0
    // means that the page options are not set at all. `expected` is compared as a prefix, so a row
    // may stop before the header does.
    struct Case {
        int version, hoopW, hoopH, machine, hoopId;
        bool rotate;
        int userW, userH, pageW, pageH;
        Bytes expected; // from offset 12, after the tag and the PEC offset
    } cases[] = {
        {1, 130, 180, 0, 1, false, 120, 120, 0, 0,
         cat({{1, 0, 1, 0, 0}, cEmbOneStart})},                                // hoop code 1, 1, byte 0
        {2, 130, 180, 0, 1, true, 120, 120, 0, 0,
         cat({{0xB4, 0, 0x82, 0, 1, 0},                                        // 180 x 130, rotated
              Bytes(fields8.begin(), fields8.begin() + 14), {0, 0}, cEmbOneStart})},
        {4, 160, 260, 0, 2, true, 120, 120, 0, 0,
         cat({{1, 0, '0', '1', 0, 0, 0, 0, 0, 0, 0},                           // blocks, "01", 7 bytes 0
              {0x04, 0x01, 0xA0, 0, 1, 0},                                     // 260 x 160, rotated
              fields8, {0, 0, 0, 0}, cEmbOneStart})},
        {6, 130, 180, 0, 1, true, 130, 140, 150, 250,
         cat({{1, 0, '0', '1', 0, 0, 0, 0, 0, 1, 0, 0, 0},                     // blocks, "01", texts, 1, custom 0
              {0xB4, 0, 0x82, 0, 0, 0},                                        // 180 x 130 swapped, rotation 0
              {0xFA, 0, 0x96, 0, 0x8C, 0, 0x82, 0},                            // page 250 x 150, user 140 x 130
              {100, 0}, fields8, v6Tail, colours})},
        {6, 100, 100, 0, 254, false, 120, 120, 0, 0,
         cat({{1, 0, '0', '1', 0, 0, 0, 0, 0, 1, 0, 1, 0},                     // custom code 1
              {0x2C, 0x01, 0xC8, 0, 0, 0},                                     // 300 x 200, rotation 0
              {0, 0, 0, 0, 0x2C, 0x01, 0xC8, 0},                               // no page, user 300 x 200
              {100, 0}, fields8, v6Tail, colours})},
        {9, 350, 350, 1, 19, false, 120, 120, 0, 0,
         cat({{1, 0, '2', '0', 0, 0, 0, 0, 0, 1, 0, 0, 0, 19, 0},              // designs, "20", texts, 1, page 0, id
              {200, 0, 200, 0, 190, 0, 190, 0, 0},                             // sizes, empty text
              {0, 0, 200, 0, 200, 0, 7, 0},                                    // rotation, page, index 7
              {100, 0, 7, 0, 19, 0, 0, 0, 1, 0, 0, 0, 25, 0}, v9Tail, colours})},
        {10, 130, 180, 0, 1, true, 120, 120, 150, 250,
         cat({{1, 0, '0', '1', 0, 0, 0, 0, 0, 1, 0, 1, 0, 1, 0},               // custom page 1, hoop id 1
              {200, 0, 200, 0, 190, 0, 190, 0, 0},
              {1, 0, 150, 0, 250, 0, 1, 0},                                    // rotated, page, index = hoop id
              {100, 0, 7, 0, 19, 0, 0, 0, 1, 0, 0, 0, 25, 0},
              {1, 0, 1, 0, 0, 0, 0, 0}, v9Tail, colours})},
        {11, 272, 272, 0, 37, true, 120, 120, 0, 0,
         cat({{1, 0, '0', '1', 0, 0, 0, 0, 0, 1, 0, 0, 0, 37, 0},
              {100, 0, 100, 0, 39, 0, 39, 0, 0},
              {0, 0, 0, 0, 0, 0, 0, 0},                                        // field, two empty lists, field
              {0, 0, 200, 0, 200, 0, 0, 0},                                    // rotation ignored for id 37
              {100, 0, 7, 0, 19, 0, 0, 0, 1, 0, 0, 0, 25, 0},
              {1, 0, 1, 0, 0, 0, 0, 0}, v9Tail, wideColours})},
    };
    // Black reaches the writer as black, palette entry 19 (not through a thread chart's
    // nearest row, whose nearest entry was a dark green).
    const auto design = MakeDesign({{0, 0}, {10, 0}}, {}, 0x000000);
    // The expected colour lists are written out for entry 19. Checking the mapping first makes a
    // change in colour matching fail here instead of as an unclear difference in the bytes.
    ASSERT_EQ(GetClosestBrotherToRGB(CRelativeStitches(*design, true).GetColorRGB(0), nullptr, nullptr, nullptr), 19);
    for (const Case& c : cases) {
        auto options = Options(c.version, c.hoopW, c.hoopH, c.machine, c.hoopId, c.rotate);
        // Replaces the 120 x 120 that Options has preset, so a row can tell the user hoop's width
        // from its height.
        options->SetI("PESUserHoopWidth", c.userW);
        options->SetI("PESUserHoopHeight", c.userH);
        if (c.pageW != 0) {
            options->SetI("PESCustomPageWidth", c.pageW);
            options->SetI("PESCustomPageHeight", c.pageH);
        }
        const auto bytes = SavePes({design}, options.get());
        // The comparison below slices the file, so it must be long enough first.
        ASSERT_GE(bytes.size(), 12 + c.expected.size()) << c.version;
        EXPECT_EQ(Bytes(bytes.begin() + 12, bytes.begin() + 12 + static_cast<long>(c.expected.size())), c.expected)
            << "version " << c.version << ", hoop id " << c.hoopId;
        // The PES additions to the PEC header.
        const std::uint32_t pec = U32At(bytes, 8);
        // Covers the fixed offsets read below, the last of which is 35 bytes into the PEC header.
        ASSERT_LT(pec + 48, bytes.size());
        EXPECT_EQ(Bytes(bytes.begin() + pec, bytes.begin() + pec + 4), (Bytes{'L', 'A', ':', 0}));
        EXPECT_EQ(bytes[pec + 19], 0x0D);
        // This byte depends on the version: 0xFF from version 6 on, a space before that. The other
        // bytes checked here are the same for each row.
        EXPECT_EQ(bytes[pec + 31], c.version >= 6 ? 0xFF : ' ');
        EXPECT_EQ(Bytes(bytes.begin() + pec + 32, bytes.begin() + pec + 36), (Bytes{0xFF, 0x00, 0x06, 0x26}));
    }
}

TEST(PesFile, ObjectSectionBytes)
{
    // Rectangle (-20, -10) to (30, 40): w = h = 50, centre (5, 15), box 980, 960, 1030, 1010.
    const auto bytes = SavePes({MakeDesign({{-20, -10}, {30, 40}}, {})}, Options(1, 100, 100, 0, 0).get());
    // The numbers fit 1000 + x and 1000 - y: the left edge is 1000 - 20 = 980, the right 1030, and
    // y of 40 and -10 give 960 and 1010. The same box is expected twice in a row.
    const std::vector<std::uint8_t> box = {0xD4, 0x03, 0xC0, 0x03, 0x06, 0x04, 0xF2, 0x03};
    std::vector<std::uint8_t> expected = {1, 0, 0xFF, 0xFF, 0, 0, 7, 0, 'C', 'E', 'm', 'b', 'O', 'n', 'e'};
    expected.insert(expected.end(), box.begin(), box.end());
    expected.insert(expected.end(), box.begin(), box.end());
    const std::vector<std::uint8_t> rest = {0, 0, 0x80, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x3F, // transform
                                            0, 0, 0x7A, 0x44, 0, 0, 0x7A, 0x44,
                                            0, 0,                                  // 0
                                            0xEC, 0xFF, 0x28, 0, 0x32, 0, 0x32, 0, // left -20, bottom 40, w, h
                                            0, 0, 0, 0, 0, 0, 0, 0};
    expected.insert(expected.end(), rest.begin(), rest.end());
    const size_t at = 12 + 5; // after the version 1 header
    // The extra 15 bytes are the 2 of the segment count and the 13 of the "CSewSeg" class tag that
    // are checked last.
    ASSERT_GE(bytes.size(), at + expected.size() + 15);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + at, bytes.begin() + at + static_cast<long>(expected.size())),
              expected);
    const size_t sewSeg = at + expected.size() + 2; // after the segment count
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + sewSeg, bytes.begin() + sewSeg + 13),
              (std::vector<std::uint8_t>{0xFF, 0xFF, 0, 0, 7, 0, 'C', 'S', 'e', 'w', 'S', 'e', 'g'}));
}

TEST(PesFile, RunsOfTheLargestJumpsAreSplitWhateverTheirLength)
{
    // One move far longer than the records before it (a DST's run of its largest
    // jumps): the writer makes room for all of its pieces at once.
    for (const int n : {1, 16, 17, 1000}) {
        auto d = std::make_shared<CSimpleDesign>();
        // Starts half the run to the negative side so that the design lies about the origin. For n
        // = 17 this is -1028, and the run ends at 1029, within the 2500 units of a 500 mm hoop.
        const int from = -121 * n / 2;
        d->AddColourStitch(Colour(GetBrotherRGB(4)), PointI{from, from}, false);
        d->AddStitch(Stitch(from, from));
        for (int k = 1; k <= n; ++k)
            d->AddStitch(Stitch(from + 121 * k, from + 121 * k, 1));
        d->AddStitch(Stitch(from + 121 * n + 1, from + 121 * n + 1));
        const auto options = Options(10, 500, 500, 0, 0);
        // A thousand moves span 121000 units, more than the 5000 of the hoop, so the writer must
        // answer with a refusal, and there is nothing to load.
        if (n == 1000) {
            SavePes({d}, options.get(), SaveTooLarge);
            continue;
        }
        std::vector<std::shared_ptr<IDesign>> back;
        ASSERT_EQ(LoadPes(SavePes({d}, options.get()), back), LoadOk) << n;
        ASSERT_EQ(back.size(), 1u);
        const auto points = NeedlePoints(*back[0]);
        ASSERT_FALSE(points.empty());
        // Compares the distance travelled and not the positions, so the result does not depend on
        // where the design is placed. For n = 16 it is 121 x 16 + 1 = 1937.
        EXPECT_EQ(points.back().x - points.front().x, 121 * n + 1) << n;
        EXPECT_EQ(points.back().y - points.front().y, 121 * n + 1) << n;
    }
}

TEST(PesFile, NegativeSizeFieldsOfAnotherProgramStillLoad)
{
    // The stitch block's width and height (int16 after 31 FF F0) set to -10: the size
    // is taken from the stitches, and the stitches are read as they are.
    std::vector<std::uint8_t> b = SavePes({MakeDesign({{0, 0}, {200, 100}, {-100, 50}}, {})});
    std::vector<std::shared_ptr<IDesign>> good;
    ASSERT_EQ(LoadPes(b, good), LoadOk);
    const size_t pec = b[8] | (b[9] << 8) | (b[10] << 16) | (size_t(b[11]) << 24);
    // 517 is the 512-byte header plus five bytes. Finding the marker there proves that the next
    // two fields really are the sizes before they are overwritten.
    ASSERT_EQ(std::vector<std::uint8_t>(b.begin() + std::ptrdiff_t(pec + 517), b.begin() + std::ptrdiff_t(pec + 520)),
              (std::vector<std::uint8_t>{0x31, 0xFF, 0xF0}));
    // The bytes F6 FF are -10 as a little-endian int16. Width is at 520 and height at 522.
    for (size_t at : {pec + 520, pec + 522}) {
        b[at] = 0xF6;
        b[at + 1] = 0xFF;
    }
    std::vector<std::shared_ptr<IDesign>> back;
    ASSERT_EQ(LoadPes(b, back), LoadOk);
    ASSERT_EQ(back.size(), 1u);
    const auto points = NeedlePoints(*back[0]), expected = NeedlePoints(*good[0]);
    ASSERT_EQ(points.size(), expected.size());
    // Positions are taken relative to the first needle point, because the block's size can affect
    // where the whole design is placed. The loop starts at 1 since point 0 would be compared with
    // itself.
    for (size_t i = 1; i < points.size(); ++i)
        EXPECT_EQ(std::make_pair(points[i].x - points[0].x, points[i].y - points[0].y),
                  std::make_pair(expected[i].x - expected[0].x, expected[i].y - expected[0].y))
            << i;
}
