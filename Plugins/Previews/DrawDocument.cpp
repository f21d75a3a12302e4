/*
 * Reads a design file and derives what a preview shows: bounds, totals, notes, settings and, if a
 * size is set, a picture. Both read methods end in Take, which checks the file and the picture
 * size before it replaces earlier results. imageWidth, imageHeight and levelOfDetail have to be
 * set before reading, because Take draws with them. ThumbnailPixels draws small pictures enlarged
 * and averages them down; ColorList walks the stitches and splits them into colour and stop
 * entries, and its entries also give the colour total.
 */
#include "Plugins/Previews/DrawDocument.h"

#include "Fundamentals/OneOrManyDesigns.h"
#include "Qh4/Drawing/DesignBitmap.h"
#include "Qh4/Drawing/SatinSwatch.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "SharedCode/DesignFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace QorSoftware::Previews {

namespace {

// Larger pictures are refused: the pixel vector alone would pass the memory cap.
constexpr std::int64_t kMaxSide = 4096;
// 4096 * 4096 is 16777216 pixels, or 64 MiB at four bytes each.
constexpr std::int64_t kMaxPixels = kMaxSide * kMaxSide;
// Pictures smaller than this are drawn this large and reduced: a thread then fills
// whole pixels instead of a faint fraction of each.
constexpr std::int64_t kFullDetailSide = 256;
constexpr int kMarginPixels = 2;
constexpr int kMarginGrowth = 128; // one pixel more margin per this many pixels of side

// The design fitted into width x height, premultiplied, at the level of detail of a
// picture `reduction` times smaller (1: every section).
std::vector<std::uint32_t> Draw(const std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>& designs, int width,
                                int height, int reduction)
{
    // The default cut-out fill: previews read no preferences.
    auto params = Qh4::Drawing::EmbStitchDrawingParams::Make3D(Qh4::Drawing::CutOutFill(), -1.0f,
                                                                Qh4::Drawing::NoFlags, {});
    // A square of `reduction` drawn pixels ends as one pixel of the picture, so the drawing need
    // not resolve anything finer.
    if (reduction > 1)
        params.levelOfDetailPixels = float(reduction);
    std::vector<std::uint32_t> pixels;
    // The call's result is not looked at here; ThumbnailPixels checks the number of pixels
    // instead.
    Make3dBitmapFromDesigns(Qh4::COneOrManyDesigns(designs), params, width, height, pixels, 0, nullptr);
    return pixels;
}

// Each factor x factor block of `big` becomes one pixel: the average colour of what
// is drawn in it, as opaque as the most covered pixel of the block.
std::vector<std::uint32_t> Reduce(const std::vector<std::uint32_t>& big, int width, int height, int factor)
{
    // Starts fully transparent; blocks in which nothing is drawn are skipped below and stay so.
    std::vector<std::uint32_t> out(std::size_t(width) * std::size_t(height), 0);
    const std::size_t bigWidth = std::size_t(width) * std::size_t(factor);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint64_t sum[4] = {0, 0, 0, 0};
            std::uint32_t strongest = 0;
            for (int by = 0; by < factor; ++by) {
                const std::uint32_t* row = big.data() + (std::size_t(y) * factor + by) * bigWidth + std::size_t(x) * factor;
                for (int bx = 0; bx < factor; ++bx) {
                    const std::uint32_t p = row[bx];
                    for (int c = 0; c < 4; ++c)
                        sum[c] += (p >> (8 * c)) & 0xFF;
                    strongest = std::max(strongest, p >> 24);
                }
            }
            // Also keeps the division by the alpha sum below from dividing by zero.
            if (sum[3] == 0)
                continue;
            // The input is premultiplied, so sum[c] / sum[3] is the colour weighted by coverage,
            // and the factor `strongest` premultiplies it again for the new alpha. With factor 2,
            // one opaque pixel of value 200 and three empty ones: (200 * 255 + 127) / 255 = 200 at
            // alpha 255, where a plain average would fade it to about 50 at alpha 64. Adding
            // sum[3] / 2 rounds to nearest, and the minimum keeps the colour from exceeding its
            // alpha.
            std::uint32_t pixel = strongest << 24;
            for (int c = 0; c < 3; ++c)
                pixel |= std::uint32_t(std::min<std::uint64_t>(strongest, (sum[c] * strongest + sum[3] / 2) / sum[3]))
                         << (8 * c);
            out[std::size_t(y) * std::size_t(width) + std::size_t(x)] = pixel;
        }
    return out;
}

