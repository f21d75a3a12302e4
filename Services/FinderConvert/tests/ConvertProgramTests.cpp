// The built qor-convert run as a user runs it.
#include "Fundamentals/ByteReader.h"
#include "Platform/Foundation/TestSessionBus.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "SharedCode/DesignFile.h"
#include "SharedCode/tests/ProgramRunner.h"
#include "SharedCode/tests/TestDesigns.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace {

using namespace QorSoftware::Services;
using namespace QorSoftware::Services::Testing;

// A macro supplies the path of the built program. The tests start it as a separate process and
// judge it by exit status, standard output, standard error and the files it leaves.
const std::string kConvert = QOR_CONVERT_PROGRAM;

// Counts newline characters, so a last line without one is not counted: "a\nb" gives 1.
int Lines(const std::string& text)
{
    return int(std::count(text.begin(), text.end(), '\n'));
}

// The bytes-long little-endian number at the place (the file holds four bytes there).
std::size_t LittleEndianAt(const std::vector<std::uint8_t>& b, std::size_t at, int bytes)
{
    // Four bytes are loaded whatever width is asked, so even a three-byte number needs the byte
    // after it to lie inside the file.
    EXPECT_LE(at + 4, b.size());
    // The mask drops the bytes beyond the width: for three bytes it is (1 << 24) - 1, so 10 20 03
    // 7F gives 0x032010. Four bytes get their own mask because shifting a 32-bit value by 32 is
    // undefined.
    return QorSoftware::ByteOrder::LoadLE<std::uint32_t>(b.data() + at) &
           (bytes == 4 ? 0xFFFFFFFFu : (1u << 8 * bytes) - 1);
}

// GoogleTest builds a new fixture for each test, so every test starts with its own folder holding
// flower.qh4 (three blocks and notes), plain.dst (two blocks) and an empty out folder. Files one
// test writes are not there for the next.
class ConvertProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its input designs.
        ASSERT_TRUE(WriteQh4(t / "flower.qh4", {Blocks(3)}, "notes"));
        ASSERT_TRUE(WriteMachineFile(t / "plain.dst", Blocks(2)));
        std::filesystem::create_directory(t / "out");
    }
    TempFolder t;
};

TEST_F(ConvertProgram, ConvertsFilesAndUrisIntoTheFormatsAsked)
{
    // One input is a plain path and the other a file URI, and both must give the same kind of
    // output name. For "dst" the input plain.dst and its output share a name, which works because
    // the output goes to another folder.
    for (const char* format : {"vp3", "pes", "dst", "exp", "jef", "qh4", "hus", "xxx"}) {
        const RunResult r =
            RunProgram({kConvert, "-f", format, "-o", t / "out", t / "flower.qh4", "file://" + t / "plain.dst"});
        EXPECT_EQ(r.status, 0) << format << ": " << r.err;
        // The slash binds tighter than the plus, so the path is built first and the format
        // appended to it. Standard output must list the written files, one to a line, in the order
        // of the arguments.
        EXPECT_EQ(r.out, t / "out/flower." + format + "\n" + t / "out/plain." + format + "\n");
        EXPECT_TRUE(r.err.empty()) << r.err;
    }
    // Each output reads back (into a folder made for it).
    const RunResult back = RunProgram(
        {kConvert, "-f", "vp3", "--create-folder", "-o", t / "back", t / "out/flower.pes", t / "out/plain.exp"});
    EXPECT_EQ(back.status, 0) << back.err;
}

