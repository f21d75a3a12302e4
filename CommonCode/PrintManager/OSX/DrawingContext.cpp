/*
 * Draws print output into the thread's current graphics context and runs the page loop that turns
 * a print manager's modules into a PDF. PrintToPdf installs a PageSetupScope, makes one drawing
 * context, and for each page makes a new PDF page current before handing control to the manager.
 * The drawing context looks up the current graphics context again on each call, so the same object
 * follows the loop from page to page and falls back to a measuring surface between pages.
 * Coordinates arrive in 0.1 mm units once SetupDCForPrinting has scaled the page. Text measuring
 * and text drawing share a cache of one layout.
 */
#include "PrintManager/OSX/DrawingContext.h"

#include "Fundamentals/TextConversions.h"
#include "Fundamentals/TextEncodings.h"
#include "Graphics/PlatformImageBridge.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/SaveTransaction.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/PdfPageDocument.h"
#include "PrintManager/TextFitting.h"
#include "PrintManager/PrintManager.h"
#include "Qh4/Drawing/DesignBitmap.h"
#include "Qh4/Drawing/DesignBounds.h"
#include "Qh4/Drawing/SatinSwatch.h"
#include "Qh4/Emb/EmbSubDesign.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace QorSoftware::PrintManager::OSX {

namespace G = QorPlatform::Graphics;

