/*
 * Renders small PNG previews of monogram envelopes and keeps a folder of them in step with a
 * catalogue. DrawEnvelope samples built-in stroke letters into integer points, hands them to the
 * envelope's script through IPointEnumerator pointers, and then fits the resulting points and the
 * cells the script returns into one bitmap. WriteAll calls it for the first envelope of each
 * usable name, stages the files and the removal of stale ones in a single transaction, and commits
 * at the very end.
 */
#include "SkeinhubUI1/DesignAssistants/Monogram/MAEnvelopePictures.h"

#include "Fundamentals/TextConversions.h"
#include "Fundamentals/Tokenize.h"
#include "Monogramming/Transforms/ScriptExecution.h"
#include "Monogramming/Transforms/ShapeListData.h"
#include "Platform/Foundation/SaveTransaction.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <set>
#include <system_error>

namespace MAEnvelopePictures {

namespace {

using namespace QorPlatform::Graphics;
using MonoTransforms::PointI;
namespace Mono = QorSoftware::Lettering::Monogramming;

// A letter cell as the engine starts one: 30 mm high on the baseline, y downwards, in
// working units of 10 per millimetre; the spacings are the built-in 2 mm (in 0.1 mm).
constexpr double kUnitsPerMm = 10;
constexpr int32_t kCellWidth = 200, kCellHeight = 300;
constexpr int32_t kSpacings[2] = {20, 20};
// The margin is in picture pixels, while the stroke step is a fraction of the unit cell in which
// Glyph describes its strokes.
constexpr double kMargin = 3, kStrokeStep = 0.04;

constexpr Color kFullCell{0.86, 0.90, 0.97, 1}, kFullInk{0.12, 0.22, 0.52, 1};
constexpr Color kSmallCell{0.98, 0.88, 0.86, 1}, kSmallInk{0.68, 0.16, 0.20, 1};

using Stroke = std::vector<std::pair<double, double>>; // in the cell, 0..1 each way, y downwards

// A half ellipse from (x0, top) round to (x0, bottom) bulging right to x1.
Stroke Bowl(double x0, double x1, double top, double bottom)
{
    // The straight runs stop at x1 - r so that the arc's rightmost point lands on x1. Bowl(0,
    // 0.86, 0, 0.48) gives r = 0.24 and straight = 0.62. The loop covers 75 down to -75 degrees in
    // steps of 15; the two ends at 90 and -90 degrees are the pushed corner points.
    Stroke s{{x0, top}};
    const double r = (bottom - top) / 2, straight = x1 - r;
    s.push_back({straight, top});
    for (int k = 1; k < 12; ++k) {
        const double a = std::numbers::pi / 2 - k * std::numbers::pi / 12;
        s.push_back({straight + r * std::cos(a), top + r - r * std::sin(a)});
    }
    s.push_back({straight, bottom});
    s.push_back({x0, bottom});
    return s;
}

// Stroke letters A, B and C that fill their cell, as a font's letters would.
std::vector<Stroke> Glyph(size_t position)
{
    switch (position) {
    case 0: return {{{0, 1}, {0.5, 0}, {1, 1}}, {{0.22, 0.62}, {0.78, 0.62}}};
    case 1: return {{{0, 0}, {0, 1}}, Bowl(0, 0.86, 0, 0.48), Bowl(0, 1, 0.48, 1)};
    default: {
        Stroke arc;
        for (int k = 0; k <= 24; ++k) {
            // The arc runs from 40 to 320 degrees in 24 steps, which leaves an opening of 80
            // degrees on the right-hand side.
            const double a = (40 + k * 280.0 / 24) * std::numbers::pi / 180;
            arc.push_back({0.5 + 0.5 * std::cos(a), 0.5 - 0.5 * std::sin(a)});
        }
        return {arc};
    }
    }
}

// The letter's points for the script: every stroke walked in short steps, so that the
// bending transforms bend the lines too.
class LetterPoints final : public MonoTransforms::IPointEnumerator {
public:
    explicit LetterPoints(size_t position)
    {
        for (const Stroke& stroke : Glyph(position)) {
            // Recorded before the stroke's points are added, so it is the index of the stroke's
            // first point.
            starts.push_back(points.size());
            for (size_t i = 0; i < stroke.size(); ++i) {
                const auto [x, y] = stroke[i];
                if (i == 0) {
                    Add(x, y);
                    continue;
                }
                const auto [px, py] = stroke[i - 1];
                // A segment of length 0.5 gives ceil(12.5) = 13 steps. At least one step is taken,
                // so that a segment of no length still adds its end point and does not divide by
                // zero.
                const int steps = std::max(1, int(std::ceil(std::hypot(x - px, y - py) / kStrokeStep)));
                for (int k = 1; k <= steps; ++k)
                    Add(px + (x - px) * k / steps, py + (y - py) * k / steps);
            }
        }
        // The closing entry lets starts[k + 1] serve as the end of the last stroke too.
        starts.push_back(points.size());
    }
    bool MoveNext() override
    {
        // Before the first move the position is size_t(-1), so adding 1 wraps to 0 and the test
        // also holds for an empty list. GetCurrent may be used only after a move that returned
        // true.
        if (m_position + 1 >= points.size())
            return false;
        ++m_position;
        return true;
    }
    // Returned by reference, so what a transform assigns here changes the points that DrawEnvelope
    // draws afterwards.
    PointI& GetCurrent() override { return points[m_position]; }
    void Reset() override { m_position = size_t(-1); }
    void Flush() override {}

