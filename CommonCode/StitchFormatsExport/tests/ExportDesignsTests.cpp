/*
 * Runs the export from its entry points down to its single steps and checks what comes out: file
 * names, save options, files, the machine disk's contents and the processed sub-designs. Sub
 * builds the small designs that most tests feed in, and many expected counts rest on its 40
 * stitches per colour. The ExportFiles tests write into a temporary folder and then list it or
 * read the files back; the others work in memory. The bead test installs a maker that outlives the
 * call, so it takes it out again at the end.
 */
#include "Fundamentals/TextConversions.h"
#include "Qh4Values/EmbThread.h"
#include "Qh4/Emb/RecreationParams/EmbBeadParam.h"
#include "Qh4/Emb/RecreationParams/EmbRibbonParam.h"
#include "StitchAlgorithms/DesignCutter/BeadStitches.h"
#include "StitchFormatsAtelierI/DMVFDD.h"
#include "StitchFormatsExport/ExportDesigns.h"
#include "StitchFormatsAtelierI/ExportToMachineMedia.h"
#include "StitchFormats/LoadSave.h"
#include "StitchFormats/Vp3/Vp3ReadWrite.h"
#include "Platform/Foundation/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace QorSoftware;
using namespace QorSoftware::StitchFormats;
namespace fs = std::filesystem;

namespace {

// Each colour has 40 stitches: the colour stitch on the first grid point and 39 more on a grid
// eight points wide, 25 apart across and 20 apart down. Sub() therefore has 80 stitches. Designs
// that differ only in dx use the same threads, which lets the colour sort join their blocks.
std::shared_ptr<Qh4::IEmbSubDesign> Sub(int dx = 0, int colours = 2)
{
    auto d = std::make_shared<Qh4::CEmbSubDesign>();
    for (int c = 0; c < colours; ++c) {
        d->AddColourStitch(Qh4::MakeEmbThread(std::uint8_t(200 * c), 10, 20, 40, Qh4::MaterialType::Rayon, "M",
                                              std::to_string(c), "N"),
                           PointI{dx, 10 * c});
        for (int i = 1; i < 40; ++i)
            d->AddStitch(Qh4::CEmbStitch(PointI{dx + 25 * (i % 8), 10 * c + 20 * (i / 8)},
                                         Qh4::EmbStitchType::Stitch, true, true));
    }
    return d;
}

class ExportFiles : public ::testing::Test {
protected:
    std::wstring Path(const std::string& name) const { return (dir / name).wstring(); }
    // A file that does not exist reads as an empty string, so tests that need the file check the
    // size or the content. Binary mode keeps the bytes unchanged on Windows too.
    std::string Read(const std::string& name) const
    {
        std::ifstream in(dir / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::vector<std::string> Files() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir))
            names.push_back(e.path().filename().string());
        // Directory iteration has no fixed order; sorting lets the tests compare whole lists.
        std::sort(names.begin(), names.end());
        return names;
    }
    // Must stay above dir: members are initialised in the order they are declared, and dir takes
    // its value from temp.
    const QorTest::TempFolder temp{"export"};
    const fs::path dir = temp.path();
};

} // namespace

TEST(ExportNames, NumberedFileNamesTakeTheDotOfTheLastComponentOnly)
{
    struct Case {
        const wchar_t* path;
        int n;
        const wchar_t* expected;
    };
    // Numbers are padded to two digits and grow beyond that, as 123 shows. The dot in my.dir
    // belongs to a folder, so the number goes to the very end of that path.
    const Case cases[] = {
        {L"/d/Rose.pes", 1, L"/d/Rose_01.pes"},   {L"/d/Rose.pes", 12, L"/d/Rose_12.pes"},
        {L"/d/Rose.pes", 123, L"/d/Rose_123.pes"}, {L"/d/Rose", 3, L"/d/Rose_03"},
        {L"/d/my.dir/Rose", 1, L"/d/my.dir/Rose_01"}, {L"/d/my.dir/Rose.PES", 2, L"/d/my.dir/Rose_02.PES"},
    };
    for (const Case& c : cases) {
        std::wstring out;
        CalculateFileNameForExport(c.path, out, c.n);
        EXPECT_EQ(out, c.expected);
    }
}

