// The built thumbnailer and info program run as a file manager and a user run them.
#include "Fundamentals/ByteReader.h"
#include "SharedCode/tests/ProgramRunner.h"
#include "Platform/Foundation/tests/PythonCheck.h"
#include "Platform/Graphics/Canvas2D.h"
#include "SharedCode/tests/TestDesigns.h"
#include "VodFixture.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>

#include <fstream>

#include <filesystem>
#include <sys/stat.h>

namespace {

using namespace QorSoftware;
using namespace QorSoftware::Services::Testing;

const std::string kThumbnailer = QOR_THUMBNAILER_PROGRAM;
const std::string kInfo = QOR_INFO_PROGRAM;

// Counts newline characters, so a message must end with one to count as a line; text after the
// last newline is not counted.
int Lines(const std::string& text)
{
    return int(std::count(text.begin(), text.end(), '\n'));
}

// Writes two good and four bad files into a temporary folder of its own for each test. Some tests
// count the files in that folder, so a file added to the setup changes their expected numbers.
class PreviewPrograms : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(WriteQh4(t / "flower.qh4", {Blocks(3), Blocks(2, {-300, 300})}, "My notes", "My settings"));
        ASSERT_TRUE(WriteMachineFile(t / "plain.pes", Blocks(2)));
        const auto good = ReadBytes(t / "plain.pes");
        WriteBytes(t / "empty.pes", {});
        // Takes the first 20 bytes without checking the length, so the good file must be at least
        // that long.
        WriteBytes(t / "truncated.pes", std::vector<std::uint8_t>(good.begin(), good.begin() + 20));
        // The first 8 bytes stay, so the file still starts like a PES file, and the damage begins
        // behind them. Byte 8 becomes 8 * 37 = 296, which is stored as 40.
        auto corrupt = good;
        for (std::size_t i = 8; i < corrupt.size(); ++i)
            corrupt[i] = std::uint8_t(i * 37);
        WriteBytes(t / "corrupt.pes", corrupt);
        WriteBytes(t / "noise.qh4", std::vector<std::uint8_t>(200000, 0xA5));
        // The names the tests on refused input go through; each of these files must make both
        // programs fail.
        bad = {"empty.pes", "truncated.pes", "corrupt.pes", "noise.qh4"};
    }
    TempFolder t;
    std::vector<std::string> bad;
};

TEST_F(PreviewPrograms, ThumbnailIsAValidPngOfTheAskedSize)
{
    ASSERT_TRUE(HaveTool("pngcheck")) << "pngcheck is in tools/deps.txt";
    for (const char* size : {"128", "256"}) {
        const std::string out = t / (std::string("t") + size + ".png");
        // The home folder does not exist and the configuration and data folders are blank, so the
        // program has to work without any settings of the user and without a remark about them.
        const RunResult r = RunProgram({kThumbnailer, "-s", size, "file://" + t / "flower.qh4", out},
                                       {"HOME=/nonexistent", "XDG_CONFIG_HOME=", "XDG_DATA_HOME="});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(r.err.empty()) << r.err;
        const RunResult check = RunProgram({"pngcheck", out});
        EXPECT_EQ(check.status, 0) << check.out;
        // The checker's own description pins the width, the height and the presence of an alpha
        // channel in one go.
        EXPECT_NE(check.out.find("(" + std::string(size) + "x" + size + ", 32-bit RGB+alpha"), std::string::npos)
            << check.out;
    }
    // "-" for the output is standard output: the same picture.
    const RunResult piped = RunProgram({kThumbnailer, "-s", "128", t / "flower.qh4", "-"});
    EXPECT_EQ(piped.status, 0) << piped.err;
    // The loop above wrote this file at size 128, so both piped runs below are compared with it
    // byte for byte.
    const auto file = ReadBytes(t / "t128.png");
    EXPECT_EQ(std::vector<std::uint8_t>(piped.out.begin(), piped.out.end()), file);
    EXPECT_FALSE(FileExists(t / "-"));
    // "-" for the input is standard input.
    const RunResult both = RunProgram({kThumbnailer, "-s", "128", "-", "-"}, {}, 120, t / "flower.qh4");
    EXPECT_EQ(both.status, 0) << both.err;
    EXPECT_EQ(std::vector<std::uint8_t>(both.out.begin(), both.out.end()), file);
}

