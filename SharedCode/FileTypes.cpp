/*
 * Builds one table of file kinds from the stitch format rows and the suite's other documents, and
 * tells from it what a file is, by its name or its leading bytes. The same table feeds the MIME
 * package, the MIME type lists and the plain text format list. Arguments of a program go through
 * PathFromArgument and InputFileProblem; FilesFromArguments then also asks for the kind, while
 * DocumentFilesFromArguments leaves it open. Lookups return pointers into the static table and
 * take the first match, so the order of its entries matters.
 */
#include "SharedCode/FileTypes.h"

#include "Fundamentals/Json/JsonNode.h"
#include "StitchFormats/FormatTable.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace QorSoftware::Services {

using StitchFormats::Format;

// Changes A to Z only and ignores the locale, so the bytes of UTF-8 characters pass through
// untouched.
std::string AsciiLower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return out;
}

// The table is built on the first call and never changed afterwards, so pointers to its entries
// stay valid while the program runs.
const std::vector<FileKind>& FileKinds()
{
    static const std::vector<FileKind> kinds = [] {
        std::vector<FileKind> out;
        // One kind per ending: a format with two endings gives two kinds with the same format id,
        // in the row's order. Lookups by format therefore find its first ending.
        for (const StitchFormats::FormatRow& row : StitchFormats::FormatRows())
            for (const StitchFormats::FormatEnding& e : row.endings)
                if (e.ending != nullptr)
                    out.push_back({e.ending, e.typeIdentifier, row.mimeType, PreviewRoute::Stitches, true,
                                   row.plainName, row.id});
        // These kinds carry no format, so lookups by format never yield them; they are found by
        // name only.
        const FileKind documents[] = {
            {"vod", "net.qorsoftware.files.vod", "application/x-qor-vod", PreviewRoute::Vod, false,
             "Qor digitizer object file", std::nullopt},
            {"krz", "net.qorsoftware.files.krz", "application/x-qor-krz", PreviewRoute::Krz, false,
             "Qor cross-stitch design", std::nullopt},
            {"bwd", "net.qorsoftware.files.bwd", "application/x-qor-bwd", PreviewRoute::Bwd, false,
             "Qor paint and draw document", std::nullopt},
            {"spx", "net.qorsoftware.vorn.spx", "application/x-qor-spx", PreviewRoute::Stitches, false,
             "Qor stitch pattern", std::nullopt},
        };
        out.insert(out.end(), std::begin(documents), std::end(documents));
        return out;
    }();
    return kinds;
}

// A kind without a format, or whose format has no row, counts as storing colours.
bool StoresThreadColours(const FileKind& kind)
{
    // As the format table says (Tajima, Melco and Toyota files hold colour changes only).
    const StitchFormats::FormatRow* row = kind.format ? StitchFormats::FindFormatRow(*kind.format) : nullptr;
    return row == nullptr || row->namesThreads;
}

namespace {

// Works character by character, so the ampersand of an entity just written is not escaped again.
// The double quote is covered because the results also go into attribute values.
std::string XmlEscaped(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// Endings that other programs own (Speex audio, synthesizer files) and the suite does
// not read yet: the suite claims no files by them.
bool EndingOfOtherPrograms(const FileKind& kind)
{
    // The exception holds only while the kind is unreadable: once the table marks it readable, its
    // ending is claimed like the others.
    static const std::string_view kEndings[] = {"spx", "krz"};
    return !kind.readable && std::find(std::begin(kEndings), std::end(kEndings), kind.extension) != std::end(kEndings);
}

// A magic value as shared-mime-info reads it: printable ASCII as is, other bytes and the
// backslash as escapes.
std::string MagicValue(std::string_view bytes)
{
    static const char* const kHex = "0123456789abcdef";
    std::string out;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7F && b != '\\') {
            out += c;
        } else {
            // Two hex digits, high half first: byte 0x1A gives 1 and 10, written as \x1a.
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 15];
        }
    }
    // XML escaping comes last, so a quote or ampersand among the printable bytes cannot break the
    // attribute.
    return XmlEscaped(out);
}

} // namespace

