/*
 * Runs the routes that insert a drawing file into a document: SVG, BWD, JVQ, quilting formats and
 * the refused WMF. Each test writes its files to a temporary folder, starts from a document with a
 * known tree, inserts, and then inspects the new group, the returned error and the undo state.
 * Functions that return an optional error signal success with an empty one, hence the many
 * EXPECT_FALSE checks. The JVQ and quilting routes depend on readers installed in shared slots, so
 * those tests must clear the slots before their captured locals go away.
 */
#include "Brushwise/Application/InsertFromFile.h"

#include "Brushwise/Application/BwdFormat.h"
#include "Brushwise/Draw/DumpStructure.h"
#include "Brushwise/Draw/IO/KeyValueStore.h"
#include "Brushwise/tests/BwdTestFiles.h"
#include "DrawTreeBuilder.h"
#include "Fundamentals/ArchiverStream.h"
#include "Fundamentals/FileSystem.h"
#include "Graphics/ColourMap32bit.h"
#include "Graphics/OSX/ImageIO.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <new>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

using namespace QorSoftware;
using namespace QorSoftware::Brushwise;

namespace {

using Bytes = std::vector<std::uint8_t>;
using Error = EInsertFromFileError;

// Owns a scratch folder for one test. The process id keeps parallel test processes apart, but two
// objects alive at once in the same process would share the folder, and the second constructor
// would delete the first one's files.
class InsertTestFolder {
public:
    InsertTestFolder()
        : m_dir(std::filesystem::temp_directory_path() / ("qor-insert-" + std::to_string(::getpid())))
    {
        // Clears whatever an earlier process with the same id may have left, so cases about
        // missing files start from an empty folder.
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    ~InsertTestFolder() { std::filesystem::remove_all(m_dir); }
    // The name as UTF-8 bytes (which need not be UTF-8); the wide path the engine takes.
    std::wstring Write(const std::string& name, const Bytes& bytes) const
    {
        // The stream is a temporary that is destroyed at the end of this statement, so the data is
        // flushed and the file closed before the path reaches the code under test.
        std::ofstream(m_dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return Wide(name);
    }
    std::wstring Write(const std::string& name, const std::string& text) const
    {
        return Write(name, Bytes(text.begin(), text.end()));
    }
    // Only builds the path and creates nothing, which is how the tests name files that do not
    // exist, as well as folders and pipes made by other means.
    std::wstring Wide(const std::string& name) const { return Utf8PathToWide((m_dir / name).string()); }
    std::filesystem::path Dir() const { return m_dir; }

private:
    std::filesystem::path m_dir;
};

const char kInsertTwoRects[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">
<rect x="10" y="10" width="20" height="20" fill="red"/><rect x="40" y="40" width="10" height="10"/></svg>)";
const char kInsertNoGraphics[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100"><title>t</title></svg>)";

// The parser is a temporary here. Root() returns the tree as a unique_ptr, so the caller owns it
// after the parser has gone.
std::unique_ptr<CRoot> InsertTreeOf(const char* text) { return TestSupport::DrawTreeParser(text).Root(); }

// Setting the root this way records no undo step. ExpectInsertUntouched relies on that: a step
// found later must come from the insertion.
std::unique_ptr<IDocument> InsertDocumentWith(const char* tree)
{
    std::unique_ptr<IDocument> d = MakeDocument();
    d->RootNode().Set(InsertTreeOf(tree));
    return d;
}

std::string InsertDump(IDocument& d) { return DumpStructure(*d.RootNode().Get(), true, true); }

// All four pixels share one value, so an alpha of zero makes the whole picture transparent and an
// alpha of FF makes it opaque.
Bytes InsertTinyPng(std::uint32_t argbValue)
{
    std::vector<std::uint32_t> argb(4, argbValue);
    return Graphics::MakeImageIO()->EncodedPngBytesFromARGB(2, 2, reinterpret_cast<const std::uint8_t*>(argb.data()),
                                                            8, false, {});
}

// Builds the file in memory. The root is only borrowed for the save and stays with the caller. It
// may have no children, which gives a file whose sole content is the picture.
Bytes InsertBwdWithPicture(const CRoot* root, std::uint32_t argb)
{
    SavePFFFSource source;
    source.root = root;
    source.documentSize = CommonTypes::SizeI{800, 600};
    source.backgroundFileBytes = std::make_shared<const Bytes>(InsertTinyPng(argb));
    source.backgroundSize = {2, 2};
    Archivers::MemoryStreamRW out;
    EXPECT_FALSE(SavePFFFV1(out, source));
    return out.Bytes();
}

// The document unchanged: the same tree, and no undo step.
void ExpectInsertUntouched(IDocument& d, const std::string& before, const std::string& what)
{
    EXPECT_EQ(InsertDump(d), before) << what;
    EXPECT_FALSE(d.UndoRedo().CanUndo()) << what;
}

} // namespace

TEST(InsertFromFile, SvgFileBecomesOneSelectedGroupNamedAfterItUndoneInOneStep)
{
    InsertTestFolder folder;
    // The star marks the old path as selected, so the test can see that inserting takes the
    // selection away from it.
    const auto d = InsertDocumentWith("{ B*|Old|(0,0 0,0 0,0) }");
    const std::string before = InsertDump(*d);
    ASSERT_FALSE(InsertFromSVG(*d, folder.Write("Leaves.SVG", kInsertTwoRects), {}));
    const CRoot& root = *d->RootNode().Get();
    ASSERT_EQ(root.ChildCount(), 2u);
    const CNode& group = *root.Children()[1];
    EXPECT_STREQ(group.GetTypeName(), "Group");
    // The group's name is the file name without its ending, and the ending was matched in
    // capitals.
    EXPECT_EQ(group.GetName(), L"Leaves");
    EXPECT_EQ(group.ChildCount(), 2u);
    EXPECT_FALSE(root.Children()[0]->GetFlags() & kDrawNodeSelected);
    // The range starts with the group itself, so both the group and the two rectangles below it
    // have to be selected.
    for (const CNode& n : NodeRangeC(group))
        EXPECT_TRUE(n.GetFlags() & kDrawNodeSelected);
    EXPECT_EQ(d->UndoRedo().CanUndo(), optional<std::string>("undo.insert_from_file"));
    d->UndoRedo().ApplyUndo();
    EXPECT_EQ(InsertDump(*d), before);
}

TEST(InsertFromFile, FailuresOfEveryRouteGiveTheirErrorAndLeaveTheDrawing)
{
    InsertTestFolder folder;
    std::filesystem::create_directories(folder.Dir() / "folder.svg");
    // Opening a pipe for reading normally waits until someone writes to it. Nobody does here, so a
    // route that simply opened it would hang the test instead of returning CouldNotRead.
    ASSERT_EQ(::mkfifo((folder.Dir() / "pipe.bwd").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((folder.Dir() / "pipe.svg").c_str(), 0600), 0);
    Bytes newer(kPFFFMagic, kPFFFMagic + kPFFFMagicSize);
    // Nothing follows these two bytes, so the version has to be judged before any more is read.
    // Otherwise the file would count as corrupt.
    newer.insert(newer.end(), {1, 0});
    Bytes truncated = TestSupport::BwdBytesOf(InsertTreeOf("{ B(0,0 0,0 5,5) }").get());
    // The start of the file stays intact and is recognised. Only the end is missing, so the
    // failure comes while reading the data and gives DataCorrupt rather than UnrecognisedFileType.
    truncated.resize(truncated.size() - 3);
    struct Case {
        const char* what;
        std::wstring path;
        Error expected;
    } cases[] = {
        {"svg without graphics", folder.Write("empty.svg", kInsertNoGraphics), Error::NoUsableVectorGraphics},
        {"text that is no svg", folder.Write("words.svg", "hello"), Error::CouldNotRead},
        {"missing svg", folder.Wide("missing.svg"), Error::CouldNotRead},
        {"folder named svg", folder.Wide("folder.svg"), Error::CouldNotRead},
        {"pipe named svg", folder.Wide("pipe.svg"), Error::CouldNotRead},
        {"missing bwd", folder.Wide("missing.bwd"), Error::CouldNotRead},
        {"pipe named bwd", folder.Wide("pipe.bwd"), Error::CouldNotRead},
        {"bwd of a newer version", folder.Write("newer.bwd", newer), Error::NewerVersion},
        {"bwd truncated", folder.Write("short.bwd", truncated), Error::DataCorrupt},
        {"svg text named bwd", folder.Write("words.bwd", kInsertTwoRects), Error::UnrecognisedFileType},
        {"wrong ending", folder.Write("leaves.bwd.txt", kInsertTwoRects), Error::UnrecognisedFileType},
        {"no ending", folder.Write("leaves", kInsertTwoRects), Error::UnrecognisedFileType},
    };
    // Every row gets a fresh document, so a change left by one failure cannot hide in the
    // comparison for the next.
    for (const Case& c : cases) {
        const auto d = InsertDocumentWith("{ B|Old|(0,0 0,0 0,0) }");
        const std::string before = InsertDump(*d);
        // This call only prepares the stage. The file is dealt with when the stage is called, and
        // handled is true even for a failure, because it says that a file was taken up and not
        // that it was inserted.
        auto stage = d->RootNode().InsertFromVectorFiles({c.path}, {true, true, false});
        const InsertFromVectorFilesStageResult r = stage();
        EXPECT_TRUE(r.handled) << c.what;
        EXPECT_EQ(r.error, optional<Error>(c.expected)) << c.what;
        ExpectInsertUntouched(*d, before, c.what);
    }
    const auto d = InsertDocumentWith("{ }");
    EXPECT_EQ(InsertFromWMFEMF(*d, folder.Write("a.wmf", "x"), {}), optional<Error>(Error::UnrecognisedFileType));
    ExpectInsertUntouched(*d, "{ }", "wmf");
    EXPECT_STREQ(InsertFromFileErrorText(Error::NewerVersion), "File is a newer version");
    EXPECT_STREQ(InsertFromFileErrorText(static_cast<Error>(9)), "Couldn't read the file");
}

TEST(InsertFromFile, CentringMovesTheBoxCentreOntoTheOrigin)
{
    InsertTestFolder folder;
    // The box runs from (10,20) to (30,60), so its centre is (20,40) and centring must shift the
    // path by (-20,-40). Handles equal their anchors, which keeps them from widening the box.
    const auto tree = InsertTreeOf("{ B|P|(10,20 10,20 10,20 30,60 30,60 30,60) }");
    const std::wstring path = folder.Write("box.bwd", TestSupport::BwdBytesOf(tree.get()));
    for (const bool centre : {true, false}) {
        const auto d = InsertDocumentWith("{ }");
        ASSERT_FALSE(InsertFromPFFF(*d, path, {centre, false, false}));
        const CNode& group = *d->RootNode().Get()->Children()[0];
        EXPECT_EQ(group.GetName(), L"box");
        // The shift is read from the child's combined matrix, so it makes no difference whether
        // the group or the path carries it.
        const CMatrix3x3 m = group.Children()[0]->GetCTM();
        EXPECT_FLOAT_EQ(m.m[0][2], centre ? -20.0f : 0.0f);
        EXPECT_FLOAT_EQ(m.m[1][2], centre ? -40.0f : 0.0f);
    }
}

TEST(InsertFromFile, PictureOnlyBwdThroughItsThreeRoutes)
{
    InsertTestFolder folder;
    const auto empty = std::make_unique<CRoot>();
    // The two pictures differ only in their pixels. An opaque one is handed back to the caller,
    // while a fully transparent one is dropped without an error.
    const std::wstring opaque = folder.Write("opaque.bwd", InsertBwdWithPicture(empty.get(), 0xFF336699u));
    const std::wstring clear = folder.Write("clear.bwd", InsertBwdWithPicture(empty.get(), 0x00000000u));
    const auto drawn = InsertTreeOf("{ B(0,0 0,0 5,5) }");
    const std::wstring both = folder.Write("both.bwd", InsertBwdWithPicture(drawn.get(), 0xFF336699u));

    const auto d = InsertDocumentWith("{ }");
    // The single-file route hands the picture back to its caller.
    InsertFromBWDFileResult r = InsertFromBWDFile(*d, opaque, {});
    EXPECT_FALSE(r.error);
    EXPECT_FALSE(r.nodesInserted);
    // This has to be an ASSERT, because the next line dereferences the picture.
    ASSERT_TRUE(r.picture);
    EXPECT_EQ(r.picture->GetSize().width, 2);
    r = InsertFromBWDFile(*d, clear, {});
    EXPECT_FALSE(r.error);
    EXPECT_FALSE(r.picture);
    // The document is shared by all the calls in this test, so this one check covers both
    // picture-only insertions before it.
    ExpectInsertUntouched(*d, "{ }", "picture only");
    // The routes that drop the picture have nothing to insert.
    EXPECT_EQ(InsertFromPFFF(*d, opaque, {}), optional<Error>(Error::NoUsableVectorGraphics));
    EXPECT_EQ(d->RootNode().InsertFromVectorFiles({opaque}, {})().error,
              optional<Error>(Error::NoUsableVectorGraphics));
    ExpectInsertUntouched(*d, "{ }", "picture only, dropped");

    // With both nodes and a picture in the file, the nodes go into the document and the picture
    // still comes back to the caller. The child count of 1 afterwards also shows that the earlier
    // calls added nothing.
    r = InsertFromBWDFile(*d, both, {});
    EXPECT_FALSE(r.error);
    EXPECT_TRUE(r.nodesInserted);
    EXPECT_TRUE(r.picture);
    EXPECT_EQ(d->RootNode().Get()->ChildCount(), 1u);
}

TEST(InsertFromFile, StageHandlesOneFilePerCallWithTheEndingsFoldedAndASharedCounter)
{
    InsertTestFolder folder;
    const auto tree = InsertTreeOf("{ B(0,0 0,0 5,5) }");
    // A name that is not UTF-8 is opened by its bytes.
    const std::wstring first = folder.Write("\xff\xfe.BWD", TestSupport::BwdBytesOf(tree.get()));
    const std::vector<std::wstring> paths{first, folder.Write("second.xyz", "x"),
                                          folder.Write("third.Svg", kInsertTwoRects)};
    const auto d = InsertDocumentWith("{ }");
    InsertFromVectorFilesStage stage = d->RootNode().InsertFromVectorFiles(paths, {});
    // Copies share their position in the list. The calls below go stage, copy, stage and take
    // files 0, 1 and 2 in turn. With separate counters the copy would have started at file 0
    // again.
    InsertFromVectorFilesStage copy = stage;
    InsertFromVectorFilesStageResult r = stage();
    EXPECT_TRUE(r.handled);
    EXPECT_EQ(r.fileIndex, 0u);
    EXPECT_FALSE(r.error);
    r = copy();
    EXPECT_TRUE(r.handled);
    EXPECT_EQ(r.fileIndex, 1u);
    EXPECT_EQ(r.error, optional<Error>(Error::UnrecognisedFileType));
    r = stage();
    EXPECT_TRUE(r.handled);
    EXPECT_EQ(r.fileIndex, 2u);
    EXPECT_FALSE(r.error);
    // Past the end, handled is false and fileIndex goes back to 0. The index alone therefore looks
    // like the first file, and a caller has to test handled to know when to stop.
    for (int i = 0; i < 2; ++i) {
        r = copy();
        EXPECT_FALSE(r.handled);
        EXPECT_EQ(r.fileIndex, 0u);
    }
    // Two children from three files: the unrecognised second one was skipped without ending the
    // run.
    ASSERT_EQ(d->RootNode().Get()->ChildCount(), 2u);
    EXPECT_EQ(d->RootNode().Get()->Children()[1]->GetName(), L"third");
}

TEST(InsertFromFile, JvqRouteUsesTheInstalledReaderAndMapsItsStatus)
{
    InsertTestFolder folder;
    const std::wstring path = folder.Write("block.JvQx", "jvq");
    const auto d = InsertDocumentWith("{ }");
    // With no reader in the slot, a JVQ file counts as an unrecognised type. This must run before
    // the reader is installed below.
    EXPECT_EQ(d->RootNode().InsertFromVectorFiles({path}, {})().error, optional<Error>(Error::UnrecognisedFileType));

    std::uint16_t status = 0;
    LoadJVQGraphicsSettings seen;
    // The reader captures status and seen by reference. Changing status between calls picks the
    // next outcome without installing it again, but the reader must not outlive this test's
    // locals.
    LoadJVQGraphicsSlot().Set([&](IArchiverStream& in, const LoadJVQGraphicsSettings& settings) {
        seen = settings;
        EXPECT_EQ(in.GetSize(), 3u);
        LoadJVQGraphicsResult r;
        r.status = status;
        if (status == 0)
            r.root = InsertTreeOf("{ B(0,0 0,0 5,5) B(1,1 1,1 2,2) }");
        return r;
    });
    // Statuses 5, 6 and 99 all end as CouldNotRead, so a number with no mapping of its own is
    // reported as a failed read rather than taken for success.
    const struct {
        std::uint16_t status;
        optional<Error> expected;
    } cases[] = {{2, Error::UnrecognisedFileType}, {3, Error::NewerVersion}, {4, Error::NoUsableVectorGraphics},
                 {5, Error::CouldNotRead},         {6, Error::CouldNotRead}, {7, Error::DataCorrupt},
                 {99, Error::CouldNotRead}};
    for (const auto& c : cases) {
        status = c.status;
        EXPECT_EQ(d->RootNode().InsertFromVectorFiles({path}, {})().error, c.expected) << c.status;
    }
    ExpectInsertUntouched(*d, "{ }", "jvq errors");
    status = 0;
    // Only this call finds status 0 and returns a tree. It accounts for the single group checked
    // at the end, with its two paths below it.
    EXPECT_FALSE(InsertFromJVQ(*d, path, {}));
    // A reader that throws still moves the stage on to the next file.
    LoadJVQGraphicsSlot().Set([](IArchiverStream&, const LoadJVQGraphicsSettings&) -> LoadJVQGraphicsResult {
        throw std::bad_alloc();
    });
    auto stage = d->RootNode().InsertFromVectorFiles({path, L"next.xyz"}, {});
    // The exception passes through to the caller, yet the position has already moved on. The next
    // call reports file 1 and the one after it finds the list finished, so a caller that catches
    // and continues does not meet the same file for ever.
    EXPECT_THROW(stage(), std::bad_alloc);
    EXPECT_EQ(stage().fileIndex, 1u);
    EXPECT_FALSE(stage().handled);
    // Empties the slot again. It is shared beyond this test, and other tests expect to find no
    // reader in it.
    LoadJVQGraphicsSlot().Set({});
    // These are the settings from the last call to the first reader. The throwing reader ignores
    // its arguments, so seen still holds them.
    EXPECT_TRUE(seen.first && seen.second);
    EXPECT_EQ(seen.value64, 0);
    EXPECT_EQ(seen.value32, 1);
    EXPECT_TRUE(SameLine(seen.line, LineProperties{}));
    ASSERT_EQ(d->RootNode().Get()->ChildCount(), 1u);
    EXPECT_EQ(d->RootNode().Get()->Children()[0]->GetName(), L"block");
    EXPECT_EQ(d->RootNode().Get()->Children()[0]->ChildCount(), 2u);
}

TEST(InsertFromFile, QuiltingRouteRecoloursThePathsAndRefusesAnEmptyFile)
{
    InsertTestFolder folder;
    const auto d = InsertDocumentWith("{ }");
    // The reader receives this size as drawingSize, which it checks on every call below.
    d->Properties().SetDocumentSize({1200, 900});
    const std::wstring dxf = folder.Write("quilt.DXF", "dxf");
    // No reader installed, and an open failure, which this route calls corrupt data.
    auto stage = d->RootNode().InsertFromQuiltingFiles({dxf, folder.Wide("missing.plt"), folder.Write("q.doc", "")}, {});
    EXPECT_EQ(stage().error, optional<Error>(Error::UnrecognisedFileType));
    EXPECT_EQ(stage().error, optional<Error>(Error::DataCorrupt));
    EXPECT_EQ(stage().error, optional<Error>(Error::UnrecognisedFileType));
    EXPECT_FALSE(stage().handled);

    int paths = 0;
    std::vector<std::pair<EQuiltingFormat, std::int32_t>> calls;
    // The number of paths returned follows the captured variable paths, so one reader serves both
    // the empty case and the successful ones. Each call also records the format and mode it was
    // asked for.
    LoadQuiltingVectorsSlot().Set([&](IArchiverStream&, EQuiltingFormat format, const LoadQuiltingSettings& s) {
        calls.emplace_back(format, s.mode);
        EXPECT_EQ(s.drawingSize, (CommonTypes::SizeI{1200, 900}));
        LoadQuiltingVectorsResult r;
        r.paths = std::make_shared<std::vector<std::unique_ptr<CPathBase>>>();
        // This tree dies when the reader returns, so the result gets clones that it owns itself.
        const auto tree = InsertTreeOf("{ B(10,20 10,20 10,20 30,60 30,60 30,60) }");
        for (int i = 0; i < paths; ++i)
            r.paths->push_back(std::unique_ptr<CPathBase>(
                static_cast<CPathBase*>(tree->Children()[0]->Clone().release())));
        return r;
    });
    // The reader succeeds but returns an empty list. That is an error and not an empty group, so
    // the document stays as it was.
    EXPECT_EQ(InsertFromQuiltingFormat(*d, dxf, {}, EQuiltingFormat::DXF),
              optional<Error>(Error::NoUsableVectorGraphics));
    ExpectInsertUntouched(*d, "{ }", "no paths");
    paths = 2;
    // Only the last ending counts, in either case: a.bwd.txt goes to the PC-Quilter text format
    // and is not taken for a BWD file.
    const std::vector<std::wstring> endings{folder.Write("a.HPGL", "x"), folder.Write("a.qli", "x"),
                                            folder.Write("a.bwd.txt", "x")};
    auto quilts = d->RootNode().InsertFromQuiltingFiles(endings, {true, false, true});
    for (std::size_t i = 0; i < endings.size(); ++i)
        EXPECT_FALSE(quilts().error);
    LoadQuiltingVectorsSlot().Set({});
    // The first entry is the DXF call that returned no paths. It used default settings and got
    // mode 2, while the three later calls passed their own settings and got mode 1.
    EXPECT_EQ(calls, (std::vector<std::pair<EQuiltingFormat, std::int32_t>>{{EQuiltingFormat::DXF, 2},
                                                                           {EQuiltingFormat::HPGL, 1},
                                                                           {EQuiltingFormat::QLI, 1},
                                                                           {EQuiltingFormat::PCQuilterText, 1}}));
    EXPECT_EQ(d->UndoRedo().CanUndo(), optional<std::string>(""));
    const CNode& group = *d->RootNode().Get()->Children()[0];
    EXPECT_EQ(group.GetName(), L"a");
    for (const auto& child : group.Children()) {
        const auto& path = static_cast<const CPathBase&>(*child);
        EXPECT_EQ(path.fill.kind, 0);
        EXPECT_EQ(path.fill.color, 0xFFFF0000u);
        EXPECT_TRUE(path.line.enabled);
        EXPECT_EQ(path.line.color, 0xFF000000u);
        EXPECT_EQ(path.line.width, 5.0f);
        EXPECT_FLOAT_EQ(path.GetCTM().m[0][2], -20.0f);
        EXPECT_FLOAT_EQ(path.GetCTM().m[1][2], -40.0f);
    }
    // Mixed case is deliberate, since endings are compared without regard to it. The range
    // constructor widens char by char, which is enough for plain ASCII endings.
    for (const char* ending : {".cmd", ".CQP", ".hqf", ".plt", ".iqp", ".qcc"})
        EXPECT_TRUE(QuiltingFormatOfPath(std::wstring(L"x") + std::wstring(ending, ending + std::strlen(ending))))
            << ending;
    EXPECT_FALSE(QuiltingFormatOfPath(L"x.svg"));
}
