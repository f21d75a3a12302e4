// The path, byte and stream entry points.
#include "StitchFormats/LoadSave.h"

#include "StitchFormatsTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace StitchFormatsTest;
namespace fs = std::filesystem;

namespace {

class LoadSaveFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("stitchformats-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::wstring Path(const std::string& name) const { return (dir / name).wstring(); }
    std::vector<std::string> Files() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path dir;
};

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
    const LoadReturn warn = LoadReturn::MakeFromVp3LoadValue(2);
    EXPECT_FALSE(warn.error.has_value());
    EXPECT_EQ(*warn.warning, WarnVp3UnexpectedRoot);
    EXPECT_EQ(*LoadReturn::MakeFromVp3LoadValue(17).error, ErrVp3NoStitches);
    EXPECT_EQ(*SaveReturn::MakeFromStitchFormatsSaveValue(5).error, ErrSaveTooLarge);
    EXPECT_EQ(*SaveReturn::MakeFromStitchFormatsSaveValue(42).error, ErrSaveCannotWrite);
    EXPECT_EQ(*SaveReturn::MakeFromVp3SaveValue(2).error, ErrVp3SaveFailed);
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
        ASSERT_TRUE(r.Succeeded()) << name << " " << *r.error;
        // The stitches come back in order at their own positions (the file adds the way
        // from the origin through the design's centre in front of them); SEW files
        // place the centre of the design at the origin.
        const auto in = Stitches(d), out = Stitches(back);
        const PointI shift{out.back().position.x - in.back().position.x, out.back().position.y - in.back().position.y};
        const PointI expectedShift = std::string(name) == "a.sew" ? PointI{-25, -5} : PointI{0, 0};
        EXPECT_EQ(shift, expectedShift) << name;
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
    EXPECT_EQ(*Load(Path("x.abc"), d, 0, info).error, ErrLoadUnrecognizedExtension);
    EXPECT_EQ(*Load(Path("missing.dst"), d, 0, info).error, ErrLoadCannotOpen);
    EXPECT_EQ(*Save(Path("x.abc"), Sample(), nullptr).error, ErrSaveUnsupportedFormat);
    EXPECT_TRUE(Files().empty());
    // Bytes that are not a PEC file under a PEC name: the PEC reader's refusal.
    DesignList list;
    EXPECT_EQ(*Load(std::vector<std::uint8_t>{1, 2, 3}, L"x.PEC", list, 0, info).error, ErrLoadUnrecognizedExtension);
}

TEST_F(LoadSaveFiles, ARefusedSaveLeavesTheOldFile)
{
    {
        std::ofstream old(dir / "keep.sew", std::ios::binary);
        old << "old contents";
    }
    // Far too wide for SEW: refused, and the old file is untouched, nothing left over.
    CSimpleDesign wide;
    wide.AddColourStitch(Colour(0), {0, 0}, false);
    wide.AddStitch(Stitch(2000, 0));
    EXPECT_EQ(*Save(Path("keep.sew"), wide, nullptr).error, ErrSaveTooLarge);
    std::ifstream in(dir / "keep.sew", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "old contents");
    EXPECT_EQ(Files(), std::vector<std::string>{"keep.sew"});
    // Nothing to save: no file at all.
    EXPECT_EQ(*Save(Path("empty.dst"), CSimpleDesign{}, nullptr).error, ErrSaveNothingToSave);
    EXPECT_EQ(Files(), std::vector<std::string>{"keep.sew"});
}

TEST_F(LoadSaveFiles, SplitSewSaveLeavesNoEmptyBaseFile)
{
    CSimpleDesign d;
    for (int c = 0; c < 25; ++c) {
        d.AddColourStitch(Colour(0), {c, 0}, false);
        d.AddStitch(Stitch(c, 5));
    }
    ASSERT_TRUE(Save(Path("ROSE.SEW"), d, nullptr).Succeeded());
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
    EXPECT_EQ(back[0]->GetColourCount(), 3u);
}

TEST_F(LoadSaveFiles, SavedFilesGetTheUsualPermissions)
{
    const mode_t old = umask(022);
    ASSERT_TRUE(Save(Path("p.dst"), Sample(), nullptr).Succeeded());
    umask(old);
    EXPECT_EQ(fs::status(dir / "p.dst").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}
