// Writes the desktop's files that list the suite's file kinds, at build time, so that
// their lists come from the format table alone:
//   qor_write_file_kinds mime OUTPUT             the shared-mime-info package
//   qor_write_file_kinds entry TEMPLATE OUTPUT   a desktop or thumbnailer entry, with
//                                                @QOR_MIME_TYPES@ replaced by the readable types,
//                                                @QOR_EDITOR_MIME_TYPES@ by those the editor opens,
//                                                @QOR_VOD_MIME_TYPES@ by the digitizer's
//   qor_write_file_kinds readme README.md        the README's format table brought up to date
#include "SharedCode/FileTypes.h"

#include "Platform/Foundation/SaveTransaction.h"

#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

namespace {

constexpr const char* kMimeTypesMark = "@QOR_MIME_TYPES@";
constexpr const char* kEditorMimeTypesMark = "@QOR_EDITOR_MIME_TYPES@";
constexpr const char* kVodMimeTypesMark = "@QOR_VOD_MIME_TYPES@";

bool WriteText(const std::string& path, const std::string& text)
{
    QorPlatform::Foundation::SaveTransaction save;
    return save.Stage(path, std::string_view(text)) && save.Commit();
}

} // namespace

int main(int argc, char** argv)
{
    using namespace QorSoftware::Services;
    const std::string what = argc > 1 ? argv[1] : "";
    if (what == "mime" && argc == 3) {
        if (WriteText(argv[2], MimePackageXml()))
            return 0;
        std::cerr << argv[2] << ": cannot be written\n";
        return 1;
    }
    if (what == "entry" && argc == 4) {
        std::ifstream in(argv[2], std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string entry = text.str();
        struct Mark {
            const char* text;
            std::string (*types)();
        };
        const Mark marks[] = {{kEditorMimeTypesMark, EditorMimeTypes}, {kVodMimeTypesMark, VodMimeTypes},
                              {kMimeTypesMark, ReadableMimeTypes}};
        const Mark* found = nullptr;
        std::size_t at = std::string::npos;
        for (const Mark& mark : marks)
            if (!found && (at = entry.find(mark.text)) != std::string::npos)
                found = &mark;
        if (!in || !found) {
            std::cerr << argv[2] << ": no template with " << kMimeTypesMark << "\n";
            return 1;
        }
        entry.replace(at, std::strlen(found->text), found->types());
        if (WriteText(argv[3], entry))
            return 0;
        std::cerr << argv[3] << ": cannot be written\n";
        return 1;
    }
    if (what == "readme" && argc == 3) {
        std::ifstream in(argv[2], std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const std::optional<std::string> updated = WithFormatList(text.str());
        if (!in || !updated) {
            std::cerr << argv[2] << ": no format table marks\n";
            return 1;
        }
        if (WriteText(argv[2], *updated))
            return 0;
        std::cerr << argv[2] << ": cannot be written\n";
        return 1;
    }
    std::cerr << "usage: qor_write_file_kinds mime OUTPUT | entry TEMPLATE OUTPUT | readme README.md\n";
    return 2;
}
