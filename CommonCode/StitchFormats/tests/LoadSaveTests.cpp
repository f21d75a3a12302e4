// The path, byte and stream entry points.
#include "StitchFormats/LoadSave.h"

#include "StitchFormatsDesign/DesignRecordLoadSave.h"
#include "StitchFormatsTestSupport.h"

#include "Fundamentals/ByteReader.h"
#include "Qh4/Emb/EmbIO.h"
#include "Qh4/Emb/LegacyDesignConversion.h"
#include "Qh4/Emb/Qh4DesignData.h"
#include "Platform/Foundation/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sys/stat.h>

using namespace StitchFormatsTest;
namespace fs = std::filesystem;

namespace {

// Gives a test its own temporary folder, so that Files can be compared with a complete list of the
// names expected there.
class LoadSaveFiles : public ::testing::Test {
protected:
    std::wstring Path(const std::string& name) const { return (dir / name).wstring(); }
    std::vector<std::string> Files() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir))
            names.push_back(e.path().filename().string());
        // Directory iteration has no defined order, so the names are sorted before tests compare
        // them.
        std::sort(names.begin(), names.end());
        return names;
    }
    // Must stay declared before dir, which is initialised from it; members are initialised in the
    // order of their declaration.
    const QorTest::TempFolder temp{"stitchformats"};
    const fs::path dir = temp.path();
};

// Makes three stitches per colour: the colour stitch and two normal ones. The second colour runs
// through (30, 0), (40, 5) and (50, 10). The first is red, with red in the low byte, and later
// ones are green.
CSimpleDesign Sample(int colours = 2)
{
    CSimpleDesign d;
    for (int c = 0; c < colours; ++c) {
        d.AddColourStitch(Colour(c == 0 ? 0x0000FF : 0x00FF00), {c * 30, 0}, false);
        d.AddStitch(Stitch(c * 30 + 10, 5));
        d.AddStitch(Stitch(c * 30 + 20, 10));
    }
    return d;
}

} // namespace

TEST(LoadSaveResults, StatusesMapToCodes)
{
    EXPECT_FALSE(LoadReturn::MakeFromStitchFormatsLoadValue(0).error.has_value());
    EXPECT_EQ(*LoadReturn::MakeFromStitchFormatsLoadValue(3).error, ErrLoadCannotOpen);
    EXPECT_EQ(*LoadReturn::MakeFromStitchFormatsLoadValue(9).error, ErrLoadCorrupt);
    // A Vp3 load value can stand for a warning instead of an error, so the load still counts as
    // successful.
    const LoadReturn warn = LoadReturn::MakeFromVp3LoadValue(2);
    EXPECT_FALSE(warn.error.has_value());
    EXPECT_EQ(*warn.warning, WarnVp3UnexpectedRoot);
    EXPECT_EQ(*LoadReturn::MakeFromVp3LoadValue(17).error, ErrVp3NoStitches);
    EXPECT_EQ(*SaveReturn::MakeFromStitchFormatsSaveValue(5).error, ErrSaveTooLarge);
    // A status without a code of its own falls back to the general write error.
    EXPECT_EQ(*SaveReturn::MakeFromStitchFormatsSaveValue(42).error, ErrSaveCannotWrite);
    EXPECT_EQ(*SaveReturn::MakeFromVp3SaveValue(2).error, ErrVp3SaveFailed);
}

TEST(LoadSaveResults, EachLoadErrorHasItsIdAndMessage)
{
    // Several error types share one id and message. Types such as 4 and -1, the latter not a real
    // status, end up with the message for a corrupt embroidery.
    const struct {
        int type, id;
        const char* message;
    } cases[] = {
        {0, 1, "Not enough memory available to perform function."}, {1, 2, "Unrecognized file format."},
        {2, 3, "Cannot open embroidery."},  {3, 4, "Unrecognized file extension."},
        {5, 5, "Embroidery XY coordinates incorrect."},         {7, 6, "Embroidery is corrupt."},
        {8, 6, "Embroidery is corrupt."},   {9, 2, "Unrecognized file format."},
        {4, 6, "Embroidery is corrupt."},   {-1, 6, "Embroidery is corrupt."},
    };
    for (const auto& c : cases) {
        LoadReturn r;
        r.error = c.type;
        int calls = 0;
        HandleLoadErrors(r, [&](int id, const std::string& message) {
            ++calls;
            EXPECT_EQ(id, c.id) << c.type;
            EXPECT_EQ(message, c.message) << c.type;
        });
        EXPECT_EQ(calls, 1) << c.type;
    }
    // Without an error the handler must not be called at all.
    int calls = 0;
    HandleLoadErrors(LoadReturn{}, [&](int, const std::string&) { ++calls; });
    EXPECT_EQ(calls, 0);
}