TEST(ExportNames, SaveOptionsOfTheHoopBrand)
{
    Export::Settings s;
    s.hoop.brand = Export::Settings::Hoop::brandPes;
    s.hoop.hoopIsRotated = true;
    s.hoop.width = 2000;
    s.hoop.height = 1300;
    s.hoop.pesUserHeight = 1500;
    auto o = MakeSaveInformation(false);
    FillSaveOptions(s, *o);
    int v = 0;
    bool b = false;
    // The hoop is rotated, so the PES width comes from the height of 1300, and PES values are a
    // tenth of the settings': 1300 / 10 = 130. The user height expected below is likewise 2000 /
    // 10 = 200, not the 1500 from pesUserHeight.
    ASSERT_TRUE(o->GetIntParameter("PESSaveHoopWidth", v));
    EXPECT_EQ(v, 130);
    ASSERT_TRUE(o->GetIntParameter("PESUserHoopHeight", v));
    EXPECT_EQ(v, 200);
    ASSERT_TRUE(o->GetBoolParameter("PESSaveRotate90", b));
    EXPECT_TRUE(b);
    EXPECT_FALSE(o->GetIntParameter("PESCustomPageWidth", v));
    EXPECT_FALSE(o->GetIntParameter("JEFSaveHoopWidth", v));

    s.hoop.brand = Export::Settings::Hoop::brandJef;
    // A fresh object, so the PES values filled in above cannot be found in it; the last check
    // relies on that.
    auto j = MakeSaveInformation(false);
    FillSaveOptions(s, *j);
    ASSERT_TRUE(j->GetIntParameter("JEFSaveHoopWidth", v));
    // JEF takes the same swapped side, but undivided.
    EXPECT_EQ(v, 1300);
    EXPECT_FALSE(j->GetIntParameter("PESSaveVersion", v));
}

TEST_F(ExportFiles, EveryFileFormatIsReachableWithOptimisationOn)
{
    const SubDesignList designs{Sub(0), Sub(400)};
    for (int f = 0; f < 14; ++f) {
        const auto format = Export::FormatID(f);
        // This format goes onto a machine disk and not into a file of its own;
        // ShvGoesOntoTheMachineDiskFromEveryEntryPoint covers it.
        if (format == Export::FormatShv)
            continue;
        Export::Settings s;
        s.format = format;
        s.filePath = Path("x." + Utf16ToUtf8(Export::GetFormatExt(format)));
        if (format == Export::FormatPes) {
            s.hoop.brand = Export::Settings::Hoop::brandPes;
            s.hoop.width = s.hoop.height = 2000;
        }
        EXPECT_EQ(ExportDesignsToFiles(designs, s, false), ExportOk) << f;
        const std::string bytes = Read("x." + Utf16ToUtf8(Export::GetFormatExt(format)));
        EXPECT_GT(bytes.size(), 20u) << f;
    }
    // Combined into one design, the blocks of one thread sewn together, and read back.
    DesignList back;
    DesignInfo info;
    ASSERT_TRUE(Load(Path("x.vp3"), back, 0, info).Succeeded());
    ASSERT_EQ(back.size(), 1u);
    // Two designs with two colours each give four blocks; joined by thread, two remain.
    EXPECT_EQ(back[0]->GetColourCount(), 2u);
    ASSERT_TRUE(Load(Path("x.dst"), back, 0, info).Succeeded());
    // 160 stitches went in, but the optimisation steps run with their defaults and may change the
    // count, so only a lower bound is checked.
    EXPECT_GT(back.at(0)->GetStitchCount(), 100u);
    // The caller's sub-designs are untouched.
    EXPECT_EQ(designs[0]->GetStitchCount(), 80u);
}

