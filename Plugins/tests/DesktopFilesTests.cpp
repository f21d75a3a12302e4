// The desktop entries, the thumbnailer entry and the MIME types, checked with the
// freedesktop tools against a private data folder, and the install that puts them.
#include "SharedCode/FileTypes.h"
#include "StitchFormats/FormatTable.h"
#include "SharedCode/tests/ProgramRunner.h"
#include "SharedCode/tests/TestDesigns.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace {

using namespace QorSoftware::Services;
using namespace QorSoftware::Services::Testing;

const std::string kSource = QOR_SOURCE_DIR;
const std::string kDesktop = QOR_DESKTOP_DIR;

// A file that cannot be opened gives an empty string, so a missing entry shows up as a failed
// comparison in the caller.
std::string Slurp(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The search text is 10 characters long with its leading newline, so the value starts at at + 10
// and the search for the line's end starts one past that newline. In "[D]\nMimeType=a/b;\n" the
// match is at 3, the next newline at 17, and 17 - 3 - 10 = 4 characters are returned. Without a
// final newline the rest of the text is taken.
std::string MimeTypesOf(const std::string& entry)
{
    const std::string text = Slurp(entry);
    const auto at = text.find("\nMimeType=");
    return at == std::string::npos ? "" : text.substr(at + 10, text.find('\n', at + 1) - at - 10);
}

TEST(DesktopFiles, EntriesValidateAndOfferTheReadableKinds)
{
    ASSERT_TRUE(HaveTool("desktop-file-validate")) << "desktop-file-utils is in tools/deps.txt";
    std::string readable;
    std::set<std::string> seen;
    // Several kinds may share a MIME type, which is listed once, at its first readable kind.
    // Readability is tested before the insert, so an unreadable kind cannot use up a type that a
    // later readable kind needs.
    for (const FileKind& k : FileKinds())
        if (k.readable && seen.insert(k.mimeType).second)
            readable += std::string(k.mimeType) + ";";
    EXPECT_EQ(ReadableMimeTypes(), readable);
    for (const char* entry : {"/qor-convert.desktop", "/qor-info.desktop"}) {
        const RunResult r = RunProgram({"desktop-file-validate", kDesktop + entry});
        EXPECT_EQ(r.status, 0) << entry << r.out << r.err;
        // The validator can print remarks and still exit with 0, so its output has to be empty as
        // well.
        EXPECT_TRUE(r.out.empty()) << r.out;
        EXPECT_EQ(MimeTypesOf(kDesktop + entry), readable) << entry;
        EXPECT_NE(Slurp(kDesktop + entry).find("%F"), std::string::npos);
    }
    const std::string thumbnailer = Slurp(kDesktop + "/qor.thumbnailer");
    // The newlines on both sides make the whole line match, not just a part of a longer command.
    EXPECT_NE(thumbnailer.find("\nExec=qor-thumbnailer -s %s %i %o\n"), std::string::npos);
    EXPECT_EQ(MimeTypesOf(kDesktop + "/qor.thumbnailer"), readable);
}

TEST(DesktopFiles, EveryKindGetsItsMimeType)
{
    ASSERT_TRUE(HaveTool("update-mime-database") && HaveTool("xdg-mime")) << "shared-mime-info, xdg-utils";
    TempFolder t;
    std::filesystem::create_directories(t / "data/mime/packages");
    std::filesystem::create_directories(t / "system");
    // The database tool reads the descriptions in the packages folder below the folder it is
    // given, so the copy must be there before it runs.
    std::filesystem::copy_file(kDesktop + "/qor-embroidery.xml", t / "data/mime/packages/qor.xml");
    const RunResult update = RunProgram({"update-mime-database", t / "data/mime"});
    ASSERT_EQ(update.status, 0) << update.err;
    // The empty system folder keeps the machine's own MIME database out of the answers. The blank
    // session variables and the generic desktop keep xdg-mime from handing the question to a
    // particular desktop's tool.
    const std::vector<std::string> env = {"XDG_DATA_HOME=" + t / "data", "XDG_DATA_DIRS=" + t / "system",
                                          "XDG_CURRENT_DESKTOP=", "DE=generic", "KDE_FULL_SESSION=",
                                          "GNOME_DESKTOP_SESSION_ID="};
    for (const FileKind& k : FileKinds()) {
        // Endings that other programs own and the suite does not read get no glob.
        const bool claimed = k.extension != std::string("spx") && k.extension != std::string("krz");
        for (const std::string& name : {std::string("design.") + k.extension, std::string("UP.") + k.extension}) {
            std::string upper = name;
            if (name[0] == 'U')
                for (char& c : upper)
                    c = char(std::toupper(static_cast<unsigned char>(c)));
            // Every file gets the same four bytes, so the ending alone can tell the kinds apart.
            WriteBytes(t / upper, {0x01, 0x02, 0x03, 0x04});
            const RunResult r = RunProgram({"xdg-mime", "query", "filetype", t / upper}, env);
            EXPECT_EQ(r.status, 0) << upper << r.err;
            // Compares two truths: a claimed ending must give its type, and an unclaimed one must
            // not.
            EXPECT_EQ(r.out == std::string(k.mimeType) + "\n", claimed) << upper << r.out << r.err;
        }
    }
    // A file without an ending is known by its format's signature.
    for (const QorSoftware::StitchFormats::FormatRow& row : QorSoftware::StitchFormats::FormatRows()) {
        if (row.signature.empty())
            continue;
        std::vector<std::uint8_t> bytes(row.signature.begin(), row.signature.end());
        bytes.resize(bytes.size() + 64, 0);
        // A hyphen takes the place of the dot, so no pattern on the ending can match and the
        // leading bytes must decide.
        const std::string path = t / (std::string("renamed-") + row.UsualEnding());
        WriteBytes(path, bytes);
        const RunResult r = RunProgram({"xdg-mime", "query", "filetype", path}, env);
        EXPECT_EQ(r.out, std::string(row.mimeType) + "\n") << path << r.err;
    }
}

TEST(DesktopFiles, InstallPutsProgramsAndEntriesInTheirPlaces)
{
    TempFolder t;
    // Installs what the build folder already holds, since this command builds nothing, and the
    // prefix keeps it inside the temporary folder.
    const RunResult r = RunProgram({QOR_CMAKE_COMMAND, "--install", QOR_BINARY_DIR, "--prefix", t / "usr"}, {}, 300);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    for (const char* path : {"bin/qor-convert", "bin/qor-thumbnailer", "bin/qor-info", "bin/qor-video",
                             "lib/libSeamio.so", "share/applications/qor-convert.desktop",
                             "share/applications/qor-info.desktop", "share/applications/qor-video.desktop",
                             "share/thumbnailers/qor.thumbnailer", "share/mime/packages/qor-embroidery.xml",
                             "share/Skeinhub/Dirozarida1/System/system_cdb2.sqlite",
                             "share/Skeinhub/Dirozarida1/System/system_mtf.sqlite"})
        EXPECT_TRUE(FileExists(t / "usr" + "/" + path)) << path;
    ASSERT_TRUE(HaveTool("readelf"));
    for (const char* program : {"qor-convert", "qor-thumbnailer", "qor-info", "qor-video"}) {
        const std::string installed = t / "usr/bin/" + std::string(program);
        // No debug information (the build keeps its own).
        const RunResult sections = RunProgram({"readelf", "-S", "-W", installed});
        // Without this check a failed readelf would pass the next one, as its output would hold no
        // section names.
        EXPECT_EQ(sections.status, 0) << sections.err;
        EXPECT_EQ(sections.out.find(".debug_info"), std::string::npos) << program;
        // The stitch-pattern library, opened by name, is found in the prefix's library folder.
        const RunResult dynamic = RunProgram({"readelf", "-d", "-W", installed});
        // The loader replaces $ORIGIN with the program's own folder, so usr/bin/../lib leads to
        // the library checked above. The brackets make it the only path in the entry.
        EXPECT_NE(dynamic.out.find("[$ORIGIN/../lib]"), std::string::npos) << program << dynamic.out;
    }
}

} // namespace