// Whether any pixel of the picture's middle columns is drawn.
bool MiddleIsInked(const std::string& png)
{
    // A picture that cannot be loaded counts as inked, because the callers expect a clean middle
    // and would otherwise pass on a missing file.
    const auto picture = QorPlatform::Graphics::LoadPng(png);
    if (!picture)
        return true;
    // Looks at five columns over the full height, 62 to 66 in a picture 128 wide. The picture must
    // be at least 5 pixels wide for them to exist.
    for (int y = 0; y < picture->height; ++y)
        for (int x = picture->width / 2 - 2; x <= picture->width / 2 + 2; ++x)
            if ((picture->pixels[std::size_t(y) * std::size_t(picture->width) + std::size_t(x)] >> 24) != 0)
                return true;
    return false;
}

TEST_F(PreviewPrograms, TravelAfterATrimIsNotDrawn)
{
    // Two blocks apart, joined after a trim by one 50 mm stitch across the middle,
    // as machine files that have no jump store travel.
    auto design = Blocks(1, {-450, -200});
    // The trim has to sit at the last stitch of the first block, so its position is read before
    // anything is added.
    const CommonTypes::PointI end = design->GetStitchAt(unsigned(design->GetStitchCount() - 1)).pt;
    design->AddStitch(Qh4::CEmbStitch(end, Qh4::EmbStitchType::Trim, false, true));
    design->AddStitch(Qh4::CEmbStitch({250, 350}, Qh4::EmbStitchType::Stitch, false, true));
    // Sews the right-hand block downwards in 21 pairs between x 260 and 440, which leaves the
    // middle of the design crossed by the travel stitch alone.
    for (int y = 200; y >= -200; y -= 20) {
        design->AddStitch(Qh4::CEmbStitch({260, y}, Qh4::EmbStitchType::Stitch, false, true));
        design->AddStitch(Qh4::CEmbStitch({440, y - 10}, Qh4::EmbStitchType::Stitch, false, true));
    }
    // The container leaves the hiding to the long-stitch finder the programs install.
    ASSERT_TRUE(WriteMachineFile(t / "travel.pes", design));
    ASSERT_TRUE(WriteQh4(t / "travel.qh4", {design}));
    for (const std::string name : {"travel.pes", "travel.qh4"}) {
        const RunResult thumb = RunProgram({kThumbnailer, "-s", "128", t / name, t / "travel.png"});
        // The same output name serves both rounds, so a failed run must stop the test before an
        // older picture is examined.
        ASSERT_EQ(thumb.status, 0) << thumb.err;
        EXPECT_FALSE(MiddleIsInked(t / "travel.png")) << name;
        const RunResult page = RunProgram({kInfo, "--html", t / "page.html", t / name});
        ASSERT_EQ(page.status, 0) << page.err;
        EXPECT_FALSE(MiddleIsInked(t / "page-qorPreviewImage.png")) << name;
        // The blocks themselves are drawn.
        const auto picture = QorPlatform::Graphics::LoadPng(t / "travel.png");
        ASSERT_TRUE(picture);
        // Column 20 of the middle row lies in the left block. Without this check an entirely blank
        // picture would satisfy the two above.
        EXPECT_NE(picture->pixels[std::size_t(picture->height / 2) * std::size_t(picture->width) + 20] >> 24, 0u);
    }
}

TEST_F(PreviewPrograms, InfoReadsStandardInputAndWritesThePageToStandardOutput)
{
    // The kind comes from the leading bytes; the entry's path is "-".
    RunResult r = RunProgram({kInfo, "--json", "-"}, {}, 120, t / "plain.pes");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"path\": \"-\","), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"format\": \"Brother PES\","), std::string::npos) << r.out;
    r = RunProgram({kInfo, "-", "-"}, {}, 120, t / "plain.pes");
    // Naming standard input twice is a usage error, although the data fed to it is good.
    EXPECT_EQ(r.status, 2) << r.err;
    // Noise on standard input is refused by name, with no temporary path shown.
    r = RunProgram({kInfo, "-"}, {}, 120, t / "noise.qh4");
    EXPECT_EQ(r.status, 1);
    // A search that may only match at position 0 tests how the text begins.
    EXPECT_EQ(r.err.rfind("qor-info: standard input: ", 0), 0u) << r.err;
    // The page on standard output carries its pictures inside.
    r = RunProgram({kInfo, "--html", "-", t / "flower.qh4"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("<!DOCTYPE html>", 0), 0u) << r.out.substr(0, 100);
    EXPECT_NE(r.out.find("data:image/png;base64,"), std::string::npos);
    // Six is the number of files the setup writes, so the page and its pictures must have left
    // nothing in the folder.
    EXPECT_TRUE(FilesIn(t.path()).size() == 6u) << "nothing written beside the inputs";
}