TEST_F(ExportFiles, Vp3ForAFlippableHoopKeepsEachDesignsSide)
{
    const SubDesignList designs{Sub(0), Sub(400)};
    designs[1]->SetHoopSide(Qh4::EmbHoopSide::Second);
    for (const bool flippable : {false, true}) {
        Export::Settings s;
        s.format = Export::FormatVp3;
        s.filePath = Path("sides.vp3");
        // Combining would merge the two designs into one, and there would be no second side left
        // to compare.
        s.processing.combine = false;
        s.hoop.flippable = flippable;
        ASSERT_EQ(ExportDesignsToFiles(designs, s, false), ExportOk) << flippable;
        const std::string bytes = Read("sides.vp3");
        Vp3Lib::CVP3ReadWrite reader;
        Vp3Lib::DesignList back;
        ASSERT_EQ(reader.ReadFromMemory(Vp3Lib::CDesignHolder(back), reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                        bytes.size(), PointI{0, 0}, true),
                  Vp3Lib::Vp3Ok);
        EXPECT_EQ(back.size(), 2u);
        // The flippable flag alone decides the version: V1 with it, V0 without. The sides are
        // compared only for V1.
        EXPECT_EQ(reader.m_version, flippable ? Vp3Lib::Vp3Version::V1 : Vp3Lib::Vp3Version::V0);
        if (flippable) {
            EXPECT_EQ(reader.m_hoopSides, (std::vector<Vp3Lib::HoopSide>{0, 1}));
        }
    }
}

TEST_F(ExportFiles, TheUsersExtensionIsKeptAndNoSecondFileAppears)
{
    Export::Settings s;
    s.format = Export::FormatPes;
    s.filePath = Path("Rose.PES");
    ASSERT_EQ(ExportDesignsToFiles({Sub()}, s, false), ExportOk);
    // A file written under the format's own lower-case ending would show up here as a second
    // entry.
    EXPECT_EQ(Files(), (std::vector<std::string>{"Rose.PES"}));
}

TEST_F(ExportFiles, SeparateFilesGoOnPastASubDesignThatPreparesToNothing)
{
    Export::Settings s;
    s.format = Export::FormatDst;
    s.filePath = Path("a.dst");
    // The empty sub-design comes first and still uses up number 1, so the files start at a_02. The
    // result stays ExportOk because the others were written.
    const SubDesignList designs{std::make_shared<Qh4::CEmbSubDesign>(), Sub(), Sub(50)};
    EXPECT_EQ(ExportDesignsToFiles(designs, s, true), ExportOk);
    EXPECT_EQ(Files(), (std::vector<std::string>{"a_02.dst", "a_03.dst"}));

    // One sub-design with the flag writes the path itself.
    s.filePath = Path("one.dst");
    EXPECT_EQ(ExportDesignsToFiles({Sub()}, s, true), ExportOk);
    EXPECT_FALSE(Read("one.dst").empty());
}

TEST_F(ExportFiles, NothingToExportLeavesTheOldFile)
{
    {
        // The enclosing block closes the stream, so the old content is on disk before the export
        // runs.
        std::ofstream f(dir / "keep.vp3", std::ios::binary);
        f << "old";
    }
    Export::Settings s;
    s.format = Export::FormatVp3;
    s.filePath = Path("keep.vp3");
    EXPECT_EQ(ExportDesignsToFiles({std::make_shared<Qh4::CEmbSubDesign>()}, s, false), ExportNothingToExport);
    EXPECT_EQ(Read("keep.vp3"), "old");
    // The export does not create a missing folder; it reports failure.
    s.filePath = Path("missing-dir/x.vp3");
    EXPECT_EQ(ExportDesignsToFiles({Sub()}, s, false), ExportFailed);
}