// Writes one mime-type element per distinct MIME type. The first kind that has the type supplies
// the comment and the signature; the endings are gathered from all kinds sharing it.
std::string MimePackageXml()
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<!-- The design files of the Qor embroidery suite: its own formats and the machine formats "
                      "it reads. Written from the format table at build time. -->\n"
                      "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    const std::vector<FileKind>& kinds = FileKinds();
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const FileKind& kind = kinds[i];
        // Stays true only if no earlier kind has this MIME type; otherwise the type was already
        // written in full at that kind.
        bool first = true;
        for (std::size_t j = 0; j < i; ++j)
            first = first && std::string_view(kinds[j].mimeType) != kind.mimeType;
        if (!first)
            continue;
        xml += "  <mime-type type=\"" + XmlEscaped(kind.mimeType) + "\">\n";
        xml += "    <comment>" + XmlEscaped(kind.plainName) + "</comment>\n";
        xml += "    <generic-icon name=\"image-x-generic\"/>\n";
        if (kind.format) {
            const StitchFormats::FormatRow* row = StitchFormats::FindFormatRow(*kind.format);
            if (row != nullptr && !row->signature.empty())
                xml += "    <magic priority=\"50\">\n      <match type=\"string\" offset=\"0\" value=\"" +
                       MagicValue(row->signature) + "\"/>\n    </magic>\n";
        }
        // Starting at i is enough, since no earlier kind shares the type. Weight 60 lies above the
        // default of 50, so these endings win over a default-weight pattern for the same ending.
        for (std::size_t j = i; j < kinds.size(); ++j)
            if (std::string_view(kinds[j].mimeType) == kind.mimeType && !EndingOfOtherPrograms(kinds[j]))
                xml += "    <glob pattern=\"*." + XmlEscaped(kinds[j].extension) + "\" weight=\"60\"/>\n";
        xml += "  </mime-type>\n";
    }
    xml += "</mime-info>\n";
    return xml;
}

std::string ReadableMimeTypes()
{
    std::string list;
    for (const FileKind& kind : FileKinds()) {
        // The closing semicolon is part of the search, so a type that is merely the beginning of a
        // longer one already listed is not mistaken for a repeat.
        const std::string entry = std::string(kind.mimeType) + ";";
        if (kind.readable && list.find(entry) == std::string::npos)
            list += entry;
    }
    return list;
}

// Goes by the preview route alone and does not ask whether the kind is readable.
std::string VodMimeTypes()
{
    std::string list;
    for (const FileKind& kind : FileKinds()) {
        const std::string entry = std::string(kind.mimeType) + ";";
        if (kind.route == PreviewRoute::Vod && list.find(entry) == std::string::npos)
            list += entry;
    }
    return list;
}

// Starts from the readable types and adds those of the Vod route; searching the joined list keeps
// a type from appearing twice.
std::string EditorMimeTypes()
{
    std::string list = ReadableMimeTypes();
    for (const FileKind& kind : FileKinds()) {
        const std::string entry = std::string(kind.mimeType) + ";";
        if (kind.route == PreviewRoute::Vod && list.find(entry) == std::string::npos)
            list += entry;
    }
    return list;
}

namespace {

const char* StopKeepingText(StitchFormats::StopKeeping stops)
{
    switch (stops) {
    case StitchFormats::StopKeeping::OwnCode: return "stop code";
    case StitchFormats::StopKeeping::SameThreadChange: return "colour change to the same thread";
    case StitchFormats::StopKeeping::ColourChange: return "colour change";
    // None leaves the switch for the shared return below, which also answers for a value outside
    // the enumerators.
    case StitchFormats::StopKeeping::None: break;
    }
    return "none";
}

} // namespace

std::string FormatListMarkdown()
{
    std::string text = "| Format | Endings | Read | Written | Stops |\n|---|---|---|---|---|\n";
    for (const StitchFormats::FormatRow& row : StitchFormats::FormatRows()) {
        std::string endings;
        // Joins the endings with their dots, so "a" and "b" become ".a, .b"; unused slots of the
        // row are null and skipped.
        for (const StitchFormats::FormatEnding& e : row.endings)
            if (e.ending != nullptr)
                endings += (endings.empty() ? "." : ", .") + std::string(e.ending);
        text += "| " + std::string(row.plainName) + " | " + endings + " | yes | " + (row.writable ? "yes" : "no") +
                " | " + StopKeepingText(row.stops) + " |\n";
    }
    return text;
}

// Replaces what stands between the two markers and keeps the markers themselves, so the result can
// be passed in again. A missing marker, or an end before the begin, gives nullopt.
std::optional<std::string> WithFormatList(const std::string& readme)
{
    const auto begin = readme.find(kFormatListBegin);
    const auto end = readme.find(kFormatListEnd);
    if (begin == std::string::npos || end == std::string::npos || end < begin)
        return std::nullopt;
    const auto from = begin + std::string(kFormatListBegin).size();
    return readme.substr(0, from) + FormatListMarkdown() + readme.substr(end);
}

