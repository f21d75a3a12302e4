#pragma once
// The suite's file kinds as the desktop sees them: type identifier, MIME type and the
// route a preview takes, found by the file name's ending; and the file list of a
// service program, from paths or file URIs on its command line.
#include "StitchFormats/Format.h"

#include <functional>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace QorSoftware::Services {

enum class PreviewRoute { None, Stitches, Vod, Krz, Bwd };

struct FileKind {
    const char* extension;      // lower case, no dot
    const char* typeIdentifier; // "net.qorsoftware.files.qh4", "net.qorsoftware.vorn.pes", "exp"
    const char* mimeType;       // the type of the shipped shared-mime-info file
    PreviewRoute route;
    bool readable;              // the stitch-file loader reads it
    const char* plainName;      // "Tajima DST", "Qor digitizer object file"
    // The stitch format of the kind; none for the suite's other documents.
    std::optional<StitchFormats::Format> format;
};

// One kind per ending of every row of the format table (in the table's order), then the
// suite's documents that are no stitch format.
const std::vector<FileKind>& FileKinds();

// Whether files of the kind name their threads' colours: DST, EXP and 10O hold colour
// changes only, so the colours a reader gives them are assumed.
bool StoresThreadColours(const FileKind& kind);

// The shared-mime-info package of every kind: one type per MIME type with its globs and,
// where the format has a signature, its magic.
std::string MimePackageXml();
// The MIME types of the readable kinds, each followed by ';', as desktop entries list them.
std::string ReadableMimeTypes();
// Those and the digitizer's object files, which the embroidery editor opens too.
std::string EditorMimeTypes();
// The MIME types of the digitizer's object files, each followed by ';'.
std::string VodMimeTypes();
// The README's table of the stitch formats: plain name, endings, whether written, how
// stops are kept.
std::string FormatListMarkdown();
// The README with its format table (between kFormatListBegin and kFormatListEnd)
// replaced by FormatListMarkdown(); nothing when the marks are missing.
std::optional<std::string> WithFormatList(const std::string& readme);
inline constexpr const char* kFormatListBegin = "<!-- format table: written by qor_write_file_kinds -->\n";
inline constexpr const char* kFormatListEnd = "<!-- end of format table -->\n";

// By the ending of the ASCII-lowercased last path component; null for none.
const FileKind* FileKindForName(std::string_view name);
// The kind whose format's signature the leading bytes of a file start with; null for
// none (formats without a signature are known by their ending only).
const FileKind* FileKindForBytes(std::span<const std::uint8_t> leading);
// How many leading bytes of a file tell its kind: as many as the longest signature of
// the format table.
std::size_t KindBytes();
// The kind of a file: its format as StitchFormats::Identify tells it (its own leading
// bytes first, then the ending of its name), else the kind its name's ending gives.
const FileKind* FileKindOf(std::span<const std::uint8_t> leading, std::string_view name);
// The same for the file at the path, opened without blocking; at most KindBytes() are read.
const FileKind* FileKindOfFile(const std::string& path);
// The type identifier of the name, empty when none.
std::string TypeIdentifierForFileName(std::string_view name);

// The import table of the older stitch-list model: type identifiers and bare
// extensions, compared exactly ("PES" is not found).
std::optional<StitchFormats::Format> ImportFormatForType(std::string_view type);

// A command-line argument as a local path: a path stays as it is, a "file:" URI is
// decoded (percent escapes, an empty or "localhost" host). Other URIs give nothing.
std::optional<std::string> PathFromArgument(std::string_view argument);

// Why a path cannot be read as an input file ("no such file", "not a regular file",
// "symbolic link loop", ...), or nothing when it is an existing regular file. Every
// program checks its inputs with this before opening them; it never opens the path,
// so a FIFO or a device cannot block it.
std::optional<std::string> InputFileProblem(const std::string& path);

// An argument not taken as an input file: its name (the local path when it gave one)
// and what was wrong with it, so each program words the refusal as its own failures.
struct RejectedArgument {
    std::string name;
    std::string reason;
    // "NAME: REASON".
    std::string Line() const { return name + ": " + reason; }
    bool operator==(const RejectedArgument&) const = default;
};

struct FileList {
    std::vector<std::string> accepted;
    std::vector<RejectedArgument> rejected;
};
// Existing regular files whose kind the loader reads, in argument order.
FileList FilesFromArguments(const std::vector<std::string>& arguments);
// The files a document program opens, as absolute paths in argument order: each
// argument that names no readable file is said once on standard error ("PROGRAM:
// NAME: REASON"), not as one alert per file. The document controller judges the kinds.
std::vector<std::string> DocumentFilesFromArguments(const char* programName, const std::vector<std::string>& arguments);

// The kinds as a table for --list-formats: ending, whether the suite reads it, whether
// `writes` says it writes it, the MIME type, the plain name; one line each under a heading.
std::string FormatListText(const std::function<bool(const std::string& ending)>& writes);

// ASCII letters in lower case, other bytes as they are.
std::string AsciiLower(std::string_view text);

// Last path component, and the component without its last extension.
std::string FileNameOf(std::string_view path);
std::string StemOf(std::string_view path);

} // namespace QorSoftware::Services
