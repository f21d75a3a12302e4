/*
 * Runs ConvertFiles on small designs made in a temporary folder and checks the counts, the
 * messages, the reported paths and what is left on disk. The fixture supplies two good inputs, one
 * unreadable one and an empty output folder, and a test changes just the options it is about.
 * Recorder turns the callbacks into lists that can be compared. For SHV an ordinary folder takes
 * the place of the medium. Many messages are compared word for word, so rewording one in the job
 * means changing it here too.
 */
#include "Services/FinderConvert/ConvertJob.h"
#include "Fundamentals/FileSystem.h"
#include "StitchFormatsAtelierI/ExportToMachineMedia.h"
#include "SharedCode/DesignFile.h"
#include "SharedCode/FileTypes.h"
#include "SharedCode/ProgramSetup.h"
#include "SharedCode/tests/TestDesigns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <tuple>

namespace {

using namespace QorSoftware;
using namespace QorSoftware::Services;
using namespace QorSoftware::Services::Testing;

// Keeps what a run reports. The callbacks hold a pointer to this object, so it must stay alive and
// in place until ConvertFiles returns.
struct Recorder {
    std::vector<std::string> messages;
    // The (done, total) pairs only; the progress text is left out and has a test of its own.
    std::vector<std::pair<int, int>> steps;
    ConvertCallbacks callbacks()
    {
        ConvertCallbacks c;
        c.message = [this](const std::string& m) { messages.push_back(m); };
        c.progress = [this](int done, int total, const std::string&) { steps.emplace_back(done, total); };
        return c;
    }
};

// Every file under a folder with its bytes.
std::map<std::string, std::vector<std::uint8_t>> Tree(const std::string& folder)
{
    // Keyed by full path, so two snapshots are equal only when the same files hold the same bytes.
    std::map<std::string, std::vector<std::uint8_t>> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[entry.path().string()] = ReadBytes(entry.path().string());
    return files;
}

// GoogleTest makes a new fixture object for every test, so folder and options start afresh and no
// test sees another's outputs.
class ConvertJob : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Runs before every test, so it has to bear being called repeatedly in one process.
        InstallProgramServices();
        // Three blocks here and two in b.dst: the differing widths let a test tell which input an
        // output was made from.
        ASSERT_TRUE(WriteQh4(t / "a.qh4", {Blocks(3)}, "notes of a"));
        ASSERT_TRUE(WriteMachineFile(t / "b.dst", Blocks(2)));
        // The name says PES but the bytes are no design, so the failure comes from reading the
        // file and not from a missing one.
        WriteBytes(t / "bad.pes", std::vector<std::uint8_t>(300, 0xEE));
        std::filesystem::create_directory(t / "out");
        options.outputFolder = t / "out";
    }
    TempFolder t;
    ConvertOptions options;
};

// The bad file stands between two good ones, so the output of b.dst proves that the run went on
// after the failure.
TEST_F(ConvertJob, GoesOnAfterAFailedFileAndCountsEachOutcome)
{
    options.format = Export::FormatPes;
    options.extraNote = "converted";
    Recorder r;
    const ConvertReport report = ConvertFiles({t / "a.qh4", t / "bad.pes", t / "b.dst"}, options, r.callbacks());
    EXPECT_EQ(report.converted, 2);
    EXPECT_EQ(report.failed, 1);
    EXPECT_EQ(report.outputs, (std::vector<std::string>{t / "out/a.pes", t / "out/b.pes"}));
    ASSERT_EQ(r.messages.size(), 1u);
    // Only the start is compared, since the reader's own reason follows it.
    EXPECT_EQ(r.messages[0].find(t / "bad.pes" + " failed to convert: cannot read the design: "), 0u);
    // One step before each of the three files and one at the end; the failed file counts as done
    // like the others.
    EXPECT_EQ(r.steps, (std::vector<std::pair<int, int>>{{0, 3}, {1, 3}, {2, 3}, {3, 3}}));
    QORDesignFile back(t / "out/a.pes");
    ASSERT_TRUE(back.isValid()) << back.error();
    // The failed input leaves nothing behind, not even an empty or partial bad.pes.
    EXPECT_EQ(FilesIn(t / "out"), (std::vector<std::string>{"a.pes", "b.pes"}));
}

