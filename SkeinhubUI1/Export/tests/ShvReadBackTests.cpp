// Reading a machine medium back into VP3 files: the names, what stays inside the chosen
// folder, the one overwrite question, failed writes counted, and a reader asked to stop.
#include "SkeinhubUI1/Export/ExportEmbroidery2/ProgressController.h"
#include "SkeinhubUI1/Export/ExportEmbroidery2/ShvReadBack.h"

#include "Fundamentals/TextConversions.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/tests/TempFolder.h"
#include "StitchFormats/Vp3/Vp3ReadWrite.h"
#include "StitchFormatsAtelierI/DMVFDD.h"
#include "StitchFormatsAtelierI/DMVUSB.h"
#include "StitchList/SimpleDesign.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

using namespace QorSoftware;
using namespace QorSoftware::AtelierI;
using namespace QorSoftware::ExportEmbroideryOSX;
namespace fs = std::filesystem;

namespace {

// The least that still makes a design: one colour stitch at the origin and one stitch at (size,
// size / 2), so Design(200) ends at (200, 100). Fill passes two sizes, which keeps the two slots
// different.
CSimpleDesign Design(int size)
{
    CSimpleDesign d;
    ColourData red;
    red.colours[0] = 0x0000FF;
    d.AddColourStitch(red, CommonTypes::PointI{0, 0}, false);
    CAbsStitch s;
    s.position = {size, size / 2};
    d.AddStitch(s);
    return d;
}

// Lists folders as well as files, with paths relative to the given folder, so a subfolder appears
// as an entry of its own. The set makes the comparison independent of the order in which the
// directory is walked.
std::set<std::string> Files(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        names.insert(fs::relative(e.path(), folder).string());
    return names;
}

// Wants both a zero result and at least one design. This is how the tests tell a file that was
// really rewritten from the text "old" put there beforehand.
bool ReadsAsVp3(const fs::path& file)
{
    Vp3Lib::DesignList designs;
    Vp3Lib::CVP3ReadWrite reader;
    return reader.ReadFromFile(Vp3Lib::CDesignHolder(designs), makeWString(file.string()).c_str(), PointI{0, 0}, false) == 0 &&
           !designs.empty();
}

// A floppy whose menu 2 holds designs in slots 2 and 5.
void Fill(CDMVFDD& floppy, const std::wstring& second, const std::wstring& fifth)
{
    // Menus and slots count from zero here, while the written names count from one: index 1
    // becomes Des02 and index 4 becomes Des05. ASSERT_EQ compiles only in a function that returns
    // void, so Fill cannot hand back a result.
    floppy.DeleteData();
    floppy.Menu(1).m_Name = L"Flowers";
    ASSERT_EQ(floppy.Menu(1).ReadObjFromDesignToIndex(Design(200), 1, &second), 1);
    ASSERT_EQ(floppy.Menu(1).ReadObjFromDesignToIndex(Design(300), 4, &fifth), 1);
}

} // namespace