TEST_F(ExportFiles, GroupsGetNumberedFilesAndTheCallbackCanStop)
{
    Export::Settings s;
    s.format = Export::FormatExp;
    s.filePath = Path("g.exp");
    std::vector<std::wstring> asked;
    // The empty group in the middle keeps its number, so g_02 is left out. The callback is asked
    // only for groups that get a file: two calls for three groups.
    const std::vector<SubDesignList> groups{{Sub()}, {}, {Sub(), Sub(30)}};
    EXPECT_EQ(ExportGroupsOfSubDesignsAsSeparateFiles(groups, s,
                                                      [&](const std::wstring& p) {
                                                          asked.push_back(p);
                                                          return ExportGroupsContinue;
                                                      }),
              ExportOk);
    EXPECT_EQ(Files(), (std::vector<std::string>{"g_01.exp", "g_03.exp"}));
    EXPECT_EQ(asked.size(), 2u);
    s.filePath = Path("stop.exp");
    // The stop comes before the first file is written, so the folder still holds the two files of
    // the run above. An empty list of groups counts as a failure, even without a callback.
    EXPECT_EQ(ExportGroupsOfSubDesignsAsSeparateFiles(groups, s, [](const std::wstring&) { return ExportGroupsStop; }),
              ExportStoppedByCaller);
    EXPECT_EQ(Files().size(), 2u);
    EXPECT_EQ(ExportGroupsOfSubDesignsAsSeparateFiles({}, s, {}), ExportFailed);
}

TEST_F(ExportFiles, LegacyDesignsByExtensionAndSeveralGroups)
{
    CSimpleDesign a, b;
    // Both legacy designs get the same 30 stitches: the colour stitch at the origin and 29 more on
    // a grid six points wide.
    for (CSimpleDesign* d : {&a, &b}) {
        d->AddColourStitch(ColourData{}, PointI{0, 0}, false);
        for (int i = 1; i < 30; ++i) {
            CAbsStitch s;
            s.position = PointI{20 * (i % 6), 20 * (i / 6)};
            d->AddStitch(s);
        }
    }
    // The format stays at its default, FormatQh4; in this test the path's extension picks what is
    // written.
    Export::Settings s;
    EXPECT_EQ(ExportDesigns({&a, &b}, Path("a.dst"), true, s), ExportOk);
    // An ending that belongs to no format fails and leaves no file, as the listing at the end
    // shows. The next call shows that upper case is recognised and kept in the name.
    EXPECT_EQ(ExportDesigns({&a}, Path("rose.pes4"), false, s), ExportFailed);
    EXPECT_EQ(ExportDesigns({&a}, Path("up.VP3"), false, s), ExportOk);
    // Several groups: every group has its file (nothing was written before).
    EXPECT_EQ(ExportDesigns({{&a}, {&b}}, Path("grp.jef"), s), ExportOk);
    EXPECT_EQ(Files(), (std::vector<std::string>{"a_01.dst", "a_02.dst", "grp_01.jef", "grp_02.jef", "up.VP3"}));
}