TEST_F(PreviewPrograms, BadInputGivesOneLineAnExitCodeAndNoThumbnail)
{
    // Three bytes stand in for an earlier thumbnail, and their number shows afterwards whether a
    // failed run touched the file.
    WriteBytes(t / "old.png", {'o', 'l', 'd'});
    for (const std::string& name : bad) {
        const RunResult r = RunProgram({kThumbnailer, "-s", "128", t / name, t / "old.png"});
        EXPECT_EQ(r.status, 21) << name << ": " << r.err;
        EXPECT_EQ(Lines(r.err), 1) << name << ": " << r.err;
        EXPECT_EQ(ReadBytes(t / "old.png").size(), 3u) << name;
    }
    const struct {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{"-s", "128", "NAME.txt", "OUT"}, 30},
        {{"-s", "128", "NAME.vod", "OUT"}, 50},
        {{"-s", "0", "NAME.pes", "OUT"}, 2},
        {{"-s", "100000", "NAME.pes", "OUT"}, 2},
        {{"-s", "128", "NAME.pes"}, 2},
        {{"-s", "128", "sftp://host/x.pes", "OUT"}, 11},
    };
    WriteBytes(t / "NAME.txt", {1});
    WriteBytes(t / "NAME.vod", {1});
    for (const auto& c : cases) {
        std::vector<std::string> command = {kThumbnailer};
        // OUT becomes the output path and a word starting with NAME a path in the temporary
        // folder; everything else, such as the sftp address, is passed on as it is.
        for (const std::string& a : c.args)
            command.push_back(a == "OUT" ? t / "out.png" : a.rfind("NAME", 0) == 0 ? t / a : a);
        const RunResult r = RunProgram(command);
        EXPECT_EQ(r.status, c.status) << r.err;
        // A usage error adds where to look.
        EXPECT_EQ(Lines(r.err), c.status == 2 ? 2 : 1) << r.err;
    }
    // All the cases share this output, so one check after the loop covers them together.
    EXPECT_FALSE(FileExists(t / "out.png"));
    for (const std::string& program : {kThumbnailer, kInfo}) {
        const RunResult help = RunProgram({program, "--help"});
        EXPECT_EQ(help.status, 0);
        EXPECT_EQ(help.out.rfind("Usage: ", 0), 0u) << help.out;
        const RunResult version = RunProgram({program, "--version"});
        EXPECT_EQ(version.status, 0);
        EXPECT_EQ(Lines(version.out), 1) << version.out;
        EXPECT_NE(version.out.find(" 0."), std::string::npos) << version.out;
    }
    // Looks at the whole folder, since a temporary file left by any of the runs above would still
    // be there.
    for (const std::string& name : FilesIn(t.path()))
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
}

// The statuses the README's thumbnailer paragraph names after "exit status".
std::vector<int> DocumentedThumbnailerStatuses()
{
    // Cuts out the list entry that starts with the program's name, up to the next entry or the end
    // of the text, and collects the numbers after "exit status". Every number in the rest of that
    // entry is taken as a status, so an unrelated figure there would count as documented. If the
    // entry itself is missing, substr throws and the test fails.
    std::ifstream in(QOR_README);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto start = text.find("- `qor-thumbnailer ");
    const auto end = text.find("\n- `", start + 1);
    const std::string paragraph = text.substr(start, end - start);
    std::vector<int> statuses;
    const auto from = paragraph.find("exit status");
    // If the words are not found, the loop does not start and the list stays empty, which makes
    // the caller's lookups fail.
    for (std::size_t at = from; at != std::string::npos && at < paragraph.size(); ++at) {
        if (!std::isdigit(static_cast<unsigned char>(paragraph[at])))
            continue;
        std::size_t used = 0;
        statuses.push_back(std::stoi(paragraph.substr(at), &used));
        // Steps over the digits just read, so 124 is taken once and not again as 24 and 4. The
        // loop's own step then passes the character behind them, which cannot be a digit.
        at += used;
    }
    return statuses;
}

TEST_F(PreviewPrograms, EveryExitStatusOfTheThumbnailerIsDocumented)
{
    const std::vector<int> documented = DocumentedThumbnailerStatuses();
    WriteBytes(t / "kind.txt", {1});
    WriteBytes(t / "object.vod", {1});
    WriteBytes(t / "drawing.bwd", {1});
    // A folder under the output's name lets the design be read but the picture not be written,
    // which gives status 1.
    std::filesystem::create_directory(t / "folder.png");
    // One case for each status a small file can bring about. The loop checks both that the program
    // returns it and that the README names it, so a new status needs an entry in both places.
    const struct {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{"-s", "64", t / "flower.qh4", t / "out.png"}, 0},
        {{"-s", "64", t / "flower.qh4", t / "folder.png"}, 1},
        {{"-s", "64", t / "flower.qh4"}, 2},
        {{"-s", "64", t / "missing.pes", t / "out.png"}, 11},
        {{"-s", "64", t / "empty.pes", t / "out.png"}, 21},
        {{"-s", "64", t / "kind.txt", t / "out.png"}, 30},
        {{"-s", "64", t / "object.vod", t / "out.png"}, 50},
        {{"-s", "64", t / "drawing.bwd", t / "out.png"}, 40},
    };
    for (const auto& c : cases) {
        // The program comes first and the case's arguments follow in order.
        std::vector<std::string> command{kThumbnailer};
        command.insert(command.end(), c.args.begin(), c.args.end());
        const RunResult r = RunProgram(command);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(std::find(documented.begin(), documented.end(), r.status), documented.end())
            << r.status << " is not in the README";
    }
    // Those no small fixture reaches: the pictures not drawn yet, and the time limit.
    for (const int status : {60, 124})
        EXPECT_NE(std::find(documented.begin(), documented.end(), status), documented.end()) << status;
}