TEST_F(ConvertProgram, StandardInputAndOutputStandForOneFile)
{
    // From standard input into the folder, named for it (PES keeps the name inside).
    std::filesystem::copy_file(t / "flower.qh4", t / "stdin.qh4");
    // This run gives the bytes the piped runs are compared with. The input is called stdin because
    // a design read from standard input is given that name, and a different name inside the PES
    // would make the files differ.
    RunResult r = RunProgram({kConvert, "-f", "pes", "-o", t / "out", t / "stdin.qh4"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto file = ReadBytes(t / "out/stdin.pes");
    std::filesystem::create_directory(t / "piped");
    // The "-" argument asks for standard input, and the last argument of RunProgram is the file
    // fed to it.
    r = RunProgram({kConvert, "-f", "pes", "-o", t / "piped", "-"}, {}, 120, t / "flower.qh4");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, t / "piped/stdin.pes\n");
    EXPECT_EQ(ReadBytes(t / "piped/stdin.pes"), file);
    // Standard input to standard output: the same bytes, nothing else on it.
    r = RunProgram({kConvert, "-f", "pes", "-o", "-", "-"}, {}, 120, t / "flower.qh4");
    EXPECT_EQ(r.status, 0) << r.err;
    // The whole of standard output is compared with the file, so a path or progress line printed
    // among the design's bytes would fail here.
    EXPECT_EQ(std::vector<std::uint8_t>(r.out.begin(), r.out.end()), file);
    EXPECT_TRUE(r.err.empty()) << r.err;
    // A file to standard output.
    r = RunProgram({kConvert, "-f", "dst", "-o", "-", t / "plain.dst"});
    EXPECT_EQ(r.status, 0) << r.err;
    // A search backwards from position 0 can match only at the start, so this asks whether the
    // output begins with "LA:", the first field of a DST header. The same idiom is used for
    // messages further down.
    EXPECT_EQ(r.out.rfind("LA:", 0), 0u);
    // What standard output cannot take is a usage error; bad input names standard input.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"-o", "-", t / "plain.dst", t / "flower.qh4"}, {"-o", "-", "-f", "shv", "-"},
          {"-o", t / "out", "-", "-"}, {"--next-to-input", "-"}}) {
        // The cases in turn: two inputs for one output stream, SHV, which is written into a
        // folder, standard input named twice, and a place beside an input that has no folder. The
        // piped design is good, so status 2 can only come from the arguments.
        std::vector<std::string> command{kConvert};
        command.insert(command.end(), args.begin(), args.end());
        r = RunProgram(command, {}, 120, t / "flower.qh4");
        EXPECT_EQ(r.status, 2) << args[1] << ": " << r.err;
        EXPECT_TRUE(r.out.empty());
    }
    // Standard input has no file ending to go by and these bytes match no known format. The
    // command line itself is valid, so this is a failed file with status 1 and not a usage error
    // with status 2.
    WriteBytes(t / "noise", std::vector<std::uint8_t>(5000, 0xA5));
    r = RunProgram({kConvert, "-o", "-", "-"}, {}, 120, t / "noise");
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.out.empty());
    EXPECT_EQ(r.err.rfind("qor-convert: standard input failed to convert: unknown kind of file.\n", 0), 0u) << r.err;
}

TEST_F(ConvertProgram, BadFilesGiveOneLineEachAndNoOutput)
{
    const auto good = ReadBytes(t / "plain.dst");
    WriteBytes(t / "empty.dst", {});
    // Only the first third is kept, so the file still opens like a DST but lacks most of its
    // content.
    WriteBytes(t / "truncated.dst", std::vector<std::uint8_t>(good.begin(), good.begin() + good.size() / 3));
    std::vector<std::uint8_t> corrupt = ReadBytes(t / "flower.qh4");
    // The first eight bytes stay as they were, then bytes 8, 15, 22 and so on are changed. XOR
    // with a value other than zero alters every byte it touches, so the damage cannot leave the
    // file as it was.
    for (std::size_t i = 8; i < corrupt.size(); i += 7)
        corrupt[i] ^= 0x5A;
    WriteBytes(t / "corrupt.qh4", corrupt);
    WriteBytes(t / "random.pes", std::vector<std::uint8_t>(65536, 0xFF));
    const std::vector<std::string> bad = {"empty.dst", "truncated.dst", "corrupt.qh4", "random.pes"};
    for (const std::string& name : bad) {
        const RunResult r = RunProgram({kConvert, "-f", "pes", "-o", t / "out", t / name});
        EXPECT_EQ(r.status, 1) << name << ": " << r.err;
        EXPECT_EQ(Lines(r.err), 2) << name << ": " << r.err; // the file's line and the summary
        EXPECT_EQ(r.err.find("qor-convert: " + t / name), 0u) << r.err;
    }
    // Checked after all four runs, so it also catches a partly written output or a temporary file
    // left by any of them.
    EXPECT_TRUE(FilesIn(t / "out").empty()) << FilesIn(t / "out").size();
    // A good file among bad ones is still converted; the exit status tells of the others.
    const RunResult mixed = RunProgram({kConvert, "-f", "dst", "-o", t / "out", t / "empty.dst", t / "flower.qh4",
                                 t / "missing.pes", t / "notes.txt"});
    // Only flower.qh4 can be converted: empty.dst has no bytes, and the other two names were never
    // created in this test's folder. One success does not turn the status to 0.
    EXPECT_EQ(mixed.status, 1);
    EXPECT_EQ(mixed.out, t / "out/flower.dst\n");
    EXPECT_EQ(FilesIn(t / "out"), std::vector<std::string>{"flower.dst"});
}