namespace {

// The innermost live scope on this thread, null when there is none. It is a plain pointer to the
// scope object, so it is valid only because the scope's destructor puts the previous one back.
thread_local const PageSetupScope* t_pageSetup = nullptr;

// Page units (0.1 mm) per point, and back.
constexpr double kUnitsPerPoint = 254.0 / 72.0;
constexpr double kPointsPerUnit = 72.0 / 254.0;
// Pictures made for a page (satin bars, designs) stay below this many pixels a side,
// and designs are rendered with at least this many pixels per unit (300 dpi).
constexpr int32_t kMaxPicturePixelsSide = 8192;
// Caps the area of a design picture, about 4000 by 4000 pixels. PrintDesign lowers its zoom to
// respect it.
constexpr double kMaxPicturePixels = 16.0e6;
// 300 / 254 is about 1.18 pixels per 0.1 mm unit.
constexpr double kMinDesignPixelsPerUnit = 300.0 / 254.0;

// Accepts corners in either order, since callers pass rectangles with y up as well as y down.
// RectI{10, 50, 30, 20} becomes x 10, y 20, width 20, height 30. The differences are taken in
// double because an int32 subtraction could overflow.
G::RectF Frame(const RectI& r)
{
    const double left = std::min(r.left, r.right), bottom = std::min(r.top, r.bottom);
    return G::RectF{left, bottom, std::abs(double(r.right) - r.left), std::abs(double(r.top) - r.bottom)};
}

// The pixels of a design picture of this size and mapping that land in the clip (in
// the coordinates the picture is turned from), two more a side, within the picture.
RectI VisibleWindow(const G::RectF& clip, const G::AffineMatrix& turn, const Qh4::BitmapFromDesignTransform& mapping,
                    SizeI size)
{
    // The clip is given in turned coordinates but the mapping starts from unturned ones, so the
    // corners first go back through the turn. All four are needed: after a rotation, two opposite
    // corners no longer have to hold the extremes.
    const G::AffineMatrix back = turn.Inverted();
    double left = HUGE_VAL, top = HUGE_VAL, right = -HUGE_VAL, bottom = -HUGE_VAL;
    for (const G::PointD corner : {G::PointD{clip.x, clip.y}, G::PointD{clip.x + clip.width, clip.y},
                                   G::PointD{clip.x, clip.y + clip.height},
                                   G::PointD{clip.x + clip.width, clip.y + clip.height}}) {
        const G::PointD d = back.Apply(corner);
        float x = float(d.x), y = float(d.y);
        // With false the mapping goes from design units to pixels; PrintDesign passes true for the
        // way back.
        mapping.TransformPoint(x, y, false);
        left = std::min(left, double(x)), right = std::max(right, double(x));
        top = std::min(top, double(y)), bottom = std::max(bottom, double(y));
    }
    constexpr double kMargin = 2;
    const auto within = [](double v, int32_t limit) {
        return int32_t(std::clamp(v, 0.0, double(limit)));
    };
    // A NaN coordinate loses the comparisons in min and max, so if all corners are NaN the limits
    // stay at their infinities and the result is an empty window.
    if (!(left <= right) || !(top <= bottom))
        return {};
    // Edges round outward before the margin is added: 10.4 to 20.2 becomes 8 to 23. A clip wholly
    // beside the picture clamps both edges to the same limit, for example 200 and 200 for pixels
    // 300 to 350 of a picture 200 wide, and PrintDesign takes that as nothing to draw.
    return RectI{within(std::floor(left) - kMargin, size.width), within(std::floor(top) - kMargin, size.height),
                 within(std::ceil(right) + kMargin, size.width), within(std::ceil(bottom) + kMargin, size.height)};
}

G::Color ColourOf(uint32_t bgr)
{
    // Red sits in the lowest byte, so 0x0000FF is pure red. The top byte is ignored and the colour
    // is opaque.
    return G::Color{(bgr & 0xFF) / 255.0, (bgr >> 8 & 0xFF) / 255.0, (bgr >> 16 & 0xFF) / 255.0, 1.0};
}

// The face name's family and style: "Arial Bold" is Arial in bold.
std::vector<G::TextRun> RunsOf(const std::wstring& text, const CFontIdentifier& font)
{
    G::TextRun run;
    run.text = Utf16ToUtf8(text);
    std::string face = Utf16ToUtf8(font.m_faceName);
    for (const char* style : {" Bold", " Italic"}) {
        const std::string suffix = style;
        // Compares the end of the name only, and only while something remains in front of the
        // suffix, so the family name cannot become empty.
        while (face.size() > suffix.size() && face.compare(face.size() - suffix.size(), suffix.size(), suffix) == 0) {
            face.resize(face.size() - suffix.size());
            (suffix == " Bold" ? run.bold : run.italic) = true;
        }
    }
    run.family = face;
    // The clamp turns a negative size into 0 and bounds a huge one before it reaches the text
    // layout.
    run.size = std::clamp(double(font.m_size), 0.0, 100000.0) * kUnitsPerTenthPoint;
    run.colour = G::Rgba{0, 0, 0, 1};
    // The list always holds exactly one run; Wraps and Measure rely on that when they use runs[0].
    return {run};
}

G::TextAlignment AlignmentOf(ECellAlignment a)
{
    return a == ECellAlignment::Centre ? G::TextAlignment::Centre
           : a == ECellAlignment::Right ? G::TextAlignment::Right
                                        : G::TextAlignment::Left;
}

// The CDC that the print modules draw on. It is also the measuring object handed to the text
// fitting functions, which is why ITextCellMeasures is a private base: DrawText and DrawTextEx
// pass *this, and the fitting code calls back into the private measures below.
class CDrawingContext final : public CDC, private ITextCellMeasures {
public:
    // Without a page, texts are measured on a recording surface, whose font options (no
    // hinting of metrics) are those of PDF pages.
    CDrawingContext()
    {
        // Null extents make the recording surface unbounded, so no text is cut off while it is
        // measured.
        cairo_surface_t* surface = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
        m_measure = G::GraphicsContext::WithVectorSurface(surface, 1000, 1000);
        // Cairo surfaces are reference counted; this gives up only the constructor's own
        // reference.
        cairo_surface_destroy(surface);
    }

    void DrawText(const std::wstring& text, RectI& rect, DT_FLAGS flags, const CFontIdentifier& font) override
    {
        if (text.empty())
            return;
        // The fitting step decides the cell and its text, and Draw only places the result.
        Draw(DrawTextFrame(*this, text, rect, flags, font), font);
    }

    int DrawTextEx(const std::wstring& text, RectI& rect, DT_FLAGS flags, const CFontIdentifier& font,
                   DrawTextParams* params) override
    {
        // An empty text still reports the height of a line, and params is left untouched.
        if (text.empty())
            return GetTextHeight(font);
        const DrawTextExFit fit = DrawTextEx_Algorithm2(*this, text, rect, flags, font);
        // With DT_CALCRECT the call only measures: nothing is drawn and lengthDrawn is not
        // written.
        if (!(flags & DT_CALCRECT)) {
            if (fit.draw)
                Draw(fit.cell, font);
            if (params)
                params->lengthDrawn = uint32_t(fit.cell.text.size());
        }
        return fit.heightUsed;
    }