// The fill colours of a VOD object file reach the PNG, decoded by python3's own zlib.
TEST_F(PreviewPrograms, AVodObjectFileThumbnailShowsItsFillColours)
{
    ASSERT_TRUE(Previews::Testing::WriteTwoAreaVod(t / "objects.vod"));
    const RunResult r = RunProgram({kThumbnailer, "-s", "256", t / "objects.vod", t / "objects.png"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Decodes the picture without an image library. Each chunk takes 12 bytes besides its body:
    // length, kind and checksum. The joined data is unpacked and the row filters are undone using
    // the pixel to the left and the row above, which is why the previous row is kept. The picture
    // must be 8-bit with alpha. A colour passes when more than 2000 of the 65536 pixels are
    // clearly red or clearly green, so soft edges do not matter.
    const char* script = R"(
import struct, sys, zlib
data = open(sys.argv[1], 'rb').read()
assert data[:8] == b'\x89PNG\r\n\x1a\n'
pos, idat = 8, b''
while pos < len(data):
    n, kind = struct.unpack('>I4s', data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + n]
    if kind == b'IHDR':
        w, h, depth, colour = struct.unpack('>IIBB', body[:10])
    elif kind == b'IDAT':
        idat += body
    pos += 12 + n
assert depth == 8 and colour == 6, (depth, colour)
raw, stride, rows, prev = zlib.decompress(idat), w * 4, [], bytearray(w * 4)
for y in range(h):
    f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    for i in range(stride):
        a = line[i - 4] if i >= 4 else 0
        b = prev[i]
        c = prev[i - 4] if i >= 4 else 0
        p = a + b - c
        pred = [0, a, b, (a + b) // 2, a if abs(p - a) <= min(abs(p - b), abs(p - c)) else (b if abs(p - b) <= abs(p - c) else c)][f]
        line[i] = (line[i] + pred) & 0xFF
    rows.append(line)
    prev = line
red = green = 0
for line in rows:
    for x in range(w):
        r, g, b, al = line[4 * x:4 * x + 4]
        red += al > 64 and r > 150 and g < 60 and b < 60
        green += al > 64 and g > 150 and r < 60 and b < 60
print(w, h, red > 2000, green > 2000)
)";
    // The stream is a temporary that closes at the end of this statement, so the script is
    // complete on disk before the interpreter reads it.
    std::ofstream(t / "decode.py") << script;
    // The command is one string, so each path is quoted to survive a space in it.
    const auto decoded = QorTest::Python::Run("'" + t / "decode.py" + "' '" + t / "objects.png" + "'");
    EXPECT_EQ(decoded.output, "256 256 True True\n") << decoded.output;
}

// A damaged design is worded alike by every program, under the user's own name for it,
// with no routine's name or code in the text (the thumbnailer's code is its exit status).
TEST_F(PreviewPrograms, ADamagedDesignIsWordedAlikeUnderTheUsersNameForIt)
{
    // Three bytes are enough for the file to be taken as an object file by its ending and then to
    // give no picture.
    WriteBytes(t / "x.vod", {1, 2, 3});
    // The thumbnailer's texts end with a newline and so fix the whole line. Those of the info
    // program end with a colon and a space, because a reason follows that may differ.
    const struct {
        std::vector<std::string> command;
        std::string input; // standard input's file, if any
        std::string said;  // the start of the one line said
    } cases[] = {
        {{kThumbnailer, "-s", "64", t / "corrupt.pes", t / "t.png"}, "",
         "qor-thumbnailer: " + t / "corrupt.pes" + ": cannot read the design\n"},
        {{kThumbnailer, "-s", "64", "-", t / "t.png"}, t / "corrupt.pes",
         "qor-thumbnailer: standard input: cannot read the design\n"},
        {{kThumbnailer, "-s", "64", t / "x.vod", t / "t.png"}, "",
         "qor-thumbnailer: " + t / "x.vod" + ": the VOD object file gives no picture\n"},
        {{kInfo, t / "corrupt.pes"}, "", "qor-info: " + t / "corrupt.pes" + ": cannot read the design: "},
        {{kInfo, "-"}, t / "corrupt.pes", "qor-info: standard input: cannot read the design: "},
    };
    for (const auto& c : cases) {
        const RunResult r = RunProgram(c.command, {}, 120, c.input);
        EXPECT_NE(r.status, 0) << r.err;
        EXPECT_EQ(r.err.rfind(c.said, 0), 0u) << r.err;
        // Together with the match at the start, this rules out a second line after the expected
        // one.
        EXPECT_EQ(Lines(r.err), 1) << r.err;
    }
}

// A picture or page that cannot be written names the file and the system's reason.
TEST_F(PreviewPrograms, AFailedWriteNamesTheFileAndTheReason)
{
    // A folder already holds the name of the output, so writing fails although its parent folder
    // exists.
    std::filesystem::create_directory(t / "taken.png");
    // The page's pictures are written beside it first: the first file that fails is named.
    const struct {
        std::vector<std::string> command;
        std::string said, reason;
    } cases[] = {
        {{kThumbnailer, "-s", "64", t / "flower.qh4", t / "none/t.png"}, "qor-thumbnailer: cannot write " + t / "none/t.png",
         ": no such file or directory\n"},
        {{kThumbnailer, "-s", "64", t / "flower.qh4", t / "taken.png"}, "qor-thumbnailer: cannot write " + t / "taken.png",
         ": is a directory\n"},
        {{kInfo, "--html", t / "none/p.html", t / "flower.qh4"}, "qor-info: cannot write " + t / "none/p",
         ": no such file or directory\n"},
    };
    for (const auto& c : cases) {
        const RunResult r = RunProgram(c.command);
        EXPECT_NE(r.status, 0) << r.err;
        // The message may follow other output, so it is searched for anywhere, and the reason is
        // then looked for from that place on.
        const auto at = r.err.find(c.said);
        ASSERT_NE(at, std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.reason, at), std::string::npos) << r.err;
    }
}

TEST_F(PreviewPrograms, FifoAndSymlinkLoopAreRefusedAtOnceWithTheirReason)
{
    // Opening a pipe for reading waits until someone writes to it, and nobody does here, so the
    // program must look at the kind of file first.
    ASSERT_EQ(::mkfifo((t / "pipe.pes").c_str(), 0600), 0);
    // The two links point at each other. A link may be made before its target exists, so either
    // can come first.
    std::filesystem::create_symlink(t / "loop2.pes", t / "loop1.pes");
    std::filesystem::create_symlink(t / "loop1.pes", t / "loop2.pes");
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {{"pipe.pes", "not a regular file"}, {"loop1.pes", "symbolic link loop"}, {"none.pes", "no such file"}};
    for (const auto& c : cases) {
        // Well inside the program's own alarm: a blocking open would be killed here.
        const RunResult r = RunProgram({kThumbnailer, "-s", "64", t / c.name, t / "out.png"}, {}, 10);
        // All three count as an input that cannot be opened and share one status; only the text
        // tells them apart.
        EXPECT_EQ(r.status, 11) << c.name << ": " << r.err;
        EXPECT_EQ(Lines(r.err), 1) << r.err;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    }
    EXPECT_FALSE(FileExists(t / "out.png"));
}

// Every cut of a good file and damaged copies of it: a picture or one line and an
// exit code, never a crash, a hang or a half-written thumbnail.
TEST_F(PreviewPrograms, CutAndDamagedFilesNeverLeavePartialOutput)
{
    const auto good = ReadBytes(t / "plain.pes");
    std::vector<std::vector<std::uint8_t>> inputs;
    // Cuts at about twelve evenly spaced lengths, starting with an empty file. A file of 1200
    // bytes is cut at 0, 100 and so on up to 1100. The step is at least 1, or a file shorter than
    // 12 bytes would keep the loop from advancing.
    for (std::size_t n = 0; n < good.size(); n += std::max<std::size_t>(1, good.size() / 12))
        inputs.emplace_back(good.begin(), good.begin() + n);
    for (std::size_t at = 0; at < good.size(); at += std::max<std::size_t>(1, good.size() / 8)) {
        auto damaged = good;
        // Overwrites 16 bytes at each place, or fewer when the file ends sooner.
        for (std::size_t i = at; i < std::min(good.size(), at + 16); ++i)
            damaged[i] = 0xFF;
        inputs.push_back(damaged);
    }
    // Puts three bytes in the output before each run. On success they must have given way to a
    // valid picture, so a run that exits with 0 and writes nothing fails too. On failure they must
    // still be there.
    const auto check = [&](const std::string& input, const std::string& label) {
        WriteBytes(t / "out.png", {'o', 'l', 'd'});
        // A file the program gives up on exits 124 after its own alarm.
        const RunResult r = RunProgram({kThumbnailer, "-s", "64", input, t / "out.png"}, {}, 60);
        if (r.status == 0) {
            EXPECT_EQ(RunProgram({"pngcheck", "-q", t / "out.png"}).status, 0) << label;
        } else {
            // Only 21 is accepted, so a run ended by the time limit fails here as well.
            EXPECT_EQ(r.status, 21) << label << ": " << r.err;
            EXPECT_EQ(Lines(r.err), 1) << label << ": " << r.err;
            EXPECT_EQ(ReadBytes(t / "out.png").size(), 3u) << label;
        }
    };
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        WriteBytes(t / "in.pes", inputs[i]);
        // The label is the input's index: the cuts come first, then the damaged copies.
        check(t / "in.pes", std::to_string(i));
    }
    // Damaged designs met elsewhere: a VP3 whose stitch runs some 56 km.
    for (const char* name : {"far-stitch.vp3"})
        check(std::string(QOR_TEST_DATA_DIR) + "/" + name, name);
}

