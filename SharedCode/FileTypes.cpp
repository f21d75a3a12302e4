#include "SharedCode/FileTypes.h"

#include "Fundamentals/Json/JsonNode.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace QorSoftware::Services {

using StitchFormats::Format;

std::string AsciiLower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return out;
}

const std::vector<FileKind>& FileKinds()
{
    static const std::vector<FileKind> kinds = {
        {"qh4", "net.qorsoftware.files.qh4", "application/x-qor-qh4", PreviewRoute::Stitches, true},
        {"vod", "net.qorsoftware.files.vod", "application/x-qor-vod", PreviewRoute::Vod, false},
        {"krz", "net.qorsoftware.files.krz", "application/x-qor-krz", PreviewRoute::Krz, false},
        {"bwd", "net.qorsoftware.files.bwd", "application/x-qor-bwd", PreviewRoute::Bwd, false},
        {"spx", "net.qorsoftware.vorn.spx", "application/x-qor-spx", PreviewRoute::Stitches, false},
        {"zk3", "net.qorsoftware.vorn.zk3", "application/x-qor-zk3", PreviewRoute::Stitches, false},
        {"vp3", "net.qorsoftware.vorn.vp3", "application/x-qor-vp3", PreviewRoute::Stitches, true},
        {"vip", "net.qorsoftware.vorn.vip", "application/x-qor-vip", PreviewRoute::Stitches, true},
        {"hus", "net.qorsoftware.vorn.hus", "application/x-qor-hus", PreviewRoute::Stitches, true},
        {"pcs", "net.qorsoftware.vorn.pcs", "application/x-qor-pcs", PreviewRoute::Stitches, true},
        {"dxw", "net.qorsoftware.vorn.dxw", "application/x-qor-dxw", PreviewRoute::Stitches, true},
        {"shv", "net.qorsoftware.vorn.shv", "application/x-qor-shv", PreviewRoute::Stitches, true},
        {"art", "net.qorsoftware.vorn.art", "application/x-qor-art", PreviewRoute::Stitches, true},
        {"pes", "net.qorsoftware.vorn.pes", "application/x-qor-pes", PreviewRoute::Stitches, true},
        {"pec", "net.qorsoftware.vorn.pec", "application/x-qor-pec", PreviewRoute::Stitches, true},
        {"xxx", "net.qorsoftware.vorn.xxx", "application/x-qor-xxx", PreviewRoute::Stitches, true},
        {"jef", "net.qorsoftware.vorn.jef", "application/x-qor-jef", PreviewRoute::Stitches, true},
        {"sew", "net.qorsoftware.vorn.sew", "application/x-qor-sew", PreviewRoute::Stitches, true},
        {"exp", "exp", "application/x-qor-exp", PreviewRoute::Stitches, true},
        {"dst", "net.qorsoftware.vorn.dst", "application/x-qor-dst", PreviewRoute::Stitches, true},
        {"10o", "net.qorsoftware.vorn.10o", "application/x-qor-10o", PreviewRoute::Stitches, true},
        // Read by the loader, though no preview table of the other platform named them.
        {"taj", "net.qorsoftware.vorn.taj", "application/x-qor-taj", PreviewRoute::Stitches, true},
        {"toy", "net.qorsoftware.vorn.toy", "application/x-qor-toy", PreviewRoute::Stitches, true},
        {"zqv", "net.qorsoftware.vorn.zqv", "application/x-qor-zqv", PreviewRoute::Stitches, true},
        {"mel", "net.qorsoftware.vorn.mel", "application/x-qor-mel", PreviewRoute::Stitches, true},
    };
    return kinds;
}

std::string FormatNameOfEnding(std::string_view ending)
{
    std::string name(ending);
    for (char& c : name)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return name;
}

bool StoresThreadColours(const FileKind& kind)
{
    static const std::string_view kWithout[] = {"dst", "taj", "exp", "mel", "10o", "toy"};
    return std::find(std::begin(kWithout), std::end(kWithout), kind.extension) == std::end(kWithout);
}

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