    int GetTextHeight(const CFontIdentifier& font) override
    {
        // The ink height of a capital A, not the line height, cut to a whole unit: 9.8 gives 9.
        return int(std::trunc(Context().MeasureTextInk(RunsOf(L"A", font)).height));
    }

    // The style argument is ignored and the line is solid; dashes come from DrawDashLine.
    void DrawLine(int x1, int y1, int x2, int y2, Pen pen, PenStyle) override
    {
        G::BezierPath path;
        path.MoveToPoint({double(x1), double(y1)});
        path.LineToPoint({double(x2), double(y2)});
        path.SetLineWidth(pen.width);
        Context().Stroke(path, ColourOf(pen.colour));
    }

    void DrawDashLine(int x1, int y1, int x2, int y2, Pen pen) override
    {
        G::BezierPath path;
        path.MoveToPoint({double(x1), double(y1)});
        path.LineToPoint({double(x2), double(y2)});
        path.SetLineWidth(pen.width);
        // Five units on, five off, starting with a dash at the first point.
        path.SetLineDash({5, 5}, 0);
        Context().Stroke(path, ColourOf(pen.colour));
    }

    void StrokeRectangle(const RectI& rect, Pen pen) override
    {
        const G::RectF f = Frame(rect);
        G::BezierPath path = G::BezierPath::WithRect(f.x, f.y, f.width, f.height);
        path.SetLineWidth(pen.width);
        Context().Stroke(path, ColourOf(pen.colour));
    }

    // The print modules' ellipses are stroked like their frames (an empty body here would
    // drop every one of them from the page).
    void DrawEllipse(int x1, int y1, int x2, int y2, Pen pen) override
    {
        const G::RectF f = Frame(RectI{x1, y1, x2, y2});
        G::BezierPath path = G::BezierPath::WithOval(f.x, f.y, f.width, f.height);
        path.SetLineWidth(pen.width);
        Context().Stroke(path, ColourOf(pen.colour));
    }
    bool IsPrinting() override { return true; }

    int SaveDC() override
    {
        // The returned number is a constant and RestoreDC ignores its argument, so each restore
        // undoes the latest save. Calls must nest strictly; jumping back over several saves with
        // one restore does not work here.
        Context().SaveState();
        return 1;
    }

    void RestoreDC(int) override { Context().RestoreState(); }

    void DrawSatinThreadBar(const Qh4::CEmbThread& thread, RectI rect) override
    {
        // The height is taken as an absolute value, so top and bottom may come in either order,
        // while a right edge at or before the left one draws nothing. The 64-bit subtraction keeps
        // extreme coordinates from overflowing.
        const int64_t w = int64_t(rect.right) - rect.left, h = std::abs(int64_t(rect.bottom) - rect.top);
        if (w <= 0 || h <= 0)
            return;
        std::vector<uint32_t> pixels;
        // One pixel per unit up to the side limit. A bar 10000 units long gets 8192 pixels and is
        // stretched when drawn into its full frame.
        const auto pw = uint32_t(std::min<int64_t>(w, kMaxPicturePixelsSide));
        const auto ph = uint32_t(std::min<int64_t>(h, kMaxPicturePixelsSide));
        MakeSatinThreadBitmap(pw, ph, thread, 0, 0, pixels, EBitmapFormat::ABGR);
        // The image is built from a raw pointer, so a buffer that is too short must stop here.
        if (pixels.size() < size_t(pw) * ph)
            return;
        G::Image image;
        if (Graphics::NSImageFromABGR(image, pw, ph, pixels.data(), true, Graphics::eNSImageColorspace_sRGB,
                                      Graphics::eNSImageNotFlipped))
            Context().DrawImage(image, Frame(rect), G::CompositingOperation::SourceOver, 1.0);
    }

    void IntersectClipRect(RectI rect) override { Context().ClipToRect(Frame(rect)); }

    void FillSolidRect(RectI rect, uint32_t colour) override
    {
        Context().FillRect(Frame(rect), ColourOf(colour), G::CompositingOperation::SourceOver);
    }