TEST(LoadSaveStreams, SavedDesignStartsAtTheOrigin)
{
    CSimpleDesign d;
    d.AddColourStitch(Colour(0x0000FF), {150, 40}, false);
    MemoryRetriever r;
    ASSERT_EQ(Save(d, r, Melco, nullptr, nullptr), SaveOk);
    // A move from the origin to (150, 40) under y up: (150, -40) in 8 mm pieces.
    CStitches back(1);
    Archivers::MemoryStreamRW stream(r.Bytes());
    DesignInfo info;
    ASSERT_EQ(back.Load(stream, Melco, DesignDecodingSupport{}, info), LoadOk);
    // The records hold relative moves, so their sums give the end point whatever number of pieces
    // the long move was split into.
    int x = 0, y = 0;
    for (const CStitch& s : Records(back)) {
        x += s.dx;
        y += s.dy;
    }
    EXPECT_EQ(x, 150);
    EXPECT_EQ(y, -40);
}

TEST_F(LoadSaveFiles, EveryFormatRoundTripsThroughFiles)
{
    for (const char* name : {"a.dst", "a.exp", "a.10o", "a.xxx", "a.jef", "a.sew", "a.pec"}) {
        const CSimpleDesign d = Sample();
        ASSERT_TRUE(Save(Path(name), d, nullptr).Succeeded()) << name;
        CSimpleDesign back;
        DesignInfo info;
        const LoadReturn r = Load(Path(name), back, 0, info);
        // The error is read only if the assertion fails, which is when it holds a value.
        ASSERT_TRUE(r.Succeeded()) << name << " " << *r.error;
        // The stitches come back in order at their own positions; SEW files place the
        // centre of the design at the origin.
        const auto in = Stitches(d), out = Stitches(back);
        // The shift is measured on the last stitch, then has to fit the earlier ones as well.
        const PointI shift{out.back().position.x - in.back().position.x, out.back().position.y - in.back().position.y};
        // The sample covers x 0 to 50 and y 0 to 10. Its centre is (25, 5), so centring moves it
        // by (-25, -5).
        const PointI expectedShift = std::string(name) == "a.sew" ? PointI{-25, -5} : PointI{0, 0};
        EXPECT_EQ(shift, expectedShift) << name;
        // Formats may add records of their own, such as the pieces of a long move, so the design's
        // stitches are looked for as an ordered subsequence. Extra positions are passed over, and
        // j reaches the full count only if none is missing or out of order.
        size_t j = 0;
        for (const auto& s : out)
            if (j < in.size() && s.position == PointI{in[j].position.x + shift.x, in[j].position.y + shift.y})
                ++j;
        EXPECT_EQ(j, in.size()) << name;
        EXPECT_EQ(back.GetColourCount(), 2u) << name;
    }
}

TEST_F(LoadSaveFiles, UnknownExtensionsAndMissingFiles)
{
    CSimpleDesign d;
    DesignInfo info;
    // This file does not exist either, yet the extension is reported: it is judged before the file
    // is opened.
    EXPECT_EQ(*Load(Path("x.abc"), d, 0, info).error, ErrLoadUnrecognizedExtension);
    EXPECT_EQ(*Load(Path("missing.dst"), d, 0, info).error, ErrLoadCannotOpen);
    EXPECT_EQ(*Save(Path("x.abc"), Sample(), nullptr).error, ErrSaveUnsupportedFormat);
    // Neither the failed loads nor the refused save may create a file.
    EXPECT_TRUE(Files().empty());
    // A pipe or a folder under a design's name is refused without waiting or reading.
    ASSERT_EQ(::mkfifo((dir / "pipe.dst").c_str(), 0600), 0);
    std::filesystem::create_directory(dir / "folder.pes");
    EXPECT_EQ(*Load(Path("pipe.dst"), d, 0, info).error, ErrLoadCannotOpen);
    EXPECT_EQ(*Load(Path("folder.pes"), d, 0, info).error, ErrLoadCannotOpen);
    // Bytes signed as PES under a PEC name go to the PES reader, which finds them cut
    // short; too few for the magic, or none at all, make a damaged PEC file.
    DesignList list;
    EXPECT_EQ(*Load(std::vector<std::uint8_t>{'#', 'P', 'E', 'S', '0', '0', '0', '1'}, L"x.PEC", list, 0, info).error,
              ErrLoadCorrupt);
    for (const std::vector<std::uint8_t>& cut : {std::vector<std::uint8_t>{}, std::vector<std::uint8_t>{1, 2, 3}})
        EXPECT_EQ(*Load(cut, L"x.PEC", list, 0, info).error, ErrLoadCorrupt);
}