// Only a.dst exists beforehand, so a.qh4 shows the effect of the mode while b.dst is converted in
// all three rounds.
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
        // Written by the round before; left in place it would be an existing output as well and
        // change the counts.
        std::filesystem::remove(t / "out/b.dst");
        options.existing = c.mode;
        Recorder r;
        const ConvertReport report = ConvertFiles({t / "a.qh4", t / "b.dst"}, options, r.callbacks());
        EXPECT_EQ(report.converted, c.converted);
        EXPECT_EQ(report.skipped, c.skipped);
        EXPECT_EQ(report.failed, c.failed);
        // The marker "old" is three bytes and a DST file is longer, so the size alone tells
        // whether it was replaced.
        EXPECT_EQ(ReadBytes(t / "out/a.dst").size() != 3, c.replaced);
        // Puts the marker back after a round that replaced it, so the order of the cases does not
        // matter.
        WriteBytes(t / "out/a.dst", {'o', 'l', 'd'});
    }
}

TEST_F(ConvertJob, FailedSaveIsAFailureAndLeavesNoFile)
{
    // A folder stands where the output goes: the rename over it fails.
    std::filesystem::create_directories(t / "out/a.dst/inside");
    options.format = Export::FormatDst;
    // Replace takes the rule for existing outputs out of the way, so that the save itself is what
    // fails.
    options.existing = ExistingOutput::Replace;
    Recorder r;
    const ConvertReport report = ConvertFiles({t / "a.qh4"}, options, r.callbacks());
    EXPECT_EQ(report.converted, 0);
    EXPECT_EQ(report.failed, 1);
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.messages[0], t / "a.qh4" + " failed to convert: cannot write " + t / "out/a.dst" + ": is a directory.");
    // Nothing but the folder is there: the failed save left no temporary file beside its target.
    EXPECT_EQ(FilesIn(t / "out"), std::vector<std::string>{"a.dst"});
    EXPECT_TRUE(std::filesystem::is_directory(t / "out/a.dst"));
}

TEST_F(ConvertJob, DesignTooLargeForTheHoopIsReportedWithBothSizes)
{
    options.format = Export::FormatDst;
    // In units of 0.1 mm: 300 x 305 appears in the message as 30 x 30.5 mm, with the decimal shown
    // only where there is one.
    options.hoop = CommonTypes::SizeI{300, 305};
    Recorder r;
    const ConvertReport report = ConvertFiles({t / "a.qh4"}, options, r.callbacks());
    EXPECT_EQ(report.failed, 1);
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.messages[0], t / "a.qh4" +
                                 " failed to convert: the design is too large for the selected hoop: the design is"
                                 " 59 x 41 mm, the hoop 30 x 30.5 mm; choose a larger hoop with --hoop WxH (mm) or"
                                 " convert anyway with --no-hoop-check.");
    options.hoopTest = false;
    // The same hoop no longer matters once the test is off. The empty callbacks also check that
    // the job runs without anyone listening.
    EXPECT_EQ(ConvertFiles({t / "a.qh4"}, options, {}).converted, 1);
}