    void PrepareDCForImagePrinting(float angle, PointI centre) override
    {
        const double radians = double(angle) * 3.141592654 / 180.0;
        // Moves the centre to the origin, turns, and moves it back, so that the centre itself
        // stays in place. Callers wrap this in SaveDC and RestoreDC, because the transform stays
        // in force until then.
        Context().ConcatTransform(G::AffineMatrix::Translation(-centre.x, -centre.y)
                                      .Then(G::AffineMatrix::Rotation(radians))
                                      .Then(G::AffineMatrix::Translation(centre.x, centre.y)));
    }

    void DrawImageToRectABGR(const Graphics::CColourMap32bit& picture, RectI rect) override
    {
        G::Image image;
        if (Graphics::NSImageFromCM32(image, picture, Graphics::eNSImageColorspace_sRGB, Graphics::eNSImageNotFlipped))
            Context().DrawImage(image, Frame(rect), G::CompositingOperation::SourceOver, 1.0);
    }

    void SetupDCForPrinting() override
    {
        const G::RectF page = PageRectWithoutMargins();
        G::GraphicsContext& ctx = Context();
        // The shift must come before the scaling, while one unit is still one point. With a 36
        // point left margin, x = 254 units lands at 36 + 72 = 108 points.
        ctx.ConcatTransform(G::AffineMatrix::Translation(page.x, page.y));
        ctx.ConcatTransform(G::AffineMatrix::Scaling(kPointsPerUnit, kPointsPerUnit));
    }

    void ModifyDCForTrueCoordinatesPrinting(RectI a, RectI b, bool rotate, double s, bool mirror) override
    {
        // The transformation divides by the scale: a zero or broken one would fill the page
        // with infinities. Nothing is appended, and the caller's own fallback applies.
        if (!(s > 0) || !std::isfinite(s)) {
            QorPlatform::Foundation::Log("PrintManager - refused the design scale %g\n", s);
            return;
        }
        // Both centres are cut to whole units. Rectangle a has its y negated against the design's
        // own, so the design point (ax, -ay) is the one that lands on the centre of b. With s = 2,
        // a centred on (100, -50) and b on (500, 400), the plain matrix gives x' = 2x + 300 and y'
        // = -2y + 500, which sends design point (100, 50) to (500, 400).
        const double ax = double((int64_t(a.left) + a.right) / 2), ay = double((int64_t(a.top) + a.bottom) / 2);
        const double bx = double((int64_t(b.left) + b.right) / 2), by = double((int64_t(b.top) + b.bottom) / 2);
        G::AffineMatrix m;
        if (rotate)
            m = G::AffineMatrix{0, -s, -s, 0, bx - s * ay, by + s * ax};
        else if (mirror)
            m = G::AffineMatrix{-s, 0, 0, -s, bx + s * ax, by - s * ay};
        else
            m = G::AffineMatrix{s, 0, 0, -s, bx - s * ax, by - s * ay};
        Context().ConcatTransform(m);
    }