TEST(ShvReadNames, FollowTheParentsAndTheSlot)
{
    struct Case {
        const wchar_t* prefix;
        const wchar_t* name;
        unsigned index;
        bool folder, dxw;
        const wchar_t* expected;
    };
    // A folder adds its name to the prefix with a hyphen and its index is not used. A design adds
    // its slot in at least two digits, 5 as Des05, but an empty prefix leaves the bare name. With
    // dxw set, the prefix and the slot are both dropped.
    const Case cases[] = {
        {L"", L"Disk01", 1, true, false, L"Disk01"},
        {L"Disk01", L"Menu", 3, true, false, L"Disk01-Menu"},
        {L"Disk01-Menu", L"Rose", 2, false, false, L"Disk01-Menu-Des02-Rose"},
        {L"Flowers", L"Tulip", 5, false, false, L"Flowers-Des05-Tulip"},
        {L"Flowers", L"Tulip", 12, false, false, L"Flowers-Des12-Tulip"},
        {L"", L"Rose", 7, false, false, L"Rose"},
        {L"", L"Bird", 9, false, true, L"Dxw-Bird"},
        {L"Dxw Embroideries", L"Bird", 9, false, true, L"Dxw-Bird"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShvReadChildName(c.prefix, c.name, c.index, c.folder, c.dxw), c.expected) << c.expected;
}

TEST(ShvReadNames, BecomeOneSafeComponent)
{
    const std::wstring longName(300, L'x');
    struct Case {
        std::wstring name;
        std::string expected;
    };
    // Separators and control characters turn into one underscore each, so the bell and the tab
    // give two. Dots stay inside a longer name, while a name that is empty or just "." or ".."
    // becomes "_". The 300 letters are cut to 251, which with the four characters of ".vp3" makes
    // 255.
    const Case cases[] = {
        {L"Rose", "Rose"},
        {L"../../evil", ".._.._evil"},
        {L"a/b\\c", "a_b_c"},
        {L"..", "_"},
        {L".", "_"},
        {L"", "_"},
        {L"bell\a\ttab\x7F", "bell__tab_"},
        {longName, std::string(251, 'x')},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShvSafeFileName(c.name), c.expected);
}

TEST(ShvReadBack, WritesEveryDesignInsideTheFolderAndAsksOnceBeforeOverwriting)
{
    QorTest::TempFolder tmp("shvread");
    CDMVFDD floppy;
    Fill(floppy, L"../../Rose", L"Tulip");
    const fs::path out = tmp.path() / "out";
    fs::create_directories(out);
    // Both target names exist before the read, the second in its cleaned form, so there are two
    // clashes and still one question is expected.
    std::ofstream(out / "Flowers-Des05-Tulip.vp3") << "old";
    std::ofstream(out / "Flowers-Des02-.._.._Rose.vp3") << "old";

    int asked = 0;
    ShvReadQuestions questions;
    questions.overwriteAll = [&] { return ++asked, true; };
    questions.noDesignsFound = [] { ADD_FAILURE() << "designs were there"; };
    const ShvReadOutcome outcome = SaveMediumIntoFolder(floppy, nullptr, out.string(), questions);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(outcome.found, 3u); // the menu and its two designs
    EXPECT_EQ(outcome.written, 2u);
    // The listing starts at the parent of out, so a file written beside the chosen folder would
    // show up as an extra entry.
    EXPECT_EQ(Files(tmp.path()), (std::set<std::string>{"out", "out/Flowers-Des02-.._.._Rose.vp3", "out/Flowers-Des05-Tulip.vp3"}));
    EXPECT_TRUE(ReadsAsVp3(out / "Flowers-Des05-Tulip.vp3"));
    EXPECT_TRUE(ReadsAsVp3(out / "Flowers-Des02-.._.._Rose.vp3"));

    // No: the read stops at the first clash and what was written stays.
    questions.overwriteAll = [&] { return ++asked, false; };
    // Both files are there from the first read, so the clash comes at the first design and nothing
    // is written. The counter carries on from 1, so 2 means one more question.
    const ShvReadOutcome refused = SaveMediumIntoFolder(floppy, nullptr, out.string(), questions);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(refused.written, 0u);
}

TEST(ShvReadBack, CountsAndReportsTheDesignsThatCouldNotBeWritten)
{
    QorTest::TempFolder tmp("shvread");
    CDMVFDD floppy;
    Fill(floppy, L"Rose", L"Tulip");
    // A folder where the file would go: the write fails, the read goes on.
    fs::create_directories(tmp.path() / "Flowers-Des02-Rose.vp3");
    unsigned reported = 0;
    ShvReadQuestions questions;
    // Yes is answered here so that an existing folder taken for a clash would not end the read
    // before the write is tried.
    questions.overwriteAll = [] { return true; };
    questions.reportFailures = [&](unsigned n) { reported = n; };
    const ShvReadOutcome outcome = SaveMediumIntoFolder(floppy, nullptr, tmp.path().string(), questions);
    // One failed and one written account for both designs of the floppy: the failure in slot 2 did
    // not keep slot 5 from being written.
    EXPECT_EQ(outcome.failed, 1u);
    EXPECT_EQ(outcome.written, 1u);
    EXPECT_EQ(reported, 1u);
    EXPECT_TRUE(ReadsAsVp3(tmp.path() / "Flowers-Des05-Tulip.vp3"));
}

TEST(ShvReadBack, AnEmptyMediumSaysNoDesignsAndAStoppedReadWritesNothing)
{
    QorTest::TempFolder tmp("shvread");
    CDMVFDD empty;
    empty.DeleteData();
    int none = 0;
    ShvReadQuestions questions;
    questions.noDesignsFound = [&] { ++none; };
    EXPECT_EQ(SaveMediumIntoFolder(empty, nullptr, tmp.path().string(), questions).found, 0u);
    EXPECT_EQ(none, 1);

    CDMVFDD floppy;
    Fill(floppy, L"Rose", L"Tulip");
    std::stop_source stop;
    // The stop is requested before the read begins, so the result does not depend on timing.
    stop.request_stop();
    const ShvReadOutcome outcome = SaveMediumIntoFolder(floppy, nullptr, tmp.path().string(), questions, stop.get_token());
    EXPECT_TRUE(outcome.stopped);
    // The same folder served the read of the empty medium, so this also shows that that read left
    // nothing behind.
    EXPECT_TRUE(Files(tmp.path()).empty());
}

TEST(ShvReadBack, ThePathFollowsTheOutputTypeAndAMissingOneIsAnInternalError)
{
    auto s = QorPlatform::Foundation::Make<ExportEmbroidery2Settings>();
    s->shvUsbStickDevice = "/media/stick";
    s->shvFloppyDevice = "/media/floppy";
    s->shvFloppySaveToFolder = "/home/me/disk";
    const std::pair<int32_t, const char*> cases[] = {{0, "/media/stick"}, {1, "/media/floppy"}, {2, "/home/me/disk"}};
    for (const auto& [type, path] : cases) {
        s->shvOutputType = type;
        EXPECT_EQ(ShvReadPath(*s), path);
    }
    // A type without a path of its own must throw, not fall back to one of the three set above.
    s->shvOutputType = 7;
    EXPECT_THROW(ShvReadPath(*s), std::runtime_error);
    // Back to a known type first, so that the throw below comes from the missing device and not
    // from the type.
    s->shvOutputType = 0;
    s->shvUsbStickDevice.reset();
    EXPECT_THROW(ShvReadPath(*s), std::runtime_error);
}

// The owner on the main thread, which does not pump, ends a reader that waits for it:
// the reader's hand-overs fail, and the join returns.
TEST(ShvReadBack, DestroyingTheThreadStopsAReaderWaitingForTheMainThread)
{
    auto window = std::make_shared<QorPlatform::AppKit::Window>(QorPlatform::Foundation::MakeRect(0, 0, 300, 200));
    // Written by the reader and read by the test thread, hence atomic. They and the window are
    // declared outside the block, because the reader uses them by reference until the thread
    // object is destroyed.
    std::atomic<bool> waiting{false}, released{false};
    {
        // The closing brace of this block destroys the thread object, which stops and joins the
        // reader. Only after that is released looked at.
        ShvReadThread thread;
        thread.Start([&](std::stop_token stop) {
            auto progress = MakeProgressForSHV(window, stop);
            waiting = true;
            try {
                // These calls need the main thread, which is busy in this test and runs no loop.
                // The reader can therefore leave them only through HandOverStopped.
                progress->InitUI();
                progress->StepProgress(1);
            } catch (const QorPlatform::Foundation::HandOverStopped&) {
                released = true;
            }
        });
        while (!waiting)
            std::this_thread::yield();
        // The flag is set just before InitUI, so it does not prove that the reader is already
        // waiting. The short sleep gives it time to get there.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(released);
    // One turn of the main loop runs what the reader may have left queued. Without it the check
    // for an attached sheet would pass before such work had its chance.
    QorPlatform::Foundation::RunMainLoopOnce(std::chrono::milliseconds(0));
    EXPECT_FALSE(window->AttachedSheet());
}
