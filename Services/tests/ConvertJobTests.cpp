/*
 * Calls ConvertFiles in the test's own process and checks the report it returns, the messages and
 * progress steps it gives, and the files it leaves. The fixture installs the program's services,
 * writes two good designs and a bad one, and points the options at an output folder. Each fixture
 * test then sets a format and whatever else it needs before the call, usually passing a Recorder's
 * callbacks. The last test needs none of this, as it only checks how output paths and format names
 * are worked out.
 */
#include "Services/FinderConvert/ConvertJob.h"
#include "SharedCode/DesignFile.h"
#include "SharedCode/ProgramSetup.h"
#include "SharedCode/tests/TestDesigns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

using namespace QorSoftware;
using namespace QorSoftware::Services;
using namespace QorSoftware::Services::Testing;

// Collects what a conversion reports. The callbacks hold a pointer to this object, so it must stay
// alive and in place until ConvertFiles has returned.
struct Recorder {
    std::vector<std::string> messages;
    std::vector<std::pair<int, int>> steps;
    ConvertCallbacks callbacks()
    {
        ConvertCallbacks c;
        c.message = [this](const std::string& m) { messages.push_back(m); };
        c.progress = [this](int done, int total, const std::string&) { steps.emplace_back(done, total); };
        return c;
    }
};

class ConvertJob : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Runs before every test, so it is called repeatedly when several tests share a process.
        // It comes before the first design is written.
        InstallProgramServices();
        ASSERT_TRUE(WriteQh4(t / "a.qh4", {Blocks(3)}, "notes of a"));
        ASSERT_TRUE(WriteMachineFile(t / "b.dst", Blocks(2)));
        // The ending says PES but the content is one repeated byte, so the file is accepted by
        // name and fails only when it is loaded.
        WriteBytes(t / "bad.pes", std::vector<std::uint8_t>(300, 0xEE));
        std::filesystem::create_directory(t / "out");
        options.outputFolder = t / "out";
    }
    TempFolder t;
    ConvertOptions options;
};

TEST_F(ConvertJob, GoesOnAfterAFailedFileAndCountsEachOutcome)
{
    options.format = Export::FormatPes;
    options.extraNote = "converted";
    Recorder r;
    // The bad file stands between two good ones, so b.dst is converted only if the job goes on
    // after a failure.
    const ConvertReport report = ConvertFiles({t / "a.qh4", t / "bad.pes", t / "b.dst"}, options, r.callbacks());
    EXPECT_EQ(report.converted, 2);
    EXPECT_EQ(report.failed, 1);
    EXPECT_EQ(report.outputs, (std::vector<std::string>{t / "out/a.pes", t / "out/b.pes"}));
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.messages[0].find(t / "bad.pes" + " failed to convert. Cannot load design"), 0u);
    // Progress is given before each file and once at the end, so three files make four steps. The
    // failed file counts as done like the others.
    EXPECT_EQ(r.steps, (std::vector<std::pair<int, int>>{{0, 3}, {1, 3}, {2, 3}, {3, 3}}));
    QORDesignFile back(t / "out/a.pes");
    ASSERT_TRUE(back.isValid()) << back.error();
    EXPECT_EQ(FilesIn(t / "out"), (std::vector<std::string>{"a.pes", "b.pes"}));
}

TEST_F(ConvertJob, ExistingOutputsAreRefusedReplacedOrSkipped)
{
    WriteBytes(t / "out/a.dst", {'o', 'l', 'd'});
    const struct {
        ExistingOutput mode;
        int converted, skipped, failed;
        bool replaced;
    } cases[] = {
        {ExistingOutput::Refuse, 1, 0, 1, false},
        {ExistingOutput::Skip, 1, 1, 0, false},
        {ExistingOutput::Replace, 2, 0, 0, true},
    };
    options.format = Export::FormatDst;
    for (const auto& c : cases) {
        // Removing b.dst leaves a.dst as the only output in the way. With Refuse, b.dst is then
        // converted and a.qh4 fails, which gives 1, 0 and 1.
        std::filesystem::remove(t / "out/b.dst");
        options.existing = c.mode;
        Recorder r;
        const ConvertReport report = ConvertFiles({t / "a.qh4", t / "b.dst"}, options, r.callbacks());
        EXPECT_EQ(report.converted, c.converted);
        EXPECT_EQ(report.skipped, c.skipped);
        EXPECT_EQ(report.failed, c.failed);
        EXPECT_EQ(ReadBytes(t / "out/a.dst").size() != 3, c.replaced);
        // The old file is put back for the next round, as Replace overwrites it with a design.
        WriteBytes(t / "out/a.dst", {'o', 'l', 'd'});
    }
}

TEST_F(ConvertJob, FailedSaveIsAFailureAndLeavesNoFile)
{
    // A folder stands where the output goes: the rename over it fails.
    std::filesystem::create_directories(t / "out/a.dst/inside");
    options.format = Export::FormatDst;
    // With Replace the existing name does not stop the job beforehand, so it gets as far as saving
    // and fails there.
    options.existing = ExistingOutput::Replace;
    Recorder r;
    const ConvertReport report = ConvertFiles({t / "a.qh4"}, options, r.callbacks());
    EXPECT_EQ(report.converted, 0);
    EXPECT_EQ(report.failed, 1);
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_NE(r.messages[0].find("failed to convert"), std::string::npos);
    // Only the folder is left, so the failed save has cleared away whatever it wrote beside it.
    EXPECT_EQ(FilesIn(t / "out"), std::vector<std::string>{"a.dst"});
    EXPECT_TRUE(std::filesystem::is_directory(t / "out/a.dst"));
}

