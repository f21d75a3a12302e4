#include "Plugins/Previews/DrawDocument.h"

#include "Fundamentals/OneOrManyDesigns.h"
#include "Qh4/Drawing/DesignBitmap.h"
#include "Qh4/Drawing/SatinSwatch.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "SharedCode/DesignFile.h"

#include <cmath>
#include <cstdio>

namespace QorSoftware::Previews {

namespace {

// Larger pictures are refused: the pixel vector alone would pass the memory cap.
constexpr std::int64_t kMaxPixels = 4096 * 4096;

std::shared_ptr<Graphics::CColourMap32bit> Picture(std::uint32_t width, std::uint32_t height,
                                                   const std::vector<std::uint32_t>& pixels)
{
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
    const std::int64_t width = std::int64_t(std::trunc(imageWidth));
    const std::int64_t height = std::int64_t(std::trunc(imageHeight));
    if (width < 0 || height < 0 || width * height > kMaxPixels) {
        m_error = "picture size out of range";
        return false;
    }
    m_error.clear();
    m_designs = file.innerDesigns();

    const CommonTypes::RectI b = Qh4::GetBounds(m_designs, Qh4::EGetBounds::Stitches);
    designRect = DesignRect{double(b.left), double(b.top), double(std::int64_t(b.right) - b.left),
                            double(std::int64_t(b.bottom) - b.top)};
    // Totals: a file of several sub-designs reports all of its stitches and colours.
    stitchCount = 0;
    colorCount = 0;
    for (const auto& d : m_designs) {
        stitchCount += std::int64_t(d->GetStitchCount());
        colorCount += std::int64_t(d->GetColourCount());
    }
    notes.clear();
    settings.clear();
    for (const auto& block : file.notation()) {
        if (block.type == 0)
            notes = block.text;
        else if (block.type == 1)
            settings = block.text;
    }
    image.reset();
    if (width > 0 && height > 0) {
        // The default cut-out fill: previews read no preferences.
        const auto params = Qh4::Drawing::EmbStitchDrawingParams::Make3D(Qh4::Drawing::CutOutFill(), -1.0f,
                                                                          Qh4::Drawing::NoFlags, {});
        std::vector<std::uint32_t> pixels;
        Make3dBitmapFromDesigns(Qh4::COneOrManyDesigns(m_designs), params, int(width), int(height), pixels, 0,
                                nullptr);
        image = Picture(std::uint32_t(width), std::uint32_t(height), pixels);
    }
    return true;
}

std::vector<ColorListEntry> QORDrawDocument::colorList() const
{
    return ColorList(m_designs);
}

std::vector<ColorListEntry> ColorList(const std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>& designs)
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
            info.threadLength = length * 5.0 / 3.0;
            info.stitchCount = count;
            info.alignmentStitch =
                type == Qh4::EmbSubDesignType::AlignmentFirst || type == Qh4::EmbSubDesignType::AlignmentLast;
            info.decorationStitch = type == Qh4::EmbSubDesignType::Beads;
            std::vector<std::uint32_t> pixels;
            if (Qh4::MakeSatinBmp(64, 16, info.thread, pixels, 0, 6.9444447f))
                info.image = Picture(64, 16, pixels);
            result.emplace_back(std::move(info));
        };
        const auto flush = [&] {
            for (auto& stop : pending)
                result.emplace_back(std::move(stop));
            pending.clear();
        };
        d.VisitStitches([&](const Qh4::CEmbStitch& s, unsigned, unsigned colour) {
            const std::int64_t colourIndex = colour == 0xFFFFFFFFu ? -1 : std::int64_t(colour);
            if (s.stitchType == Qh4::EmbStitchType::Stop) {
                if (const auto* stop = dynamic_cast<const Qh4::StopData*>(s.GetEmbStitchData())) {
                    pending.push_back({stopNumber, stop->text});
                    ++stopNumber;
                }
            } else if (s.stitchType == Qh4::EmbStitchType::ColourChange) {
                last = s.pt;
                if (current >= 0 && current != colourIndex && std::size_t(current) < d.GetColourCount()) {
                    emit(std::size_t(current));
                    length = 0.0;
                    count = 0;
                    flush();
                }
                current = colourIndex;
            }
            ++count;
            length += std::hypot(double(s.pt.x) - last.x, double(s.pt.y) - last.y);
            last = s.pt;
            return Qh4::IEmbSubDesign::VisitContinuation::Continue;
        });
        // A sub-design without colour blocks has no thread to show: its stops stay.
        if (d.GetColourCount() > 0)
            emit(d.GetColourCount() - 1);
        flush();
    }
    return result;
}

std::string FormatMetricValue(int value, bool metric)
{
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
