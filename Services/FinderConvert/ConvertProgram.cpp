// The command line of qor-convert: converts design files into one machine format.
#include "Services/FinderConvert/ConvertProgram.h"
#include "Services/FinderConvert/ConvertJob.h"
#include "SharedCode/DesignFile.h"
#include "SharedCode/FileTypes.h"
#include "SharedCode/ProgramSetup.h"
#include "StitchFormats/FormatTable.h"
#include "Fundamentals/TextConversions.h"
#include "Platform/Foundation/DesktopNotifications.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

using namespace QorSoftware;
using namespace QorSoftware::Services;

namespace {

// ConvertMain compares option names as plain strings, so nothing ties this text to the parser: an
// option added or renamed there needs its line changed here too.
const char kUsage[] =
    "Usage: qor-convert [options] FILE|URI...\n"
    "Converts design files into one machine format.\n"
    "  -f, --format FMT        qh4 vp3 pes pec xxx shv vip hus jef sew exp pcs dst 10o (default vp3)\n"
    "  -o, --output-folder DIR where the converted files go (default ~/Skeinhub/My Designs)\n"
    "      --create-folder     create the output or SHV folder when it does not exist\n"
    "      --next-to-input     each converted file goes beside its input instead\n"
    "      --hoop WxH          hoop size in mm (default: the file's hoop, else 200x200)\n"
    "      --no-hoop-check     convert designs larger than the hoop\n"
    "      --force-damaged     convert what a file that ends early holds\n"
    "      --turn              turn each design by 90 degrees before testing and writing it\n"
    "      --note TEXT         put TEXT in front of each design's notes\n"
    "      --no-combine, --no-remove-overlap, --no-color-sort, --no-optimize-stitch-length,\n"
    "      --flip              processing before writing (all on but --flip)\n"
    "      --force             replace outputs that were there before this run\n"
    "      --no-clobber        skip files whose output exists\n"
    "      --shv-folder DIR    the SHV medium's folder: a floppy image folder, or with --shv-usb\n"
    "                          an embroidery stick's (default: the output folder)\n"
    "      --shv-usb           the SHV medium is an embroidery stick\n"
    "      --list-formats      the formats read and written\n"
    "      --notify            also report the outcome as a desktop notification\n"
    "  -h, --help              this text\n"
    "      --version           the suite's version\n"
    "Options with a value also take it as --option=VALUE. FILE - reads a design from\n"
    "standard input; -o - writes the one converted file to standard output.\n";

// Passed to the shared helpers and used as the notification's program name. The messages printed
// with fprintf spell the same name inside their format strings, so a rename has to change both.
constexpr const char kProgram[] = "qor-convert";

// Reads "WxH" in millimetres, decimals allowed, and gives the size in 0.1 mm: "100x130.5" becomes
// 1000 x 1305. On false, `size` is left as it was.
bool ParseHoop(const char* text, CommonTypes::SizeI& size)
{
    // strtod sets `end` to the first character it did not use; `end` equal to the start means that
    // there was no number at all.
    char* end = nullptr;
    const double w = std::strtod(text, &end);
    if (end == text || (*end != 'x' && *end != 'X'))
        return false;
    const char* h0 = end + 1;
    const double h = std::strtod(h0, &end);
    // The ranges are written as "not inside" so that a NaN, which strtod reads from "nan", fails
    // them as well. Text after the height is refused, so "200x200mm" is a bad size.
    if (end == h0 || *end != '\0' || !(w > 0 && w <= 6500) || !(h > 0 && h <= 6500))
        return false;
    // The conversion to int cuts off the fraction, so 0.5 is added first to round to the nearest
    // 0.1 mm: 12.36 mm gives 123.6 + 0.5 = 124.1, stored as 124.
    size = {int(w * 10 + 0.5), int(h * 10 + 0.5)};
    return true;
}

// The outcome as a desktop notification: a summary and the first lines of what was
// written and what failed; nothing when no notification server answers.
void Notify(const std::string& summary, const std::vector<std::string>& lines)
{
    constexpr std::size_t kMostLines = 10;
    std::string body;
    for (std::size_t i = 0; i < lines.size() && i < kMostLines; ++i)
        body += (i > 0 ? "\n" : "") + lines[i];
    // With 12 lines the body holds the first ten and then "(2 more)".
    if (lines.size() > kMostLines)
        body += "\n(" + std::to_string(lines.size() - kMostLines) + " more)";
    QorPlatform::Foundation::ShowDesktopNotification(kProgram, "Convert Embroidery Designs: " + summary, body);
}

// Returns the exit status of a usage error, so that a caller can report and leave in one
// statement.
int Usage(const std::string& error)
{
    return UsageError(kProgram, error);
}

// Shared by the closing line on standard error and by the notification, so that both give the same
// counts in the same words.
std::string SummaryText(int converted, int skipped, int failed)
{
    return std::to_string(converted) + " converted, " + std::to_string(skipped) + " skipped, " +
           std::to_string(failed) + " failed";
}

// The end of every run past the command line: a run where anything was not converted
// ends with the summary line; the exit status says whether any file failed.
int Finish(int converted, int skipped, int failed)
{
    // A run that converted everything ends silently. Skipped files alone bring the summary line
    // but still exit with 0, since skipping is what --no-clobber asks for.
    if (skipped > 0 || failed > 0)
        std::fprintf(stderr, "qor-convert: %s\n", SummaryText(converted, skipped, failed).c_str());
    return failed > 0 ? 1 : 0;
}

} // namespace