TEST_F(ExportFiles, ShvGoesOntoTheMachineDiskFromEveryEntryPoint)
{
    using QorSoftware::AtelierI::CDMVFDD;
    Export::Settings s;
    s.format = Export::FormatShv;
    s.filePath = L"/somewhere/Rose.shv"; // only its name is used
    auto& media = s.processing.atelierIOptions;
    media.saveToFolder = true;
    media.folderPath = Path("floppy"); // the '/' is added
    int steps = 0, range = 0;
    // Both callbacks add up what they receive, so the checks below need only some progress, not a
    // certain number of calls.
    media.stepProgress = [&](int n) { steps += n; };
    media.addProgressRange = [&](int n) { range += n; };
    fs::create_directories(dir / "floppy");
    // Reads the disk afresh on each call and walks two menus of 36 slots in order, so the names
    // come back in slot order.
    auto namesOnDisk = [&] {
        CDMVFDD disk;
        EXPECT_EQ(disk.ReadFrom(Path("floppy"), 0), 1);
        std::vector<std::wstring> names;
        for (unsigned m = 0; m < 2; ++m)
            for (unsigned i = 0; i < 36; ++i)
                if (disk.Menu(m).Slot(i).CheckStatus(QorSoftware::AtelierI::CDMVObject::HasData))
                    names.push_back(disk.Menu(m).Slot(i).m_Name);
        return names;
    };

    // Combined into one design under the plain name; each alone when separate.
    ASSERT_EQ(ExportDesignsToFiles({Sub(), Sub(400)}, s, false), ExportOk);
    EXPECT_EQ(namesOnDisk(), (std::vector<std::wstring>{L"Rose"}));
    ASSERT_EQ(ExportDesignsToFiles({Sub(), Sub(400)}, s, true), ExportOk);
    // Rose from the export before is gone: an export replaces the designs on the disk and does not
    // add to them.
    EXPECT_EQ(namesOnDisk(), (std::vector<std::wstring>{L"Rose_01", L"Rose_02"}));
    // The disk read before writing reported into the settings' callbacks.
    EXPECT_GT(steps, 0);
    EXPECT_GT(range, 0);

    // One design per group that holds embroidery.
    const std::vector<SubDesignList> groups{{Sub(), Sub(30)}, {}, {Sub(60)}, {Sub(90)}};
    ASSERT_EQ(ExportGroupsOfSubDesignsAsSeparateFiles(groups, s, {}), ExportOk);
    // Here the empty group uses up no number: groups one, three and four become 01, 02 and 03. The
    // file export of groups differs, where the empty group leaves a gap.
    EXPECT_EQ(namesOnDisk(), (std::vector<std::wstring>{L"Rose_01", L"Rose_02", L"Rose_03"}));

    // Legacy designs by the path's extension: the disk is the folder of the path.
    CSimpleDesign a;
    a.AddColourStitch(ColourData{}, PointI{0, 0}, false);
    for (int i = 1; i < 30; ++i) {
        CAbsStitch st;
        st.position = PointI{20 * (i % 6), 20 * (i / 6)};
        a.AddStitch(st);
    }
    ASSERT_EQ(ExportDesigns({&a}, Path("floppy/Tulip.SHV"), false, s), ExportOk);
    // The path gives only the folder and the format. The design's name still comes from
    // s.filePath, hence Rose and not Tulip.
    EXPECT_EQ(namesOnDisk(), (std::vector<std::wstring>{L"Rose"}));

    // A stick is always the mounted medium, and there is none here.
    media.usb = true;
    EXPECT_EQ(ExportDesignsToFiles({Sub()}, s, false), ExportFailed);
    // More designs than a disk holds: refused with a code of its own.
    media.usb = false;
    // The list holds one sub-design 145 times through copies of its pointer, which is enough to
    // exceed the count.
    EXPECT_EQ(ExportSHVDesigns(SubDesignList(145, Sub()), Path("floppy/"), true, s),
              Export::MediaExportTooManyDesigns);
    // A caller that compares plain numbers could not tell the two results apart if they were
    // equal.
    EXPECT_NE(int(Export::MediaExportTooManyDesigns), int(ExportStoppedByCaller));
}

TEST(ExportProcessingSteps, BeadDecorationsGetTheInstalledBeadStitchesAsMarkers)
{
    // A maker that records how it was asked and marks the first bead with three stitches.
    struct Maker : StitchAlgorithmsQh4::IStitchesForBeads {
        // mutable because the interface's method is const, yet the test must record each call.
        mutable std::vector<std::pair<bool, unsigned>> asked;
        std::unique_ptr<Qh4::IEmbSubDesign> StitchesForBeads(const Qh4::RecreationParams::CEmbBeadParam&, bool along,
                                                             optional<unsigned> option) const override
        {
            asked.emplace_back(along, option.value_or(0));
            auto d = std::make_unique<Qh4::CEmbSubDesign>();
            d->AddColourStitch(Qh4::MakeEmbThread(1, 2, 3, 40, Qh4::MaterialType::Rayon, "B", "1", "Bead"),
                               PointI{5, 5});
            d->AddStitch(Qh4::CEmbStitch(PointI{5, 0}, Qh4::EmbStitchType::Stitch, true, true));
            d->AddStitch(Qh4::CEmbStitch(PointI{5, 10}, Qh4::EmbStitchType::Stitch, true, true));
            return d;
        }
    };
    // The test keeps its own pointer to the maker after installing it, to read what was asked.
    auto maker = std::make_shared<Maker>();
    StitchAlgorithmsQh4::SetStitchesForBeadsMaker(maker);
    auto beads = Sub(0, 1);
    // The recreation parameters make this a bead design; the stitches are the same as in any other
    // Sub.
    beads->SetRecreationParams(std::make_shared<Qh4::RecreationParams::CEmbBeadParam>());
    ASSERT_EQ(beads->GetType(), Qh4::EmbSubDesignType::Beads);
    using P = Export::ProcessingSettings;
    for (bool combine : {true, false})
        for (P::Decoration mode : {P::createAsCenterMarkers, P::createAsLineMarkers}) {
            // The maker lives through all four runs, so its record is emptied to count the calls
            // of one run only.
            maker->asked.clear();
            OptimizeOptions o;
            o.combine = combine;
            o.decoration = mode;
            SubDesignList out;
            ASSERT_EQ(OptimizeDesignsQH4({Sub(100).get(), beads.get()}, out, o, nullptr, nullptr), OptimizeOk);
            ASSERT_EQ(maker->asked.size(), 1u) << combine;
            // The flag is true for line markers and false for centre markers. The option is the
            // trim distance in tenths of a millimetre: 300 is 30 mm.
            EXPECT_EQ(maker->asked[0], std::make_pair(mode == P::createAsLineMarkers, 300u)) << combine;
            std::size_t stitches = 0;
            for (const auto& d : out)
                stitches += d->GetStitchCount();
            // The bead design's own 40 stitches are replaced by the three markers.
            EXPECT_EQ(stitches, 80u + 3u) << combine << mode;
        }
    // The maker is shared by every later export in the process; without this line other tests
    // would get these markers too.
    StitchAlgorithmsQh4::SetStitchesForBeadsMaker(nullptr);
}