std::string TypeIdentifierForFileName(std::string_view name)
{
    const FileKind* kind = FileKindForName(name);
    return kind != nullptr ? kind->typeIdentifier : std::string();
}

std::optional<Format> ImportFormatForType(std::string_view type)
{
    struct Row {
        const char* type;
        const char* extension;
        Format format;
    };
    static const Row rows[] = {
        {"net.qorsoftware.vorn.vip", "vip", StitchFormats::Vip}, {"net.qorsoftware.vorn.10o", "10o", StitchFormats::Toyota},
        {"net.qorsoftware.vorn.art", "art", StitchFormats::Art}, {"net.qorsoftware.vorn.dst", "dst", StitchFormats::Tajima},
        {"exp", "exp", StitchFormats::Melco},                     {"net.qorsoftware.vorn.hus", "hus", StitchFormats::Hus},
        {"net.qorsoftware.vorn.jef", "jef", StitchFormats::Jef}, {"net.qorsoftware.vorn.pcs", "pcs", StitchFormats::Molne},
        {"net.qorsoftware.vorn.pec", "pec", StitchFormats::Pec}, {"net.qorsoftware.vorn.pes", "pes", StitchFormats::Pes},
        {"net.qorsoftware.vorn.sew", "sew", StitchFormats::Sew}, {"net.qorsoftware.vorn.xxx", "xxx", StitchFormats::Xxx},
        {"net.qorsoftware.vorn.shv", "shv", StitchFormats::Shv}, {"net.qorsoftware.vorn.dxw", "dxw", StitchFormats::Dxw},
    };
    for (const Row& row : rows)
        if (type == row.type || type == row.extension)
            return row.format;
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
        const std::string_view host = rest.substr(0, slash);
        if (!host.empty() && host != "localhost")
            return std::nullopt;
        rest.remove_prefix(slash);
    }
    if (rest.empty() || rest.front() != '/')
        return std::nullopt;
    std::string path;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == '?' || rest[i] == '#')
            break;
        if (rest[i] != '%') {
            path += rest[i];
            continue;
        }
        const int hi = i + 2 < rest.size() ? Json::asHex(rest[i + 1]) : -1;
        const int lo = i + 2 < rest.size() ? Json::asHex(rest[i + 2]) : -1;
        if (hi < 0 || lo < 0 || (hi == 0 && lo == 0))
            return std::nullopt;
        path += char(hi * 16 + lo);
        i += 2;
    }
    return path;
}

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

FileList FilesFromArguments(const std::vector<std::string>& arguments)
{
    FileList list;
    for (const std::string& argument : arguments) {
        const std::optional<std::string> path = PathFromArgument(argument);
        if (!path) {
            list.rejected.push_back(argument + ": not a local file");
            continue;
        }
        if (const auto problem = InputFileProblem(*path)) {
            list.rejected.push_back(*path + ": " + *problem);
            continue;
        }
        const FileKind* kind = FileKindForName(*path);
        if (kind == nullptr || !kind->readable) {
            list.rejected.push_back(*path + ": not a design file this program reads");
            continue;
        }
        list.accepted.push_back(*path);
    }
    return list;
}

std::string FormatListText(const std::function<bool(const std::string& ending)>& writes)
{
    const auto column = [](std::string text, std::size_t width) {
        text.resize(std::max(text.size() + 1, width), ' ');
        return text;
    };
    std::string out = column("FORMAT", 8) + column("READ", 6) + column("WRITE", 7) + "MIME TYPE\n";
    for (const FileKind& kind : FileKinds()) {
        const bool written = writes && writes(kind.extension);
        if (!kind.readable && !written)
            continue;
        out += column(kind.extension, 8) + column(kind.readable ? "yes" : "no", 6) + column(written ? "yes" : "no", 7) +
               kind.mimeType + "\n";
    }
    return out;
}

std::string FileNameOf(std::string_view path)
{
    const auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string StemOf(std::string_view path)
{
    const std::string name = FileNameOf(path);
    const auto dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

} // namespace QorSoftware::Services