namespace QorSoftware::Services {

// Works in a fixed order: read the options, refuse combinations that cannot work, spool standard
// input, settle and check the target folder, convert, then hand over the results. Usage errors
// return before this function has made a folder or converted anything, while later failures go
// through Finish or return 1.
int ConvertMain(int argc, char** argv)
{
    // Declared first and so destroyed last, after the scratch folder and all other locals.
    const ProgramLifetime lifetime;
    ConvertOptions options;
    // Kept apart from options.shvFolder, because that field is filled with the output folder
    // further down when the user gave none.
    bool shvFolderGiven = false;
    bool createFolder = false;
    bool notify = false;
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        const OptionArgument option = SplitOption(argv[i]);
        const std::string& a = option.name;
        // The option's value: after "=", else the next argument.
        std::optional<std::string> given = option.value;
        // Called only in the branches of options that take a value, because the value may be the
        // next argument, which must not be used up for any other option.
        const auto value = [&] { return TakeOptionValue(option, argc, argv, i); };
        const auto needsValue = [&](const std::string& name) { return Usage(name + " needs a value"); };
        // Has to name the same options as the branches that call value(). One left out here would
        // have its "=VALUE" form refused, while a switch such as "--force=yes" is refused on
        // purpose instead of having its value ignored.
        const bool takesValue = a == "-f" || a == "--format" || a == "-o" || a == "--output-folder" || a == "--hoop" ||
                                a == "--note" || a == "--shv-folder";
        if (given && !takesValue)
            return Usage("option " + a + " takes no value");
        // This option, --version and --list-formats act as soon as they are reached: what follows
        // them is not parsed, but a bad option before them has already ended the run.
        if (a == "-h" || a == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--version") {
            return PrintVersion(kProgram);
        } else if (a == "--list-formats") {
            // The list covers formats read and written; the function passed in tells which endings
            // can be written, by the same lookup that -f uses.
            std::fputs(FormatListText([](const std::string& ending) { return FormatFromName(ending).has_value(); })
                           .c_str(),
                       stdout);
            return 0;
        } else if (a == "-f" || a == "--format") {
            const auto name = value();
            if (!name)
                return needsValue(a);
            // FormatFromName knows lower-case names only, so the name is lowered first and "-f
            // PES" works.
            const auto f = FormatFromName(AsciiLower(*name));
            if (!f) {
                // A name that is no output format may still be a kind of design file that can be
                // read. That case gets its own message, since "unknown format" would mislead.
                if (const FileKind* read = FileKindForName("." + AsciiLower(*name)); read != nullptr && read->readable && read->format)
                    return Usage(std::string(read->plainName) + " files are only read, not written (" +
                                 "--list-formats lists the formats written)");
                return Usage("unknown format " + *name + " (--list-formats lists them)");
            }
            options.format = *f;
        } else if (a == "-o" || a == "--output-folder") {
            const auto folder = value();
            if (!folder)
                return needsValue(a);
            options.outputFolder = *folder;
        } else if (a == "--create-folder") {
            createFolder = true;
        } else if (a == "--next-to-input") {
            options.nextToInput = true;
        } else if (a == "--hoop") {
            const auto text = value();
            if (!text)
                return needsValue(a);
            // Parsed into a local, so that options.hoop holds a value only after a good size was
            // read.
            CommonTypes::SizeI size;
            if (!ParseHoop(text->c_str(), size))
                return Usage("bad hoop size " + *text + " (WxH in mm)");
            options.hoop = size;
        } else if (a == "--no-hoop-check") {
            options.hoopTest = false;
        } else if (a == "--note") {
            const auto note = value();
            if (!note)
                return needsValue(a);
            options.extraNote = *note;
        } else if (a == "--no-combine") {
            options.processing.combine = false;
        } else if (a == "--no-remove-overlap") {
            options.processing.removeOverlap = false;
        } else if (a == "--no-color-sort") {
            options.processing.colorSort = false;
        } else if (a == "--no-optimize-stitch-length") {
            options.processing.optimizeStitchLength = false;
        } else if (a == "--turn") {
            options.turn = true;
        } else if (a == "--flip") {
            options.processing.flipDesign = true;
        } else if (a == "--force-damaged") {
            options.forceDamaged = true;
        } else if (a == "--force") {
            // --force and --no-clobber set the same field, so the later one on the command line
            // wins.
            options.existing = ExistingOutput::Replace;
        } else if (a == "--no-clobber") {
            options.existing = ExistingOutput::Skip;
        } else if (a == "--shv-folder") {
            const auto folder = value();
            if (!folder)
                return needsValue(a);
            options.shvFolder = *folder;
            shvFolderGiven = true;
        } else if (a == "--shv-usb") {
            options.shvUsb = true;
        } else if (a == "--notify") {
            // Reached by whatever matched no option above. A returned status ends the program;
            // without one the loop goes on and `arguments` holds the files so far.
            notify = true;
        } else if (const auto status = TakePositionalArgument(kProgram, a, argc, argv, i, arguments)) {
            return *status;
        }
    }
    if (arguments.empty())
        return Usage("no files given");
    // A stream is used up by its first reading, so a second "-" would find nothing left.
    if (std::count(arguments.begin(), arguments.end(), kStandardStream) > 1)
        return Usage("standard input (-) can be read only once");
    // Where the format table says the format has no field for notes, the note would be
    // dropped without a word.
    const StitchFormats::FormatRow* row = FormatRowOf(options.format);
    // Only a warning: the run goes on and the designs are converted without the note.
    if (!options.extraNote.empty() && (row == nullptr || !row->keepsNotes))
        std::fprintf(stderr, "qor-convert: %s files have no field for notes; --note is not kept.\n",
                     row != nullptr ? row->plainName : "these");
    if (options.nextToInput && options.format == Export::FormatShv)
        return Usage("--next-to-input does not apply to SHV, which goes onto the SHV medium");
    const bool readsStandardInput = std::find(arguments.begin(), arguments.end(), kStandardStream) != arguments.end();
    // Remembered here because outputFolder is replaced by a scratch folder below, after which the
    // "-" can no longer be seen.
    const bool toStandardOutput = options.outputFolder == kStandardStream;
    if (readsStandardInput && options.nextToInput)
        return Usage("--next-to-input has no folder for a design from standard input");
    if (toStandardOutput) {
        if (arguments.size() != 1)
            return Usage("-o - (standard output) takes one design");
        if (options.format == Export::FormatShv)
            return Usage("SHV goes onto the SHV medium, not to standard output");
        if (options.nextToInput)
            return Usage("--next-to-input and -o - exclude each other");
    }
    // The default folder is made; a folder the user names must be there, unless asked
    // for; a stick's folder is never made, since a missing one is a stick not mounted.
    bool folderNamed = !options.outputFolder.empty() || (options.format == Export::FormatShv && shvFolderGiven);
    // Standard input is read as a file of its own, standard output written from one.
    std::optional<PrivateFolder> scratch;
    // Goes with each message through ShowingStandardInput, so that the path of the temporary copy
    // can be shown as standard input.
    std::string spool;
    if (readsStandardInput || toStandardOutput) {
        // Lives until ConvertMain returns, so the spooled input and the result outlast both the
        // conversion and the copy to standard output.
        scratch.emplace();
        std::string error;
        const auto spooled =
            SpoolStandardInputArgument(arguments, scratch->path(), QORDesignFile::kDefaultMaxBytes, error);
        if (!spooled) {
            std::fprintf(stderr, "qor-convert: %s\n", error.c_str());
            return 1;
        }
        spool = *spooled;
        if (toStandardOutput) {
            // A subfolder keeps the result apart from a spooled input in the same scratch folder.
            // Clearing folderNamed, which the "-" had set, sends it to the MakeFolders branch
            // below instead of the check that the folder exists.
            options.outputFolder = scratch->path() + "/out/";
            options.existing = ExistingOutput::Replace;
            folderNamed = false;
        }
    }
    // The default has to be filled in before the SHV folder is copied from it: "-f shv" without
    // any folder then writes into the default output folder.
    if (options.outputFolder.empty())
        options.outputFolder = DefaultOutputFolder();
    if (!shvFolderGiven)
        options.shvFolder = options.outputFolder;
    // The one folder that this run writes to, and so the only one checked or made.
    const std::string& folder = options.format == Export::FormatShv ? options.shvFolder : options.outputFolder;
    if (!options.nextToInput && options.format == Export::FormatShv && options.shvUsb) {
        if (const auto problem = OutputFolderProblem(folder)) {
            std::fprintf(stderr, "qor-convert: %s; --shv-usb takes the folder of a mounted embroidery stick\n",
                         problem->c_str());
            // Nothing was tried, so all arguments count as failed: three files end with "0
            // converted, 0 skipped, 3 failed" and status 1.
            return Finish(0, 0, int(arguments.size()));
        }
    } else if (!options.nextToInput && folderNamed && !createFolder) {
        if (const auto problem = OutputFolderProblem(folder)) {
            std::fprintf(stderr, "qor-convert: %s; --create-folder creates it\n", problem->c_str());
            return Finish(0, 0, int(arguments.size()));
        }
    } else if (!options.nextToInput && !MakeFolders(folder)) {
        std::fprintf(stderr, "qor-convert: cannot create the output folder %s\n", folder.c_str());
        return Finish(0, 0, int(arguments.size()));
    }