    void PrintDesign(const Qh4::IEmbSubDesign* design, RectI clip, EPrintDesign mode, bool upright) override
    {
        if (!design || (mode != EPrintDesign::Realistic3D && mode != EPrintDesign::Flat2D &&
                        mode != EPrintDesign::Flat2DSwitched))
            return;
        const RectI bounds = Qh4::GetBoundsIncludingOtherDrawables(*design, 0);
        const double w = double(bounds.right) - bounds.left, h = double(bounds.bottom) - bounds.top;
        if (!(w > 0) || !(h > 0))
            return;
        G::GraphicsContext& ctx = Context();
        // The square root of the determinant is the mean scale of the transform, whatever its
        // rotation or mirroring.
        const G::AffineMatrix t = ctx.CurrentTransform();
        // Device pixels per design unit, at least the print resolution, within the size limit.
        double zoom = std::max(std::sqrt(std::abs(t.a * t.d - t.b * t.c)), kMinDesignPixelsPerUnit);
        // Applied last, so the size limit wins over the resolution: a design of 4000 by 4000 units
        // gets 4000 / 4008, about 0.998 pixels per unit, instead of 1.18.
        zoom = std::min(zoom, std::sqrt(kMaxPicturePixels / ((w + 8) * (h + 8))));
        auto params = mode == EPrintDesign::Realistic3D
                          ? Qh4::Drawing::EmbStitchDrawingParams::Make3D(Qh4::Drawing::CutOutFill{}, -1.0f,
                                                                         Qh4::Drawing::NoFlags, {})
                          : Qh4::Drawing::EmbStitchDrawingParams::Make2D(1.0f, Qh4::Drawing::NoFlags, {});
        if (mode == EPrintDesign::Flat2DSwitched)
            params.flags = Qh4::Drawing::EmbStitchDrawingFlags(params.flags | 1u);
        params.boundsOverride = bounds;
        const double cx = (double(bounds.left) + bounds.right) / 2, cy = (double(bounds.top) + bounds.bottom) / 2;
        // A quarter turn about the design's centre when it is not upright. The picture itself is
        // rendered unturned; the turn is applied to the page and, inverted, to the clip.
        const G::AffineMatrix turn = upright ? G::AffineMatrix{}
                                             : G::AffineMatrix::Translation(-cx, -cy)
                                                   .Then(G::AffineMatrix::Rotation(std::numbers::pi / 2))
                                                   .Then(G::AffineMatrix::Translation(cx, cy));
        Qh4::BitmapFromDesignTransform mapping;
        // Fills in the mapping and the full picture size before anything is rendered, because the
        // window below depends on both. Rendering later uses the same bounds and zoom, so it has
        // to arrive at the same size.
        const SizeI size = Make3dBitmapPlacement(bounds, float(zoom), mapping);
        // Only the pixels the clip lets through are drawn and placed on the page, with two
        // more a side for the page's sampling; a page showing part of a design (a block
        // across pages) would draw and compress the rest for nothing.
        const RectI window = VisibleWindow(Frame(clip), turn, mapping, size);
        if (window.left >= window.right || window.top >= window.bottom)
            return;
        params.pixelWindow = window;
        std::vector<uint32_t> pixels;
        SizeI drawn;
        Make3dBitmapFromDesigns(Qh4::COneOrManyDesigns(*design), params, float(zoom), pixels, drawn, 0u, nullptr);
        // The copying below indexes rows by the full picture width, so a different size or a short
        // buffer would read the wrong pixels.
        if (drawn.width != size.width || drawn.height != size.height ||
            pixels.size() < size_t(size.width) * size_t(size.height))
            return;
        const auto ww = uint32_t(window.right - window.left), wh = uint32_t(window.bottom - window.top);
        // Packs the window's rows together at the front of the same buffer, as the image expects
        // rows of ww pixels. With a picture 10 wide and a window from column 2 to 5 and row 4
        // down, row 0 moves from index 42 to 0 and row 1 from 52 to 3. Going from the top down
        // never overwrites a row still to be read.
        if (ww != uint32_t(size.width)) {
            for (uint32_t row = 0; row < wh; ++row)
                std::copy_n(pixels.data() + size_t(window.top + int32_t(row)) * size_t(size.width) + size_t(window.left),
                            ww, pixels.data() + size_t(row) * ww);
        } else if (window.top > 0) {
            // A window of full width has its rows already adjacent, so one block move is enough.
            std::copy_n(pixels.data() + size_t(window.top) * ww, size_t(ww) * wh, pixels.data());
        }
        G::Image image;
        if (!Graphics::NSImageFromABGR(image, ww, wh, pixels.data(), true, Graphics::eNSImageColorspace_sRGB,
                                       Graphics::eNSImageNotFlipped))
            return;
        // The window's corners in design units.
        float x0 = float(window.left), y0 = float(window.top), x1 = float(window.right), y1 = float(window.bottom);
        // Back from pixels to design units, so the cut-out lands exactly where it would lie in the
        // whole picture.
        mapping.TransformPoint(x0, y0, true);
        mapping.TransformPoint(x1, y1, true);
        ctx.SaveState();
        // The clip is set before the turn because it is given in the unturned page coordinates of
        // the caller.
        ctx.ClipToRect(Frame(clip));
        if (!upright)
            ctx.ConcatTransform(turn);
        // Design y grows downward: the picture's top row goes to the smallest y.
        ctx.ConcatTransform(G::AffineMatrix{1, 0, 0, -1, 0, double(y0) + y1});
        // The flip above sends y to y0 + y1 - y, which swaps the two edges and leaves the frame
        // where it was: with 100 and 180, y = 100 goes to 180. The same rectangle therefore still
        // describes the picture's place.
        ctx.DrawImage(image, G::RectF{x0, y0, double(x1) - x0, double(y1) - y0}, G::CompositingOperation::SourceOver, 1.0);
        ctx.RestoreState();
    }