    std::vector<PointI> points;
    std::vector<size_t> starts; // first point of each stroke, then the count

private:
    void Add(double x, double y)
    {
        // Subtracting 1 puts the baseline at zero and the letter above it at negative y: the
        // cell's top becomes -300, its bottom 0, and x = 0.5 becomes 100.
        points.push_back({int32_t(std::lround(x * kCellWidth)), int32_t(std::lround((y - 1) * kCellHeight))});
    }
    size_t m_position = size_t(-1);
};

size_t LetterCount(uint32_t layout)
{
    return (layout & Mono::OneLetter) ? 1 : (layout & Mono::TwoLetters) ? 2 : 3;
}

// Relies on the small-letter flags being consecutive bits that start at FirstSmall.
bool IsSmall(uint32_t layout, size_t position) { return (layout & (Mono::FirstSmall << position)) != 0; }

} // namespace

std::vector<uint8_t> DrawEnvelope(const Mono::Envelope& envelope)
{
    std::vector<LetterPoints> letters;
    for (size_t i = 0; i < LetterCount(envelope.letterFlags); ++i)
        letters.emplace_back(i);
    // The pointers are collected in a second pass because emplace_back may move the letters while
    // the vector grows.
    std::vector<MonoTransforms::IPointEnumerator*> pointers;
    for (auto& l : letters)
        pointers.push_back(&l);
    std::vector<std::vector<PointI>> cells;
    const auto lines = QorSoftware::Tokenize(envelope.script, std::wstring(L"\n\r"), false);
    // Each letter needs its own cell, since both are drawn by the same index below.
    if (!MonoTransforms::Scripting::MakeLetteringFromScript(pointers, lines, kUnitsPerMm, kSpacings, 2, &cells, false) ||
        cells.size() != letters.size())
        return {};

    // Held in 64 bits so that the difference of two extreme 32-bit coordinates cannot overflow.
    int64_t minX = INT64_MAX, minY = INT64_MAX, maxX = INT64_MIN, maxY = INT64_MIN;
    const auto widen = [&](const PointI& p) {
        minX = std::min<int64_t>(minX, p.x), maxX = std::max<int64_t>(maxX, p.x);
        minY = std::min<int64_t>(minY, p.y), maxY = std::max<int64_t>(maxY, p.y);
    };
    for (const auto& l : letters)
        std::for_each(l.points.begin(), l.points.end(), widen);
    for (const auto& c : cells)
        std::for_each(c.begin(), c.end(), widen);
    // The limits still stand at their starting values when there was no point at all.
    if (minX > maxX)
        return {};
    const double w = double(std::max<int64_t>(1, maxX - minX)), h = double(std::max<int64_t>(1, maxY - minY));
    // One scale for both directions keeps the proportions. An extent of 200 by 300 gives min(65 /
    // 200, 51 / 300) = 0.17, so it is drawn 34 by 51 pixels.
    const double s = std::min((kWidth - 2 * kMargin) / w, (kHeight - 2 * kMargin) / h);
    const double cx = (double(minX) + double(maxX)) / 2, cy = (double(minY) + double(maxY)) / 2;
    // The context counts y upwards.
    const auto at = [&](const PointI& p) {
        return PointD{kWidth / 2.0 + (p.x - cx) * s, kHeight / 2.0 - (p.y - cy) * s};
    };

    auto rep = BitmapImageRep::Create(kWidth, kHeight, 8, 4, true, false, ColorSpaceName::CalibratedRGB, 0, kWidth * 4, 32);
    auto context = GraphicsContext::WithBitmapImageRep(rep);
    // Copy replaces the pixels; blending a fully transparent colour over them would leave them as
    // they were.
    context->FillRect({0, 0, double(kWidth), double(kHeight)}, Color{0, 0, 0, 0}, CompositingOperation::Copy);
    for (size_t i = 0; i < letters.size(); ++i) {
        const bool small = IsSmall(envelope.letterFlags, i);
        // Fewer than three points enclose no area, so only the letter itself is drawn.
        if (cells[i].size() >= 3) {
            BezierPath cell;
            cell.MoveToPoint(at(cells[i][0]));
            for (size_t k = 1; k < cells[i].size(); ++k)
                cell.LineToPoint(at(cells[i][k]));
            cell.ClosePath();
            context->Fill(cell, small ? kSmallCell : kFullCell);
        }
        BezierPath ink;
        ink.SetLineWidth(small ? 1.0 : 1.3);
        ink.SetLineCap(LineCap::Round);
        ink.SetLineJoin(LineJoin::Round);
        const auto& l = letters[i];
        // Each stroke begins with a move, so that separate strokes are not joined by a line.
        for (size_t k = 0; k + 1 < l.starts.size(); ++k)
            for (size_t p = l.starts[k]; p < l.starts[k + 1]; ++p)
                p == l.starts[k] ? ink.MoveToPoint(at(l.points[p])) : ink.LineToPoint(at(l.points[p]));
        context->Stroke(ink, small ? kSmallInk : kFullInk);
    }
    context->Flush();
    return rep->RepresentationUsingType(BitmapFileType::Png, {});
}

int WriteAll(const Mono::EnvelopeData& catalogue, const std::string& folder)
{
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    QorPlatform::Foundation::SaveTransaction save;
    std::set<std::string> written;
    for (const auto& envelope : catalogue.envelopes) {
        const std::string name = QorSoftware::Utf16ToUtf8(envelope->name);
        // A slash would lead the file out of the folder. The insertion is tested last, so that
        // only names that get a picture enter the set used for the count and the clean-up.
        if (name.empty() || name.find('/') != std::string::npos || !written.insert(name).second)
            continue;
        const auto png = DrawEnvelope(*envelope);
        // Leaving here skips Commit, so one envelope that fails stops the whole run.
        if (png.empty() || !save.Stage(folder + "/" + name + ".png", png))
            return -1;
    }
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const auto& path = it->path();
        // Other file types are left alone. The stem drops only the last extension, so "A.B.png" is
        // matched with the name "A.B".
        if (path.extension() == ".png" && !written.count(path.stem().string()))
            save.StageRemoval(path.string());
    }
    return save.Commit() ? int(written.size()) : -1;
}

} // namespace MAEnvelopePictures