TEST_F(PreviewPrograms, ForcedHtmlGoesToThePrivateRuntimeFolder)
{
    // The mode set next leaves the folder to its owner alone, as the XDG base directory standard
    // asks of a runtime folder.
    std::filesystem::create_directory(t / "run");
    ::chmod((t / "run").c_str(), 0700);
    const RunResult r = RunProgram({kThumbnailer, "-s", "64", t / "flower.qh4", t / "t.png"},
                                   {"QOR_LP2_QUICKLOOK_FORCE_HTML=1", "XDG_RUNTIME_DIR=" + t / "run"});
    EXPECT_EQ(r.status, 0) << r.err;
    // The setting has to be named in the messages, so that output in an unusual place can be
    // traced to it.
    EXPECT_NE(r.err.find("QOR_LP2_QUICKLOOK_FORCE_HTML=1"), std::string::npos);
    // The list is compared whole, so any further file in the folder would fail the test.
    EXPECT_EQ(FilesIn(t / "run"), (std::vector<std::string>{"lp2-quicklook.html", "qorPreviewImage.png"}));
}

TEST_F(PreviewPrograms, InfoDescribesTheDesignAsTextAndJson)
{
    RunResult r = RunProgram({kInfo, t / "flower.qh4"});
    EXPECT_EQ(r.status, 0) << r.err;
    // Totals over both sub-designs.
    EXPECT_NE(r.out.find("Colors: 5\n"), std::string::npos) << r.out;
    // Five blocks of 43 stitches, each a colour change and 21 pairs, make 215.
    EXPECT_NE(r.out.find("Stitches: 215\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Notes: My notes\n"), std::string::npos);
    EXPECT_NE(r.out.find("Settings: My settings\n"), std::string::npos);
    // The number of the fifth colour shows that the list runs on through the second sub-design.
    EXPECT_NE(r.out.find("  5. "), std::string::npos);
    EXPECT_NE(r.out.find("\nFormat: Qor Qh4 design\n"), std::string::npos) << r.out;

    // The entries keep the order of the arguments, so below d[0] is the PES file and d[1] the
    // container.
    r = RunProgram({kInfo, "--json", t / "plain.pes", t / "flower.qh4"});
    EXPECT_EQ(r.status, 0) << r.err;
    ASSERT_TRUE(HaveTool(QorTest::Python::kInterpreter));
    WriteBytes(t / "info.json", std::vector<std::uint8_t>(r.out.begin(), r.out.end()));
    // The same keys in every entry and in every colour-list entry, lengths to 0.1 mm.
    const RunResult parsed = RunProgram(
        {QorTest::Python::kInterpreter, "-c",
         "import json,sys; d=json.load(open(sys.argv[1]));"
         "same=all(set(e)==set(d[0]) for e in d) and len({frozenset(c) for e in d for c in e['color_list']})==1;"
         "tenths=all(round(e[k],1)==e[k] for e in d for k in ('width_mm','height_mm'));"
         "print(len(d), same, tenths, d[1]['colors'], d[1]['notes'], repr(d[0]['notes'].strip()), d[0]['format'],"
         " d[0]['schema'], d[1]['path']==sys.argv[2], d[0]['type'], d[1]['height_mm'], len(d[1]['color_list']))",
         t / "info.json", t / "flower.qh4"});
    // Read from the left: two entries, equal keys, lengths in tenths, then fields of either file.
    // Notes that are absent appear as an empty text and not as a missing key.
    EXPECT_EQ(parsed.out, "2 True True 5 My notes '' Brother PES 1 True net.qorsoftware.vorn.pes 91 5\n") << parsed.err << r.out;
    // One file is an array of one.
    r = RunProgram({kInfo, "--json", t / "plain.pes"});
    // A reader can therefore treat the output as a list however many files were given.
    EXPECT_EQ(r.out.rfind("[\n{", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("\"colors_assumed\": false,"), std::string::npos) << r.out;
    // A file that stores no thread colours says its colours are assumed.
    ASSERT_TRUE(WriteMachineFile(t / "plain.dst", Blocks(2)));
    r = RunProgram({kInfo, t / "plain.dst"});
    EXPECT_NE(r.out.find("\nColors: 2 (assumed: the file stores no thread colours)\n"), std::string::npos) << r.out;
    r = RunProgram({kInfo, "--json", t / "plain.dst"});
    EXPECT_NE(r.out.find("\"colors_assumed\": true,"), std::string::npos) << r.out;
}

TEST_F(PreviewPrograms, ThePropertyPageOfAFileWithoutColoursMarksEveryColourAssumed)
{
    // Continues behind each match, so matches cannot overlap. The text searched for must not be
    // empty, or the search would never move on.
    const auto count = [](const std::string& text, const std::string& what) {
        std::size_t n = 0;
        for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
            ++n;
        return n;
    };
    for (const char* ending : {"dst", "exp", "10o"}) {
        const std::string design = t / (std::string("plain.") + ending);
        ASSERT_TRUE(WriteMachineFile(design, Blocks(2)));
        const RunResult r = RunProgram({kInfo, "--html", "-", design});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("<td>2 (assumed: the file stores no thread colours)</td>"), std::string::npos) << ending;
        // A colour is marked either behind other text in its cell or alone in it. A cell cannot
        // match both patterns, since one wants a space before the bracket and the other a tag, and
        // the summary row has a colon after the word. So two blocks give exactly 2.
        EXPECT_EQ(count(r.out, " (assumed)</td>") + count(r.out, "<td>(assumed)</td>"), 2u) << ending;
    }
    // A file with its own colours says nothing of the kind.
    const RunResult own = RunProgram({kInfo, "--html", "-", t / "plain.pes"});
    ASSERT_EQ(own.status, 0) << own.err;
    // The bare word is searched for, which covers the summary row and the colour cells alike.
    EXPECT_EQ(own.out.find("assumed"), std::string::npos);
}