TEST_F(ConvertJob, AFormatsOwnLimitsAreNamed)
{
    // SEW takes 122 x 89 mm: 130 mm wide does not fit either way; 86.6 x 117 mm would
    // fit turned, which is said and left to the user.
    ASSERT_TRUE(WriteQh4(t / "wide.qh4", {Blocks(1, {-650, -100}, 1300, 180)}));
    ASSERT_TRUE(WriteQh4(t / "tall.qh4", {Blocks(1, {-438, -585}, 876, 1170)}));
    // PCS counts at most 65,535 stitches.
    auto dense = std::make_shared<Qh4::CEmbSubDesign>();
    dense->AddColourStitch(Thread(0x0000C0, "Red"), {0, 0});
    // 70,000 stitches are above the limit of 65,535, while x swings between 0 and 20 and y stays
    // within 0 to 490. The design is thus about 2 x 49 mm and only its stitch count can be
    // refused.
    for (int i = 1; i <= 70000; ++i)
        dense->AddStitch(Qh4::CEmbStitch({(i % 2) * 20, (i / 2 % 50) * 10}, Qh4::EmbStitchType::Stitch, false, true));
    ASSERT_TRUE(WriteQh4(t / "dense.qh4", {dense}));
    // Processing could change the number of stitches, so it is turned off to let the count arrive
    // as built.
    options.processing.combine = options.processing.removeOverlap = options.processing.colorSort = false;
    options.processing.optimizeStitchLength = false;
    const struct {
        const char* file;
        Export::FormatID format;
        const char* says;
    } cases[] = {
        {"wide.qh4", Export::FormatSew,
         "failed to convert: the design is too large for the format: Janome SEW takes at most 122 x 89 mm and the"
         " design is 129 x 19 mm."},
        {"tall.qh4", Export::FormatSew,
         "failed to convert: the design is too large for the format: Janome SEW takes at most 122 x 89 mm and the"
         " design is 86.6 x 117 mm; turned by 90 degrees it would fit (--turn turns it)."},
        {"dense.qh4", Export::FormatPcs,
         "failed to convert: the design has too many stitches for the format: Molne PCS takes at most 65,535"
         " stitches; split the design or choose another format."},
    };
    for (const auto& c : cases) {
        options.format = c.format;
        Recorder r;
        EXPECT_EQ(ConvertFiles({t / c.file}, options, r.callbacks()).failed, 1) << c.file;
        ASSERT_EQ(r.messages.size(), 1u) << c.file;
        EXPECT_EQ(r.messages[0], t / c.file + " " + c.says);
    }
    // A design refused for a format's limits must not leave a file.
    EXPECT_TRUE(FilesIn(t / "out").empty());

    // Turned when the user asks: the tall design is written 117 x 86.6 mm; the wide one
    // still fits neither way, and its message gives the size as it would be written.
    options.format = Export::FormatSew;
    options.turn = true;
    Recorder r;
    EXPECT_EQ(ConvertFiles({t / "tall.qh4"}, options, r.callbacks()).converted, 1);
    const QORDesignFile turned(t / "out/tall.sew");
    ASSERT_TRUE(turned.isValid()) << turned.error();
    // Sizes are in 0.1 mm, so the tolerance of 2 is 0.2 mm. The tall design of 866 x 1170 comes
    // back with its sides exchanged.
    EXPECT_NEAR(turned.designSize().width, 1170, 2);
    EXPECT_NEAR(turned.designSize().height, 866, 2);
    Recorder wide;
    EXPECT_EQ(ConvertFiles({t / "wide.qh4"}, options, wide.callbacks()).failed, 1);
    ASSERT_EQ(wide.messages.size(), 1u);
    // 129 x 19 mm turned is 19 x 129 mm, still over the 122 mm of the longer side. The full stop
    // right after the size shows that no advice to turn the design is added.
    EXPECT_NE(wide.messages[0].find("the design is 19 x 129 mm."), std::string::npos) << wide.messages[0];
}

TEST_F(ConvertJob, ASecondInputOfTheSameNameNeverReplacesTheFirstsOutput)
{
    // a.qh4 and a.dst both make out/a.pes: the first is written, the second refused,
    // with --force too (it replaces files from before the run only).
    ASSERT_TRUE(WriteMachineFile(t / "a.dst", Blocks(2)));
    // Here before the run, so Replace may overwrite it, unlike out/a.pes, which the run itself
    // writes first.
    WriteBytes(t / "out/b.pes", {'o', 'l', 'd'});
    options.format = Export::FormatPes;
    options.existing = ExistingOutput::Replace;
    Recorder r;
    const ConvertReport report = ConvertFiles({t / "a.qh4", t / "a.dst", t / "b.dst"}, options, r.callbacks());
    EXPECT_EQ(report.converted, 2);
    EXPECT_EQ(report.failed, 1);
    // The refused a.dst adds no path, so out/a.pes is listed once.
    EXPECT_EQ(report.outputs, (std::vector<std::string>{t / "out/a.pes", t / "out/b.pes"}));
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.messages[0], t / "a.dst" + " failed to convert: " + t / "out/a.pes" + " was written from " +
                                 t / "a.qh4" +
                                 " in this run; give the inputs different names or convert them into different"
                                 " folders.");
    // What is there is the first input's design (three blocks wide, not the DST's two).
    const QORDesignFile written(t / "out/a.pes");
    ASSERT_TRUE(written.isValid()) << written.error();
    EXPECT_EQ(written.designSize().width, QORDesignFile(t / "a.qh4").designSize().width);
    EXPECT_GT(ReadBytes(t / "out/b.pes").size(), 3u);

    // The numbered parts of a split design count as its outputs.
    ASSERT_TRUE(WriteQh4(t / "many.qh4", {Blocks(20, {-500, -100}, 50, 200, true)}));
    ASSERT_TRUE(WriteMachineFile(t / "many.dst", Blocks(1)));
    options.format = Export::FormatSew;
    Recorder split;
    // many.qh4 becomes many_1.sew and many_2.sew, while many.dst would become many.sew. No file of
    // that name exists, yet the second input must be refused, so the job has to remember the
    // unnumbered name as well.
    const ConvertReport parts = ConvertFiles({t / "many.qh4", t / "many.dst"}, options, split.callbacks());
    EXPECT_EQ(parts.converted, 1);
    EXPECT_EQ(parts.failed, 1);
    EXPECT_EQ(FilesIn(t / "out"), (std::vector<std::string>{"a.pes", "b.pes", "many_1.sew", "many_2.sew"}));
}