TEST_F(LoadSaveFiles, ARefusedSaveLeavesTheOldFile)
{
    {
        // The inner scope closes the stream, so the old contents are on disk before Save runs.
        std::ofstream old(dir / "keep.sew", std::ios::binary);
        old << "old contents";
    }
    // Far too wide for SEW: refused, and the old file is untouched, nothing left over.
    CSimpleDesign wide;
    wide.AddColourStitch(Colour(0), {0, 0}, false);
    // 2000 units of 0.1 mm make a design 200 mm wide.
    wide.AddStitch(Stitch(2000, 0));
    EXPECT_EQ(*Save(Path("keep.sew"), wide, nullptr).error, ErrSaveTooLarge);
    std::ifstream in(dir / "keep.sew", std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "old contents");
    // The listing also shows that no temporary file stays behind after the refusal.
    EXPECT_EQ(Files(), std::vector<std::string>{"keep.sew"});
    // Nothing to save: no file at all.
    EXPECT_EQ(*Save(Path("empty.dst"), CSimpleDesign{}, nullptr).error, ErrSaveNothingToSave);
    EXPECT_EQ(Files(), std::vector<std::string>{"keep.sew"});
}

TEST_F(LoadSaveFiles, SplitSewSaveLeavesNoEmptyBaseFile)
{
    CSimpleDesign d;
    // Twenty-five colour blocks are more than one SEW file takes here, so the design is split over
    // three numbered files.
    for (int c = 0; c < 25; ++c) {
        d.AddColourStitch(Colour(0), {c, 0}, false);
        d.AddStitch(Stitch(c, 5));
    }
    ASSERT_TRUE(Save(Path("ROSE.SEW"), d, nullptr).Succeeded());
    // No file remains under the requested name, and the numbered ones get a lower-case extension.
    EXPECT_EQ(Files(), (std::vector<std::string>{"ROSE_1.sew", "ROSE_2.sew", "ROSE_3.sew"}));
}

TEST_F(LoadSaveFiles, SeveralDesignsMergeIntoOneFile)
{
    DesignList list{std::make_shared<CSimpleDesign>(Sample(1)), std::make_shared<CSimpleDesign>(Sample(2))};
    ASSERT_TRUE(Save(Path("m.dst"), list, nullptr).Succeeded());
    DesignList back;
    DesignInfo info;
    ASSERT_TRUE(Load(Path("m.dst"), back, 0, info).Succeeded());
    ASSERT_EQ(back.size(), 1u);
    // One colour from the first design and two from the second. The first ends in red and the
    // second starts in red, but the two blocks stay apart.
    EXPECT_EQ(back[0]->GetColourCount(), 3u);
}