// The design inside the margin of a width x height picture.
std::vector<std::uint32_t> ThumbnailPixels(const std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>& designs,
                                           int width, int height, bool levelOfDetail)
{
    // The smaller side sets the margin for both directions. ThumbnailMargin leaves at least one
    // pixel inside for a side of 1 or more, so `smaller` is not zero in the division below.
    const int margin = ThumbnailMargin(std::min(width, height));
    const int innerWidth = width - 2 * margin, innerHeight = height - 2 * margin;
    const int smaller = std::min(innerWidth, innerHeight), larger = std::max(innerWidth, innerHeight);
    // Rounds up so that the smaller side is drawn at 256 pixels or more, unless the larger would
    // then pass 4096. For 128 x 128 the margin is 3 and the inside 122, so the factor is (256 +
    // 121) / 122 = 3 and the drawing 366 x 366.
    const int factor = int(std::max<std::int64_t>(
        1, std::min((kFullDetailSide + smaller - 1) / smaller, kMaxSide / std::max(larger, 1))));
    std::vector<std::uint32_t> inner =
        Draw(designs, innerWidth * factor, innerHeight * factor, levelOfDetail ? factor : 1);
    // A drawing that failed gives the wrong number of pixels. An empty picture of the full size is
    // returned then, because Reduce and the copy below would read past the end.
    if (inner.size() != std::size_t(innerWidth) * std::size_t(innerHeight) * std::size_t(factor) * std::size_t(factor))
        return std::vector<std::uint32_t>(std::size_t(width) * std::size_t(height), 0);
    if (factor > 1)
        inner = Reduce(inner, innerWidth, innerHeight, factor);
    if (margin == 0)
        return inner;
    // The margin stays transparent; each inner row lands `margin` pixels further down and to the
    // right.
    std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(height), 0);
    for (int y = 0; y < innerHeight; ++y)
        std::copy_n(inner.data() + std::size_t(y) * std::size_t(innerWidth), innerWidth,
                    pixels.data() + std::size_t(y + margin) * std::size_t(width) + std::size_t(margin));
    return pixels;
}

std::shared_ptr<Graphics::CColourMap32bit> Picture(std::uint32_t width, std::uint32_t height,
                                                   const std::vector<std::uint32_t>& pixels)
{
    // SetData gets a bare pointer and no length, so the count has to match before the call.
    if (pixels.size() != std::size_t(width) * height)
        return nullptr;
    auto picture = std::make_shared<Graphics::CColourMap32bit>();
    picture->SetData(pixels.data(), width, height);
    picture->premultiplied = true;
    return picture;
}

} // namespace

bool QORDrawDocument::readFromPath(const std::string& path)
{
    // A path without a slash is the name itself.
    const auto slash = path.rfind('/');
    filename = slash == std::string::npos ? path : path.substr(slash + 1);
    Services::QORDesignFile file(path);
    return Take(file);
}

bool QORDrawDocument::readFromData(const std::vector<std::uint8_t>& bytes, const std::string& name)
{
    Services::QORDesignFile file(bytes, name);
    return Take(file);
}

