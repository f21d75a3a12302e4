/*
 * Lays out appliqué pieces over printed pages and draws them, either as stitched pieces or as
 * cutting outlines, and separately fills one page with a tiled fabric image. The piece module
 * first collects pieces with SetDesigns, then OnPrintEstimate gives each a page and rectangle, and
 * OnPrint draws those belonging to the current page. Printing therefore depends on an earlier
 * estimate, which also stores the area used for clipping. Page coordinates grow upwards, so top is
 * greater than bottom, while design coordinates grow downwards and are negated on the way in.
 */
#include "PrintManager/AppliqueModule.h"

#include "Graphics/ColourMap32bit.h"
#include "Maths/CurveToPixels.h"
#include "Maths/Rounding.h"
#include "Platform/Foundation/Log.h"
#include "PrintManager/PrintManager.h"
#include "Qh4/Emb/AppliqueData.h"
#include "Qh4/Emb/EmbSubDesign.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace QorSoftware::PrintManager::PrintModule {

using Maths::RoundHalfAwayFromZero;

namespace {

// Added on all four sides of a piece, so a layout rectangle is 20 units wider and higher than its
// outline.
constexpr int kPieceMargin = 10;
// These are -2^29 and 2^29 - 1. They serve both as the inverted starting box for measuring and as
// the limits outlines are held to, which leaves room in an int for margins.
constexpr int32_t kEmptyLow = -536870912, kEmptyHigh = 536870911;
// The parts of oversized pieces stop on the page after the manager's last printed page.
constexpr int64_t kLastPlacedPage = int64_t(kMaxPrintedPages) + 1;

// Gives null when the stitch carries no data or data of another kind, so callers test the result
// before use.
const Qh4::AppliqueData* AppliqueOf(const Qh4::CEmbStitch& stitch)
{
    return dynamic_cast<const Qh4::AppliqueData*>(stitch.GetEmbStitchData());
}

} // namespace

// Replaces the earlier collection and also drops the placed pieces, so nothing prints until the
// next estimate. Null designs and stitches without appliqué data are skipped.
void CAppliqueModule::SetDesigns(const std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>& designs, bool mirror)
{
    m_mirror = mirror;
    m_collected.clear();
    m_pieces.clear();
    for (const auto& design : designs) {
        if (!design)
            continue;
        auto reader = design->GetStitchReader();
        for (reader->First(); !reader->IsDone(); reader->Next()) {
            Qh4::CEmbStitch stitch = reader->GetCurrentItem();
            if (stitch.stitchType != Qh4::EmbStitchType::Applique)
                continue;
            const Qh4::AppliqueData* data = AppliqueOf(stitch);
            if (!data)
                continue;
            // Starts inside out, with left beyond right, so a box that no point has widened can be
            // recognised below.
            RectI b{kEmptyHigh, kEmptyHigh, kEmptyLow, kEmptyLow};
            data->UpdateBounds(b);
            // A piece without an outline point has nothing to cut.
            if (b.right < b.left || b.bottom < b.top)
                continue;
            // Outlines beyond the design range are held to it, so the margins cannot overflow.
            b = RectI{std::clamp(b.left, kEmptyLow, kEmptyHigh), std::clamp(b.top, kEmptyLow, kEmptyHigh),
                      std::clamp(b.right, kEmptyLow, kEmptyHigh), std::clamp(b.bottom, kEmptyLow, kEmptyHigh)};
            AppliqueElement e;
            // Flips y and adds the margin. A box of 0, 0, 100, 50 becomes left -10, top 10, right
            // 110, bottom -60, which is 120 wide and 70 high.
            e.bounds = RectI{b.left - kPieceMargin, -b.top + kPieceMargin, b.right + kPieceMargin,
                             -b.bottom - kPieceMargin};
            // Moved only after the bounds are taken, because data was obtained from this stitch.
            e.stitch = std::move(stitch);
            m_collected.push_back(std::move(e));
        }
    }
}

