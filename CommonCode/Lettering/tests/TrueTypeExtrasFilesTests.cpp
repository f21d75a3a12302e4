/*
 * Checks that a lettering character, held as a list of shapes, survives being saved as an object
 * file or a stitch file, and that failed saves do no damage. The round trips write a list into a
 * temporary folder and load it again with the matching reader. Failures come from replaced system
 * calls, bad paths or a null list, and the folder contents then show what the save left behind.
 * Two tests at the end need no files: they check the scale worked out from a list's size and the
 * colour change object.
 */
#include "Lettering/GlyphonCreation/TrueTypeExtras.h"

#include "CanFileManager/LineObjects.h"
#include "ContourBuilders.h"
#include "PairingBuilders.h"
#include "CanFileManager/ShapeListIO.h"
#include "Platform/Foundation/SaveTransaction.h"
#include "Platform/Foundation/tests/TempFolder.h"
#include "StitchFormats/Vp3/Vp3ReadWrite.h"
#include "StitchList/SimpleDesign.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace QorSoftware::TrueTypeExtras {
namespace {

namespace fs = std::filesystem;
using ShapeListObjects::ObjectTypes;

// GoogleTest builds a new fixture object for each test. The file counts below rely on the folder
// being empty when a test begins.
class CharacterFiles : public ::testing::Test {
protected:
    std::wstring Path(const char* name) const { return m_folder.file(name).wstring(); }
    std::string Bytes(const std::wstring& path) const
    {
        // Binary mode keeps the bytes exactly as they were saved. A file that cannot be opened
        // gives an empty string, so a missing file shows up as a failed comparison.
        std::ifstream in{fs::path(path), std::ios::binary};
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Counts the direct entries of the folder, so a temporary file left over by a save raises the
    // number.
    size_t FileCount() const { return size_t(std::distance(fs::directory_iterator(m_folder.path()), {})); }

    // A colour change and a running stitch line, 100 wide and 200 high.
    static std::unique_ptr<CShapeList> Character()
    {
        auto list = std::make_unique<CShapeList>();
        // The list takes ownership of the raw pointer, which is why the unique_ptr is released
        // here.
        list->push_back(CreateColourStitch({0, 0}, Qh4::MakeEmbThread(200, 10, 10, 40, Qh4::MaterialType(8), {}, {}, {}))
                            .release());
        // The line is left open: it ends at (0, 200) and does not return to (0, 0). Tests use that
        // last point to recognise the object and to see that its coordinates are unchanged.
        const PointI points[] = {{0, 0}, {100, 0}, {100, 200}, {0, 200}};
        const int types[] = {1, 1, 1, 1};
        RunningStitchInsert(list.get(), points, types, 4, CTTEParams::OutlineRunning, 20);
        return list;
    }

    const QorTest::TempFolder m_folder{"qor_character_files"};
};

TEST_F(CharacterFiles, ObjectFileReadsBackWithItsHoop)
{
    auto list = Character();
    const std::wstring path = Path("a.vod");
    ASSERT_TRUE(SaveObjectFile(*list, path.c_str()));
    const std::string bytes = Bytes(path);
    CShapeList read;
    ShapeListObjects::HoopInfo hoop;
    // The stream is given just a pointer and a size, so the string of bytes is kept alive until
    // the load is over.
    Archivers::MemoryStreamRW stream(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ASSERT_EQ(ShapeListObjects::Load(read, stream, nullptr, nullptr,
                                     [&](const ShapeListObjects::HoopInfo& h) {
                                         hoop = h;
                                         return ShapeListObjects::CallbackReturnValue::Continue;
                                     },
                                     nullptr, nullptr),
              ShapeListObjects::kVodLoaded);
    // The test sets no hoop anywhere, so these values come from the save itself. They reach the
    // test through the callback, which has to return Continue for the objects to be loaded as
    // well.
    EXPECT_EQ(hoop, (ShapeListObjects::HoopInfo{"", 1, 1000, 1000, ""}));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read.entries().front()->object->ObjectName(), ObjectTypes::ColourStitch);
    EXPECT_EQ(read.entries().back()->object->ObjectName(), ObjectTypes::RunningStitch);
    EXPECT_EQ(*read.entries().back()->object->GetLastPoint(nullptr), (PointI{0, 200}));
}

TEST_F(CharacterFiles, EveryStitchTypeStitchesThroughTheGenerators)
{
    using BaseMathFns::MakePolygon;
    // A 300 square with a 100 square hole in its middle. The hole's corners run in the opposite
    // direction to the outline's.
    const BaseMathFns::CContourPairing ring = BaseMathFns::Region(
        MakePolygon({{0, 0}, {300, 0}, {300, 300}, {0, 300}}), {MakePolygon({{100, 100}, {100, 200}, {200, 200}, {200, 100}})});
    for (int type = CTTEParams::StitchTypeFill; type <= CTTEParams::StitchTypeOutline; ++type) {
        SCOPED_TRACE(type);
        CTTEParams params;
        params.m_StitchType = type;
        CShapeList list;
        // Declared inside the loop because CreateAddObjects may move both points, and each stitch
        // type has to begin from the same ones.
        PointI start{0, 150}, end{300, 150};
        CreateAddObjects(&params, &list, start, end, {0, 0}, &ring, 1, nullptr);
        // The same name serves each type, so from the second pass on the save replaces an existing
        // file.
        const std::wstring path = Path("c.vp3");
        ASSERT_TRUE(SaveStitchFile(&list, path.c_str(), 1.0));
        CSimpleDesign design;
        Vp3Lib::CVP3ReadWrite reader;
        ASSERT_EQ(reader.ReadFromFile(Vp3Lib::CDesignHolder(static_cast<IDesign&>(design)), path.c_str(), PointI{0, 0},
                                      false),
                  0u);
        // At least a stitch every 5 mm around the ring's outline and hole.
        EXPECT_GT(design.GetStitchCount(), 1600u / 50);
        const auto r = design.GetDesignRectangle();
        // The ring is 300 wide, and the stitches may fall up to 10 units short of that.
        EXPECT_GE(r.right - r.left, 290);
    }
}

TEST_F(CharacterFiles, StitchFileReadsBackAtItsScale)
{
    auto list = Character();
    const std::wstring plain = Path("a.vp3"), doubled = Path("b.vp3");
    ASSERT_TRUE(SaveStitchFile(list.get(), plain.c_str(), 1.0));
    ASSERT_TRUE(SaveStitchFile(list.get(), doubled.c_str(), 2.0));
    // Loads a saved file into a fresh design and returns its height. The checks inside are EXPECT
    // because GoogleTest's ASSERT macros cannot be used in a function that returns a value.
    auto heightOf = [](const std::wstring& path) {
        CSimpleDesign design;
        Vp3Lib::CVP3ReadWrite reader;
        EXPECT_EQ(reader.ReadFromFile(Vp3Lib::CDesignHolder(static_cast<IDesign&>(design)), path.c_str(),
                                      PointI{0, 0}, false),
                  0u);
        // The line has four points, so a higher count shows that stitches were also placed between
        // them.
        EXPECT_GT(design.GetStitchCount(), 4u);
        const auto r = design.GetDesignRectangle();
        return r.bottom - r.top;
    };
    EXPECT_EQ(heightOf(plain), 200);
    EXPECT_EQ(heightOf(doubled), 400);
    // The list itself is not scaled.
    EXPECT_EQ(*list->entries().back()->object->GetLastPoint(nullptr), (PointI{0, 200}));
}

// One system call of the save fails.
class FailingCall : public QorPlatform::Foundation::SaveFileCalls {
public:
    // Picks which call reports an error. The other two are passed on to the real ones.
    enum Which { FailWrite, FailFsync, FailClose };
    explicit FailingCall(Which which) : m_which(which) {}
    ssize_t Write(int fd, const void* data, std::size_t size) override
    {
        // The comma expression sets errno first and then gives -1, as a failing system call would.
        // Nothing reaches the file in this case.
        return m_which == FailWrite ? (errno = EIO, -1) : SaveFileCalls::Write(fd, data, size);
    }
    int Fsync(int fd) override { return m_which == FailFsync ? (errno = EIO, -1) : SaveFileCalls::Fsync(fd); }
    int Close(int fd) override
    {
        // The real close runs first even when a failure is to be reported, so the descriptor is
        // not leaked. The save then sees an error although its data was written.
        const int r = SaveFileCalls::Close(fd);
        return m_which == FailClose ? (errno = EIO, -1) : r;
    }

private:
    Which m_which;
};

TEST_F(CharacterFiles, AFailedWriteFlushOrCloseIsReportedAndKeepsTheOldFile)
{
    auto list = Character();
    const std::wstring object = Path("a.vod"), stitches = Path("a.vp3");
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before a save tries to replace it.
    std::ofstream{fs::path(object)} << "old object";
    std::ofstream{fs::path(stitches)} << "old stitches";
    for (const auto which : {FailingCall::FailWrite, FailingCall::FailFsync, FailingCall::FailClose}) {
        SCOPED_TRACE(int(which));
        FailingCall calls(which);
        EXPECT_FALSE(SaveObjectFile(*list, object.c_str(), &calls));
        EXPECT_FALSE(SaveStitchFile(list.get(), stitches.c_str(), 1.5, &calls));
        EXPECT_EQ(Bytes(object), "old object");
        EXPECT_EQ(Bytes(stitches), "old stitches");
        // The two old files must be the sole entries: a failed save may not leave its temporary
        // file behind.
        EXPECT_EQ(FileCount(), 2u);
    }
}

TEST_F(CharacterFiles, MissingPathsOrFoldersFail)
{
    auto list = Character();
    EXPECT_FALSE(SaveObjectFile(*list, nullptr));
    EXPECT_FALSE(SaveObjectFile(*list, L""));
    EXPECT_FALSE(SaveStitchFile(list.get(), L"", 1.0));
    EXPECT_FALSE(SaveStitchFile(nullptr, Path("a.vp3").c_str(), 1.0));
    // The parent folders do not exist. The count of 0 at the end also shows that the saves did not
    // create them.
    const std::wstring missing = Path("no/such/folder.vod");
    EXPECT_FALSE(SaveObjectFile(*list, missing.c_str()));
    EXPECT_FALSE(SaveStitchFile(list.get(), missing.c_str(), 1.0));
    EXPECT_EQ(FileCount(), 0u);
}

TEST(CalculateShapeListScale, HeightFirstThenWidthInTenthsOfAMillimetre)
{
    CShapeList list;
    // The shape is 100 wide and 200 high. A wanted height of 20 mm is 200 units, so the scale is
    // 200 / 200 = 1. For 30 by 50 mm the height decides, 500 / 200 = 2.5, although the width would
    // give 3. With height 0 the width is used: 300 / 100 = 3.
    const PointI points[] = {{0, 0}, {100, 0}, {100, 200}};
    const int types[] = {1, 1, 1};
    RunningStitchInsert(&list, points, types, 3, 0, 20);
    EXPECT_DOUBLE_EQ(CalculateShapeListScale(list, {0, 20}), 1.0);
    EXPECT_DOUBLE_EQ(CalculateShapeListScale(list, {30, 50}), 2.5);
    EXPECT_DOUBLE_EQ(CalculateShapeListScale(list, {30, 0}), 3.0);
    // Nothing to measure: no scaling.
    EXPECT_DOUBLE_EQ(CalculateShapeListScale(CShapeList(), {0, 20}), 1.0);
}

TEST(CreateColourStitch, ChangesToTheThreadAtThePosition)
{
    const auto thread = Qh4::MakeEmbThread(1, 2, 3, 40, Qh4::MaterialType(8), {}, {}, {});
    const auto stitch = CreateColourStitch({5, 6}, thread);
    EXPECT_TRUE(Qh4::Equal_Simple(stitch->GetEmbThread(), thread, false));
    EXPECT_EQ(*stitch->GetFirstPoint(nullptr), (PointI{5, 6}));
}

} // namespace
} // namespace QorSoftware::TrueTypeExtras