TEST_F(ConvertJob, TheProgressNamesTheInputAndTheOutput)
{
    ASSERT_TRUE(WriteMachineFile(t / "s64k.dst", Blocks(1)));
    std::vector<std::string> texts;
    ConvertCallbacks callbacks;
    callbacks.progress = [&](int, int, const std::string& text) { texts.push_back(text); };
    options.format = Export::FormatPes;
    ConvertFiles({t / "s64k.dst", t / "a.qh4"}, options, callbacks);
    // Both names are given without their folders, and the empty text marks the end of the run.
    EXPECT_EQ(texts, (std::vector<std::string>{"Converting: s64k.dst to s64k.pes", "Converting: a.qh4 to a.pes", ""}));
    texts.clear();
    options.format = Export::FormatShv;
    options.shvFolder = t / "out";
    ConvertFiles({t / "s64k.dst"}, options, callbacks);
    // For SHV the text names the medium in place of an output file.
    EXPECT_EQ(texts, (std::vector<std::string>{"Converting: s64k.dst to the SHV medium", ""}));
}

TEST_F(ConvertJob, ABorderStartingAtItsEdgeFitsAHoopOfItsSize)
{
    // 170 x 20 mm from its left edge: it fits 200 x 200 mm once centred, as sewn.
    ASSERT_TRUE(WriteQh4(t / "border.qh4", {Blocks(1, {0, -100}, 1700, 180)}));
    options.format = Export::FormatDst;
    // The design runs from 0 to 1700 in x, while a hoop of 2000 around the origin reaches only
    // from -1000 to 1000. Tested where it lies it would stick out; by its width, 1700 against
    // 2000, it fits.
    options.hoop = CommonTypes::SizeI{2000, 2000};
    Recorder r;
    EXPECT_EQ(ConvertFiles({t / "border.qh4"}, options, r.callbacks()).converted, 1)
        << testing::PrintToString(r.messages);
}

TEST_F(ConvertJob, APesWrittenForALargeHoopConvertsOnWithoutAHoopGiven)
{
    // 150 x 90 mm, larger than the PES key's smallest hoop: once written as PES it goes
    // on to DST and to PES again, each read taking the design's own size.
    ASSERT_TRUE(WriteQh4(t / "wide.qh4", {Blocks(3, {-750, -450}, 500, 900)}));
    options.format = Export::FormatPes;
    options.hoop = CommonTypes::SizeI{2000, 2000};
    ASSERT_EQ(ConvertFiles({t / "wide.qh4"}, options, {}).converted, 1);
    // The stored key is a hoop of the maker's that holds the 200 x 200 mm hoop.
    {
        const QORDesignFile written(t / "out/wide.pes");
        ASSERT_TRUE(written.isValid()) << written.error();
        ASSERT_TRUE(written.hoop());
        // The design is 1500 x 900 units, so a stored hoop of 100 x 100 mm would make the later
        // conversions fail their hoop test.
        EXPECT_NE(written.hoop()->ID, "BrotherInnov_100x100");
        EXPECT_NE(written.hoop()->ID, "ENTER_SIZE_HOOP");
        EXPECT_GE(written.hoop()->Width, 2000);
        EXPECT_GE(written.hoop()->Height, 2000);
    }
    // From here on the job has to take the hoop from the file, which is where a key that is too
    // small would show.
    options.hoop.reset();
    // The outputs are all named wide.pes and existing ones are refused by default, so each PES
    // conversion needs a folder of its own.
    for (const char* folder : {"second", "third"})
        std::filesystem::create_directory(t / folder);
    Recorder r;
    options.format = Export::FormatDst;
    EXPECT_EQ(ConvertFiles({t / "out/wide.pes"}, options, r.callbacks()).converted, 1);
    options.format = Export::FormatPes;
    options.outputFolder = t / "second";
    EXPECT_EQ(ConvertFiles({t / "out/wide.pes"}, options, r.callbacks()).converted, 1);
    options.outputFolder = t / "third";
    EXPECT_EQ(ConvertFiles({t / "second/wide.pes"}, options, r.callbacks()).converted, 1);
    // One recorder served all three runs, so a message from any of them shows here.
    EXPECT_TRUE(r.messages.empty()) << r.messages.front();
}