TEST_F(ConvertJob, DesignTooLargeForTheHoopIsReported)
{
    options.format = Export::FormatDst;
    options.hoop = CommonTypes::SizeI{300, 300};
    Recorder r;
    const ConvertReport report = ConvertFiles({t / "a.qh4"}, options, r.callbacks());
    EXPECT_EQ(report.failed, 1);
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.messages[0], "Design " + t / "a.qh4" + " is too large for the selected hoop.");
    // The small hoop stays set and only the test is turned off, so the same design now passes. The
    // empty callbacks show that a caller need not listen.
    options.hoopTest = false;
    EXPECT_EQ(ConvertFiles({t / "a.qh4"}, options, {}).converted, 1);
}

TEST_F(ConvertJob, ShvGoesToTheMediaFolderAndReportsFilesThatGiveNoDesign)
{
    // The only design in align.qh4 is an alignment one, which gives nothing to write to SHV. The
    // file must count as failed and not vanish from the report.
    auto alignment = Blocks(1);
    alignment->SetType(Qh4::EmbSubDesignType::AlignmentFirst);
    ASSERT_TRUE(WriteQh4(t / "align.qh4", {alignment}));
    options.format = Export::FormatShv;
    options.shvFolder = t / "out";
    Recorder r;
    const ConvertReport report = ConvertFiles({t / "a.qh4", t / "align.qh4", t / "b.dst"}, options, r.callbacks());
    EXPECT_EQ(report.converted, 2);
    EXPECT_EQ(report.failed, 1);
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.messages[0].find(t / "align.qh4" + " failed to convert"), 0u);
    const auto files = FilesIn(t / "out");
    EXPECT_NE(std::find(files.begin(), files.end(), "MENU_01"), files.end());
}

TEST_F(ConvertJob, OutputKeepsTheInputsNameBytesInsideTheOutputFolder)
{
    // Overlong forms that a loose decoder reads as "../" or as a zero, and a name that
    // is not UTF-8 at all: each output is the input's own bytes, in the output folder.
    const std::string names[] = {"\xC0\xAE\xC0\xAE\xC0\xAF" "evil", "a\xC0\x80" "b", "\xFF\xFE"};
    // The string literals above are split because a hex escape takes in every hex digit that
    // follows, and the "e" of "evil" and the "b" are such digits.
    std::filesystem::create_directory(t / "in");
    std::filesystem::create_directory(t / "out/sub");
    // Outputs go one level below out, so a name read as "../" would put a file in out, where it
    // would be seen. A name cut off at a zero would hit this file called "a".
    WriteBytes(t / "out/sub/a", {'o', 'l', 'd'});
    options.outputFolder = t / "out/sub";
    options.format = Export::FormatDst;
    std::vector<std::string> inputs;
    for (const std::string& name : names) {
        inputs.push_back(t / "in" + "/" + name + ".dst");
        ASSERT_TRUE(WriteMachineFile(inputs.back(), Blocks(2)));
    }
    Recorder r;
    const ConvertReport report = ConvertFiles(inputs, options, r.callbacks());
    EXPECT_EQ(report.converted, 3) << testing::PrintToString(r.messages);
    EXPECT_EQ(FilesIn(t / "out"), std::vector<std::string>{"sub"});
    std::vector<std::string> expected = {"a"};
    for (const std::string& name : names)
        expected.push_back(name + ".dst");
    // The names are sorted by their bytes as unsigned values, so "a" comes before those starting
    // with C0 and FF.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FilesIn(t / "out/sub"), expected);
    EXPECT_EQ(ReadBytes(t / "out/sub/a").size(), 3u);
    for (const std::string& name : names)
        EXPECT_TRUE(QORDesignFile(t / "out/sub/" + name + ".dst").isValid())
            << testing::PrintToString(name) << QORDesignFile(t / "out/sub/" + name + ".dst").error();
}

TEST(ConvertNames, OutputPathsAndFormats)
{
    // Only the last ending is replaced, so ".v2" stays part of the name. The next line shows that
    // a slash at the end of the folder is not doubled and that a name without an ending simply
    // gains one.
    EXPECT_EQ(OutputPathFor("/o", "/in/My Design.v2.qh4", Export::FormatPes), "/o/My Design.v2.pes");
    EXPECT_EQ(OutputPathFor("/o/", "x", Export::Format10o), "/o/x.10o");
    EXPECT_EQ(FormatFromName("jef"), Export::FormatJef);
    EXPECT_EQ(FormatFromName("qh4"), Export::FormatQh4);
    // The lookup itself wants small letters, although the program's -f option takes any case.
    EXPECT_FALSE(FormatFromName("JEF"));
    EXPECT_FALSE(FormatFromName("png"));
}

} // namespace
