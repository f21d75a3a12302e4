/*
 * Tests the path from a design file to its thumbnail, along with the logging, settings, debug
 * folder and switches that support it. Request stands in for the caller of the thumbnailer: it
 * supplies the drawing context and records what is reported. The reading tests pass the same bytes
 * under different names through editor, viewer and thumbnailer and compare the results. Some tests
 * change state of the whole process, namely the log sink and environment variables, and put it
 * back or clear it before they end.
 */
#include "EmbroideryEditing/EmbroideryDocument.h"
#include "Fundamentals/SettingsProvider/Singleton.h"
#include "Fundamentals/TextConversions.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Graphics/Image.h"
#include "Plugins/Previews/MinimalSettingsProvider.h"
#include "Plugins/Previews/ThumbnailDispatch.h"
#include "Plugins/Previews/ThumbnailOutput.h"
#include "SharedCode/DesignFile.h"
#include "SharedCode/ProgramSetup.h"
#include "SharedCode/tests/TestDesigns.h"
#include "SkeinhubUI1/Viewers/FileViewerModels.h"
#include "VodFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

namespace {

using namespace QorSoftware;
using namespace QorSoftware::Previews;
using namespace QorSoftware::Services::Testing;

// What one request reported. Both callbacks add to calls, so a missing, doubled or mixed report
// shows as a number other than 1. A code of 0 with a picture means success.
struct Outcome {
    int calls = 0;
    int code = 0;
    std::string description;
    SizeD context;
    std::shared_ptr<Graphics::CColourMap32bit> picture;
};

// Runs one request and returns its result at once. The callbacks write into a local variable by
// reference, so this relies on them being called before HandleThumbnailRequest returns.
Outcome Request(const std::string& path, SizeD size)
{
    Outcome o;
    LogThingNull log;
    HandleThumbnailRequest(
        path, size, {1, 1}, log,
        [&](SizeD context, DrawingFunction draw, std::shared_ptr<Graphics::CColourMap32bit>) {
            ++o.calls;
            o.context = context;
            o.picture = std::make_shared<Graphics::CColourMap32bit>(std::uint32_t(context.width),
                                                                    std::uint32_t(context.height));
            // Cleared first, so that any pixel found later that is not transparent was put there
            // by the drawing function.
            o.picture->Fill(0);
            EXPECT_TRUE(draw(*o.picture));
        },
        [&](const skeinhubui1::ThumbnailError& e) {
            ++o.calls;
            o.code = e.code;
            o.description = e.description;
        });
    return o;
}

TEST(ThumbnailDispatch, RoutesByNameAndReportsExactlyOnce)
{
    Services::InstallProgramServices();
    TempFolder t;
    ASSERT_TRUE(WriteMachineFile(t / "a.hus", Blocks(2)));
    ASSERT_TRUE(WriteMachineFile(t / "b.exp", Blocks(2)));
    // The renaming changes only the case of the ending; the bytes remain those of a valid design.
    std::filesystem::rename(t / "a.hus", t / "a.HUS");
    std::filesystem::rename(t / "b.exp", t / "b.Exp");
    // Three bytes are no design in any of these formats, so the error code tells which route the
    // name led to.
    WriteBytes(t / "c.vod", {1, 2, 3});
    WriteBytes(t / "d.krz", {1, 2, 3});
    WriteBytes(t / "e.bwd", {1, 2, 3});
    WriteBytes(t / "f.txt", {1, 2, 3});
    // A PES under another name is drawn all the same.
    ASSERT_TRUE(WriteMachineFile(t / "h.pes", Blocks(2)));
    std::filesystem::rename(t / "h.pes", t / "h.txt");
    WriteBytes(t / "g.pes", std::vector<std::uint8_t>(64, 0x77));
    // The whole name is "vp3", with no dot before it, so it must not count as an ending.
    WriteBytes(t / "vp3", {1});
    ASSERT_TRUE(Previews::Testing::WriteTwoAreaVod(t / "objects.vod"));
    // Code 0 stands for a drawn picture. A file that is there but unreadable and one that is
    // missing differ for bwd (40 and 11), while pes and dst give 21 for both.
    const struct {
        std::string name;
        int code;
        const char* message;
    } cases[] = {
        {"a.HUS", 0, ""},
        {"b.Exp", 0, ""},
        {"c.vod", 50, "GenerateThumbnailForURL_VOD failed to create an image."},
        {"objects.vod", 0, ""},
        {"d.krz", 60, "KRZ preview failed to create an image."},
        {"e.bwd", 40, "bwd~ImageFromData failed to create an image."},
        {"missing.bwd", 11, "+[NSData dataWithContentsOfURL:...] failed."},
        {"f.txt", 30, "unknown kind of file"},
        {"h.txt", 0, ""},
        {"vp3", 30, "unknown kind of file"},
        {"g.pes", 21, "Error while loading"},
        {"missing.dst", 21, "Error while loading"},
    };
    for (const auto& c : cases) {
        // Width and height differ, so swapping them would be noticed. The context must have the
        // full requested size, whatever the shape of the design.
        const Outcome o = Request(t / c.name, {128, 96});
        EXPECT_EQ(o.calls, 1) << c.name;
        EXPECT_EQ(o.code, c.code) << c.name;
        // The description is the message, the path and the code, as in "unknown kind of file", the
        // path of f.txt, then "(30)". The slash binds tighter than the plus, so the path is joined
        // first.
        if (c.code != 0)
            EXPECT_EQ(o.description, std::string(c.message) + " " + t / c.name + " (" + std::to_string(c.code) + ")");
        else {
            EXPECT_EQ(o.context.width, 128);
            EXPECT_EQ(o.context.height, 96);
            ASSERT_TRUE(o.picture);
            EXPECT_FALSE(o.picture->IsFullyTransparent()) << c.name;
        }
    }
}

// How one reader took a file: whether it read it, and what it made of it.
struct Reading {
    bool read = false;
    // Each reader fills this in its own way: a summary, TIFF bytes or raw pixels. Only readings
    // from the same reader can be compared.
    std::string what;
    bool operator==(const Reading&) const = default;
};

// Sums up the document as its number of designs and the rectangle of its stitches, in the form "1
// left,top,right,bottom". Individual stitches are not compared.
Reading InTheEditor(const std::string& path)
{
    const auto document = EmbroideryEditing::MakeWindowlessDocument();
    if (!document->Open(makeWString(path)).Succeeded())
        return {};
    const auto list = document->GetDesignList();
    const CommonTypes::RectI r = list->GetDisplayStitchesRectangle(false);
    return {true, std::to_string(list->DesignCount()) + " " + std::to_string(r.left) + "," + std::to_string(r.top) +
                      "," + std::to_string(r.right) + "," + std::to_string(r.bottom)};
}

Reading InTheViewer(const std::string& path)
{
    const QorFileViewerImage image = QorDesignThumbnail(path, {130, 130});
    if (!image)
        return {};
    // The whole encoded image is kept, so two readings are equal only if they match byte for byte.
    const std::vector<std::uint8_t> tiff = image->TIFFRepresentation();
    return {true, std::string(tiff.begin(), tiff.end())};
}

Reading InTheThumbnailer(const std::string& path)
{
    const Outcome o = Request(path, {64, 64});
    // If neither callback ran, the code would still be 0, so the picture is checked as well.
    if (o.code != 0 || !o.picture)
        return {};
    const auto size = o.picture->GetSize();
    const std::uint32_t* pixels = o.picture->GetData();
    // Four bytes a pixel: 64 by 64 gives 16384 bytes. They are copied into the string, because the
    // picture goes away with the outcome on return.
    return {true, std::string(reinterpret_cast<const char*>(pixels), std::size_t(size.width) * size.height * 4)};
}

// A file whose name lies about its format reads in the editor, the file viewer and the
// thumbnailer exactly as the same bytes under their true name, and one that holds no
// design is refused by all three.
TEST(DesignReading, EditorViewerAndThumbnailerTakeTheFormatTheBytesSay)
{
    Services::InstallProgramServices();
    TempFolder t;
    const auto design = Blocks(3);
    ASSERT_TRUE(WriteMachineFile(t / "rose.pes", design));
    ASSERT_TRUE(WriteMachineFile(t / "rose.dst", design));
    ASSERT_TRUE(WriteQh4(t / "rose.qh4", {design}));
    // The bytes are copied, not renamed, so the truly named file remains for comparison.
    WriteBytes(t / "pes-named.dst", ReadBytes(t / "rose.pes"));
    WriteBytes(t / "qh4-named.pes", ReadBytes(t / "rose.qh4"));
    WriteBytes(t / "dst-without-ending", ReadBytes(t / "rose.dst"));
    const std::string text = "A list of threads, no design.\n";
    WriteBytes(t / "text.qh4", std::vector<std::uint8_t>(text.begin(), text.end()));

    const struct {
        std::string liar;
        std::string truth; // empty: nothing reads it
    } cases[] = {
        {"pes-named.dst", "rose.pes"},
        {"qh4-named.pes", "rose.qh4"},
        {"dst-without-ending", "rose.dst"},
        {"text.qh4", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.liar);
        const Reading editor = InTheEditor(t / c.liar);
        const Reading viewer = InTheViewer(t / c.liar);
        const Reading thumbnailer = InTheThumbnailer(t / c.liar);
        EXPECT_EQ(editor.read, !c.truth.empty());
        EXPECT_EQ(viewer.read, !c.truth.empty());
        EXPECT_EQ(thumbnailer.read, !c.truth.empty());
        // Without a true name there is nothing to compare with, and the path would be that of the
        // folder itself.
        if (c.truth.empty())
            continue;
        EXPECT_EQ(editor, InTheEditor(t / c.truth));
        EXPECT_EQ(viewer, InTheViewer(t / c.truth));
        EXPECT_EQ(thumbnailer, InTheThumbnailer(t / c.truth));
        // A fourth reader, the design file class, must agree on the size too. A failure to read
        // here ends the whole test, including the cases still to come.
        const Services::QORDesignFile file(t / c.liar);
        ASSERT_TRUE(file.isValid()) << file.error();
        EXPECT_EQ(file.designSize(), Services::QORDesignFile(t / c.truth).designSize());
    }
}

TEST(ThumbnailContract, FitAndDrawing)
{
    // The smaller ratio wins: 64 / 600 against 128 / 600. The square becomes 64 by 64, and the 64
    // left over in width is split into margins of 32.
    const RectD r = ScaleToFit(600, 600, 128, 64);
    // The scale is rounded to single precision, as the drawing has it.
    EXPECT_NEAR(r.x, 32, 1e-4);
    EXPECT_NEAR(r.y, 0, 1e-4);
    EXPECT_NEAR(r.width, 64, 1e-4);
    EXPECT_NEAR(r.height, 64, 1e-4);
    // A side of zero must not upset the scale: the height alone sets it, 128 / 100, and the width
    // stays 0.
    const RectD thin = ScaleToFit(0, 100, 256, 128);
    EXPECT_EQ(thin.width, 0);
    EXPECT_NEAR(thin.height, 128, 1e-4);
    Graphics::CColourMap32bit context(4, 4);
    context.Fill(0x12345678);
    // With no picture the drawing still reports success and leaves the context as it was.
    EXPECT_TRUE(MakeDrawingFunction(nullptr, 4, 4)(context));
    EXPECT_EQ(context.GetData()[0], 0x12345678u);
    auto picture = std::make_shared<Graphics::CColourMap32bit>(2, 2);
    picture->Fill(0xFF0000FFu);
    EXPECT_TRUE(MakeDrawingFunction(picture, 4, 4)(context));
    // Index 15 is the last of the 16 pixels, so the 2 by 2 picture must have been stretched to the
    // far corner.
    EXPECT_EQ(context.GetData()[15], 0xFF0000FFu);
}

TEST(ThumbnailLog, LinesGoOutTaggedOnlyWhenTheWriterFinishes)
{
    std::vector<std::string> sent;
    // The sink holds a reference to the local list, so it must be taken out again before this test
    // ends.
    QorPlatform::Foundation::SetLogSinkForTesting([&](const std::string& m) { sent.push_back(m); });
    LogThing log("tag");
    log.Log([](std::ostream& out) { out << "a\nb"; });
    // An empty line in the middle is sent with its tag, but the closing line break does not start
    // another line.
    log.Log([](std::ostream& out) { out << "c\n\nd\n"; });
    log.Log([](std::ostream&) {});
    // A writer that throws loses even the lines it had completed, and its exception does not reach
    // the caller.
    log.Log([](std::ostream& out) {
        out << "x\ny\n";
        throw std::runtime_error("no");
    });
    log.Log(LogWriter());
    FailToLog(36, "x", log);
    bool ran = false;
    // The null log does not run the writer at all, so a writer must not do work that is needed
    // elsewhere.
    LogThingNull().Log([&](std::ostream&) { ran = true; });
    QorPlatform::Foundation::SetLogSinkForTesting({});
    EXPECT_FALSE(ran);
    EXPECT_EQ(sent, (std::vector<std::string>{"tag: a\n", "tag: b\n", "tag: c\n", "tag: \n", "tag: d\n",
                                              "tag: Failed on line 36 of x\n"}));
}

TEST(MinimalSettingsProvider, EveryPathIsEmptyOnceInstalled)
{
    // Called twice because a repeated call must do no harm.
    InitSettingsProvider_Once();
    InitSettingsProvider_Once();
    // Declared before the pointer taken from it, so it is held for as long as the provider is
    // used.
    SettingsProvider::Singleton::Lock lock;
    SettingsProvider::ISettingsProvider* p = lock.get();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::wstring(p->GetSystemFilePathW("BeadsSystemRootFolder")), L"");
    EXPECT_FALSE(p->CheckFileExistsB("BeadsSystemRootFolder"));
}