bool QORDrawDocument::Take(const Services::QORDesignFile& file)
{
    if (!file.isValid()) {
        m_error = file.error();
        return false;
    }
    // Fractions are cut off, so 99.9 becomes 99 and a size below 1 gives no picture.
    const std::int64_t width = std::int64_t(std::trunc(imageWidth));
    const std::int64_t height = std::int64_t(std::trunc(imageHeight));
    // The area is limited here, not each side: 8192 x 2048 is exactly the limit and passes.
    if (width < 0 || height < 0 || width * height > kMaxPixels) {
        m_error = "picture size out of range";
        return false;
    }
    // No failure return follows, so from here on the results of an earlier read may be
    // overwritten.
    m_error.clear();
    m_warning = file.warning();
    m_designs = file.innerDesigns();

    const CommonTypes::RectI b = Qh4::GetBounds(m_designs, Qh4::EGetBounds::Stitches);
    // Widened to 64 bits before subtracting, since the distance between two ints may not fit in an
    // int.
    designRect = DesignRect{double(b.left), double(b.top), double(std::int64_t(b.right) - b.left),
                            double(std::int64_t(b.bottom) - b.top)};
    // Totals: a file of several sub-designs reports all of its stitches and colours.
    stitchCount = 0;
    for (const auto& d : m_designs)
        stitchCount += std::int64_t(d->GetStitchCount());
    // The colours the list shows: a stop that a format stores as a change to the same
    // thread is no colour of its own.
    const std::vector<ColorListEntry> list = ColorList(m_designs, true);
    // Only the number of colour entries matters here, which is why the list was asked for without
    // swatches and lengths.
    colorCount = std::count_if(list.begin(), list.end(),
                               [](const ColorListEntry& e) { return std::holds_alternative<ColorInfo>(e); });
    notes.clear();
    settings.clear();
    // If several blocks have the same type, the last one wins; types other than 0 and 1 are
    // ignored.
    for (const auto& block : file.notation()) {
        if (block.type == 0)
            notes = block.text;
        else if (block.type == 1)
            settings = block.text;
    }
    // Cleared first, so that a read with a zero size does not keep the picture of the read before.
    image.reset();
    if (width > 0 && height > 0) {
        image = Picture(std::uint32_t(width), std::uint32_t(height), ThumbnailPixels(m_designs, int(width), int(height), levelOfDetail));
    }
    return true;
}

int ThumbnailMargin(int side)
{
    // Two pixels and one more per 128 of side, but at most a third of the side, so tiny pictures
    // keep room for the design: 256 gives 2 + 2 = 4, 4 gives 1 and 1 gives 0.
    return std::max(0, std::min(kMarginPixels + side / kMarginGrowth, (side - 1) / 3));
}

// Builds the list anew on each call, with swatches and thread lengths, so callers should hold on
// to the result.
std::vector<ColorListEntry> QORDrawDocument::colorList() const
{
    return ColorList(m_designs);
}

namespace {

bool SameThread(const Qh4::CEmbThread& a, const Qh4::CEmbThread& b)
{
    // A thread without colours is given the value ~0u, so two such threads can match each other.
    // The nickname does not take part in the comparison.
    const auto rgb = [](const Qh4::CEmbThread& t) { return t.colours.empty() ? ~0u : t.colours.front().rgb; };
    return rgb(a) == rgb(b) && a.manufacturerName == b.manufacturerName && a.serialNumber == b.serialNumber;
}

} // namespace

