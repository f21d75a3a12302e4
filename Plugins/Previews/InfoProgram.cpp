/*
 * Turns command line arguments into a report on each readable design, as text, JSON, or an HTML
 * property page. InfoMain checks the options, copies standard input to a private file when asked,
 * then reads each accepted file into a fresh QORDrawDocument. Text and JSON are gathered in a list
 * and printed after the loop, while a page is written at once by WritePage, either directly or
 * through OpenPage, which then starts the desktop's opener. Messages go to standard error, so
 * standard output carries only results. A file that fails to read is counted and the others still
 * run; the count decides the exit status.
 */
#include "Plugins/Previews/InfoProgram.h"

#include "Platform/Foundation/SaveTransaction.h"
#include "Plugins/Previews/DesignMetadata.h"
#include "Plugins/Previews/MinimalSettingsProvider.h"
#include "Plugins/Previews/PropertyPage.h"
#include "Plugins/Previews/ThumbnailOutput.h"
#include "SharedCode/DesignFile.h"
#include "SharedCode/FileTypes.h"
#include "SharedCode/ProgramSetup.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <spawn.h>
#include <sys/wait.h>
#include <filesystem>
#include <string>
#include <vector>

// Handed to posix_spawnp so that the opener inherits this process's environment, which it needs to
// find the user's desktop session.
extern char** environ;

namespace QorSoftware::Previews {

namespace {

const char kUsage[] = "Usage: qor-info [--json] FILE|URI...\n"
                      "       qor-info --html PAGE.html [--inline] FILE|URI\n"
                      "Prints the stitch and colour counts, size, notes, settings and colours of design files.\n"
                      "  --json          JSON instead of text (an array for several files)\n"
                      "  --html PAGE     writes the property page, its pictures as PNG files beside it\n"
                      "  --inline        with --html: the pictures inside the page as data: URIs\n"
                      "FILE - reads a design from standard input; --html - writes the page (pictures\n"
                      "inside) to standard output.\n"
                      "  --open          shows each file's property page in the desktop's browser\n"
                      "  -h, --help      this text\n"
                      "  --version       the suite's version\n";

int Usage(const std::string& error)
{
    return Services::UsageError("qor-info", error);
}

// Keeps the trailing slash, so a file name can be appended directly: "out/page.html" gives "out/"
// and "/page.html" gives "/". A bare "page.html" gives an empty string, which leaves the appended
// name relative to the current folder.
std::string FolderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Builds the page, then settles where its pictures live: inside it as data URIs, or as files
// staged next to it. For standard output the caller must pass inlinePictures as true, since that
// path returns without committing and staged pictures would never be written. False means the
// write or the commit failed.
bool WritePage(const QORDrawDocument& document, const std::string& pagePath, bool inlinePictures, bool coloursAssumed)
{
    Attachments attachments;
    std::string page = GenerateHTMLPreview(document, attachments, coloursAssumed);
    // The preview picture is added here because GenerateHTMLPreview attaches only the thread
    // pictures. Without an image the page is made without this attachment.
    if (document.image)
        attachments["qorPreviewImage.png"] = {"image/png", PngBytes(*document.image)};
    const std::string stem = Services::StemOf(pagePath);
    std::map<std::string, std::string> references;
    QorPlatform::Foundation::SaveTransaction save;
    for (const auto& [name, attachment] : attachments) {
        if (inlinePictures) {
            references[name] = DataUri(attachment);
        } else {
            // The reference is escaped because it goes into the page's markup, while the file name
            // staged below stays raw. With the stem "rose", ThreadImage0.png becomes
            // "rose-ThreadImage0.png" in the page's own folder, so pages with different stems do
            // not share pictures.
            references[name] = EscapeHtml(stem + "-" + name);
            save.Stage(FolderOf(pagePath) + stem + "-" + name, attachment.data);
        }
    }
    ResolveAttachments(page, references);
    // A short write or a failed flush counts as failure. Without the flush, an error on data still
    // held in the buffer, such as a full disk, would go unnoticed here.
    if (pagePath == Services::kStandardStream)
        return std::fwrite(page.data(), 1, page.size(), stdout) == page.size() && std::fflush(stdout) == 0;
    // The page joins the same transaction as its pictures, and the single Commit below gives one
    // result for the whole set.
    save.Stage(pagePath, page);
    return save.Commit();
}

std::string PlainFormatName(const Services::FileKind* kind)
{
    // An unknown kind gives an empty name, so callers can pass on a null kind without a check of
    // their own.
    return kind != nullptr ? kind->plainName : "";
}

// The page in a private folder, shown by the desktop's opener; false (and said) when
// either fails.
bool OpenPage(const QORDrawDocument& document, const std::string& input, bool coloursAssumed)
{
    const std::string folder = PrivateDebugFolder();
    if (folder.empty()) {
        std::fprintf(stderr, "qor-info: no private folder for the page of %s\n", input.c_str());
        return false;
    }
    const std::string page = folder + "/qor-info-" + Services::FileNameOf(input) + ".html";
    // The pictures go inside the page, so the one file is all the browser has to load.
    if (!WritePage(document, page, true, coloursAssumed)) {
        const std::string why = QorPlatform::Foundation::SaveTransaction::LastFailure();
        std::fprintf(stderr, "qor-info: cannot write %s\n", (why.empty() ? page : why).c_str());
        return false;
    }
    // The array must end in a null pointer. The casts are there because the call takes non-const
    // char pointers; page has to outlive the call, as its buffer is passed directly.
    char* argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(page.c_str()), nullptr};
    pid_t pid = 0;
    int status = 0;
    // posix_spawnp returns an error number, not -1, so any nonzero value is a failure. Waiting for
    // the child leaves no zombie and gives its status; being killed by a signal or exiting with a
    // nonzero code both count as not opened.
    if (::posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0 || ::waitpid(pid, &status, 0) != pid ||
        !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "qor-info: the desktop could not open %s\n", page.c_str());
        return false;
    }
    return true;
}

} // namespace

