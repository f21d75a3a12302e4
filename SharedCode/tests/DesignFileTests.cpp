/*
 * Exercises loading embroidery files into QORDesignFile and the process helpers of ProgramSetup.
 * The loading tests write their own files into a TempFolder, open them and check validity, the
 * error text and the sub-designs. Hoop fit is tested on bare rectangles and again on a loaded
 * two-part design. The ProgramSetup tests use the real system: a forked child for the time cap and
 * folders on disk for the path checks.
 */
#include "SharedCode/DesignFile.h"
#include "SharedCode/ProgramSetup.h"
#include "SharedCode/tests/TestDesigns.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace QorSoftware;
using namespace QorSoftware::Services;
using namespace QorSoftware::Services::Testing;

TEST(DesignFile, FitTestTakesTheDesignsOwnExtentWhereverItStarts)
{
    // Width and height decide, not position: {900, 1500, 2600, 1700} is 1700 by 200 and fits
    // although its right edge lies past 2000. An extent equal to the hoop's still fits; 2001 on
    // either axis does not.
    const CommonTypes::SizeI hoop{2000, 2000};
    const struct {
        CommonTypes::RectI bounds;
        bool fits;
    } cases[] = {
        {{-1000, -1000, 1000, 1000}, true},
        {{-1001, -1000, 1000, 1000}, false},
        {{-1000, -1000, 1000, 1001}, false},
        // A 170 x 20 mm border starting at its left edge, and the same well off centre.
        {{0, -100, 1700, 100}, true},
        {{900, 1500, 2600, 1700}, true},
        {{0, 0, 2001, 10}, false},
        {{0, -2001, 10, 0}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FitsHoop(c.bounds, hoop), c.fits) << c.bounds.left << "," << c.bounds.top << ","
                                                    << c.bounds.right << "," << c.bounds.bottom;
}

TEST(DesignFile, LoadsSubDesignsInOrderAndTestsTheirHoop)
{
    InstallProgramServices();
    TempFolder t;
    ASSERT_TRUE(WriteQh4(t / "two.qh4", {Blocks(2, {-300, -200}), Blocks(1, {200, 100})}, "old notes"));
    QORDesignFile file(t / "two.qh4");
    ASSERT_TRUE(file.isValid()) << file.error();
    const auto designs = file.innerDesigns();
    ASSERT_EQ(designs.size(), 2u);
    EXPECT_EQ(designs[0]->GetColourCount(), 2u);
    EXPECT_EQ(designs[1]->GetColourCount(), 1u);
    EXPECT_FALSE(file.hoop());
    // A hoop of {0, 0} sets no limit, so the design fits it.
    EXPECT_TRUE(file.isFitIntoHoopSize({0, 0}));
    EXPECT_TRUE(file.isFitIntoHoopSize({2000, 2000}));
    // From 300 left of the centre (the first sub-design) to 390 right of it (the second).
    const CommonTypes::SizeI size = file.designSize();
    // The second sub-design starts at 200 and its outermost stitches lie 10 short of the block
    // width, at 200 + 200 - 10 = 390. The first starts at -300, which gives 390 + 300 = 690.
    EXPECT_EQ(size.width, 690);
    EXPECT_TRUE(file.isFitIntoHoopSize({690, 2000}));
    EXPECT_FALSE(file.isFitIntoHoopSize({689, 2000}));
    EXPECT_FALSE(file.isFitIntoHoopSize({2000, size.height - 1}));
}

TEST(DesignFile, ExtraNoteGoesInFrontOfTheFirstSubDesignsNotes)
{
    TempFolder t;
    ASSERT_TRUE(WriteQh4(t / "n.qh4", {Blocks(1), Blocks(1)}, "old notes"));
    QORDesignFile file(t / "n.qh4");
    ASSERT_TRUE(file.isValid());
    // An empty note must leave the text alone, without adding a separator.
    file.addExtraNote("");
    EXPECT_EQ(file.innerDesigns()[0]->GetDesignText(Qh4::EmbTextType::Notes, {}), "old notes");
    file.addExtraNote("new");
    EXPECT_EQ(file.innerDesigns()[0]->GetDesignText(Qh4::EmbTextType::Notes, {}), "new; old notes");
    EXPECT_FALSE(file.innerDesigns()[1]->HasTextType(Qh4::EmbTextType::Notes));

    // With no notes to go in front of, the new note stands without the "; ".
    ASSERT_TRUE(WriteQh4(t / "plain.qh4", {Blocks(1)}));
    QORDesignFile plain(t / "plain.qh4");
    plain.addExtraNote("only");
    EXPECT_EQ(plain.innerDesigns()[0]->GetDesignText(Qh4::EmbTextType::Notes, {}), "only");
}

TEST(DesignFile, BadFilesAreInvalidWithAReason)
{
    TempFolder t;
    ASSERT_TRUE(WriteMachineFile(t / "good.dst", Blocks(2)));
    const auto good = ReadBytes(t / "good.dst");
    WriteBytes(t / "empty.dst", {});
    // A DST header takes 512 bytes, so this file ends inside it.
    WriteBytes(t / "cut.dst", std::vector<std::uint8_t>(good.begin(), good.begin() + 100));
    WriteBytes(t / "text.pes", std::vector<std::uint8_t>(5000, 'x'));
    WriteBytes(t / "big.dst", std::vector<std::uint8_t>(4096, 0));
    for (const char* name : {"empty.dst", "cut.dst", "text.pes", "missing.pes"}) {
        QORDesignFile file(t / name);
        EXPECT_FALSE(file.isValid()) << name;
        EXPECT_FALSE(file.error().empty()) << name;
        // The reason must fit on one line.
        EXPECT_EQ(file.error().find('\n'), std::string::npos);
        EXPECT_TRUE(file.innerDesigns().empty());
    }
    // A container without sub-designs can be written, but loading it counts as an error.
    ASSERT_TRUE(WriteQh4(t / "nothing.qh4", {}));
    EXPECT_EQ(QORDesignFile(t / "nothing.qh4").error(), "no embroidery data");
    // The second argument limits the size: 4096 bytes are over 1000.
    QORDesignFile tooBig(t / "big.dst", 1000);
    EXPECT_FALSE(tooBig.isValid());
    EXPECT_NE(tooBig.error().find("too large"), std::string::npos);
    EXPECT_TRUE(QORDesignFile(t / "good.dst").isValid());
}

// The type identifier for .exp is the bare "exp", without the prefix that .hus or .pes carry.
TEST(DesignFile, BareExpTypeStillLoads)
{
    TempFolder t;
    ASSERT_TRUE(WriteMachineFile(t / "m.exp", Blocks(2)));
    QORDesignFile file(t / "m.exp");
    EXPECT_TRUE(file.isValid()) << file.error();
    EXPECT_FALSE(file.innerDesigns().empty());
}

TEST(ProgramSetup, TimeCapEndsTheProcessWithItsStatusAndOneLine)
{
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::dup2(pipeFds[1], STDERR_FILENO);
        // The cap of one second must strike during the sleep. If it did not, the child would leave
        // with status 0 and the check for 124 would fail.
        CapResources(0, 1, 124, "capped");
        ::sleep(30);
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    int status = 0;
    // Waiting before reading works because the one short line fits in the pipe's buffer, so the
    // child never blocks on writing it.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    char text[256] = {};
    const ssize_t n = ::read(pipeFds[0], text, sizeof text - 1);
    ::close(pipeFds[0]);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 124);
    // A failed read returns -1, which must not turn into a huge string length.
    EXPECT_EQ(std::string(text, n > 0 ? std::size_t(n) : 0), "capped: gave up after 1 seconds\n");
}

TEST(ProgramSetup, MakeFoldersMakesParentsAndRefusesFiles)
{
    TempFolder t;
    EXPECT_TRUE(MakeFolders(t / "a/b/c/"));
    // A folder that exists already counts as success, with or without the closing slash.
    EXPECT_TRUE(MakeFolders(t / "a/b/c"));
    WriteBytes(t / "file", {1});
    EXPECT_FALSE(MakeFolders(t / "file"));
    EXPECT_FALSE(MakeFolders(t / "file/sub"));
    EXPECT_FALSE(MakeFolders(""));
}

TEST(ProgramSetup, OutputFolderProblemNamesAFolderThatIsNotThere)
{
    TempFolder t;
    WriteBytes(t / "file", {1});
    EXPECT_EQ(OutputFolderProblem(t.path()), std::nullopt);
    EXPECT_EQ(OutputFolderProblem(t / "none"), "the folder " + t / "none" + " does not exist");
    EXPECT_EQ(OutputFolderProblem(t / "file"), t / "file" + " is not a folder");
    // Asking about a folder must not create it.
    EXPECT_FALSE(FileExists(t / "none"));
}

} // namespace