// The design of align.qh4 consists of an alignment part alone and gives the medium nothing to
// hold. The failure must be reported under that file's name, while the inputs before and after it
// are still written.
TEST_F(ConvertJob, ShvGoesToTheMediaFolderAndReportsFilesThatGiveNoDesign)
{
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
    // The medium needs its menu besides the designs, so finding MENU_01 shows that it was
    // completed in spite of the failed input.
    EXPECT_NE(std::find(files.begin(), files.end(), "MENU_01"), files.end());
}

// The literals are split after the escapes because a hex escape takes in all hex digits that
// follow: the "e" of "evil" and the "b" would otherwise become part of the byte before them.
TEST_F(ConvertJob, OutputKeepsTheInputsNameBytesInsideTheOutputFolder)
{
    // Overlong forms that a loose decoder reads as "../" or as a zero, and a name that
    // is not UTF-8 at all: each output is the input's own bytes, in the output folder.
    const std::string names[] = {"\xC0\xAE\xC0\xAE\xC0\xAF" "evil", "a\xC0\x80" "b", "\xFF\xFE"};
    std::filesystem::create_directory(t / "in");
    std::filesystem::create_directory(t / "out/sub");
    // A path cut off at a decoded zero, "a" out of "a", zero, "b.dst", would hit this file; its
    // size is checked at the end.
    WriteBytes(t / "out/sub/a", {'o', 'l', 'd'});
    // One level below "out", so that a name read as "../evil" would land in "out", where the check
    // below expects nothing but "sub".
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
    // Sorted to match the order in which FilesIn gives the names.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FilesIn(t / "out/sub"), expected);
    EXPECT_EQ(ReadBytes(t / "out/sub/a").size(), 3u);
    for (const std::string& name : names)
        EXPECT_TRUE(QORDesignFile(t / "out/sub/" + name + ".dst").isValid())
            << testing::PrintToString(name) << QORDesignFile(t / "out/sub/" + name + ".dst").error();
}

// Only the last extension is replaced, so ".v2" stays in the name, and a folder ending in a slash
// gets no second one. Format names match in lower case only; the command line lowers them before
// it asks.
TEST(ConvertNames, OutputPathsAndFormats)
{
    EXPECT_EQ(OutputPathFor("/o", "/in/My Design.v2.qh4", Export::FormatPes), "/o/My Design.v2.pes");
    EXPECT_EQ(OutputPathFor("/o/", "x", Export::Format10o), "/o/x.10o");
    EXPECT_EQ(FormatFromName("jef"), Export::FormatJef);
    EXPECT_EQ(FormatFromName("qh4"), Export::FormatQh4);
    EXPECT_FALSE(FormatFromName("JEF"));
    EXPECT_FALSE(FormatFromName("png"));
}

} // namespace

// The report must list the files that really exist, numbered parts included, and not the single
// name the output would have had without splitting.
TEST_F(ConvertJob, ReportsEveryFileWritten)
{
    // More colours than one SEW file takes: the writer splits the design.
    ASSERT_TRUE(WriteQh4(t / "many.qh4", {Blocks(20, {-500, -100}, 50, 200, true)}));
    options.format = Export::FormatSew;
    Recorder r;
    ConvertReport report = ConvertFiles({t / "many.qh4"}, options, r.callbacks());
    ASSERT_EQ(report.converted, 1) << (r.messages.empty() ? "" : r.messages[0]);
    EXPECT_EQ(FilesIn(t / "out"), (std::vector<std::string>{"many_1.sew", "many_2.sew"}));
    EXPECT_EQ(report.outputs, (std::vector<std::string>{t / "out/many_1.sew", t / "out/many_2.sew"}));

    // A disk folder: the files the medium got, not the folder.
    std::filesystem::create_directory(t / "disk");
    options.format = Export::FormatShv;
    options.shvFolder = t / "disk";
    report = ConvertFiles({t / "a.qh4"}, options, r.callbacks());
    ASSERT_EQ(report.converted, 1);
    std::vector<std::string> written;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(t / "disk"))
        if (entry.is_regular_file())
            written.push_back(entry.path().string());
    // A directory iterator promises no order, so the list is sorted; the comparison below
    // therefore also requires report.outputs to be in sorted order.
    std::sort(written.begin(), written.end());
    // At least the design and a menu file; with fewer, the comparison would prove little.
    EXPECT_GE(written.size(), 2u);
    EXPECT_EQ(report.outputs, written);
}