// Walks each sub-design once, adds up stitches and length for the running colour and emits an
// entry when the thread changes and again at the end. Stops wait in `pending` until that entry is
// out, so they follow the colour they interrupted. Colours and stops are numbered separately from
// 1, and both numbers run on across sub-designs. With `entriesOnly` the entries are the same but
// lengths stay 0 and no swatches are drawn.
std::vector<ColorListEntry> ColorList(const std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>& designs,
                                      bool entriesOnly)
{
    std::vector<ColorListEntry> result;
    std::int64_t colourNumber = 1;
    std::int64_t stopNumber = 1;
    for (const auto& design : designs) {
        if (!design)
            continue;
        const Qh4::IEmbSubDesign& d = *design;
        const auto type = d.GetType();
        CommonTypes::PointI last{0, 0};
        double length = 0.0;
        std::uint64_t count = 0;
        std::int64_t current = -1;
        std::vector<StopCmdInfo> pending;
        const auto emit = [&](std::size_t block) {
            ColorInfo info;
            info.index = colourNumber++;
            info.thread = d.GetColour(block);
            // Thread used is taken as 5/3 of the stitched path: a path of 6000 units of 0.1 mm
            // gives 10000, one metre of thread.
            info.threadLength = length * 5.0 / 3.0;
            info.stitchCount = count;
            info.alignmentStitch =
                type == Qh4::EmbSubDesignType::AlignmentFirst || type == Qh4::EmbSubDesignType::AlignmentLast;
            info.decorationStitch = type == Qh4::EmbSubDesignType::Beads;
            std::vector<std::uint32_t> pixels;
            if (!entriesOnly && Qh4::MakeSatinBmp(64, 16, info.thread, pixels, 0, 6.9444447f))
                info.image = Picture(64, 16, pixels);
            result.emplace_back(std::move(info));
        };
        const auto flush = [&] {
            for (auto& stop : pending)
                result.emplace_back(std::move(stop));
            pending.clear();
        };
        d.VisitStitches([&](const Qh4::CEmbStitch& s, unsigned, unsigned colour) {
            // The visitor's 0xFFFFFFFF becomes -1, so the sign tests below keep it from being used
            // as an index.
            const std::int64_t colourIndex = colour == 0xFFFFFFFFu ? -1 : std::int64_t(colour);
            if (s.stitchType == Qh4::EmbStitchType::Stop) {
                // Every stop shows, with its text where it has one.
                const auto* stop = dynamic_cast<const Qh4::StopData*>(s.GetEmbStitchData());
                pending.push_back({stopNumber++, stop != nullptr ? stop->text : std::string()});
            } else if (s.stitchType == Qh4::EmbStitchType::ColourChange) {
                // Moving `last` here makes the distance added below zero, so the way to a new
                // colour's start counts for neither colour.
                last = s.pt;
                // A change to the same thread is how formats without a stop command keep
                // a stop: it shows as one, in every format alike.
                if (current >= 0 && current != colourIndex && std::size_t(current) < d.GetColourCount() &&
                    colourIndex >= 0 && std::size_t(colourIndex) < d.GetColourCount() &&
                    SameThread(d.GetColour(std::size_t(current)), d.GetColour(std::size_t(colourIndex)))) {
                    // Count and length are not reset, so both blocks end up in one entry. Going
                    // from red to an equal red and on to blue gives colour 1 with the stitches of
                    // both reds, then stop 1, then colour 2.
                    pending.push_back({stopNumber++, std::string()});
                } else if (current >= 0 && current != colourIndex && std::size_t(current) < d.GetColourCount()) {
                    // Emits the block that just ended, then its stops. The order matters: emit
                    // reads the count and length before they are reset, and flush must put the
                    // stops behind the colour.
                    emit(std::size_t(current));
                    length = 0.0;
                    count = 0;
                    flush();
                }
                // Set in each case, also at the first change of a sub-design, where nothing has
                // been emitted yet.
                current = colourIndex;
            }
            ++count;
            if (!entriesOnly)
                length += std::hypot(double(s.pt.x) - last.x, double(s.pt.y) - last.y);
            last = s.pt;
            return Qh4::IEmbSubDesign::VisitContinuation::Continue;
        });
        // A sub-design without colour blocks has no thread to show: its stops stay.
        if (d.GetColourCount() > 0)
            emit(d.GetColourCount() - 1);
        // No colour change closes the last block, so stops still waiting are added here, behind
        // its entry.
        flush();
    }
    return result;
}

std::string FormatMetricValue(int value, bool metric)
{
    // The value is in 0.1 mm, and the inch factor is 1 / 254: 1000 gives 100.0 mm or 3.94 inches.
    char text[64];
    if (metric)
        std::snprintf(text, sizeof text, "%.1f mm", value * 0.1);
    else
        std::snprintf(text, sizeof text, "%.2f \"", value * 0.003937007874015748);
    return text;
}

std::string FormattedStringWithMetrics(int value, bool metric)
{
    return FormatMetricValue(value, metric) + " (" + FormatMetricValue(value, !metric) + ")";
}

} // namespace QorSoftware::Previews