    RectI GetPhysicalPageRectangle() override
    {
        const G::RectF page = PageRectWithoutMargins();
        const auto units = [](double points) {
            return int32_t(std::clamp(std::trunc(points * kUnitsPerPoint), 0.0, double(INT32_MAX)));
        };
        // Top holds the height and bottom is 0, because y grows upward. A4 without margins gives
        // {0, 2970, 2100, 0}; without a page set-up all four are 0.
        return RectI{0, units(page.height), units(page.width), 0};
    }

private:
    // Also refreshes m_current, so code that compares m_current with the cached context has to
    // call this first. The returned reference should not be kept past the next call.
    G::GraphicsContext& Context()
    {
        // Held until the next call, so that a page's context outlives the call drawing on it.
        m_current = G::GraphicsContext::CurrentContext();
        return m_current ? *m_current : *m_measure;
    }

    // Reuses the layout NaturalSize left in the cache when text, font and context are the same and
    // it was made without a width. If that line is wider than a cell with an end ellipsis, say 80
    // in 60, it must be laid out again to be shortened.
    void Draw(const TextCell& cell, const CFontIdentifier& font)
    {
        G::GraphicsContext& ctx = Context();
        const G::RectF frame{cell.x, cell.y, cell.width, cell.height};
        // A line as it was measured for its frame, when it needs no cutting: laid out once.
        if (!cell.wrap && m_measured.measure && m_measured.width == 0 && m_measured.face == font.m_faceName &&
            m_measured.size == font.m_size && m_measured.context.lock() == (m_current ? m_current : m_measure) &&
            m_measured.utf8 == Utf16ToUtf8(cell.text)) {
            double w = 0, h = 0;
            m_measured.measure->Size(w, h);
            if (!cell.endEllipsis || w <= cell.width) {
                ctx.DrawText(*m_measured.measure, frame, AlignmentOf(cell.alignment), G::Color{0, 0, 0, 1});
                return;
            }
        }
        G::TextLayoutOptions options;
        options.alignment = AlignmentOf(cell.alignment);
        options.wrap = cell.wrap;
        options.ellipsizeEnd = cell.endEllipsis;
        ctx.DrawText(RunsOf(cell.text, font), frame, options);
    }

    // Width 0 asks for an unwrapped layout, which is the kind Draw can reuse.
    void NaturalSize(const std::wstring& text, const CFontIdentifier& font, double& width, double& height) override
    {
        width = height = 0;
        if (!text.empty())
            Measure(Utf16ToUtf8(text), font, 0).Size(width, height);
    }

    bool Wraps(const std::wstring& text, const CFontIdentifier& font, double width, double height,
               double& naturalWidth, double& naturalHeight) override
    {
        // Without a usable width there is nothing to break lines against, so the natural width
        // decides.
        if (!(width > 0)) {
            NaturalSize(text, font, naturalWidth, naturalHeight);
            return naturalWidth > width;
        }
        // A long text in a small box: its beginning is laid out first, a larger part each
        // time, until its lines run at least two past the box. Lines are broken from the
        // start, so those within the box are then those of the whole text.
        const auto runs = RunsOf(text, font);
        const std::string& utf8 = runs[0].text;
        const double size = std::max(runs[0].size, 1.0);
        // Estimates the bytes that fill the box, taking a character as half the font size wide and
        // adding a spare column, two spare lines and half as much again. Size 10 in a box of 100
        // by 30 gives 1.5 * 21 * 5, so 157 bytes. The loop starts with at least 64 and quadruples;
        // a box without height skips it.
        double guess = height > 0 ? 1.5 * (width / (0.5 * size) + 1) * (height / size + 2) : 0;
        for (size_t k = std::max<size_t>(size_t(std::min(guess, 1e9)), 64); height > 0 && k < utf8.size(); k *= 4) {
            while (k < utf8.size() && (uint8_t(utf8[k]) & 0xC0) == 0x80)
                ++k; // a whole character
            const G::TextMeasure& part = Measure(utf8.substr(0, k), font, width);
            double w = 0, h = 0;
            part.Size(w, h);
            const int lines = std::max(part.LineCount(), 1);
            if (part.IsWrapped() && h - 2 * (h / lines) >= height) {
                // Set after Measure, which clears it for a new layout. It lets VisibleLength
                // recognise the partial layout as valid for the whole text.
                m_measured.settles = utf8;
                return true;
            }
        }
        const G::TextMeasure& whole = Measure(utf8, font, width);
        whole.Size(naturalWidth, naturalHeight);
        return whole.IsWrapped();
    }