TEST(ConvertNames, EveryMediaStatusSaysWhatToDo)
{
    for (const int code : {Export::MediaExportFailed, Export::MediaExportFileAccess, Export::MediaExportDecode,
                           Export::MediaExportStickWrite, Export::MediaExportTooLarge, Export::MediaExportFloppyFull,
                           Export::MediaExportStickRead, Export::MediaExportTooManyDesigns}) {
        // Called without a number of designs, so the wording must make sense for the default of 0
        // too.
        const std::string text = MediaErrorText(code);
        EXPECT_EQ(text.find("error"), std::string::npos) << code << ": " << text;
        // The semicolon parts what happened from what to do about it, so a text without one is
        // taken to lack the advice.
        EXPECT_NE(text.find(';'), std::string::npos) << code << ": " << text;
        // One name for the one thing.
        EXPECT_NE(text.find("the SHV medium"), std::string::npos) << code << ": " << text;
        EXPECT_EQ(text.find("media"), std::string::npos) << code << ": " << text;
    }
    // One design alone too large for the medium is told apart from designs that fill it together.
    EXPECT_EQ(MediaErrorText(Export::MediaExportFloppyFull, 1),
              "the design is larger than the SHV medium holds; reduce its stitches or split it");
    // The second argument chooses the wording: for 1 the design itself has to shrink, for 2
    // another disk or fewer designs will do.
    EXPECT_EQ(MediaErrorText(Export::MediaExportFloppyFull, 2),
              "the designs together are larger than the SHV medium holds; use another disk or fewer designs");
}

TEST_F(ConvertJob, SplitPartsAndMediaDesignsAreExistingOutputsToo)
{
    // The parts of a split SEW design follow the rule of every existing output: refused,
    // skipped with --no-clobber, replaced with --force. An SHV disk with room takes the
    // new design beside the ones it holds; --no-clobber skips and --force replaces them.
    ASSERT_TRUE(WriteQh4(t / "many.qh4", {Blocks(20, {-500, -100}, 50, 200, true)}));
    std::filesystem::create_directory(t / "disk");
    // Two sets of options, because the SEW and SHV runs differ in format and folder while the loop
    // below changes `existing` in both.
    ConvertOptions sew = options, shv = options;
    sew.format = Export::FormatSew;
    shv.format = Export::FormatShv;
    shv.shvFolder = t / "disk";
    // These two runs create the existing outputs that the cases then meet: two SEW parts and one
    // design on the disk.
    ASSERT_EQ(ConvertFiles({t / "many.qh4"}, sew, {}).converted, 1);
    ASSERT_EQ(ConvertFiles({t / "a.qh4"}, shv, {}).converted, 1);
    // Only the first part becomes the marker; the second stays a real file from the first run.
    WriteBytes(t / "out/many_1.sew", {'o', 'l', 'd'});
    const auto diskBefore = Tree(t / "disk");
    // An empty `says` still demands one message, but of any wording, since find("") succeeds at
    // once. Null demands that nothing is said.
    struct Outcome {
        int converted, skipped, failed;
        const char* says; // null: nothing said
        unsigned onDisk;  // designs on the disk afterwards (SHV only)
    };
    // The disk is not reset between rounds, so the order of the cases counts. It starts with 1
    // design; Refuse adds b.dst and makes 2, Skip leaves 2, and Replace clears them and leaves 1.
    const struct {
        ExistingOutput mode;
        Outcome sew, shv;
    } cases[] = {
        {ExistingOutput::Refuse, {0, 0, 1, "--force", 0}, {1, 0, 0, nullptr, 2}},
        {ExistingOutput::Skip, {0, 1, 0, "", 0}, {0, 1, 0, "", 2}},
        {ExistingOutput::Replace, {1, 0, 0, nullptr, 0}, {1, 0, 0, nullptr, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mode));
        // Pointers, so that the mode is set in the options themselves, and comparing with &sew
        // tells which half of the case applies.
        for (ConvertOptions* o : {&sew, &shv}) {
            const Outcome& expected = o == &sew ? c.sew : c.shv;
            o->existing = c.mode;
            Recorder r;
            const ConvertReport report =
                ConvertFiles({o == &sew ? t / "many.qh4" : t / "b.dst"}, *o, r.callbacks());
            EXPECT_EQ(report.converted, expected.converted);
            EXPECT_EQ(report.skipped, expected.skipped);
            EXPECT_EQ(report.failed, expected.failed);
            if (o == &shv) {
                EXPECT_EQ(Export::DesignsOnMedia(QorSoftware::Utf8PathToWide(t / "disk/"), false), expected.onDisk);
            }
            // A silent outcome has no message to look into, so the remaining checks are passed
            // over.
            if (expected.says == nullptr) {
                EXPECT_TRUE(r.messages.empty()) << r.messages.front();
                continue;
            }
            ASSERT_EQ(r.messages.size(), 1u);
            // SEW must name the first part that is in the way. The SHV run speaks only when
            // skipping, and by then the Refuse round has brought the disk to 2 designs.
            EXPECT_NE(r.messages[0].find(o == &sew ? t / "out/many_1.sew" : "already holds 2 designs"),
                      std::string::npos)
                << r.messages[0];
            EXPECT_NE(r.messages[0].find(expected.says), std::string::npos) << r.messages[0];
        }
        // Refuse means different things here: the SEW marker is untouched, while the disk has
        // changed because it had room for another design.
        if (c.mode == ExistingOutput::Refuse) {
            EXPECT_EQ(ReadBytes(t / "out/many_1.sew").size(), 3u);
            EXPECT_NE(Tree(t / "disk"), diskBefore);
        }
    }
    // Replace came last, so the marker must now have given way to a real SEW file.
    EXPECT_GT(ReadBytes(t / "out/many_1.sew").size(), 3u);
}