    // What went wrong, for the notification.
    std::vector<std::string> problems;
    const FileList list = FilesFromArguments(arguments);
    // An argument that names no design to convert is one of the failures the summary
    // counts, and is worded as one, with what was wrong with it.
    for (const RejectedArgument& rejected : list.rejected) {
        const std::string line = ShowingStandardInput(FailedToConvertText(rejected.name, rejected.reason), spool);
        std::fprintf(stderr, "qor-convert: %s\n", line.c_str());
        problems.push_back(line);
    }
    // With nothing to convert the run ends here, before ConvertFiles, and the rejected arguments
    // are the failures.
    if (list.accepted.empty()) {
        if (notify)
            Notify("None of the selected items could be converted.", problems);
        return Finish(0, 0, int(list.rejected.size()));
    }

    // The progress line relies on carriage returns and an escape sequence, which would be clutter
    // in a log file or a pipe.
    const bool terminal = ::isatty(STDERR_FILENO) == 1;
    bool progressShown = false;
    ConvertCallbacks callbacks;
    callbacks.message = [&](const std::string& said) {
        const std::string text = ShowingStandardInput(said, spool);
        // Returns to the line's start and clears it, so that the message does not run into a
        // progress text still standing there.
        if (progressShown)
            std::fputs("\r\033[K", stderr);
        progressShown = false;
        std::fprintf(stderr, "qor-convert: %s\n", text.c_str());
        // Messages also come for designs that were converted, such as one about thread colours a
        // format cannot hold. The counts are therefore taken from the report and not from the
        // length of this list.
        problems.push_back(text);
    };
    // Otherwise `progress` stays empty; for a single file a counter would say nothing.
    if (terminal && list.accepted.size() > 1) {
        callbacks.progress = [&](int done, int total, const std::string& text) {
            std::fprintf(stderr, "\r\033[K[%d/%d] %s", done, total, text.c_str());
            // The empty text is the closing call: the counter just printed is wiped again and
            // nothing is marked as shown, so the summary starts on a clean line.
            progressShown = !text.empty();
            if (text.empty())
                std::fputs("\r\033[K", stderr);
            std::fflush(stderr);
        };
    }
    ConvertReport report = ConvertFiles(list.accepted, options, callbacks);
    if (toStandardOutput) {
        // The one file goes out; a design the format splits cannot.
        if (report.outputs.size() > 1) {
            // Goes through the same callback as the job's messages, so that the text also reaches
            // the notification. The report had counted the design as converted, which the next
            // lines correct.
            callbacks.message("the design is written as " + std::to_string(report.outputs.size()) +
                              " files, which standard output cannot take; give an output folder instead of -o -");
            report.converted = 0;
            report.failed = 1;
        } else if (report.outputs.size() == 1 && !CopyFileToStandardOutput(report.outputs.front())) {
            callbacks.message("cannot write the converted design to standard output");
            report.converted = 0;
            report.failed = 1;
        }
        // These paths lie in the scratch folder, and printing them would add text to the design
        // already sent to standard output.
        report.outputs.clear();
    }
    // Only the written paths go to standard output and all messages to standard error, so a script
    // can read the list directly.
    for (const std::string& out : report.outputs)
        std::printf("%s\n", out.c_str());
    // If one of three accepted files fails and one more argument was rejected, the run reports 2
    // failed.
    const int failed = report.failed + int(list.rejected.size());
    if (notify) {
        // Written files come first and problems after them; Notify's limit of ten lines applies to
        // both together.
        std::vector<std::string> lines = report.outputs;
        lines.insert(lines.end(), problems.begin(), problems.end());
        Notify(SummaryText(report.converted, report.skipped, failed), lines);
    }
    return Finish(report.converted, report.skipped, failed);
}

} // namespace QorSoftware::Services