TEST_F(PreviewPrograms, InfoWritesAPropertyPageThatParses)
{
    ASSERT_TRUE(HaveTool("xmllint")) << "libxml2-utils is in tools/deps.txt";
    RunResult r = RunProgram({kInfo, "--html", t / "page.html", t / "flower.qh4"});
    EXPECT_EQ(r.status, 0) << r.err;
    // The count is 13, so a picture too many fails as well as one too few.
    EXPECT_EQ(FilesIn(t.path()).size(), 6u + 2 + 5); // the fixtures, page, preview, five swatches
    RunResult lint = RunProgram({"xmllint", "--html", "--noout", t / "page.html"});
    EXPECT_EQ(lint.status, 0) << lint.err;
    EXPECT_TRUE(lint.err.empty()) << lint.err;
    EXPECT_TRUE(FileExists(t / "page-qorPreviewImage.png"));
    // The swatches are numbered from 0, so 4 is the last of five.
    EXPECT_TRUE(FileExists(t / "page-ThreadImage4.png"));

    r = RunProgram({kInfo, "--html", t / "inline.html", "--inline", t / "flower.qh4"});
    EXPECT_EQ(r.status, 0) << r.err;
    lint = RunProgram({"xmllint", "--html", "--noout", t / "inline.html"});
    EXPECT_EQ(lint.status, 0) << lint.err;
    // With the pictures inside the page, none may be written beside it.
    EXPECT_FALSE(FileExists(t / "inline-qorPreviewImage.png"));
}