TEST(ExportProcessingSteps, HideModeHidesEveryDecorationWithoutCombining)
{
    auto ribbon = Sub();
    ribbon->SetRecreationParams(std::make_shared<Qh4::RecreationParams::CEmbRibbonParam>());
    ASSERT_EQ(ribbon->GetType(), Qh4::EmbSubDesignType::Ribbon);
    OptimizeOptions o;
    o.combine = false;
    o.decoration = Export::ProcessingSettings::hideDecorations;
    // Counts the stitches in the output that are not visible. It writes both arguments into the
    // shared options, so the code after it has to set combine and decoration again.
    auto hiddenStitches = [&](bool combine, Export::ProcessingSettings::Decoration mode) {
        o.combine = combine;
        o.decoration = mode;
        SubDesignList out;
        EXPECT_EQ(OptimizeDesignsQH4({Sub().get(), ribbon.get()}, out, o, nullptr, nullptr), OptimizeOk);
        std::size_t hidden = 0;
        for (const auto& d : out)
            for (std::size_t i = 0; i < d->GetStitchCount(); ++i)
                hidden += d->GetStitchAt(unsigned(i)).visible ? 0 : 1;
        return hidden;
    };
    // Subtracting a run that does not hide decorations removes stitches that are invisible for
    // other reasons. What remains must be exactly the ribbon's 80.
    for (bool combine : {false, true})
        EXPECT_EQ(hiddenStitches(combine, Export::ProcessingSettings::hideDecorations) -
                      hiddenStitches(combine, Export::ProcessingSettings::createAsCenterMarkers),
                  ribbon->GetStitchCount())
            << combine;
    // Removing decorations drops them on both paths.
    o.decoration = Export::ProcessingSettings::removeAllDecorations;
    // Looks at the type of each result, so a ribbon that was merely hidden would fail here.
    for (bool combine : {false, true}) {
        o.combine = combine;
        SubDesignList out;
        ASSERT_EQ(OptimizeDesignsQH4({Sub().get(), ribbon.get()}, out, o, nullptr, nullptr), OptimizeOk);
        for (const auto& d : out)
            EXPECT_NE(d->GetType(), Qh4::EmbSubDesignType::Ribbon);
    }
}