// The folder exists but holds nothing that marks it as an embroidery stick, so the run must fail
// with a message that speaks of the USB stick.
TEST_F(ConvertJob, ShvUsbOnAnEmptyFolderSaysWhatToDo)
{
    std::filesystem::create_directory(t / "stick");
    options.format = Export::FormatShv;
    options.shvFolder = t / "stick";
    options.shvUsb = true;
    Recorder r;
    EXPECT_EQ(ConvertFiles({t / "a.qh4"}, options, r.callbacks()).failed, 1);
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_NE(r.messages[0].find("USB stick"), std::string::npos) << r.messages[0];
}

TEST_F(ConvertJob, AnShvDesignLargerThanTheMediumSaysSo)
{
    // Small stitches in one colour: about as many as two designs of 400,000 that fill a
    // floppy together.
    auto heavy = std::make_shared<Qh4::CEmbSubDesign>();
    heavy->AddColourStitch(Thread(0x0000C0, "Red"), {0, 0});
    // 800,000 stitches within 6 x 4 units, so the amount of data is what overflows the medium, not
    // the size of the design.
    for (int i = 1; i <= 800000; ++i)
        heavy->AddStitch(Qh4::CEmbStitch({i % 7, i % 5}, Qh4::EmbStitchType::Stitch, false, true));
    ASSERT_TRUE(WriteQh4(t / "heavy.qh4", {heavy}));
    std::filesystem::create_directory(t / "disk");
    options.format = Export::FormatShv;
    options.shvFolder = t / "disk";
    // Turned off so that the tiny stitches reach the writer as built and are not merged or removed
    // on the way.
    options.processing.combine = options.processing.removeOverlap = options.processing.colorSort = false;
    options.processing.optimizeStitchLength = false;
    Recorder r;
    EXPECT_EQ(ConvertFiles({t / "heavy.qh4"}, options, r.callbacks()).failed, 1);
    ASSERT_EQ(r.messages.size(), 1u);
    // One design was written, so the wording is that of MediaErrorText for 1, with the medium's
    // folder added in brackets.
    EXPECT_EQ(r.messages[0], t / "heavy.qh4" + " failed to convert: the design is larger than the SHV medium holds;"
                                               " reduce its stitches or split it (" + t / "disk" + ").");
}