TEST_F(ConvertProgram, ExistingOutputNeedsForceOrNoClobber)
{
    // Three bytes are far too few for a design, so the size alone tells later whether the old file
    // was kept or replaced. The runs below pass no -f and still meet plain.vp3, since VP3 is the
    // format used when none is named.
    WriteBytes(t / "out/plain.vp3", {'o', 'l', 'd'});
    RunResult r = RunProgram({kConvert, "-o", t / "out", t / "plain.dst"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("already exists"), std::string::npos);
    EXPECT_EQ(ReadBytes(t / "out/plain.vp3").size(), 3u);
    r = RunProgram({kConvert, "--no-clobber", "-o", t / "out", t / "plain.dst"});
    // With --no-clobber the file is skipped, which is not a failure, so the status is 0 although
    // nothing was written.
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadBytes(t / "out/plain.vp3").size(), 3u);
    r = RunProgram({kConvert, "--force", "-o", t / "out", t / "plain.dst"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_GT(ReadBytes(t / "out/plain.vp3").size(), 3u);
}

// A design file cut inside its stitches is read as far as it goes, but converted only
// when asked: the copy would pass for the whole design.
TEST_F(ConvertProgram, AFileThatEndsEarlyIsConvertedOnlyWhenAsked)
{
    ASSERT_TRUE(WriteMachineFile(t / "whole.pes", Blocks(3)));
    // Each cut is worked out from the sizes the file itself records, so the cases do not depend on
    // how many stitches Blocks makes. The lambdas capture nothing, which lets them convert to the
    // plain function pointer.
    const struct {
        const char* name;
        std::vector<std::uint8_t> whole;
        // Where the cut goes and the warning it gives.
        std::pair<std::size_t, std::string> (*cut)(const std::vector<std::uint8_t>&);
    } cases[] = {
        // DST: the triplets after the 512-byte header, counted by "ST:" at byte 20.
        {"cut.dst", ReadBytes(t / "plain.dst"),
         [](const std::vector<std::uint8_t>& b) {
             // The label takes bytes 20 to 22, so the count is the seven characters from 23 to 29,
             // and stoul skips the blanks before the digits. If 101 is announced, half is 50, the
             // cut falls at 512 + 150 = 662 and the warning says "50 of 101 stitches read".
             const std::size_t announced = std::stoul(std::string(b.begin() + 23, b.begin() + 30));
             return std::make_pair(512 + 3 * (announced / 2), std::to_string(announced / 2) + " of " +
                                                                  std::to_string(announced) + " stitches read");
         }},
        // PES: the stitch block after the PEC header, whose place is at byte 8.
        {"cut.pes", ReadBytes(t / "whole.pes"),
         [](const std::vector<std::uint8_t>& b) {
             // The stitch block starts 512 bytes after the PEC header and holds its three-byte
             // length at offset 2. With the header at 1000 and a length of 400, the block is at
             // 1512, the cut at 1712, and the warning says "200 of 400 bytes of stitch data read".
             const std::size_t block = LittleEndianAt(b, 8, 4) + 512, length = LittleEndianAt(b, block + 2, 3);
             return std::make_pair(block + length / 2, std::to_string(length / 2) + " of " + std::to_string(length) +
                                                           " bytes of stitch data read");
         }},
    };
    for (const auto& c : cases) {
        const auto [at, counts] = c.cut(c.whole);
        // The cut must fall inside the file: at its end nothing would be missing, and past it the
        // iterator below would be out of range.
        ASSERT_LT(at, c.whole.size()) << c.name;
        WriteBytes(t / c.name, std::vector<std::uint8_t>(c.whole.begin(), c.whole.begin() + std::ptrdiff_t(at)));
        const std::string warning = "the file ends early: " + counts;
        // The first run must refuse, write nothing and name the option that allows the conversion.
        // The second run passes that option and succeeds, but still gives the warning.
        RunResult r = RunProgram({kConvert, "-f", "vp3", "-o", t / "out", t / c.name});
        EXPECT_EQ(r.status, 1) << c.name << ": " << r.err;
        EXPECT_NE(r.err.find(t / c.name + " failed to convert: " + warning + "; convert what it holds with --force-damaged."),
                  std::string::npos)
            << r.err;
        EXPECT_TRUE(FilesIn(t / "out").empty()) << c.name;
        r = RunProgram({kConvert, "--force-damaged", "-f", "vp3", "-o", t / "out", t / c.name});
        EXPECT_EQ(r.status, 0) << c.name << ": " << r.err;
        EXPECT_NE(r.err.find(warning), std::string::npos) << r.err;
        const std::string out = t / ("out/" + std::filesystem::path(c.name).stem().string() + ".vp3");
        EXPECT_EQ(r.out, out + "\n");
        EXPECT_TRUE(QORDesignFile(out).isValid()) << c.name;
        // Both cases have the stem "cut" and write cut.vp3, so without this the second case would
        // find the folder not empty after its refused run.
        std::filesystem::remove(out);
    }
}

TEST_F(ConvertProgram, EveryRunThatLeavesAFileUnconvertedEndsWithTheSummary)
{
    // This file stands where plain.dst would be written, so that input is skipped with
    // --no-clobber and fails without it.
    WriteBytes(t / "out/plain.dst", {'o', 'l', 'd'});
    const struct {
        std::vector<std::string> args;
        int status;
        const char* summary;
    } cases[] = {
        {{"missing.pes"}, 1, "0 converted, 0 skipped, 1 failed"},
        {{"--no-clobber", "plain.dst"}, 0, "0 converted, 1 skipped, 0 failed"},
        {{"plain.dst"}, 1, "0 converted, 0 skipped, 1 failed"},
        {{"--no-clobber", "flower.qh4", "plain.dst", "missing.pes", "empty.dst"}, 1, "1 converted, 1 skipped, 2 failed"},
    };
    WriteBytes(t / "empty.dst", {});
    for (const auto& c : cases) {
        std::vector<std::string> command{kConvert, "-f", "dst", "-o", t / "out"};
        // Options are passed as they stand, and the other words are names inside the test's
        // folder. In the last case flower.qh4 is converted, plain.dst is skipped, and missing.pes
        // and empty.dst fail, which gives 1, 1 and 2.
        for (const std::string& a : c.args)
            command.push_back(a.rfind("--", 0) == 0 ? a : t / a);
        const RunResult r = RunProgram(command);
        EXPECT_EQ(r.status, c.status) << r.err;
        const std::string last = "qor-convert: " + std::string(c.summary) + "\n";
        // The size is checked first because the subtraction below is unsigned: a shorter text
        // would wrap round to a huge position and substr would throw.
        ASSERT_GE(r.err.size(), last.size()) << r.err;
        EXPECT_EQ(r.err.substr(r.err.size() - last.size()), last) << r.err;
        // The first and the last place of the phrase are the same only if it occurs once, so the
        // summary is not repeated for each file.
        EXPECT_EQ(r.err.find(" converted, "), r.err.rfind(" converted, ")) << r.err; // once
        // A failure reads the same whatever failed.
        EXPECT_EQ(r.err.find("failed to convert."), std::string::npos) << r.err;
    }
    // None of the four runs was given --force, so the old file must have outlived them all.
    EXPECT_EQ(ReadBytes(t / "out/plain.dst").size(), 3u);
}

// An argument that is no design file to convert is one of the failures the summary
// counts, and its line says so and what was wrong with the argument, as any failure does.
TEST_F(ConvertProgram, RejectedArgumentsAreFailuresThatSayWhatWasWrong)
{
    // The folder carries a design's ending, so the ending alone must not get it accepted.
    std::filesystem::create_directory(t / "folder.pes");
    WriteBytes(t / "notes.txt", {'h', 'i'});
    const struct {
        std::string argument;
        std::string line;
    } cases[] = {
        {t / "missing.pes", t / "missing.pes failed to convert: no such file."},
        {t / "folder.pes", t / "folder.pes failed to convert: not a regular file."},
        {t / "notes.txt", t / "notes.txt failed to convert: unknown kind of file."},
        {"http://host/a.pes", "http://host/a.pes failed to convert: not a local file."},
    };
    for (const auto& c : cases) {
        // Each bad argument is tried alone and beside a good design, which moves only the
        // converted count, from 0 to 1. The good design is converted again for every case, so
        // --force is needed to replace the flower.dst of the case before.
        for (const bool withGood : {false, true}) {
            std::vector<std::string> command{kConvert, "--force", "-f", "dst", "-o", t / "out", c.argument};
            if (withGood)
                command.push_back(t / "flower.qh4");
            const RunResult r = RunProgram(command);
            EXPECT_EQ(r.status, 1) << r.err;
            // All of standard error is compared, so nothing may come besides the failure and the
            // summary, in that order.
            EXPECT_EQ(r.err, "qor-convert: " + c.line + "\nqor-convert: " + (withGood ? "1" : "0") +
                                 " converted, 0 skipped, 1 failed\n");
        }
    }
}

TEST_F(ConvertProgram, AFolderTheUserNamesIsMadeOnlyWhenAsked)
{
    const std::string none = t / "none";
    RunResult r = RunProgram({kConvert, "-f", "dst", "-o", none, t / "flower.qh4"});
    EXPECT_EQ(r.status, 1);
    // The missing folder is reported once, and the input that could not be written still counts as
    // failed in the summary.
    EXPECT_EQ(r.err, "qor-convert: the folder " + none + " does not exist; --create-folder creates it\n"
                     "qor-convert: 0 converted, 0 skipped, 1 failed\n");
    EXPECT_FALSE(FileExists(none));
    r = RunProgram({kConvert, "-f", "shv", "--shv-folder", none, t / "flower.qh4"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("the folder " + none + " does not exist"), std::string::npos) << r.err;
    EXPECT_FALSE(FileExists(none));
    // A stick's folder is never made: a missing one is a stick not mounted.
    r = RunProgram({kConvert, "-f", "shv", "--shv-usb", "--create-folder", "--shv-folder", none, t / "flower.qh4"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind("qor-convert: the folder " + none +
                              " does not exist; --shv-usb takes the folder of a mounted embroidery stick\n",
                          0),
              0u)
        << r.err;
    EXPECT_FALSE(FileExists(none));
    // Neither the folder nor its parent exists at this point, so --create-folder has to make the
    // whole path and not just the last part.
    r = RunProgram({kConvert, "-f", "dst", "--create-folder", "-o", none + "/deeper", t / "flower.qh4"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, none + "/deeper/flower.dst\n");
    // The default folder is made as ever.
    r = RunProgram({kConvert, "-f", "dst", t / "flower.qh4"}, {"HOME=" + t / "home"});
    // HOME points into the test's folder, so the default output folder is made there and not in
    // the home of whoever runs the tests. No --create-folder is given, as that option concerns
    // folders the user names.
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(FileExists(t / "home/Skeinhub/My Designs/flower.dst"));
}

TEST_F(ConvertProgram, TheNextRunIntoAFolderClearsWhatAKilledOneLeft)
{
    // A converter killed while replacing big.pes left its temporary file behind.
    const auto hourAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    // Only the first name is a design file's name followed by ".tmp-" and six characters. The
    // second has nothing after ".tmp", and the third has no design ending before it and only three
    // characters after it.
    for (const char* name : {"big.pes.tmp-Ab12Cd", "notes.tmp", "other.tmp-123"}) {
        const std::string path = t / (std::string("out/") + name);
        WriteBytes(path, {'x'});
        std::filesystem::last_write_time(path, hourAgo);
    }
    // This run writes plain.pes, not big.pes, so the clearing must cover the whole output folder
    // and not only leftovers of the file being written.
    const RunResult r = RunProgram({kConvert, "-f", "pes", "-o", t / "out", t / "plain.dst"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(FileExists(t / "out/big.pes.tmp-Ab12Cd"));
    // Names not of its own pattern are another program's.
    EXPECT_TRUE(FileExists(t / "out/notes.tmp"));
    EXPECT_TRUE(FileExists(t / "out/other.tmp-123"));
    EXPECT_TRUE(FileExists(t / "out/plain.pes"));
}

TEST_F(ConvertProgram, UsageErrorsAndNothingAccepted)
{
    // No x.pes exists, and a missing input alone would give status 1. The 2 therefore shows that
    // the arguments are rejected before the inputs count. The last case is a proper command with
    // nothing in it to convert.
    const struct {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{}, 2},
        {{"-f", "png", "x.pes"}, 2},
        {{"-f", "art", "x.pes"}, 2},
        {{"--hoop", "100", "x.pes"}, 2},
        {{"--bogus", "x.pes"}, 2},
        {{"-o", "OUT", "folder"}, 1},
    };
    std::filesystem::create_directory(t / "folder");
    for (const auto& c : cases) {
        std::vector<std::string> command = {kConvert};
        // The table is built without the test's folder, so the words OUT and folder stand in it
        // for real paths and are replaced here.
        for (const std::string& a : c.args)
            command.push_back(a == "OUT" ? t / "out" : a == "folder" ? t / "folder" : a);
        const RunResult r = RunProgram(command);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_FALSE(r.err.empty());
        // A usage error: its line, then where to look.
        if (c.status == 2) {
            // The two lines are the error itself and the pointer to --help, so no summary follows
            // a usage error.
            EXPECT_EQ(Lines(r.err), 2) << r.err;
            EXPECT_NE(r.err.find("\nTry 'qor-convert --help' for more information.\n"), std::string::npos) << r.err;
        }
    }
    EXPECT_EQ(RunProgram({kConvert, "--help"}).status, 0);
    // A format that is only read says so.
    EXPECT_EQ(RunProgram({kConvert, "-f", "ART", "x.pes"}).err.rfind(
                  "qor-convert: Bernina ART files are only read, not written (--list-formats lists the formats written)\n",
                  0),
              0u);
}

TEST_F(ConvertProgram, KeepsTheCommandLineConventions)
{
    const RunResult version = RunProgram({kConvert, "--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("qor-convert ", 0), 0u) << version.out;
    EXPECT_EQ(Lines(version.out), 1);
    // The format and the other values also after "=", and the format in any case.
    for (const std::vector<std::string>& format : {std::vector<std::string>{"--format=DST"}, {"-f", "DsT"}}) {
        // Both rounds write the same flower.dst, which is why --force is among the arguments added
        // below.
        std::vector<std::string> command = {kConvert};
        command.insert(command.end(), format.begin(), format.end());
        for (const std::string& a : {std::string("--force"), "--output-folder=" + t / "out", std::string("--hoop=120x120"), t / "flower.qh4"})
            command.push_back(a);
        const RunResult r = RunProgram(command);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, t / "out/flower.dst\n");
    }
    // The option is a plain switch, so giving it a value is a usage error and not another way to
    // turn it on.
    EXPECT_EQ(RunProgram({kConvert, "--force=yes", t / "flower.qh4"}).status, 2);
    // Every format with what the suite does with it.
    const RunResult list = RunProgram({kConvert, "--list-formats"});
    EXPECT_EQ(list.status, 0);
    // The newline at the start ties the match to the beginning of a row. The two yes or no columns
    // tell whether the format is read and whether it is written, so ART has yes and then no.
    EXPECT_NE(list.out.find("\ndst     yes   yes    application/x-qor-dst     Tajima DST\n"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("\nart     yes   no     "), std::string::npos) << list.out;
    // Beside each input, whatever the output folder says.
    std::filesystem::create_directory(t / "other");
    ASSERT_TRUE(WriteMachineFile(t / "other/second.dst", Blocks(1)));
    const RunResult beside =
        RunProgram({kConvert, "--next-to-input", "-f", "pes", "-o", t / "out", t / "flower.qh4", t / "other/second.dst"});
    EXPECT_EQ(beside.status, 0) << beside.err;
    // The inputs lie in two folders and each output lands beside its own input, although -o is
    // given as well.
    EXPECT_EQ(beside.out, t / "flower.pes\n" + t / "other/second.pes\n");
    EXPECT_TRUE(FileExists(t / "flower.pes"));
    EXPECT_FALSE(FileExists(t / "out/flower.pes"));
    // A note where the format has no field for it is said to be dropped (HUS holds only
    // an eight-letter design name).
    const struct {
        const char* format;
        const char* said;
    } notes[] = {{"dst", "qor-convert: Tajima DST files have no field for notes; --note is not kept.\n"},
                 {"hus", "qor-convert: Brennmark HUS files have no field for notes; --note is not kept.\n"},
                 {"pes", "qor-convert: Brother PES files have no field for notes; --note is not kept.\n"},
                 {"vip", ""},
                 {"vp3", ""}};
    for (const auto& n : notes) {
        // The runs above have already left flower.dst in this folder, so --force keeps an existing
        // output from deciding the result. A note that cannot be kept is only a warning, and the
        // status stays 0.
        const RunResult r = RunProgram({kConvert, "--force", "-f", n.format, "--note=n", "-o", t / "out", t / "flower.qh4"});
        EXPECT_EQ(r.status, 0) << n.format << ": " << r.err;
        EXPECT_EQ(r.err, n.said) << n.format;
    }
}

TEST_F(ConvertProgram, NotifiesTheDesktopOfWhatItWroteAndWhatFailed)
{
    auto& bus = QorPlatform::Foundation::TestSessionBus::Shared();
    if (!bus.IsRunning())
        GTEST_SKIP() << "dbus-daemon could not be started";
    // The program is pointed at the test's own bus, so no notification reaches the desktop of
    // whoever runs the tests.
    const std::vector<std::string> env = {"DBUS_SESSION_BUS_ADDRESS=" + bus.Address()};
    // No server: the conversion is the same and nothing more is said.
    RunResult r = RunProgram({kConvert, "--notify", "-f", "dst", "-o", t / "out", t / "flower.qh4"}, env);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.err.empty()) << r.err;
    // The server is created only after the first run, which needs a bus that nobody serves
    // notifications on. The next run converts the same design again and so needs --force.
    QorPlatform::Foundation::FakeNotificationServer server;
    ASSERT_TRUE(server.IsServing());
    r = RunProgram({kConvert, "--notify", "--force", "-f", "dst", "-o", t / "out", t / "flower.qh4", t / "missing.pes"},
                   env);
    EXPECT_EQ(r.status, 1);
    const auto received = server.Received();
    // One notification covers the whole run: its title carries the counts, and its text lists the
    // written files and then the failures with their reasons.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].first, "Convert Embroidery Designs: 1 converted, 0 skipped, 1 failed");
    EXPECT_EQ(received[0].second, t / "out/flower.dst\n" + t / "missing.pes failed to convert: no such file.");
}

TEST(ConvertDesktopEntry, Validates)
{
    // A missing tool fails this test, whereas the notification test is skipped when its bus cannot
    // be started.
    ASSERT_TRUE(HaveTool("desktop-file-validate")) << "desktop-file-utils is in tools/deps.txt";
    const RunResult r = RunProgram({"desktop-file-validate", QOR_CONVERT_DESKTOP});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    // The output must be empty too, so a remark that leaves the exit status at 0 still fails the
    // test.
    EXPECT_TRUE(r.out.empty()) << r.out;
}

} // namespace

namespace {

TEST(ConvertProgramOnATerminal, ShowsFilesDoneOfTotal)
{
    ASSERT_TRUE(HaveTool("script")) << "script (bsdutils) gives the program a terminal";
    TempFolder t;
    ASSERT_TRUE(WriteQh4(t / "a.qh4", {Blocks(1)}));
    ASSERT_TRUE(WriteQh4(t / "b.qh4", {Blocks(1)}));
    std::filesystem::create_directory(t / "out");
    // The command is handed over as one string for a shell to split, so the paths are put in
    // single quotes.
    const std::string command = kConvert + " -o '" + t / "out" + "' '" + t / "a.qh4" + "' '" + t / "b.qh4" + "'";
    // With -e, script returns the exit status of the command it ran, and /dev/null takes its
    // transcript. The program's output and errors share one terminal, so the progress is looked
    // for in r.out.
    const RunResult r = RunProgram({"script", "-qec", command, "/dev/null"});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    // The first number counts files already done, so it is 0 while the first is being converted
    // and 1 during the second.
    EXPECT_NE(r.out.find("[0/2] Converting: a.qh4 to a.vp3"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("[1/2] Converting: b.qh4 to b.vp3"), std::string::npos) << r.out;
    // Without a terminal there is no progress.
    const RunResult plain = RunProgram({kConvert, "--force", "-o", t / "out", t / "a.qh4", t / "b.qh4"});
    // The run on the terminal has already written both outputs, so without --force this one would
    // report them and standard error would not be empty.
    EXPECT_TRUE(plain.err.empty()) << plain.err;
}

TEST_F(ConvertProgram, TheSamplesStopSurvivesEveryFormatAndTheWayBack)
{
    // With every processing option off, into the format and back into Qh4: the stop in
    // the plum block and every colour block come back.
    const std::vector<std::string> off = {"--no-combine", "--no-remove-overlap", "--no-color-sort",
                                          "--no-optimize-stitch-length", "--no-hoop-check"};
    // Adds up the colour blocks and the stop stitches over all designs in the file. The comparison
    // counts as 1 for a stop and 0 for any other stitch.
    const auto stopsAndBlocks = [](const std::string& path) {
        QORDesignFile file(path);
        EXPECT_TRUE(file.isValid()) << path << ": " << file.error();
        std::size_t stops = 0, blocks = 0;
        for (const auto& design : file.innerDesigns()) {
            blocks += design->GetColourCount();
            for (unsigned i = 0; i < design->GetStitchCount(); ++i)
                stops += design->GetStitchAt(i).stitchType == QorSoftware::Qh4::EmbStitchType::Stop;
        }
        return std::make_pair(stops, blocks);
    };
    // The sample must hold exactly one stop and four colour blocks, or the comparisons below would
    // prove nothing.
    ASSERT_EQ(stopsAndBlocks(QOR_SAMPLE_DESIGN), std::make_pair(std::size_t(1), std::size_t(4)));
    // SEW and PCS hold the sample only turned.
    for (const std::string format : {"pes", "pec", "jef", "xxx", "exp", "dst", "hus", "vip", "10o", "vp3", "sew", "pcs"}) {
        // Each format gets its own pair of folders, which do not exist yet. The result of one
        // format therefore never meets that of another, although all outputs are called Flower.
        std::vector<std::string> into = {kConvert, "-f", format, "--create-folder", "-o", t / ("in-" + format)};
        if (format == "sew" || format == "pcs")
            into.push_back("--turn");
        into.insert(into.end(), off.begin(), off.end());
        into.push_back(QOR_SAMPLE_DESIGN);
        const RunResult r = RunProgram(into);
        // A failed conversion ends the whole test here, since there would be no file to convert
        // back, and the formats after it are not tried.
        ASSERT_EQ(r.status, 0) << format << ": " << r.err;
        std::vector<std::string> back = {kConvert, "-f", "qh4", "--create-folder", "-o", t / ("back-" + format)};
        back.insert(back.end(), off.begin(), off.end());
        back.push_back(t / ("in-" + format + "/Flower." + format));
        const RunResult b = RunProgram(back);
        ASSERT_EQ(b.status, 0) << format << ": " << b.err;
        // The file in the format is checked as well as the Qh4 made from it, so a lost stop can be
        // laid to the way there or the way back.
        EXPECT_EQ(stopsAndBlocks(t / ("in-" + format + "/Flower." + format)), std::make_pair(std::size_t(1), std::size_t(4)))
            << format;
        EXPECT_EQ(stopsAndBlocks(t / ("back-" + format + "/Flower.qh4")), std::make_pair(std::size_t(1), std::size_t(4)))
            << format;
    }
}

TEST_F(ConvertProgram, AnShvWithoutItsEndingIsKnownByItsSignature)
{
    const RunResult disk =
        RunProgram({kConvert, "-f", "shv", "--create-folder", "--shv-folder", t / "disk", t / "flower.qh4"});
    ASSERT_EQ(disk.status, 0) << disk.err;
    std::string design;
    // The program picks the design's place in the folder tree, so the file is searched for by its
    // ending. The comparison is case-sensitive and needs capitals.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(t / "disk"))
        if (entry.path().extension() == ".SHV")
            design = entry.path().string();
    ASSERT_FALSE(design.empty());
    // The copy has no ending at all, so only its content can tell what kind of file it is.
    std::filesystem::copy_file(design, t / "design");
    const RunResult r = RunProgram({kConvert, "-f", "vp3", "--create-folder", "-o", t / "out", t / "design"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, t / "out/design.vp3\n");
}

} // namespace