TEST(ExportProcessingSteps, OverlapOfHoopAreasAndAlignmentStitches)
{
    EXPECT_EQ(OverlapOfHoopAreas({0, 0, 100, 100}, {200, 0, 300, 100}), (RectI{0, 0, 0, 0}));
    // Areas that only touch give a rectangle without width, which still differs from the all-zero
    // answer for areas that are apart.
    EXPECT_EQ(OverlapOfHoopAreas({0, 0, 100, 100}, {100, 0, 300, 100}), (RectI{100, 0, 100, 100}));
    // The larger of the left and top edges and the smaller of the right and bottom edges: max(0,
    // 50), max(0, 20), min(100, 300), min(100, 80).
    EXPECT_EQ(OverlapOfHoopAreas({0, 0, 100, 100}, {50, 20, 300, 80}), (RectI{50, 20, 100, 80}));

    // Three sub-designs that are not cut, not combined: the first gets the trailing
    // cross, the middle both, the last only the start at the alignment point.
    OptimizeOptions o;
    // Uncombined, so that there is a first, a middle and a last design. Colour sort and the
    // short-stitch step are off because they could change the order or the counts compared below.
    o.combine = false;
    o.colorSort = false;
    o.optimizeStitchLength = false;
    SplitOptions split;
    const std::vector<RectI> overlap{RectI{0, 0, 10, 10}};
    SubDesignList out;
    ASSERT_TRUE(ExportProcessing({Sub(), Sub(), Sub()}, out, o, split, &overlap, nullptr, nullptr));
    ASSERT_EQ(out.size(), 3u);
    // The cross adds nine stitches after the design's 80; the start at the alignment point adds
    // one before them.
    EXPECT_EQ(out[0]->GetStitchCount(), 80u + 9);
    EXPECT_EQ(out[1]->GetStitchCount(), 80u + 9 + 1);
    EXPECT_EQ(out[2]->GetStitchCount(), 80u + 1);
    EXPECT_EQ(out[2]->GetStitchAt(0).pt, (PointI{0, 0}));
    // The added start moves the design's own stitches up by one index.
    EXPECT_EQ(out[2]->GetStitchAt(1).pt, Sub()->GetStitchAt(0).pt);
    // Stitches 0 to 79 are the design's own, so index 82 is the third stitch of the cross.
    EXPECT_EQ(out[0]->GetStitchAt(80 + 2).pt, (PointI{0, 40}));

    // No list, or two rectangles: nothing is added.
    const std::vector<RectI> two{RectI{}, RectI{}};
    ASSERT_TRUE(ExportProcessing({Sub(), Sub()}, out, o, split, &two, nullptr, nullptr));
    EXPECT_EQ(out[0]->GetStitchCount(), 80u);
    // An empty input fails and leaves out as it was, so the two designs of the call before are
    // still there.
    EXPECT_FALSE(ExportProcessing({}, out, o, split, nullptr, nullptr, nullptr));
    EXPECT_EQ(out.size(), 2u);
}

TEST(ExportPreparationSteps, QuarterTurnsAndMirror)
{
    auto d = std::make_shared<Qh4::CEmbSubDesign>();
    d->AddColourStitch(Qh4::MakeEmbThread(1, 2, 3, 40, Qh4::MaterialType::Rayon, "M", "1", "N"), PointI{100, 20});
    RotateDesignBy90ForExport(*d);
    // The turn is about the origin, not the design's centre: (x, y) becomes (-y, x).
    EXPECT_EQ(d->GetStitchAt(0).pt, (PointI{-20, 100}));
    // Three more turns close the circle without loss: (-100, -20), (20, -100), (100, 20).
    for (int i = 0; i < 3; ++i)
        RotateDesignBy90ForExport(*d);
    EXPECT_EQ(d->GetStitchAt(0).pt, (PointI{100, 20}));
    FlipDesignForExport(*d);
    // Mirroring changes the sign of x and leaves y alone.
    EXPECT_EQ(d->GetStitchAt(0).pt, (PointI{-100, 20}));
}

TEST(Vp3SubDesignWriter, NullEntriesAreSkippedAndHoopSidesKept)
{
    auto second = Sub(300);
    second->SetHoopSide(Qh4::EmbHoopSide::Second);
    std::vector<std::uint8_t> bytes;
    // The null entry takes no place in the file or in the list of sides, so the second design's
    // side stays next to its design.
    ASSERT_EQ(Vp3Lib::WriteVp3({Sub(), nullptr, second}, bytes, Vp3Lib::Vp3Version::V1), Vp3Lib::Vp3Ok);
    Vp3Lib::CVP3ReadWrite reader;
    Vp3Lib::DesignList back;
    ASSERT_EQ(reader.ReadFromMemory(Vp3Lib::CDesignHolder(back), bytes.data(), bytes.size(), PointI{0, 0}, true),
              Vp3Lib::Vp3Ok);
    EXPECT_EQ(back.size(), 2u);
    EXPECT_EQ(reader.m_hoopSides, (std::vector<Vp3Lib::HoopSide>{0, 1}));
}