// Compares the lowered file name with each ending, dot included, so "FLOWER.QH4" matches "qh4" but
// "myqh4" does not. The table's endings must be lower case, as only the name is lowered.
// Directories are cut off first, so a dot in a folder's name has no effect.
const FileKind* FileKindForName(std::string_view name)
{
    const std::string lower = AsciiLower(FileNameOf(name));
    for (const FileKind& kind : FileKinds()) {
        const std::string ending = std::string(".") + kind.extension;
        if (lower.size() >= ending.size() && lower.compare(lower.size() - ending.size(), ending.size(), ending) == 0)
            return &kind;
    }
    return nullptr;
}

const FileKind* FileKindForBytes(std::span<const std::uint8_t> leading)
{
    const StitchFormats::FormatRow* row = StitchFormats::FindFormatRowOfSignature(leading);
    if (row == nullptr)
        return nullptr;
    for (const FileKind& kind : FileKinds())
        if (kind.format == row->id)
            return &kind;
    return nullptr;
}

// The number of leading bytes a caller must supply so that even the longest signature can be
// compared in full.
std::size_t KindBytes()
{
    return StitchFormats::LongestSignature();
}

// A file that cannot be opened is not an error here: no bytes are passed on, and the kind is then
// sought with an empty beginning and the name.
const FileKind* FileKindOfFile(const std::string& path)
{
    std::vector<std::uint8_t> leading(KindBytes());
    ssize_t got = 0;
    // O_NONBLOCK keeps the open from waiting on a named pipe that has no writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        // Read on after a partial read, until the bytes are in or the file ends.
        while (std::size_t(got) < leading.size()) {
            const ssize_t n = ::read(fd, leading.data() + got, leading.size() - std::size_t(got));
            if (n <= 0)
                break;
            got += n;
        }
        ::close(fd);
    }
    return FileKindOf({leading.data(), static_cast<std::size_t>(std::max<ssize_t>(got, 0))}, path);
}

// Bytes win over the name when they disagree: a file called a.vod whose format is identified gets
// the first kind of that format, because the vod kind has none. With no format identified, the
// name alone decides and may give null.
const FileKind* FileKindOf(std::span<const std::uint8_t> leading, std::string_view name)
{
    // The format is the loader's own decision; the name still tells the suite's other
    // documents and which spelling of a format's ending the file has.
    const std::optional<Format> format = StitchFormats::Identify(leading, name);
    const FileKind* named = FileKindForName(name);
    // When the name already belongs to the identified format, its own kind is kept, so a file with
    // a format's second ending is not reported under the first.
    if (!format || (named != nullptr && named->format == format))
        return named;
    for (const FileKind& kind : FileKinds())
        if (kind.format == format)
            return &kind;
    return nullptr;
}

std::string TypeIdentifierForFileName(std::string_view name)
{
    const FileKind* kind = FileKindForName(name);
    return kind != nullptr ? kind->typeIdentifier : std::string();
}

// Accepts formats up to Art in the enum's order, so a new enumerator's position decides whether it
// can be imported. The text must match exactly; case is not folded.
std::optional<Format> ImportFormatForType(std::string_view type)
{
    // The machine formats by their usual ending's type identifier or the ending itself.
    for (const StitchFormats::FormatRow& row : StitchFormats::FormatRows())
        if (row.id <= StitchFormats::Art && (type == row.endings[0].typeIdentifier || type == row.UsualEnding()))
            return row.id;
    return std::nullopt;
}

std::optional<std::string> PathFromArgument(std::string_view argument)
{
    if (argument.substr(0, 5) != "file:")
        return argument.find("://") == std::string_view::npos ? std::optional<std::string>(std::string(argument))
                                                              : std::nullopt;
    std::string_view rest = argument.substr(5);
    if (rest.substr(0, 2) == "//") {
        rest.remove_prefix(2);
        const auto slash = rest.find('/');
        if (slash == std::string_view::npos)
            return std::nullopt;
        // Only an empty host or localhost means this machine; the slash stays in rest as the start
        // of the path.
        const std::string_view host = rest.substr(0, slash);
        if (!host.empty() && host != "localhost")
            return std::nullopt;
        rest.remove_prefix(slash);
    }
    if (rest.empty() || rest.front() != '/')
        return std::nullopt;
    std::string path;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        // An unescaped question mark or hash begins the query or fragment, which is no part of the
        // path.
        if (rest[i] == '?' || rest[i] == '#')
            break;
        if (rest[i] != '%') {
            path += rest[i];
            continue;
        }
        // Both digits must lie within the text: in "/a%2" the second is past the end, gives -1 and
        // the argument is refused. %00 is refused too, since a zero byte would end the path early
        // in the C calls that take it.
        const int hi = i + 2 < rest.size() ? Json::asHex(rest[i + 1]) : -1;
        const int lo = i + 2 < rest.size() ? Json::asHex(rest[i + 2]) : -1;
        if (hi < 0 || lo < 0 || (hi == 0 && lo == 0))
            return std::nullopt;
        // Each escape gives one byte, %20 being 2 * 16 + 0 = 32, a space; a multi-byte UTF-8
        // character is put together from successive escapes.
        path += char(hi * 16 + lo);
        i += 2;
    }
    return path;
}