TEST_F(PreviewPrograms, InfoOpensThePropertyPageInTheDesktopsBrowser)
{
    // A stand-in for the desktop's opener that notes what it was given.
    std::filesystem::create_directories(t / "bin");
    std::filesystem::create_directory(t / "run");
    ::chmod((t / "run").c_str(), 0700);
    WriteBytes(t / "bin/xdg-open", std::vector<std::uint8_t>{});
    {
        // The inner scope closes the stream, so the whole script is on disk before it is run.
        std::ofstream script(t / "bin/xdg-open");
        script << "#!/bin/sh\necho \"$1\" >> \"$QOR_TEST_OPENED\"\n";
    }
    ::chmod((t / "bin/xdg-open").c_str(), 0755);
    const char* path = std::getenv("PATH");
    const std::vector<std::string> env = {"PATH=" + t / "bin" + ":" + (path != nullptr ? path : "/usr/bin:/bin"),
                                          "XDG_RUNTIME_DIR=" + t / "run", "QOR_TEST_OPENED=" + t / "opened.txt"};
    const RunResult r = RunProgram({kInfo, "--open", t / "flower.qh4"}, env);
    EXPECT_EQ(r.status, 0) << r.err;
    // Read as soon as the program has ended, so the opener must have done its work by then.
    const auto opened = ReadBytes(t / "opened.txt");
    // The script adds a line for each call, so this also shows that the page was opened once. Its
    // name is the design's full name with .html added.
    EXPECT_EQ(std::string(opened.begin(), opened.end()), t / "run/qor-info-flower.qh4.html\n");
    ASSERT_TRUE(HaveTool("xmllint"));
    EXPECT_EQ(RunProgram({"xmllint", "--html", "--noout", t / "run/qor-info-flower.qh4.html"}).status, 0);
    // An opener that fails is said.
    {
        // Writing over the file keeps its permissions, so the new script can be run without
        // setting them again.
        std::ofstream script(t / "bin/xdg-open");
        script << "#!/bin/sh\nexit 3\n";
    }
    const RunResult failing = RunProgram({kInfo, "--open", t / "flower.qh4"}, env);
    // The page itself could be written, so this status comes from the opener's failure.
    EXPECT_EQ(failing.status, 1);
    EXPECT_NE(failing.err.find("could not open"), std::string::npos) << failing.err;
}