TEST(ExportProcessingSteps, AFailingStepIsSwitchedOffAndTheRunRepeated)
{
    // Starts with every step empty; only the overlap removal is filled in, so the other steps
    // cannot influence the result.
    ExportSteps steps;
    int calls = 0;
    steps.removeOverlapQh4 = [&](std::vector<Qh4::IEmbSubDesign*>&) {
        ++calls;
        return false;
    };
    const auto a = Sub(), b = Sub(200);
    OptimizeOptions o;
    SubDesignList out;
    EXPECT_EQ(OptimizeDesignsQH4({a.get(), b.get()}, out, o, nullptr, nullptr, steps), OptimizeOverlapFailed);
    // Starts at -1, so the 0 expected below must have been written by the call.
    int removed = -1;
    EXPECT_TRUE(OptimizeDesignsQH4_Robust({a.get(), b.get()}, out, o, &removed, nullptr, steps));
    // One call from the plain run and one from the robust run's first attempt. The repeated run
    // has the step switched off and does not call it again.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(out.size(), 1u);
    EXPECT_EQ(removed, 0);

    // A removal that leaves more stitches than before is undone and counts 0.
    steps.removeOverlapQh4 = [](std::vector<Qh4::IEmbSubDesign*>& designs) {
        designs[0]->AddStitch(Qh4::CEmbStitch(PointI{1, 1}, Qh4::EmbStitchType::Stitch, true, true));
        return true;
    };
    // With these two steps off, the combined design must keep exactly 80 + 80 = 160 stitches once
    // the added one is undone.
    o.colorSort = false;
    o.optimizeStitchLength = false;
    ASSERT_EQ(OptimizeDesignsQH4({a.get(), b.get()}, out, o, &removed, nullptr, steps), OptimizeOk);
    EXPECT_EQ(removed, 0);
    EXPECT_EQ(out.at(0)->GetStitchCount(), a->GetStitchCount() + b->GetStitchCount());
}

TEST(ExportProcessingSteps, TheDefaultStepsRemoveStitchesHiddenUnderALaterDesign)
{
    // Two identical 30 x 30 mm fills, rows 0.3 mm apart, on top of each other: the lower
    // one is hidden.
    auto Fill = [] {
        auto d = std::make_shared<Qh4::CEmbSubDesign>();
        d->AddColourStitch(Qh4::MakeEmbThread(200, 10, 20, 40, Qh4::MaterialType::Rayon, "M", "1", "N"), PointI{0, 0});
        // 101 rows of 16 stitches and the colour stitch make 1617 per fill. Odd rows run
        // backwards, so each row starts on the side where the last one ended and no long stitch
        // crosses the area.
        for (int row = 0; row <= 300; row += 3)
            for (int x = 0; x <= 300; x += 20)
                d->AddStitch(Qh4::CEmbStitch(PointI{(row / 3) % 2 ? 300 - x : x, row}, Qh4::EmbStitchType::Stitch,
                                             true, true));
        return d;
    };
    const auto a = Fill(), b = Fill();
    OptimizeOptions o;
    // With colour sort and the short-stitch step off, fewer stitches can only come from the
    // overlap removal.
    o.colorSort = false;
    o.optimizeStitchLength = false;
    SubDesignList out;
    int removed = -1;
    // No steps are passed, so the default ones run. The robust run also succeeds when the removal
    // fails and is switched off; the checks on the removed count and the total show that it really
    // worked.
    ASSERT_TRUE(OptimizeDesignsQH4_Robust({a.get(), b.get()}, out, o, &removed, nullptr));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_GT(removed, 0);
    EXPECT_LT(out.at(0)->GetStitchCount(), a->GetStitchCount() + b->GetStitchCount());
}