// Nullopt means that a regular file is there. stat follows symbolic links, so a link to a regular
// file passes. Whether the contents may be read is not tested here.
std::optional<std::string> InputFileProblem(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        switch (errno) {
        case ENOENT:
        case ENOTDIR: return "no such file";
        case ELOOP: return "symbolic link loop";
        case EACCES: return "permission denied";
        case ENAMETOOLONG: return "name too long";
        default: return std::string("cannot be read (") + std::strerror(errno) + ")";
        }
    }
    if (!S_ISREG(info.st_mode))
        return "not a regular file";
    return std::nullopt;
}

// Sorts each argument into accepted or rejected, keeping the given order within both lists. The
// cheap checks come first, and the file is opened for its kind only after it proved to be a
// regular file. An argument that gives no path is reported as typed, the others by their decoded
// path.
FileList FilesFromArguments(const std::vector<std::string>& arguments)
{
    FileList list;
    for (const std::string& argument : arguments) {
        const std::optional<std::string> path = PathFromArgument(argument);
        if (!path) {
            list.rejected.push_back({argument, "not a local file"});
            continue;
        }
        if (const auto problem = InputFileProblem(*path)) {
            list.rejected.push_back({*path, *problem});
            continue;
        }
        const FileKind* kind = FileKindOfFile(*path);
        if (kind == nullptr || !kind->readable) {
            list.rejected.push_back({*path, kind == nullptr ? "unknown kind of file" : "not a design file this program reads"});
            continue;
        }
        list.accepted.push_back(*path);
    }
    return list;
}

// An empty writes function counts as writing nothing. Kinds neither read nor written are left out
// of the list.
std::string FormatListText(const std::function<bool(const std::string& ending)>& writes)
{
    const auto column = [](std::string text, std::size_t width) {
        // Pads to the width but keeps at least one space: "vod" in a column of 8 gets five, while
        // a text of 30 in a column of 26 grows to 31, so columns never run together.
        text.resize(std::max(text.size() + 1, width), ' ');
        return text;
    };
    std::string out = column("FORMAT", 8) + column("READ", 6) + column("WRITE", 7) + column("MIME TYPE", 26) + "NAME\n";
    for (const FileKind& kind : FileKinds()) {
        const bool written = writes && writes(kind.extension);
        if (!kind.readable && !written)
            continue;
        out += column(kind.extension, 8) + column(kind.readable ? "yes" : "no", 6) + column(written ? "yes" : "no", 7) +
               column(kind.mimeType, 26) + kind.plainName + "\n";
    }
    return out;
}

std::string FileNameOf(std::string_view path)
{
    const auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Only the last ending goes: "a.b.qh4" gives "a.b". A name whose only dot comes first, such as
// ".qh4", is kept whole so the stem is not empty.
std::string StemOf(std::string_view path)
{
    const std::string name = FileNameOf(path);
    const auto dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// Bad arguments are reported on stderr and skipped, so the good ones still open. The kind of file
// is not checked here.
std::vector<std::string> DocumentFilesFromArguments(const char* programName, const std::vector<std::string>& arguments)
{
    std::vector<std::string> files;
    for (const auto& argument : arguments) {
        const auto path = PathFromArgument(argument);
        if (!path) {
            std::fprintf(stderr, "%s: %s: not a local file\n", programName, argument.c_str());
            continue;
        }
        if (const auto problem = InputFileProblem(*path)) {
            std::fprintf(stderr, "%s: %s: %s\n", programName, path->c_str(), problem->c_str());
            continue;
        }
        std::error_code ec;
        // Made absolute so the path no longer depends on the working directory, and tidied as text
        // only: from /home, "x/../d.qh4" becomes "/home/d.qh4". If that fails, the path is used as
        // given.
        const auto absolute = std::filesystem::absolute(*path, ec);
        files.push_back(ec ? *path : absolute.lexically_normal().string());
    }
    return files;
}

} // namespace QorSoftware::Services