namespace {

TEST_F(ConvertJob, XxxKeepsEveryBlockAndSaysWhichColoursItCannotHold)
{
    options.format = Export::FormatXxx;
    options.hoopTest = false;
    // 20 colours are exactly what the format holds and must pass without a word; 25 leave 25 - 20
    // = 5 for the message.
    for (const int colours : {20, 25}) {
        SCOPED_TRACE(colours);
        const std::string name = "c" + std::to_string(colours) + ".qh4";
        ASSERT_TRUE(WriteQh4(t / name, {Blocks(colours, {-500, -20}, 40, 40, true)}));
        Recorder r;
        const ConvertReport report = ConvertFiles({t / name}, options, r.callbacks());
        ASSERT_EQ(report.converted, 1);
        if (colours > 20) {
            // The design counts as converted all the same: a message can be a remark and need not
            // mean a failure.
            EXPECT_EQ(r.messages, std::vector<std::string>{t / name + ": Compucon XXX holds 20 thread colours; the "
                                                                      "design's 5 other colours are sewn in the nearest "
                                                                      "of them."});
        } else {
            EXPECT_TRUE(r.messages.empty()) << r.messages[0];
        }
        QORDesignFile back(report.outputs.at(0));
        ASSERT_TRUE(back.isValid()) << back.error();
        ASSERT_EQ(back.innerDesigns().size(), 1u);
        // The number of colour blocks stays at 25 even though only 20 thread colours are stored:
        // blocks in a replaced colour are kept, not merged or dropped.
        EXPECT_EQ(back.innerDesigns()[0]->GetColourCount(), std::size_t(colours));
    }
}

} // namespace

namespace {

// Every stitch of a file's designs: its place and type.
std::vector<std::tuple<int, int, int>> StitchesOf(const std::string& path)
{
    QORDesignFile file(path);
    // EXPECT and not ASSERT, because ASSERT returns without a value and can be used only in
    // functions returning void.
    EXPECT_TRUE(file.isValid()) << path << ": " << file.error();
    std::vector<std::tuple<int, int, int>> out;
    for (const auto& design : file.innerDesigns())
        for (unsigned i = 0; i < design->GetStitchCount(); ++i) {
            const Qh4::CEmbStitch s = design->GetStitchAt(i);
            out.emplace_back(s.pt.x, s.pt.y, int(s.stitchType));
        }
    return out;
}

// The design file among what a conversion wrote (an SHV medium also holds its menus).
std::string DesignAmong(const ConvertReport& report)
{
    // Takes the first output of a kind that can be read as a design, which passes over the menu
    // files.
    for (const std::string& path : report.outputs)
        if (const FileKind* kind = FileKindOfFile(path); kind != nullptr && kind->readable)
            return path;
    // Empty when no output is a design; the test checks for that before it reads the file.
    return {};
}

// Follows two ways from the first SHV file: straight to SHV again, and through VP3 back to SHV.
// Both must end with the same stitches.
TEST_F(ConvertJob, AnShvReadAndWrittenAgainHasTheSameStitchesAndName)
{
    options.format = Export::FormatShv;
    options.hoopTest = false;
    // Sets both folders, since SHV goes by shvFolder and VP3 by outputFolder. Each call gets a new
    // folder, so a disk holds just the one design that DesignAmong is to find.
    const auto convert = [&](const std::string& input, Export::FormatID format, const std::string& folder) {
        std::filesystem::create_directories(folder);
        options.format = format;
        options.outputFolder = folder;
        options.shvFolder = folder;
        Recorder r;
        const ConvertReport report = ConvertFiles({input}, options, r.callbacks());
        EXPECT_EQ(report.converted, 1) << input << (r.messages.empty() ? "" : ": " + r.messages[0]);
        return DesignAmong(report);
    };
    const std::string first = convert(t / "a.qh4", Export::FormatShv, t / "disk1");
    ASSERT_FALSE(first.empty());
    const std::string again = convert(first, Export::FormatShv, t / "disk2");
    const std::string vp3 = convert(first, Export::FormatVp3, t / "vp3");
    const std::string back = convert(vp3, Export::FormatShv, t / "disk3");
    ASSERT_FALSE(again.empty() || back.empty());
    // Compared with the first SHV file and not with a.qh4, because processing may change stitches
    // on the first conversion; what is tested is that further conversions change nothing.
    EXPECT_EQ(StitchesOf(again), StitchesOf(first));
    EXPECT_EQ(StitchesOf(vp3), StitchesOf(first));
    EXPECT_EQ(StitchesOf(back), StitchesOf(first));
    // The design keeps the name its header holds, not the medium's file name.
    EXPECT_EQ(QORDesignFile(first).designName(), "a");
    EXPECT_EQ(QORDesignFile(again).designName(), "a");
}

} // namespace
