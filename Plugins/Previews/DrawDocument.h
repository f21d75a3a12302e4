#pragma once
// The read-only design document of the previews: one design file read into its
// sub-designs, the facts a preview shows (name, counts, bounds, notes, settings), a
// realistic thread picture of the size asked for, and the colour list.
#include "Fundamentals/CommonTypes.h"
#include "Graphics/ColourMap32bit.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4Values/EmbThread.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace QorSoftware::Services {
class QORDesignFile;
}

namespace QorSoftware::Previews {

struct DesignRect {
    double x = 0, y = 0, width = 0, height = 0;
};

struct ColorInfo {
    std::int64_t index = 0;
    std::optional<std::uint64_t> stitchCount;
    // Satin swatch of the thread, 64 x 16; null when none was made.
    std::shared_ptr<Graphics::CColourMap32bit> image;
    Qh4::CEmbThread thread;
    std::optional<double> threadLength; // 0.1 mm
    bool alignmentStitch = false;
    bool decorationStitch = false;
};

struct StopCmdInfo {
    std::int64_t index = 0;
    std::string message; // UTF-8
};

using ColorListEntry = std::variant<ColorInfo, StopCmdInfo>;

class QORDrawDocument {
public:
    // Width and height of the picture to make, truncated to whole pixels; 0 by 0
    // makes no picture.
    double imageWidth = 0;
    double imageHeight = 0;
    // A picture drawn larger and reduced is drawn at the level of detail of the reduced
    // size; false draws every section of every stitch.
    bool levelOfDetail = true;

    // Reads the file; the kind comes from the name's ending. False keeps the state of
    // the previous read (only the file name changes).
    bool readFromPath(const std::string& path);
    bool readFromData(const std::vector<std::uint8_t>& bytes, const std::string& name);
    const std::string& loadError() const { return m_error; }
    // Read, but from a file that ends before its header says; empty for a whole file.
    const std::string& loadWarning() const { return m_warning; }

    std::string filename;
    std::shared_ptr<Graphics::CColourMap32bit> image;
    // Totals over all sub-designs.
    std::int64_t stitchCount = 0;
    std::int64_t colorCount = 0;
    std::optional<DesignRect> designRect;
    std::string notes;
    std::string settings;

    const std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>& designs() const { return m_designs; }

    // Colour blocks in sewing order with the stops sewn in them after each block.
    std::vector<ColorListEntry> colorList() const;

private:
    bool Take(const Services::QORDesignFile& file);
    std::vector<std::shared_ptr<Qh4::IEmbSubDesign>> m_designs;
    std::string m_error;
    std::string m_warning;
};

// The empty border, in pixels, around a picture whose smaller side is `side`:
// a few pixels, none where the picture is too small to spare them.
int ThumbnailMargin(int side);

// The colour list of any sub-designs (what QORDrawDocument::colorList gives).
// With `entriesOnly` the entries carry no swatch picture and no thread length (for
// counting them).
std::vector<ColorListEntry> ColorList(const std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>& designs,
                                      bool entriesOnly = false);

// "%.1f mm" of v x 0.1, or "%.2f" and the inch sign of v / 254.
std::string FormatMetricValue(int value, bool metric);
// The metric text, then the imperial one in brackets.
std::string FormattedStringWithMetrics(int value, bool metric);

} // namespace QorSoftware::Previews