    // Measures without going through Measure, so the cached layout survives this call.
    double WrappedHeight(const std::wstring& text, const CFontIdentifier& font, double width) override
    {
        if (text.empty() || !(width > 0))
            return 0;
        return Context().MeasureText(RunsOf(text, font), width).height;
    }

    std::size_t VisibleLength(const std::wstring& text, const CFontIdentifier& font, double width, double height,
                              double& visibleHeight) override
    {
        visibleHeight = 0;
        if (!(width > 0) || !(height > 0))
            return 0;
        const std::string utf8 = Utf16ToUtf8(text);
        // The part Wraps laid out for this text and box, or the whole text.
        Context();
        // Here the cached utf8 may be just the beginning of the text, so settles is compared
        // instead. A byte count within that beginning is equally valid in the whole text.
        const bool settled = m_measured.measure && m_measured.settles == utf8 && m_measured.width == width &&
                             m_measured.context.lock() == (m_current ? m_current : m_measure) &&
                             m_measured.face == font.m_faceName && m_measured.size == font.m_size;
        const G::TextMeasure& measure = settled ? *m_measured.measure : Measure(utf8, font, width);
        const std::size_t bytes = measure.VisibleBytes(height, &visibleHeight);
        // The layout counts UTF-8 bytes but callers count wstring elements: six bytes of "naïve"
        // are five elements.
        return Utf8ToUtf16(utf8.substr(0, bytes)).size();
    }

    // The last text laid out within a width, kept for the next measure of the same text.
    const G::TextMeasure& Measure(const std::string& utf8, const CFontIdentifier& font, double width)
    {
        // The returned reference lives until a call with another text, font, width or context
        // replaces the layout, so use it before measuring again.
        G::GraphicsContext& ctx = Context();
        const std::shared_ptr<G::GraphicsContext>& shared = m_current ? m_current : m_measure;
        if (!m_measured.measure || m_measured.context.lock() != shared || m_measured.utf8 != utf8 ||
            m_measured.face != font.m_faceName || m_measured.size != font.m_size || m_measured.width != width) {
            // The run is made from an empty string for its font and style only; the text is
            // already UTF-8 and is put in directly.
            auto runs = RunsOf(std::wstring(), font);
            runs[0].text = utf8;
            m_measured.measure = ctx.MeasureTextOnce(runs, width);
            m_measured.context = shared;
            m_measured.utf8 = utf8;
            m_measured.face = font.m_faceName;
            m_measured.size = font.m_size;
            m_measured.width = width;
            m_measured.settles.clear();
        }
        return *m_measured.measure;
    }

    struct MeasuredText {
        std::unique_ptr<G::TextMeasure> measure;
        // Weak, so the cache entry does not itself keep a finished page's context alive. Once that
        // context is gone, lock() gives null, which matches no live context.
        std::weak_ptr<G::GraphicsContext> context;
        std::string utf8;
        // The whole text whose lines within its box this beginning of it settles.
        std::string settles;
        std::wstring face;
        int32_t size = 0;
        double width = 0;
    } m_measured;
    std::shared_ptr<G::GraphicsContext> m_measure;
    std::shared_ptr<G::GraphicsContext> m_current;
};

} // namespace

// Copies the set-up, so the caller's object may change or go away meanwhile. Scopes must end in
// reverse order on the thread that made them, or the pointer would be put back to the wrong one.
PageSetupScope::PageSetupScope(const PageSetup& setup) : m_setup(setup), m_previous(t_pageSetup)
{
    t_pageSetup = this;
}

PageSetupScope::~PageSetupScope() { t_pageSetup = m_previous; }

const PageSetupScope* PageSetupScope::Current() { return t_pageSetup; }

G::RectF PageRectWithoutMargins()
{
    const PageSetupScope* scope = PageSetupScope::Current();
    if (!scope)
        return {};
    const PageSetup& s = scope->Setup();
    const double w = s.paperWidth - s.marginLeft - s.marginRight, h = s.paperHeight - s.marginTop - s.marginBottom;
    // Written as negated comparisons so that NaN is refused too, along with margins that use up
    // the paper.
    if (!(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h))
        return {};
    // The origin is the bottom left corner, hence marginBottom for y. A4 with 36 point margins
    // gives {36, 36, 523.28, 769.89}.
    return G::RectF{s.marginLeft, s.marginBottom, w, h};
}

