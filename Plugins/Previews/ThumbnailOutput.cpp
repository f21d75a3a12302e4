/*
 * Runs one thumbnail request from the command line to a written PNG. ThumbnailerMain caps its
 * resources, reads the arguments, turns the input into a local path and hands it to
 * HandleThumbnailRequest, whose callbacks leave a status and a picture in local variables. A
 * status of 0 leads on to encoding and writing; other outcomes become a message on standard error
 * and an exit status. A developer switch adds a second reading of the design, for the property
 * page, which gives no status back.
 */
#include "Plugins/Previews/ThumbnailOutput.h"

#include "Platform/Foundation/SaveTransaction.h"
#include "Plugins/Previews/DrawDocument.h"
#include "Plugins/Previews/PropertyPage.h"
#include "Plugins/Previews/ThumbnailDispatch.h"
#include "SharedCode/DesignFile.h"
#include "SharedCode/FileTypes.h"
#include "SharedCode/ProgramSetup.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace QorSoftware::Previews {

namespace {

// 2 x 2^30 bytes, which is 2 GiB; the ull suffix is needed because the value does not fit a 32-bit
// int.
constexpr std::uint64_t kAddressSpace = 2ull << 30;
constexpr unsigned kSeconds = 20;
// Differs from all the thumbnail error codes (11 to 60), so a timeout can be told from an
// unreadable design.
constexpr int kTimeoutExit = 124;

constexpr const char kProgram[] = "qor-thumbnailer";
const char kUsage[] = "Usage: qor-thumbnailer -s SIZE INPUT OUTPUT\n"
                      "Draws a design file as a PNG picture of SIZE x SIZE pixels (a freedesktop thumbnailer);\n"
                      "INPUT - is standard input, OUTPUT - is standard output.\n"
                      "  -s SIZE     the picture's width and height in pixels\n"
                      "  -h, --help  this text\n"
                      "      --version  the suite's version\n";

// The cause behind each exit status of a design that gives no picture.
std::string ThumbnailFailureText(int code)
{
    switch (code) {
    case skeinhubui1::UnknownType: return "unknown kind of file";
    case skeinhubui1::BwdNoPicture: return "the BWD drawing gives no picture";
    case skeinhubui1::VodNoPicture: return "the VOD object file gives no picture";
    case skeinhubui1::KrzNoPicture: return "pictures of KRZ designs are not made yet";
    // Takes in the codes for a file or document that could not be read (11, 20 and 21).
    default: return Services::UnreadableDesignText("");
    }
}

// Returns the code it was given, so a caller can print and leave in one statement. The text goes
// to standard error because standard output may be carrying the PNG.
int Fail(const std::string& text, int code)
{
    std::fprintf(stderr, "qor-thumbnailer: %s\n", text.c_str());
    return code;
}

// With the developer switch on, the page and picture of the design also go to a
// private folder (never fixed names in the shared temporary folder).
void WriteDebugPreview(const std::string& input, const Graphics::CColourMap32bit* picture)
{
    std::fprintf(stderr, "QOR_LP2_QUICKLOOK_FORCE_HTML=1\n");
    const std::string folder = PrivateDebugFolder();
    if (folder.empty())
        return;
    // The design is read again at 300 x 300 for the page, whatever the thumbnail's size. If that
    // fails, the function just returns and the thumbnail is still written.
    QORDrawDocument document;
    document.imageWidth = 300;
    document.imageHeight = 300;
    if (!document.readFromPath(input))
        return;
    Attachments attachments;
    const Services::FileKind* kind = Services::FileKindOfFile(input);
    // A file of unknown kind counts as storing its colours, so nothing on its page is marked as
    // assumed.
    std::string page =
        GenerateHTMLPreview(document, attachments, kind != nullptr && !Services::StoresThreadColours(*kind));
    // Must be added before the references are built from the attachments, since the template names
    // this picture by its "cid:" name.
    if (document.image)
        attachments["qorPreviewImage.png"] = {"image/png", PngBytes(*document.image)};
    std::map<std::string, std::string> references;
    // As data: URIs the pictures travel inside the page, which then needs no files beside it.
    for (const auto& [name, attachment] : attachments)
        references[name] = DataUri(attachment);
    ResolveAttachments(page, references);
    QorPlatform::Foundation::SaveTransaction save;
    // The page holds the 300 x 300 picture, while the PNG staged beside it is the thumbnail at the
    // size that was asked for.
    save.Stage(folder + "/lp2-quicklook.html", page);
    if (picture != nullptr)
        save.Stage(folder + "/qorPreviewImage.png", PngBytes(*picture));
    if (save.Commit())
        std::fprintf(stderr, "Preview written to %s\n", folder.c_str());
}

} // namespace

bool SwitchIsOn(const char* name)
{
    const char* value = std::getenv(name);
    // Looks at the first character alone: "1" and "10" are on; "0", "true", an empty value and an
    // unset variable are off.
    return value != nullptr && value[0] == '1';
}

std::string PrivateDebugFolder()
{
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && runtime[0] == '/') {
        struct stat info {};
        // lstat does not follow a symbolic link, so a link fails the folder test. The mask 077
        // covers the group and other bits: mode 0700 passes, while 0750 leaves 050 and leads to a
        // new folder instead.
        if (::lstat(runtime, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid() &&
            (info.st_mode & 077) == 0)
            return runtime;
    }
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp") + "/qor-preview-XXXXXX";
    // mkdtemp writes the chosen name over the six X's, so it needs a writable buffer with its own
    // terminating zero. The folder it makes is open to its owner only.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (::mkdtemp(name.data()) == nullptr)
        return "";
    return name.data();
}