// Places pieces in collection order, left to right in rows, then down the page, then on to new
// pages. A piece larger than the area gets pages of its own, one for each part. On return y and
// page tell the caller where the layout stopped; with no pieces or an empty area both stay as they
// were.
void CAppliqueModule::OnPrintEstimate(CDC&, int& y, unsigned& page, const RectI& area, bool)
{
    m_area = area;
    m_pieces.clear();
    const int L = area.left, T = area.top, R = area.right, B = area.bottom;
    const int64_t W = int64_t(R) - L, H = int64_t(T) - B;
    if (m_collected.empty() || W <= 0 || H <= 0)
        return;
    // x is the next free left edge, m the tallest piece in the current row, cy the top of that row
    // and pg its page.
    int64_t x = L, m = 0, cy = y, pg = page;
    for (size_t k = 0; k < m_collected.size() && pg <= kLastPlacedPage; ++k) {
        AppliqueElement e = m_collected[k];
        const int64_t w = int64_t(e.bounds.right) - e.bounds.left, h = int64_t(e.bounds.top) - e.bounds.bottom;
        if (w <= W && h <= H) {
            // The row is full, so the next one starts below its tallest piece.
            if (x + w > R) {
                cy -= m;
                x = L;
                m = 0;
            }
            // Checked after the row change, as the lower row may no longer have room. In an area
            // 1000 high, a piece 500 high with cy at 400 would end at -100, so it moves to the top
            // of a new page.
            if (cy - h < B) {
                x = L;
                cy = T;
                ++pg;
                m = 0;
            }
            e.printRect = RectI{int(x), int(cy), int(x + w), int(cy - h)};
            e.page = int32_t(pg);
            m = std::max(m, h);
            x += w;
            m_pieces.push_back(std::move(e));
            continue;
        }
        // An oversized piece starts on an untouched page; the page is advanced only if something
        // has already been placed on this one.
        if (!(x == L && cy == T)) {
            cy = T;
            ++pg;
            x = L;
        }
        const int64_t rows = int64_t(std::ceil(double(h) / double(H)));
        const int64_t columns = int64_t(std::ceil(double(w) / double(W)));
        bool first = true;
        for (int64_t r = 0; r < rows && pg <= kLastPlacedPage; ++r)
            for (int64_t c = 0; c < columns && pg <= kLastPlacedPage; ++c) {
                if (!first)
                    ++pg;
                first = false;
                AppliqueElement part = e;
                // Each part keeps the full size of the piece and is shifted so that another window
                // of it falls within the area. With W at 800, column 1 starts 800 left of the
                // area, and clipping in OnPrint hides the rest.
                const int64_t left = L - c * W, top = T + r * H;
                part.printRect = RectI{int(left), int(top), int(left + w), int(top - h)};
                part.page = int32_t(pg);
                m_pieces.push_back(std::move(part));
            }
        // A new page is begun only if another piece follows, so the last one leaves no blank page
        // behind.
        if (k + 1 < m_collected.size()) {
            x = L;
            cy = T;
            ++pg;
        }
    }
    y = int(cy);
    page = unsigned(std::min(pg, kLastPlacedPage));
}

void CAppliqueModule::OnPrint(CDC& dc, CPrintInfo& info)
{
    for (AppliqueElement& e : m_pieces) {
        if (e.page != info.GetCurrentPage())
            continue;
        const RectI& p = e.printRect;
        // Two states are saved: this one before clipping and another before the coordinate change.
        // They are restored in reverse order below, so no piece's clip or mapping carries over to
        // the next.
        const int saved = dc.SaveDC();
        dc.IntersectClipRect(m_area);
        dc.IntersectClipRect(RectI{p.left - 1, p.top + 1, p.right + 1, p.bottom - 1});
        dc.SaveDC();
        const RectI& b = e.bounds;
        // Takes the margin off again, which gives back the outline's own bounds in upward
        // coordinates.
        const RectI a{b.left + kPieceMargin, b.top - kPieceMargin, b.right - kPieceMargin, b.bottom + kPieceMargin};
        dc.ModifyDCForTrueCoordinatesPrinting(a, p, false, 1.0, m_mode == Pieces && m_mirror);
        if (m_mode == Pieces) {
            Qh4::CEmbSubDesign design;
            // The piece is drawn through a temporary design holding a colour stitch and this one
            // stitch, with y negated back to the design's direction.
            design.AddColourStitch(Qh4::MakeSoldierBlue(), PointI{0, 0}, true, true);
            design.AddStitch(e.stitch);
            dc.PrintDesign(&design, RectI{a.left, -a.top, a.right, -a.bottom}, EPrintDesign::Realistic3D,
                           TakeOrientationFlag());
        } else if (const Qh4::AppliqueData* data = AppliqueOf(e.stitch)) {
            std::vector<PointI> points, line;
            std::vector<int32_t> types;
            for (const auto& outline : data->shapes) {
                if (outline.size() < 2)
                    continue;
                points.clear();
                types.clear();
                for (const auto& pc : outline) {
                    points.push_back(PointI{RoundHalfAwayFromZero(pc.point.x), RoundHalfAwayFromZero(pc.point.y)});
                    types.push_back(pc.corner ? 1 : 0);
                }
                // Closes an open outline by repeating its first point as a corner. The comparison
                // uses rounded points, so ends that round to the same place count as closed
                // already.
                if (points.back() != points.front()) {
                    points.push_back(points.front());
                    types.push_back(1);
                }
                line.clear();
                Maths::FlattenCardinalCurve(points.data(), types.data(), int(points.size()), line);
                for (size_t i = 1; i < line.size(); ++i)
                    dc.DrawLine(line[i - 1].x, line[i - 1].y, line[i].x, line[i].y, Pen{1.0f, 0}, PenStyle::Solid);
            }
        }
        dc.RestoreDC(-1);
        dc.RestoreDC(saved);
        info.SetContinuePrinting(true);
    }
}

