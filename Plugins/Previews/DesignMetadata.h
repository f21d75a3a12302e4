#pragma once
// The facts a file manager or an index shows of a design: kind, counts, sizes, notes
// and settings, with the colour list, as text or JSON.
#include "Plugins/Previews/DrawDocument.h"

#include <optional>
#include <string>

namespace QorSoftware::Previews {

struct DesignMetadata {
    std::string kind = "Embroidery";
    std::int64_t stitches = 0;
    std::int64_t colors = 0;
    float widthMm = 0, widthInches = 0, heightMm = 0, heightInches = 0;
    std::optional<std::string> notes;
    std::optional<std::string> settings;
};

DesignMetadata MetadataOf(const QORDrawDocument& document);

// What the colour count of a file that stores no thread colours says after it, in the
// text and on the property page.
inline constexpr const char kAssumedColoursNote[] = " (assumed: the file stores no thread colours)";

// formatName, the format's plain name, is shown beside the file name; coloursAssumed
// says that the file stores no thread colours.
std::string InfoText(const QORDrawDocument& document, const std::string& formatName, bool coloursAssumed = false);
// One object of qor-info's JSON array; the keys are the same for every design (empty
// texts and zeros where a design has nothing), lengths in mm to 0.1 mm.
inline constexpr int kInfoJsonSchema = 1;
struct InfoSource {
    std::string path;           // the full path of the file
    std::string formatName;     // the format's plain name
    std::string typeIdentifier; // the desktop's type of the file
    bool coloursAssumed = false; // the file stores no thread colours
};
std::string InfoJson(const QORDrawDocument& document, const InfoSource& source);

// A JSON string literal (quotes included) of UTF-8 text; invalid bytes become U+FFFD.
std::string JsonString(const std::string& text);

} // namespace QorSoftware::Previews