int ThumbnailerMain(int argc, char** argv)
{
    // Comes first, so the caps are in force before any input is read.
    Services::CapResources(kAddressSpace, kSeconds, kTimeoutExit, "qor-thumbnailer");
    const Services::ProgramLifetime lifetime;
    // 0 stands for "no size given"; the range check below starts at 1, so an accepted size cannot
    // be mistaken for it.
    int size = 0;
    std::string input, output;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "-h" || a == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--version") {
            return Services::PrintVersion(kProgram);
        } else if (a == "-s" && i + 1 < argc) {
            char* end = nullptr;
            const long s = std::strtol(argv[++i], &end, 10);
            // The tests refuse text without digits, then trailing text such as "256px", then
            // values out of range. A number too large for long comes back from strtol as LONG_MAX
            // or LONG_MIN and fails the range test, so the later cast to int loses nothing.
            if (end == argv[i] || *end != '\0' || s < 1 || s > kMaxThumbnailSize)
                return Services::UsageError(
                    kProgram, std::string("bad size ") + argv[i] + " (1 to " + std::to_string(kMaxThumbnailSize) + ")");
            size = int(s);
        } else if (a.size() > 1 && a[0] == '-') {
            return Services::UsageError(kProgram, "unknown option " + a);
        } else if (input.empty()) {
            input = a;
        } else if (output.empty()) {
            output = a;
        } else {
            return Services::UsageError(kProgram, "too many arguments");
        }
    }
    if (size == 0 || input.empty() || output.empty())
        return Services::UsageError(kProgram, "a size (-s SIZE), an input and an output are needed");
    // A design on standard input is read as a file of its own.
    std::optional<Services::PrivateFolder> scratch;
    // The folder is declared outside this block because the spooled file in it is read later, by
    // the request and perhaps by the debug preview.
    if (input == Services::kStandardStream) {
        scratch.emplace();
        std::string error;
        const auto spooled =
            Services::SpoolStandardInput(scratch->path(), Services::QORDesignFile::kDefaultMaxBytes, error);
        if (!spooled)
            return Fail(error, skeinhubui1::FileNotRead);
        input = *spooled;
    }
    const auto path = Services::PathFromArgument(input);
    if (!path)
        return Fail(input + ": not a local file", skeinhubui1::FileNotRead);
    // The user's own name for the input: "standard input" for "-".
    const std::string shown = scratch ? std::string("standard input") : *path;
    if (const auto problem = Services::InputFileProblem(*path))
        return Fail(shown + ": " + *problem, skeinhubui1::FileNotRead);

    LogThingNull quiet;
    LogThing loud;
    ILogThing& log = SwitchIsOn("QOR_THUMBNAILER_LOG") ? static_cast<ILogThing&>(loud) : quiet;
    // -1 means that neither callback has run; below it becomes DocumentNotRead (21), so the exit
    // status is never negative.
    int status = -1;
    std::string error;
    std::shared_ptr<Graphics::CColourMap32bit> picture;
    // The callbacks write to local variables by reference, which works because the request calls
    // them before it returns.
    HandleThumbnailRequest(
        *path, {double(size), double(size)}, {0, 0}, log,
        [&](SizeD context, DrawingFunction draw, std::shared_ptr<Graphics::CColourMap32bit>) {
            picture = std::make_shared<Graphics::CColourMap32bit>(std::uint32_t(context.width),
                                                                  std::uint32_t(context.height));
            // Clears to transparent first: the drawing function may draw nothing and still return
            // true.
            picture->Fill(0);
            draw(*picture);
            status = 0;
        },
        [&](const skeinhubui1::ThumbnailError& e) {
            // No error code is 0, so a failure cannot look like the success status.
            status = e.code;
            error = e.description;
        });
    if (status != 0) {
        // The description names the routine that failed, for the log; the user reads the
        // cause, and the exit status carries the code.
        if (!error.empty())
            log.Log([&](std::ostream& out) { out << error << "\n"; });
        const int code = status < 0 ? skeinhubui1::DocumentNotRead : status;
        return Fail(shown + ": " + ThumbnailFailureText(code), code);
    }
    if (SwitchIsOn("QOR_LP2_QUICKLOOK_FORCE_HTML"))
        WriteDebugPreview(*path, picture.get());
    // The picture is set here, since the success callback is the one place that gives status 0,
    // and it makes the picture first.
    const std::vector<std::uint8_t> png = PngBytes(*picture);
    if (output == "-") {
        // "-" is standard output.
        if (png.empty() || std::fwrite(png.data(), 1, png.size(), stdout) != png.size() || std::fflush(stdout) != 0)
            return Fail("cannot write the picture to standard output", 1);
        return 0;
    }
    // An empty PNG means the encoding failed; it stops the chain before anything is staged. The
    // save then has no failure text of its own, and the message names the output instead.
    QorPlatform::Foundation::SaveTransaction save;
    if (png.empty() || !save.Stage(output, png) || !save.Commit())
        return Fail("cannot write " + (save.Failure().empty() ? output : save.Failure()), 1);
    return 0;
}

} // namespace QorSoftware::Previews