TEST_F(PreviewPrograms, InfoOnBadFilesGivesOneLineEach)
{
    for (const std::string& name : bad) {
        const RunResult r = RunProgram({kInfo, "--json", t / name});
        EXPECT_EQ(r.status, 1) << name;
        EXPECT_EQ(Lines(r.err), 1) << name << ": " << r.err;
        // A match at 0 means that the line starts with the program's name and the path as the user
        // gave it.
        EXPECT_EQ(r.err.find("qor-info: " + t / name), 0u) << r.err;
    }
    const RunResult page = RunProgram({kInfo, "--html", t / "bad.html", t / "corrupt.pes"});
    EXPECT_EQ(page.status, 1);
    // The design is read before anything is written, so a refused file leaves no empty page
    // behind.
    EXPECT_FALSE(FileExists(t / "bad.html"));
    EXPECT_EQ(RunProgram({kInfo}).status, 2);
    // A page describes one design, so two inputs are a usage error even though both are good.
    EXPECT_EQ(RunProgram({kInfo, "--html", t / "x.html", t / "flower.qh4", t / "plain.pes"}).status, 2);
}

TEST_F(PreviewPrograms, InfoDescribesAFileThatEndsEarlyAndSaysSo)
{
    // Half of the stitch block after the PEC header, whose place is at byte 8; the
    // block's length is in its bytes 2 to 4.
    const auto good = ReadBytes(t / "plain.pes");
    ASSERT_GT(good.size(), 12u);
    // The number at byte 8 is stored with its lowest byte first, and the block starts 512 bytes
    // after the place it names.
    const std::size_t block = QorSoftware::ByteOrder::LoadLE<std::uint32_t>(good.data() + 8) + 512;
    // Makes sure that the four bytes loaded next, block + 2 to block + 5, lie inside the file.
    ASSERT_LT(block + 6, good.size());
    // The length has three bytes but four are loaded, so the mask drops the highest one.
    const std::size_t length = QorSoftware::ByteOrder::LoadLE<std::uint32_t>(good.data() + block + 2) & 0xFFFFFF;
    WriteBytes(t / "cut.pes", std::vector<std::uint8_t>(good.begin(), good.begin() + std::ptrdiff_t(block + length / 2)));
    const RunResult r = RunProgram({kInfo, t / "cut.pes"});
    // A design that ends early is still described, so the status is 0 and the remark goes to the
    // error output.
    EXPECT_EQ(r.status, 0) << r.err;
    // The cut and the expected text use the same whole-number division, so an odd length agrees in
    // both: 301 gives 150 of 301.
    EXPECT_EQ(r.err, "qor-info: " + t / "cut.pes" + ": the file ends early: " + std::to_string(length / 2) + " of " +
                         std::to_string(length) + " bytes of stitch data read\n");
    EXPECT_NE(r.out.find("Stitches: "), std::string::npos) << r.out;
}

} // namespace
