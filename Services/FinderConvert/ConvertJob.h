#pragma once
// The convert service's work: every design file of a list written in one output
// format, with the export dialog's choices given as options, one file after another.
#include "Fundamentals/CommonTypes.h"
#include "StitchFormatsExport/ExportSettings.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace QorSoftware::StitchFormats {
struct FormatRow;
}

namespace QorSoftware::Services {

enum class ExistingOutput { Refuse, Replace, Skip };

struct ConvertOptions {
    Export::FormatID format = Export::FormatVp3;
    std::string outputFolder;
    // Each output beside its input rather than in the output folder.
    bool nextToInput = false;
    // Hoop in 0.1 mm; none takes the file's own hoop, else 2000 x 2000.
    std::optional<CommonTypes::SizeI> hoop;
    bool hoopTest = true;
    // Convert a design read from a file that ends early (what it held) instead of refusing it.
    bool forceDamaged = false;
    // The design turned by 90 degrees before it is tested and written: the user's choice
    // for a design that fits a format or hoop only turned.
    bool turn = false;
    Export::ProcessingSettings processing;
    std::string extraNote;
    ExistingOutput existing = ExistingOutput::Refuse;
    // Floppy image folder or USB stick folder of the SHV media.
    std::string shvFolder;
    bool shvUsb = false;
};

struct ConvertReport {
    int converted = 0;
    int skipped = 0;
    int failed = 0;
    std::vector<std::string> outputs;
};

// Messages go to `message` (one line each, no newline); `progress` gets (done, total,
// the text "Converting: a to b") before each file and (total, total, "") at the end.
struct ConvertCallbacks {
    std::function<void(const std::string&)> message;
    std::function<void(int, int, const std::string&)> progress;
};

ConvertReport ConvertFiles(const std::vector<std::string>& files, const ConvertOptions& options,
                           const ConvertCallbacks& callbacks);

// The one wording of a file or argument that was not converted: "PATH failed to convert: WHY."
std::string FailedToConvertText(const std::string& path, const std::string& why);
// "pes" -> FormatPes; the format names of the export (lower case, no dot).
std::optional<Export::FormatID> FormatFromName(const std::string& name);
// The format table's row of an export format; null for none.
const StitchFormats::FormatRow* FormatRowOf(Export::FormatID format);
// Folder + file name without its extension + "." + the format's extension.
std::string OutputPathFor(const std::string& folder, const std::string& input, Export::FormatID format);
// What a media export status of `designs` designs means, and what to do about it.
std::string MediaErrorText(int code, std::size_t designs = 0);
// The default output folder: the home folder's "Skeinhub/My Designs".
std::string DefaultOutputFolder();

} // namespace QorSoftware::Services