TEST_F(LoadSaveFiles, SavedFilesGetTheUsualPermissions)
{
    // With a mask of 022 an ordinary new file gets 0666 without the write bits for group and
    // others, which is 0644. The mask belongs to the whole process, so the old one is put back
    // once the file is written.
    const mode_t old = umask(022);
    ASSERT_TRUE(Save(Path("p.dst"), Sample(), nullptr).Succeeded());
    umask(old);
    EXPECT_EQ(fs::status(dir / "p.dst").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

namespace {

// A file that cannot be opened yields an empty vector and not a failure, so callers check the save
// first.
std::vector<std::uint8_t> ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Builds the record's form of a sub-design from a legacy design, so that tests can fill a record
// without loading a file.
std::shared_ptr<Qh4::IEmbSubDesign> SubDesign(const IDesign& d)
{
    auto sub = std::make_shared<Qh4::CEmbSubDesign>();
    Qh4::Convert_IDesignToEmbSubDesign(d, *sub);
    return sub;
}

std::vector<PointI> Positions(const Qh4::IEmbSubDesign& d)
{
    std::vector<PointI> out;
    auto it = d.GetStitchReader();
    for (it->First(); !it->IsDone(); it->Next())
        out.push_back(it->GetCurrentItem().pt);
    return out;
}

// A record that already holds something, so that a failed load can be seen to leave it.
Qh4::Qh4DesignData Occupied()
{
    Qh4::Qh4DesignData r;
    r.subDesigns = {SubDesign(Sample(1))};
    r.hoop = std::make_shared<libQh4::Hoop>();
    r.hoop->ID = "before";
    return r;
}

// The pointers are compared, not the contents, so a load that put equal but new objects in place
// would be caught too. The notation is checked for being empty because Occupied leaves it so.
void ExpectUnchanged(const Qh4::Qh4DesignData& r, const Qh4::Qh4DesignData& before, const std::string& what)
{
    EXPECT_EQ(r.subDesigns, before.subDesigns) << what;
    EXPECT_EQ(r.hoop, before.hoop) << what;
    EXPECT_TRUE(r.info.notation.blocks.empty()) << what;
}

struct MachineCase {
    const char* name;
    bool keepsColours; // files without a colour table read back the reader's own colours
};

const MachineCase kMachineCases[] = {
    {"a.dst", false}, {"a.exp", false}, {"a.10o", false}, {"a.xxx", true}, {"a.jef", true}, {"a.sew", true},
    {"a.pec", true},  {"a.pes", true},  {"a.hus", true},  {"a.vip", true}, {"a.pcs", true}, {"a.shv", true},
};

} // namespace

TEST_F(LoadSaveFiles, EveryMachineFormatLoadsIntoTheDesignRecord)
{
    CustomSaveInformation options(false);
    options.SetS("Filename", "a"); // SHV files need a design name
    const CSimpleDesign d = Sample();
    const auto in = Stitches(d);
    // Each file is loaded through the legacy entry point first, then into a design record by path
    // and by bytes. The legacy result is the reference for colours and positions, so the test
    // doesn't depend on how a format rounds or centres.
    for (const MachineCase& c : kMachineCases) {
        ASSERT_TRUE(Save(Path(c.name), d, &options).Succeeded()) << c.name;
        const std::vector<std::uint8_t> bytes = ReadFile(dir / c.name);
        // The legacy load of the same file is what each sub-design must hold.
        CSimpleDesign legacy;
        DesignInfo info;
        ASSERT_TRUE(Load(Path(c.name), legacy, 0, info).Succeeded()) << c.name;
        for (bool fromBytes : {false, true}) {
            const std::string what = std::string(c.name) + (fromBytes ? " bytes" : " path");
            Qh4::Qh4DesignData r;
            const LoadReturn result = fromBytes ? Load(bytes, Path(c.name), r, 0, false, nullptr)
                                                : Load(Path(c.name), r, 0, false, nullptr);
            ASSERT_TRUE(result.Succeeded()) << what << " " << *result.error;
            ASSERT_EQ(r.subDesigns.size(), 1u) << what;
            const Qh4::IEmbSubDesign& sub = *r.subDesigns[0];
            ASSERT_EQ(sub.GetColourCount(), 2u) << what;
            for (size_t k = 0; k < 2; ++k)
                EXPECT_EQ(sub.GetColour(k).colours.at(0).rgb, legacy.GetColour(k).colours[0]) << what;
            if (c.keepsColours) {
                // Red, then green, or the palette's nearest to them.
                const unsigned red = sub.GetColour(0).colours[0].rgb, green = sub.GetColour(1).colours[0].rgb;
                // Colours hold red in the low byte and green in the next. Only their order of
                // strength is compared, since a palette may return another shade than the pure one
                // saved.
                EXPECT_GT(red & 0xFF, (red >> 8) & 0xFF) << what;
                EXPECT_GT((green >> 8) & 0xFF, green & 0xFF) << what;
            }
            // The stitches the legacy load gives, and every normal stitch of the design in
            // order under one shift (some formats centre the design).
            const auto out = Positions(sub);
            std::vector<PointI> expected;
            for (const auto& st : Stitches(legacy))
                expected.push_back(st.position);
            EXPECT_EQ(out, expected) << what;
            // As in the legacy round trip, the last stitch fixes the shift.
            const PointI shift{out.back().x - in.back().position.x, out.back().y - in.back().position.y};
            size_t j = 0, normal = 0;
            for (const PointI& p : out) {
                // Skips the colour stitches of the design, because formats differ in how they
                // store the move to a new colour. The normal stitches have command 0.
                while (j < in.size() && in[j].command != 0)
                    ++j;
                if (j < in.size() && p == PointI{in[j].position.x + shift.x, in[j].position.y + shift.y}) {
                    ++j;
                    ++normal;
                }
            }
            // Two colours with two normal stitches each.
            EXPECT_EQ(normal, 4u) << what;
            // Only the byte form rebuilds the notation.
            EXPECT_EQ(r.info.notation.blocks.size(), fromBytes ? 2u : 0u) << what;
        }
    }
}

TEST_F(LoadSaveFiles, DesignRecordTakesTheFileHoopNameAndMerge)
{
    // A JEF file names its hoop: the byte form takes it, the path form does not.
    ASSERT_TRUE(Save(Path("h.jef"), Sample(), nullptr).Succeeded());
    Qh4::Qh4DesignData byBytes, byPath;
    ASSERT_TRUE(Load(ReadFile(dir / "h.jef"), L"h.JEF", byBytes, 0, false, nullptr).Succeeded());
    ASSERT_TRUE(byBytes.hoop);
    EXPECT_FALSE(byBytes.hoop->ID.empty());
    // Record hoops are measured in tenths of a millimetre, so this is a hoop of 126 x 110 mm.
    EXPECT_EQ(byBytes.hoop->Width, 1260);
    EXPECT_EQ(byBytes.hoop->Height, 1100);
    ASSERT_TRUE(Load(Path("h.jef"), byPath, 0, false, nullptr).Succeeded());
    EXPECT_FALSE(byPath.hoop);

    // An SHV file stores the design name.
    CustomSaveInformation options(false);
    options.SetS("Filename", "ROSE");
    ASSERT_TRUE(Save(Path("n.shv"), Sample(), &options).Succeeded());
    // A value that no file holds shows that the load really replaces the name.
    std::wstring name = L"unset";
    Qh4::Qh4DesignData named;
    ASSERT_TRUE(Load(Path("n.shv"), named, 0, false, &name).Succeeded());
    EXPECT_EQ(name, L"ROSE");

    // A PES file on a two-position hoop keeps two designs: merge folds them into one; one
    // design stays alone.
    auto part = [](int x0) {
        auto d = std::make_shared<CSimpleDesign>();
        d->AddColourStitch(Colour(0x0000FF), {x0, -300}, false);
        for (const PointI& p : {PointI{x0, -300}, PointI{x0 + 500, 200}, PointI{x0 + 100, 400}})
            d->AddStitch(Stitch(p.x, p.y));
        return d;
    };
    CustomSaveInformation twoPart(false);
    // The first element spells out the pair type, and the bare braces after it are converted to
    // that type.
    for (const auto& [key, value] : {std::pair{"PESSaveVersion", 10}, {"PESSaveHoopWidth", 350},
                                     {"PESSaveHoopHeight", 350}, {"PESSaveMachineType", 1}, {"PESSaveHoopID", 19},
                                     {"PESUserHoopWidth", 120}, {"PESUserHoopHeight", 120}})
        twoPart.SetI(key, value);
    twoPart.SetB("PESSaveRotate90", false);
    ASSERT_TRUE(Save(Path("m.pes"), DesignList{part(-600), part(200)}, &twoPart).Succeeded());
    ASSERT_TRUE(Save(Path("one.pes"), Sample(2), nullptr).Succeeded());
    struct Case {
        const char* file;
        bool merge;
        size_t subDesigns;
        size_t colours; // of the first sub-design
    };
    // Unmerged, the first file gives two sub-designs of one colour each. Merged, it gives one with
    // two, though both are the same red: merging keeps the colour blocks apart.
    for (const Case& c : {Case{"m.pes", false, 2, 1}, Case{"m.pes", true, 1, 2}, Case{"one.pes", true, 1, 2}}) {
        Qh4::Qh4DesignData r;
        const LoadReturn lr = Load(ReadFile(dir / c.file), Path(c.file), r, 0, c.merge, nullptr);
        ASSERT_TRUE(lr.Succeeded()) << c.file << *lr.error;
        ASSERT_EQ(r.subDesigns.size(), c.subDesigns) << c.file << c.merge;
        EXPECT_EQ(r.subDesigns[0]->GetColourCount(), c.colours) << c.file << c.merge;
        // The PES header's hoop travels with the byte form.
        ASSERT_TRUE(r.hoop) << c.file;
        if (std::string(c.file) == "m.pes") {
            EXPECT_EQ(r.hoop->ID, "BrotherPR1000_350");
            // 350 mm becomes 3500 tenths of a millimetre.
            EXPECT_EQ(r.hoop->Width, 3500);
        }
    }
}

TEST_F(LoadSaveFiles, AStoredHoopSmallerThanItsDesignGivesWayToTheDesign)
{
    // Written for a 200 x 200 mm hoop under the key of the 100 x 100 mm one, as another
    // program may: read back, the hoop holds the 160 x 120 mm design.
    auto d = std::make_shared<CSimpleDesign>();
    d->AddColourStitch(Colour(0x0000FF), {-800, -600}, false);
    // The corners reach from -800 to 800 and from -600 to 600, which is 1600 x 1200 units.
    for (const PointI& p : {PointI{-800, -600}, PointI{800, -600}, PointI{800, 600}, PointI{-800, 600}})
        d->AddStitch(Stitch(p.x, p.y));
    CustomSaveInformation options(false);
    for (const auto& [key, value] : {std::pair{"PESSaveVersion", 1}, {"PESSaveHoopWidth", 200},
                                     {"PESSaveHoopHeight", 200}, {"PESSaveMachineType", 0}, {"PESSaveHoopID", 0},
                                     {"PESUserHoopWidth", 200}, {"PESUserHoopHeight", 200}})
        options.SetI(key, value);
    options.SetB("PESSaveRotate90", false);
    ASSERT_TRUE(Save(Path("small.pes"), DesignList{d}, &options).Succeeded());
    Qh4::Qh4DesignData r;
    ASSERT_TRUE(Load(ReadFile(dir / "small.pes"), Path("small.pes"), r, 0, false, nullptr).Succeeded());
    ASSERT_TRUE(r.hoop);
    EXPECT_EQ(r.hoop->ID, "ENTER_SIZE_HOOP");
    // Only a lower bound is set: the replacement hoop has to hold the design but may be larger.
    EXPECT_GE(r.hoop->Width, 1600);
    EXPECT_GE(r.hoop->Height, 1200);
    // A design that fits keeps the file's hoop.
    Qh4::Qh4DesignData fits;
    ASSERT_TRUE(Save(Path("fits.pes"), Sample(2), nullptr).Succeeded());
    ASSERT_TRUE(Load(ReadFile(dir / "fits.pes"), Path("fits.pes"), fits, 0, false, nullptr).Succeeded());
    ASSERT_TRUE(fits.hoop);
    EXPECT_NE(fits.hoop->ID, "ENTER_SIZE_HOOP");
}

TEST(LoadSaveRecords, HoopFromDesignInfo)
{
    struct Case {
        optional<std::string> id;
        optional<bool> rotated;
        std::string expectedId;
        int orientation, width, height;
    };
    // A set rotation swaps width and height in each case, but the orientation becomes 1 only for a
    // hoop with a real name. An absent or empty id is replaced by ENTER_SIZE_HOOP.
    const Case cases[] = {
        {{}, {}, "ENTER_SIZE_HOOP", 0, 1260, 1100},
        {std::string(), true, "ENTER_SIZE_HOOP", 0, 1100, 1260}, // an empty id still turns the size
        {std::string("SQ14"), true, "SQ14", 1, 1100, 1260},
        {std::string("SQ14"), false, "SQ14", 0, 1260, 1100},
        {std::string("ENTER_SIZE_HOOP"), true, "ENTER_SIZE_HOOP", 0, 1100, 1260},
    };
    for (const Case& c : cases) {
        DesignInfo info;
        info.hoopId = c.id;
        info.hoopRotated = c.rotated;
        // The size is given in whole millimetres and comes out in tenths: 126 becomes 1260.
        info.hoopSizeMm = std::make_pair(126, 110);
        const auto hoop = Private::HoopFromDesignInfo(info);
        EXPECT_EQ(hoop->ID, c.expectedId);
        EXPECT_EQ(hoop->Orientation, c.orientation) << c.expectedId;
        EXPECT_EQ(hoop->Width, c.width) << c.expectedId;
        EXPECT_EQ(hoop->Height, c.height) << c.expectedId;
    }
    // Sizes from a hostile file neither overflow nor fail: they are cut to 16 bits.
    DesignInfo huge;
    huge.hoopSizeMm = std::make_pair(std::numeric_limits<std::int32_t>::max(), -7);
    // -7 mm makes -70 tenths, which wraps to 65466 in an unsigned 16-bit field. The width,
    // 2147483647 x 10, would overflow a 32-bit integer if multiplied as one.
    EXPECT_EQ(Private::HoopFromDesignInfo(huge)->Height, std::uint16_t(-70));
}

TEST_F(LoadSaveFiles, Qh4NamesLoadThroughTheContainer)
{
    Qh4::Qh4DesignData saved;
    saved.subDesigns = {SubDesign(Sample(1)), SubDesign(Sample(2))};
    saved.hoop = std::make_shared<libQh4::Hoop>();
    saved.hoop->ID = "SQ14";
    saved.hoop->Width = 1400;
    ASSERT_TRUE(Qh4::EmbIO::Save(Path("c.Qh4"), saved, Qh4::EmbIO::OverwriteCountsAndBounds));
    const std::vector<std::uint8_t> bytes = ReadFile(dir / "c.Qh4");
    for (bool fromBytes : {false, true})
        for (bool merge : {false, true}) {
            const std::string what = std::string(fromBytes ? "bytes" : "path") + (merge ? " merged" : "");
            Qh4::Qh4DesignData r;
            // The upper-case name in the byte form shows that the extension is matched without
            // regard to case.
            const LoadReturn result =
                fromBytes ? Load(bytes, L"C.QH4", r, 0, merge, nullptr) : Load(Path("c.Qh4"), r, 0, merge, nullptr);
            ASSERT_TRUE(result.Succeeded()) << what;
            ASSERT_TRUE(r.hoop) << what;
            EXPECT_EQ(r.hoop->ID, "SQ14") << what;
            ASSERT_EQ(r.subDesigns.size(), merge ? 1u : 2u) << what;
            size_t stitches = 0, colours = 0;
            for (const auto& sub : r.subDesigns) {
                stitches += sub->GetStitchCount();
                colours += sub->GetColourCount();
            }
            // The sample with one colour has 3 stitches and the one with two has 6. Merging may
            // change the number of sub-designs but not these totals.
            EXPECT_EQ(stitches, 9u) << what;
            EXPECT_EQ(colours, 3u) << what;
        }
}

TEST_F(LoadSaveFiles, BadInputLeavesTheDesignRecordUnchanged)
{
    {
        std::ofstream junk(dir / "junk.qh4", std::ios::binary);
        junk << "not a container";
    }
    const std::vector<std::uint8_t> junk{1, 2, 3};
    const std::string object = "....SColourStitch"; // the digitizer's object files are refused
    struct Case {
        std::string file; // a path in the test folder, or bytes under this name
        // The same extension can fail differently in the two forms: x.vp3 does not exist as a
        // path, whereas its bytes are read and turn out not to be Vp3 data.
        bool fromBytes;
        std::int32_t error;
    };
    // A missing qh4 file is reported as corrupt, while a missing dst file cannot be opened; the
    // container takes a separate route.
    const Case cases[] = {
        {"x.abc", false, ErrLoadUnrecognizedExtension}, {"x.abc", true, ErrLoadUnrecognizedExtension},
        {"x.vp3", false, ErrVp3CannotOpen},             {"x.vp3", true, ErrVp3NotVp3},
        {"missing.dst", false, ErrLoadCannotOpen},      {"x.pec", true, ErrLoadCorrupt},
        {"object.dst", true, ErrLoadCorrupt},           {"junk.qh4", false, ErrLoadCorrupt},
        {"missing.qh4", false, ErrLoadCorrupt},         {"x.qh4", true, ErrLoadCorrupt},
    };
    for (const Case& c : cases) {
        const std::string what = c.file + (c.fromBytes ? " bytes" : " path");
        const Qh4::Qh4DesignData before = Occupied();
        // The copy shares its pointers with the original, which is what ExpectUnchanged relies on
        // when it compares them.
        Qh4::Qh4DesignData r = before;
        std::wstring name = L"kept";
        const std::vector<std::uint8_t> bytes =
            c.file == "object.dst" ? std::vector<std::uint8_t>(object.begin(), object.end()) : junk;
        const LoadReturn result = c.fromBytes ? Load(bytes, Path(c.file), r, 0, true, &name)
                                              : Load(Path(c.file), r, 0, true, &name);
        ASSERT_TRUE(result.error.has_value()) << what;
        EXPECT_EQ(*result.error, c.error) << what;
        ExpectUnchanged(r, before, what);
        // The name is an output as well, so a failed load has to leave it alone.
        EXPECT_EQ(name, L"kept") << what;
    }
}

TEST_F(LoadSaveFiles, TruncatedFilesNeverCrashTheDesignRecordLoad)
{
    CustomSaveInformation options(false);
    options.SetS("Filename", "a");
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files;
    for (const MachineCase& c : kMachineCases) {
        ASSERT_TRUE(Save(Path(c.name), Sample(3), &options).Succeeded()) << c.name;
        files.emplace_back(c.name, ReadFile(dir / c.name));
    }
    Qh4::Qh4DesignData container;
    // Three colours, like the machine files above, so the container is cut within comparable
    // content.
    container.subDesigns = {SubDesign(Sample(3))};
    std::vector<std::uint8_t> qh4;
    ASSERT_TRUE(Qh4::EmbIO::Save(qh4, container, Qh4::EmbIO::OverwriteCountsAndBounds));
    files.emplace_back("a.qh4", qh4);
    for (const auto& [name, bytes] : files) {
        // Every cut of small files, some 400 cuts of larger ones.
        const size_t step = std::max<size_t>(1, bytes.size() / 400);
        for (size_t n = 0; n < bytes.size(); n += step) {
            const Qh4::Qh4DesignData before = Occupied();
            Qh4::Qh4DesignData r = before;
            const std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + std::ptrdiff_t(n));
            const LoadReturn result = Load(cut, Path(name), r, 0, true, nullptr);
            // A cut file may still load, for example with a warning that it ends early, so the
            // record is compared only after a failure.
            if (!result.Succeeded())
                ExpectUnchanged(r, before, name + " cut at " + std::to_string(n));
        }
    }
}

namespace {

// The bytes-long little-endian number at the place (the file holds four bytes there).
std::uint32_t LittleEndianAt(const std::vector<std::uint8_t>& b, size_t at, int bytes)
{
    EXPECT_LE(at + 4, b.size());
    // Four bytes need a mask of their own because shifting a 32-bit value by 32 is undefined. For
    // three bytes the mask is (1 << 24) - 1 = 0xFFFFFF.
    return ByteOrder::LoadLE<std::uint32_t>(b.data() + at) & (bytes == 4 ? 0xFFFFFFFFu : (1u << 8 * bytes) - 1);
}

} // namespace

// Where a header counts what follows, a file cut inside its stitches reads as far as
// it goes and says how much of the announced design it had.
TEST_F(LoadSaveFiles, AFileCutShortReadsWithAWarningOfWhatItHeld)
{
    // Two colours of 301 stitches each, 602 in all, leave enough data for a cut at a tenth to hold
    // some stitches. The x position swings between 0 and 30 while y climbs by one every ten
    // stitches, so the moves stay short.
    CSimpleDesign d;
    for (int c = 0; c < 2; ++c) {
        d.AddColourStitch(Colour(c == 0 ? 0x0000FF : 0x00FF00), {0, c * 40}, false);
        for (int i = 1; i <= 300; ++i)
            d.AddStitch(Stitch(i % 2 == 0 ? 30 : 0, c * 40 + i / 10));
    }
    struct Layout {
        size_t dataStart;  // the first byte the announced count covers
        std::uint64_t announced;
        EndsEarly::Unit unit;
        size_t unitBytes; // of the file, per unit read
    };
    struct Case {
        const char* name;
        // A plain function pointer is enough, because the lambdas below capture nothing.
        Layout (*layout)(const std::vector<std::uint8_t>&);
    };
    const Case cases[] = {
        // "ST:" and seven places at byte 20 count the records; the triplets follow the
        // 512-byte header.
        {"cut.dst", [](const std::vector<std::uint8_t>& b) {
             // The digits start at byte 23, after the three characters of the label. Leading
             // blanks in the field do no harm, as stoull skips them.
             return Layout{512, std::stoull(std::string(b.begin() + 23, b.begin() + 30)), EndsEarly::Stitches, 3};
         }},
        // Byte 28 counts the stitch words from the data offset at byte 0.
        {"cut.jef", [](const std::vector<std::uint8_t>& b) {
             return Layout{LittleEndianAt(b, 0, 4), LittleEndianAt(b, 28, 4), EndsEarly::Stitches, 2};
         }},
        // The stitch block after the 512-byte PEC header gives its length in bytes 2-4.
        {"cut.pec", [](const std::vector<std::uint8_t>& b) {
             // A PEC file opens with eight bytes of magic before its 512-byte header, hence the
             // block at 520 and its length at 522.
             return Layout{520, LittleEndianAt(b, 522, 3), EndsEarly::Bytes, 1};
         }},
        // The same block inside a PES file, whose byte 8 holds the PEC section's place.
        {"cut.pes", [](const std::vector<std::uint8_t>& b) {
             // Inside a PES file the section has no magic of its own, so only the 512 header bytes
             // lie between its place and the block.
             const size_t block = LittleEndianAt(b, 8, 4) + 512;
             return Layout{block, LittleEndianAt(b, block + 2, 3), EndsEarly::Bytes, 1};
         }},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Save(Path(c.name), d, nullptr).Succeeded()) << c.name;
        const std::vector<std::uint8_t> whole = ReadFile(dir / c.name);
        const Layout layout = c.layout(whole);
        // The design has 602 stitches, so a smaller count would mean that the layout was read from
        // the wrong place.
        ASSERT_GT(layout.announced, 600u) << c.name;
        DesignList full;
        DesignInfo fullInfo;
        const LoadReturn complete = Load(whole, Path(c.name), full, 0, fullInfo);
        ASSERT_TRUE(complete.Succeeded()) << c.name;
        // The whole file is loaded first, to show that the warning comes from the cut and not from
        // the format.
        EXPECT_FALSE(complete.warning.has_value()) << c.name;
        EXPECT_FALSE(complete.Damaged()) << c.name;
        // PEC thumbnails follow the stitch block.
        const size_t stitchBytes = std::min<size_t>(whole.size() - layout.dataStart, layout.announced * layout.unitBytes);
        for (const double at : {0.1, 0.5, 0.9}) {
            const size_t n = layout.dataStart + size_t(double(stitchBytes) * at);
            const std::string what = std::string(c.name) + " cut at " + std::to_string(n);
            const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + std::ptrdiff_t(n));
            DesignList designs;
            DesignInfo info;
            const LoadReturn r = Load(cut, Path(c.name), designs, 0, info);
            ASSERT_TRUE(r.Succeeded()) << what;
            ASSERT_TRUE(r.Damaged()) << what;
            EXPECT_EQ(*r.warning, WarnFileEndsEarly) << what;
            // A unit cut in the middle is not counted. If a DST file held 701 records, or 2103
            // bytes, half of them would be 1051 bytes, and 1051 / 3 gives 350 records read.
            EXPECT_EQ(r.endsEarly->read, (n - layout.dataStart) / layout.unitBytes) << what;
            EXPECT_EQ(r.endsEarly->expected, layout.announced) << what;
            EXPECT_EQ(r.endsEarly->unit, layout.unit) << what;
            // What the file held is read: some stitches, fewer than the whole.
            ASSERT_EQ(designs.size(), 1u) << what;
            EXPECT_GT(designs.front()->GetStitchCount(), 0u) << what;
            EXPECT_LT(designs.front()->GetStitchCount(), full.front()->GetStitchCount()) << what;
        }
    }
    // The wording depends on the unit: stitches are named alone, bytes as stitch data.
    EXPECT_EQ(EndsEarlyText(EndsEarly{812, 1206, EndsEarly::Stitches}), "the file ends early: 812 of 1206 stitches read");
    EXPECT_EQ(EndsEarlyText(EndsEarly{90, 400, EndsEarly::Bytes}),
              "the file ends early: 90 of 400 bytes of stitch data read");
}