G::RectF PageRectWithMargins()
{
    G::RectF r = PageRectWithoutMargins();
    const PageSetupScope* scope = PageSetupScope::Current();
    if (!scope || !(r.width > 0))
        return r;
    // Whole points, as the print info's margins are given.
    const PageSetup& s = scope->Setup();
    // The first rectangle already lost the exact margins; these are the cut ones. With 36.7 points
    // left and right on A4, the width goes from 595.28 to 521.88 and then to 449.88.
    const double left = std::trunc(s.marginLeft), right = std::trunc(s.marginRight);
    const double top = std::trunc(s.marginTop), bottom = std::trunc(s.marginBottom);
    r.x += left;
    r.width -= left + right;
    r.y += top;
    r.height -= top + bottom;
    return r;
}

CDC* MakeDC() { return new CDrawingContext(); }

std::mutex& TheCSLookup() { return Strings::TableLock(); }

const Str::Map& Str::Map::instance()
{
    // Built on the first call and kept until the process ends. It holds a reference to the table,
    // not a copy, so the table has to live as long.
    static const Map map(Strings::TranslatedTexts(Table::Worksheet));
    return map;
}

bool Str::Map::find(const Strings::Identifier& id, std::wstring& text) const
{
    // On a miss the caller's text is left unchanged.
    const auto found = m_texts.find(id);
    if (found == m_texts.end())
        return false;
    text = found->second;
    return true;
}

PdfPrintResult PrintToPdf(CPrintManager& manager, const PageSetup& setup)
{
    PdfPrintResult result;
    // Must be in place before the manager is called, as the page rectangles are read from the
    // current scope.
    const PageSetupScope scope(setup);
    const std::unique_ptr<CDC> dc(MakeDC());
    PrintInfo info;
    if (!manager.OnPreparePrinting(info))
        return result;
    manager.OnBeginPrinting(*dc, info);
    // Read after OnBeginPrinting and kept apart from the pages drawn, so a caller can tell when
    // the output was cut short.
    result.pagesNeeded = manager.GetPagesNeeded();
    G::PdfPageDocument document;
    // The limit is read again on each round, so a manager that changes it while printing changes
    // the number of pages. PrintInfo starts with 0, which prints none.
    for (int page = 1; page <= info.GetMaxPage(); ++page) {
        const auto ctx = document.BeginPage(setup.paperWidth, setup.paperHeight);
        if (!ctx)
            return result;
        G::GraphicsContext::SaveGraphicsState();
        // From here the drawing context made above draws on this page. The surrounding save and
        // restore give the thread its earlier context back.
        G::GraphicsContext::SetCurrentContext(ctx);
        info.SetCurrentPage(page);
        // Page transforms and clips set in OnPrepareDC or OnPrint are undone with this state and
        // do not build up.
        ctx->SaveState();
        manager.OnPrepareDC(*dc, info);
        manager.OnPrint(*dc, info);
        ctx->RestoreState();
        G::GraphicsContext::RestoreGraphicsState();
    }
    manager.OnEndPrinting(*dc, info);
    result.pages = unsigned(document.PageCount());
    result.pdf = document.Finish();
    // An empty document means that finishing failed or nothing was drawn, so the page count is
    // reset to agree with it.
    if (result.pdf.empty())
        result.pages = 0;
    return result;
}

bool PrintToPdfFile(CPrintManager& manager, const PageSetup& setup, const std::string& utf8Path, PdfPrintResult* out)
{
    PdfPrintResult result = PrintToPdf(manager, setup);
    bool saved = false;
    if (!result.pdf.empty()) {
        QorPlatform::Foundation::SaveTransaction save;
        // Commit runs only if staging the data worked.
        saved = save.Stage(utf8Path, std::span<const uint8_t>(result.pdf)) && save.Commit();
    }
    // The result is handed over even when saving failed, and is moved only after its bytes have
    // been written.
    if (out)
        *out = std::move(result);
    return saved;
}

} // namespace QorSoftware::PrintManager::OSX