CAppliqueSheetModule::CAppliqueSheetModule() = default;
CAppliqueSheetModule::~CAppliqueSheetModule() = default;

// Accepts four bytes per pixel, so a 10 by 20 image needs exactly 800 bytes. On a mismatch the
// previous image is dropped and false is returned. A tile size of zero or less is only logged and
// still returns true.
bool CAppliqueSheetModule::SetAppliqueImage(const std::vector<unsigned char>& pixels, const SizeI& imageSize,
                                            const SizeI& tileSize, bool flip)
{
    // Counted in 64 bits: a size whose byte count wraps in 32 bits would match a short buffer.
    const bool sized = imageSize.width > 0 && imageSize.height > 0 &&
                       uint64_t(imageSize.width) * uint64_t(imageSize.height) * 4u == uint64_t(pixels.size());
    if (!sized) {
        m_image.reset();
        return false;
    }
    std::vector<uint32_t> words(pixels.size() / 4);
    // Copied into 32-bit words, because a byte buffer cannot portably be read as such in place.
    std::memcpy(words.data(), pixels.data(), words.size() * 4);
    m_image = std::make_unique<Graphics::CColourMap32bit>();
    m_image->InitImpl();
    m_image->SetData(words.data(), uint32_t(imageSize.width), uint32_t(imageSize.height));
    m_tileSize = tileSize;
    if (flip)
        m_image->FlipX();
    if (tileSize.width <= 0 || tileSize.height <= 0)
        QorPlatform::Foundation::Log("appliqué sheet: tile size %d x %d prints no tiles", tileSize.width, tileSize.height);
    return true;
}

// Only notes the area and page. It leaves y and page alone, so the sheet takes up the single page
// it was given.
void CAppliqueSheetModule::OnPrintEstimate(CDC&, int&, unsigned& page, const RectI& area, bool)
{
    m_area = area;
    m_sheetPage = page;
}

void CAppliqueSheetModule::OnPrint(CDC& dc, CPrintInfo& info)
{
    if (!m_image || info.GetCurrentPage() != int(m_sheetPage))
        return;
    const int saved = dc.SaveDC();
    dc.IntersectClipRect(m_area);
    const RectI& a = m_area;
    // A zero step would keep the loops below from ending, so they run only when the tile size is
    // printable and the area is not empty.
    if (HasPrintableTiles() && a.bottom < a.top && a.left < a.right) {
        const int64_t tw = m_tileSize.width, th = m_tileSize.height;
        // Tiles run down and to the right until the area is covered, and the clip trims the last
        // ones: width 1000 with tiles of 300 takes four columns. Each tile is drawn one unit
        // larger on every side so that neighbours overlap without a gap.
        for (int64_t dy = 0; dy > int64_t(a.bottom) - a.top; dy -= th)
            for (int64_t dx = 0; dx < int64_t(a.right) - a.left; dx += tw)
                dc.DrawImageToRectABGR(*m_image, RectI{int(a.left + dx - 1), int(a.top + dy + 1),
                                                       int(a.left + dx + tw + 1), int(a.top + dy - th - 1)});
    }
    dc.RestoreDC(saved);
}

// Returns a raw pointer that the caller owns. The mode can be set after the designs because
// collecting does not depend on it.
CAppliqueModule* MakeAppliqueModule(const std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>& designs, bool templates,
                                    bool mirror)
{
    auto* module = new CAppliqueModule();
    module->SetDesigns(designs, mirror);
    module->m_mode = templates ? CAppliqueModule::Templates : CAppliqueModule::Pieces;
    return module;
}

// The caller owns the result here too. If the image is refused, the module is still returned and
// simply prints nothing.
CAppliqueSheetModule* MakeAppliqueSheetModule(const std::vector<unsigned char>& pixels, const SizeI& imageSize,
                                              const SizeI& tileSize, bool flip)
{
    auto* module = new CAppliqueSheetModule();
    module->SetAppliqueImage(pixels, imageSize, tileSize, flip);
    return module;
}

} // namespace QorSoftware::PrintManager::PrintModule
