// The command line of qor-convert: converts design files into one machine format.
#include "Services/FinderConvert/ConvertProgram.h"
#include "Services/FinderConvert/ConvertJob.h"
#include "SharedCode/FileTypes.h"
#include "SharedCode/ProgramSetup.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

using namespace QorSoftware;
using namespace QorSoftware::Services;

namespace {

const char kUsage[] =
    "Usage: qor-convert [options] FILE|URI...\n"
    "Converts design files into one machine format.\n"
    "  -f, --format FMT        qh4 vp3 pes pec xxx shv vip hus jef sew exp pcs dst 10o (default vp3)\n"
    "  -o, --output-folder DIR where the converted files go (default ~/Skeinhub/My Designs)\n"
    "      --hoop WxH          hoop size in mm (default: the file's hoop, else 200x200)\n"
    "      --no-hoop-check     convert designs larger than the hoop\n"
    "      --note TEXT         put TEXT in front of each design's notes\n"
    "      --no-combine, --no-remove-overlap, --no-color-sort, --no-optimize-stitch-length,\n"
    "      --flip              processing before writing (all on but --flip)\n"
    "      --force             replace existing output files\n"
    "      --no-clobber        skip files whose output exists\n"
    "      --shv-folder DIR    the floppy folder SHV designs go to (default: the output folder)\n"
    "      --shv-usb           the SHV folder is an embroidery stick\n";

bool ParseHoop(const char* text, CommonTypes::SizeI& size)
{
    char* end = nullptr;
    const double w = std::strtod(text, &end);
    if (end == text || (*end != 'x' && *end != 'X'))
        return false;
    const char* h0 = end + 1;
    const double h = std::strtod(h0, &end);
    if (end == h0 || *end != '\0' || !(w > 0 && w <= 6500) || !(h > 0 && h <= 6500))
        return false;
    size = {int(w * 10 + 0.5), int(h * 10 + 0.5)};
    return true;
}

int Usage(const std::string& error)
{
    std::fprintf(stderr, "qor-convert: %s\n%s", error.c_str(), kUsage);
    return 2;
}

} // namespace

namespace QorSoftware::Services {

int ConvertMain(int argc, char** argv)
{
    InstallProgramServices();
    ConvertOptions options;
    bool shvFolderGiven = false;
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "qor-convert: %s needs a value\n", name);
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "-h" || a == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "-f" || a == "--format") {
            const auto f = FormatFromName(value("--format"));
            if (!f)
                return Usage(std::string("unknown format ") + argv[i]);
            options.format = *f;
        } else if (a == "-o" || a == "--output-folder") {
            options.outputFolder = value("--output-folder");
        } else if (a == "--hoop") {
            CommonTypes::SizeI size;
            if (!ParseHoop(value("--hoop"), size))
                return Usage(std::string("bad hoop size ") + argv[i] + " (WxH in mm)");
            options.hoop = size;
        } else if (a == "--no-hoop-check") {
            options.hoopTest = false;
        } else if (a == "--note") {
            options.extraNote = value("--note");
        } else if (a == "--no-combine") {
            options.processing.combine = false;
        } else if (a == "--no-remove-overlap") {
            options.processing.removeOverlap = false;
        } else if (a == "--no-color-sort") {
            options.processing.colorSort = false;
        } else if (a == "--no-optimize-stitch-length") {
            options.processing.optimizeStitchLength = false;
        } else if (a == "--flip") {
            options.processing.flipDesign = true;
        } else if (a == "--force") {
            options.existing = ExistingOutput::Replace;
        } else if (a == "--no-clobber") {
            options.existing = ExistingOutput::Skip;
        } else if (a == "--shv-folder") {
            options.shvFolder = value("--shv-folder");
            shvFolderGiven = true;
        } else if (a == "--shv-usb") {
            options.shvUsb = true;
        } else if (a == "--") {
            for (++i; i < argc; ++i)
                arguments.push_back(argv[i]);
        } else if (a.size() > 1 && a[0] == '-') {
            return Usage("unknown option " + a);
        } else {
            arguments.push_back(a);
        }
    }
    if (arguments.empty())
        return Usage("no files given");
    if (options.outputFolder.empty())
        options.outputFolder = DefaultOutputFolder();
    if (!shvFolderGiven)
        options.shvFolder = options.outputFolder;
    const std::string& folder = options.format == Export::FormatShv ? options.shvFolder : options.outputFolder;
    if (!MakeFolders(folder)) {
        std::fprintf(stderr, "qor-convert: cannot create the output folder %s\n", folder.c_str());
        return 1;
    }

    const FileList list = FilesFromArguments(arguments);
    for (const std::string& line : list.rejected)
        std::fprintf(stderr, "qor-convert: %s\n", line.c_str());
    if (list.accepted.empty()) {
        std::fprintf(stderr, "qor-convert: None of the selected items could be converted.\n");
        return 1;
    }

    const bool terminal = ::isatty(STDERR_FILENO) == 1;
    bool progressShown = false;
    ConvertCallbacks callbacks;
    callbacks.message = [&](const std::string& text) {
        if (progressShown)
            std::fputs("\r\033[K", stderr);
        progressShown = false;
        std::fprintf(stderr, "qor-convert: %s\n", text.c_str());
    };
    if (terminal && list.accepted.size() > 1) {
        callbacks.progress = [&](int done, int total, const std::string& text) {
            std::fprintf(stderr, "\r\033[K[%d/%d] %s", done, total, text.c_str());
            progressShown = !text.empty();
            if (text.empty())
                std::fputs("\r\033[K", stderr);
            std::fflush(stderr);
        };
    }
    const ConvertReport report = ConvertFiles(list.accepted, options, callbacks);
    for (const std::string& out : report.outputs)
        std::printf("%s\n", out.c_str());
    const int failed = report.failed + int(list.rejected.size());
    if (failed > 0)
        std::fprintf(stderr, "qor-convert: %d converted, %d skipped, %d failed\n", report.converted, report.skipped,
                     failed);
    return failed > 0 ? 1 : 0;
}

} // namespace QorSoftware::Services