TEST(DebugFolder, IsTheRuntimeFolderOnlyWhenItIsPrivate)
{
    TempFolder t;
    // The mode is set by chmod afterwards, because the process's umask limits the mode given at
    // creation.
    std::filesystem::create_directory(t / "private");
    ::chmod((t / "private").c_str(), 0700);
    std::filesystem::create_directory(t / "shared");
    ::chmod((t / "shared").c_str(), 0777);
    const char* oldRuntime = std::getenv("XDG_RUNTIME_DIR");
    // The text is copied, because setenv may invalidate what getenv returned. The old pointer
    // serves later only to tell an unset variable from an empty one.
    const std::string keepRuntime = oldRuntime != nullptr ? oldRuntime : "";
    const char* oldTmp = std::getenv("TMPDIR");
    const std::string keepTmp = oldTmp != nullptr ? oldTmp : "";
    ::setenv("TMPDIR", t.path().c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (t / "private").c_str(), 1);
    EXPECT_EQ(PrivateDebugFolder(), t / "private");
    ::setenv("XDG_RUNTIME_DIR", (t / "shared").c_str(), 1);
    // A runtime folder open to others is passed over, and a new folder is made under TMPDIR
    // instead.
    const std::string made = PrivateDebugFolder();
    ::unsetenv("XDG_RUNTIME_DIR");
    const std::string made2 = PrivateDebugFolder();
    // Restored before the checks below, since a failing ASSERT would leave the test early.
    oldRuntime ? (void)::setenv("XDG_RUNTIME_DIR", keepRuntime.c_str(), 1) : (void)::unsetenv("XDG_RUNTIME_DIR");
    oldTmp ? (void)::setenv("TMPDIR", keepTmp.c_str(), 1) : (void)::unsetenv("TMPDIR");
    for (const std::string& folder : {made, made2}) {
        // Searching backwards from position 0 can match only at the start, so this tests for the
        // prefix.
        EXPECT_EQ(folder.rfind(t / "qor-preview-", 0), 0u) << folder;
        struct stat info {};
        ASSERT_EQ(::stat(folder.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u);
    }
    // The two calls without a usable runtime folder must each make a folder of their own.
    EXPECT_NE(made, made2);
}

TEST(Switches, OnWhenTheValueBeginsWithOne)
{
    // Only the first character decides, so "10" and "1abc" are on. A null value stands for a
    // variable that is not set, which is off like the empty one.
    const struct {
        const char* value;
        bool on;
    } cases[] = {{"1", true}, {"10", true}, {"1abc", true}, {"0", false}, {"", false}, {nullptr, false}};
    for (const auto& c : cases) {
        c.value ? (void)::setenv("QOR_TEST_SWITCH", c.value, 1) : (void)::unsetenv("QOR_TEST_SWITCH");
        EXPECT_EQ(SwitchIsOn("QOR_TEST_SWITCH"), c.on) << (c.value ? c.value : "unset");
    }
    ::unsetenv("QOR_TEST_SWITCH");
}

} // namespace