int InfoMain(int argc, char** argv)
{
    Services::CapResources(2ull << 30, 60, 124, "qor-info");
    const Services::ProgramLifetime lifetime;
    // Done before any design is read, so that the reading code finds the previews' provider in
    // place.
    InitSettingsProvider_Once();
    bool json = false, inlinePictures = false, open = false;
    std::string htmlPath;
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Help and version act as soon as they are met, so options after them are not looked at,
        // while an error in an earlier argument is reported first.
        if (a == "-h" || a == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--version") {
            return Services::PrintVersion("qor-info");
        } else if (a == "--json") {
            json = true;
        } else if (a == "--html") {
            if (i + 1 >= argc)
                return Usage("--html needs a file name");
            // The next argument is taken as it stands, even with a leading dash, which is what
            // lets "--html -" name standard output.
            htmlPath = argv[++i];
        } else if (a == "--inline") {
            inlinePictures = true;
        } else if (a == "--open") {
            // Only remembered here; clashes with other options are checked after the loop, so the
            // order of options does not matter.
            open = true;
        } else if (const auto status = Services::TakePositionalArgument("qor-info", a, argc, argv, i, arguments)) {
            // A value is an exit status that ends the program; an empty result lets the loop go
            // on.
            return *status;
        }
    }
    if (arguments.empty())
        return Usage("no files given");
    if (std::count(arguments.begin(), arguments.end(), Services::kStandardStream) > 1)
        return Usage("standard input (-) can be read only once");
    if (!htmlPath.empty() && (json || arguments.size() != 1))
        return Usage("--html takes one file and no --json");
    // Standard output takes one file: the pictures go inside the page.
    if (htmlPath == Services::kStandardStream)
        inlinePictures = true;
    if (open && (json || !htmlPath.empty()))
        return Usage("--open takes no --json or --html");

    // A design on standard input is read as a file of its own.
    std::optional<Services::PrivateFolder> scratch;
    std::string spool;
    if (std::find(arguments.begin(), arguments.end(), Services::kStandardStream) != arguments.end()) {
        // scratch is declared outside this block so that the folder object lives until InfoMain
        // returns, past the loop that reads the copy.
        scratch.emplace();
        std::string error;
        const auto spooled = Services::SpoolStandardInputArgument(arguments, scratch->path(),
                                                                  Services::QORDesignFile::kDefaultMaxBytes, error);
        if (!spooled) {
            std::fprintf(stderr, "qor-info: %s\n", error.c_str());
            return 1;
        }
        spool = *spooled;
    }
    // Passes message text through with the spool path, so that the user is told of standard input
    // and not of a temporary file. spool stays empty when standard input is not used.
    const auto shown = [&](const std::string& text) { return Services::ShowingStandardInput(text, spool); };
    const Services::FileList list = Services::FilesFromArguments(arguments);
    // Rejected arguments count as failures from the start, so the exit status is 1 even if every
    // accepted file reads well.
    int failed = int(list.rejected.size());
    for (const Services::RejectedArgument& rejected : list.rejected)
        std::fprintf(stderr, "qor-info: %s\n", shown(rejected.Line()).c_str());
    std::vector<std::string> outputs;
    for (const std::string& path : list.accepted) {
        QORDrawDocument document;
        // Only pages show the picture. Text and JSON leave the size at 0 by 0, which makes none
        // and saves the drawing.
        if (!htmlPath.empty() || open) {
            document.imageWidth = 300;
            document.imageHeight = 300;
        }
        bool read = false;
        // An exception from one file is reported like an ordinary read failure, so the files after
        // it are still handled.
        try {
            read = document.readFromPath(path);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "qor-info: %s: %s\n", shown(path).c_str(), Services::UnreadableDesignText(e.what()).c_str());
            ++failed;
            continue;
        }
        if (!read) {
            std::fprintf(stderr, "qor-info: %s: %s\n", shown(path).c_str(),
                         Services::UnreadableDesignText(document.loadError()).c_str());
            ++failed;
            continue;
        }
        // A warning is not a failure: the design was read, is still reported, and does not change
        // the exit status.
        if (!document.loadWarning().empty())
            std::fprintf(stderr, "qor-info: %s: %s\n", shown(path).c_str(), document.loadWarning().c_str());
        // The kind the loader read it as: its leading bytes first, then its name.
        const Services::FileKind* kind = Services::FileKindOfFile(path);
        const std::string type = kind != nullptr ? kind->typeIdentifier : std::string();
        // An unknown kind is not marked as assumed; the mark needs a known kind that stores no
        // thread colours.
        const bool assumed = kind != nullptr && !Services::StoresThreadColours(*kind);
        if (!htmlPath.empty()) {
            if (!WritePage(document, htmlPath, inlinePictures, assumed)) {
                const std::string why = QorPlatform::Foundation::SaveTransaction::LastFailure();
                std::fprintf(stderr, "qor-info: cannot write %s\n", (why.empty() ? htmlPath == Services::kStandardStream ? std::string("standard output") : htmlPath : why).c_str());
                return 1;
            }
            // The path is printed for the caller's use, but not when the page itself went to
            // standard output, where it would be added to the HTML.
            if (htmlPath != Services::kStandardStream)
                std::printf("%s\n", htmlPath.c_str());
            return 0;
        }
        if (open) {
            if (!OpenPage(document, path, assumed))
                ++failed;
            continue;
        }
        if (json) {
            std::error_code ec;
            // Normalising works on the text alone, so "/a/b/../c" becomes "/a/c" without looking
            // at links. If no absolute path can be made, the path is shown as given.
            const std::filesystem::path full = std::filesystem::absolute(path, ec).lexically_normal();
            const std::string shownPath = path == spool ? std::string(Services::kStandardStream)
                                          : ec                ? path
                                                              : full.string();
            outputs.push_back(InfoJson(document, {shownPath, PlainFormatName(kind), type, assumed}));
        } else {
            outputs.push_back(InfoText(document, PlainFormatName(kind), assumed));
        }
    }
    if (json) {
        std::fputs("[\n", stdout);
        for (std::size_t i = 0; i < outputs.size(); ++i) {
            std::string text = outputs[i];
            // The last character of each entry but the final one is overwritten by the comma, and
            // a new line break follows. This relies on InfoJson returning text that is not empty
            // and ends in a line break. With no entries the output is still a valid empty array.
            if (i + 1 < outputs.size())
                text.back() = ',';
            std::fputs((text + (i + 1 < outputs.size() ? "\n" : "")).c_str(), stdout);
        }
        std::fputs("]\n", stdout);
    } else {
        for (std::size_t i = 0; i < outputs.size(); ++i)
            std::printf("%s%s", i > 0 ? "\n" : "", outputs[i].c_str());
    }
    return failed > 0 ? 1 : 0;
}

} // namespace QorSoftware::Previews
