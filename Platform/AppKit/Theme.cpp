/*
 * Keeps the one installed look (colours, font, text scale, timings) and paints control parts from
 * it. SetLook passes a desktop's look through Checked, which mends unusable colours and numbers,
 * stores the result in a static Look and invalidates the application's windows. The drawing
 * functions read that look afresh at each call, so a repaint is enough to show a change. They
 * typically fit the rectangle to device pixels with AlignedRect, take a line thickness from
 * StrokeWidth, then fill first and stroke on top. Measured and drawn text both go through Run,
 * which keeps their sizes in agreement. The static state has no lock.
 */
#include "Platform/AppKit/Theme.h"

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Log.h"

#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace QorPlatform::AppKit::Theme {

using Graphics::BezierPath;
using Graphics::RectF;

namespace {
// The share of its own colour a disabled part keeps in Dimmed, and the opacity DrawImage gives a
// disabled image.
constexpr double kDisabledAlpha = 0.45;
// Text against its background, and disabled text (WCAG 2, normal text and large or
// incidental text).
constexpr double kMinTextContrast = 4.5;
constexpr double kMinDisabledContrast = 3;
// Checked holds sizes to these limits: 60 becomes 48 and 3 becomes 6, while 0 or NaN becomes
// kFontSize instead of the lower limit.
constexpr double kMinFontSize = 6, kMaxFontSize = 48;
constexpr double kMinDoubleClick = 0.1, kMaxDoubleClick = 5;
constexpr double kMaxBlinkTime = 10;

RectF F(Rect r) { return RectF{r.origin.x, r.origin.y, r.size.width, r.size.height}; }

// The single owner of the look. It is built on first use, so reading or drawing works before any
// SetLook call. The reference is writable, and SetLook assigns through it.
Look& Installed()
{
    static Look look = FixedLook();
    return look;
}

Graphics::TextRun Run(const std::string& text, const TextStyle& style, const Color& colour)
{
    const Look& look = CurrentLook();
    Graphics::TextRun run;
    run.text = text;
    // The theme's own font is the desktop's; a family a control chose stays.
    run.family = style.family == kFontFamily ? look.fontFamily : style.family;
    // A style's size is relative to kFontSize, so the desktop's font size enters as a ratio. With
    // a desktop font twice kFontSize and a text scale of 1.5, a 12 in the theme's font becomes 12
    // * 1.5 * 2 = 36; in a family the control chose it becomes 18.
    run.size = style.size * look.textScale * (style.family == kFontFamily ? look.fontSize / kFontSize : 1);
    run.bold = style.bold;
    run.italic = style.italic;
    run.colour = Graphics::Rgba{colour.red, colour.green, colour.blue, colour.alpha};
    return run;
}

Color Grey(double v) { return Color{v, v, v, 1}; }

// Measuring needs a context; one over a single pixel serves every call (main thread only).
GraphicsContext& MeasuringContext()
{
    // Static like the context, because the context is given this address and outlives the call.
    static uint32_t pixel = 0;
    static std::shared_ptr<GraphicsContext> ctx = GraphicsContext::WithPixels(&pixel, 1, 1, 1);
    return *ctx;
}

// Turns an sRGB channel into linear light, the form luminance is summed in: 0.5 gives about 0.214.
// The clamp keeps an out-of-range channel from taking luminance outside 0 to 1.
double Linear(double c)
{
    c = std::clamp(c, 0.0, 1.0);
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The weights add up to 1, so white gives 1 and black 0. Alpha plays no part, which is why Usable
// insists on opaque colours.
double Luminance(const Color& c) { return 0.2126 * Linear(c.red) + 0.7152 * Linear(c.green) + 0.0722 * Linear(c.blue); }

// A NaN alpha fails the first comparison, so it is turned down like a translucent one. Passing
// this is the precondition for the contrast arithmetic in Checked.
bool Usable(const Color& c)
{
    return c.alpha >= 1 && std::isfinite(c.red) && std::isfinite(c.green) && std::isfinite(c.blue) && c.red >= 0 &&
           c.red <= 1 && c.green >= 0 && c.green <= 1 && c.blue >= 0 && c.blue <= 1;
}

// The palette's colours by name, for checking them one by one.
struct Named {
    const char* name;
    // A pointer to member lets one loop reach the same colour in two palettes, as in p.*n.colour
    // and fixed.*n.colour.
    Color Palette::*colour;
};
// Checked and Same both walk this table. A palette colour missing here would be neither validated
// nor noticed as a change, so a new one needs a row.
constexpr Named kColours[] = {
    {"window", &Palette::window}, {"base", &Palette::base}, {"text", &Palette::text}, {"disabledText", &Palette::disabledText},
    {"placeholderText", &Palette::placeholderText}, {"button", &Palette::button}, {"buttonPressed", &Palette::buttonPressed},
    {"border", &Palette::border}, {"accent", &Palette::accent}, {"accentPressed", &Palette::accentPressed},
    {"accentText", &Palette::accentText}, {"selection", &Palette::selection}, {"inactiveSelection", &Palette::inactiveSelection},
    {"track", &Palette::track}, {"scrollerTrack", &Palette::scrollerTrack}, {"scrollerKnob", &Palette::scrollerKnob},
    {"scrollerKnobPressed", &Palette::scrollerKnobPressed}, {"boxBorder", &Palette::boxBorder},
};

// Text colours and the backgrounds they are drawn on, with the contrast each needs.
struct Pair {
    Color Palette::*text;
    Color Palette::*background;
    // The least ContrastRatio accepted for this text on this background.
    double contrast;
    const char* textName;
    const char* backgroundName;
};
// Rows share colours, so mending one can upset another: text stands in four rows, window and base
// in two each. Checked therefore goes through the table twice.
constexpr Pair kTextPairs[] = {
    {&Palette::text, &Palette::window, kMinTextContrast, "text", "window"},
    {&Palette::text, &Palette::base, kMinTextContrast, "text", "base"},
    {&Palette::text, &Palette::button, kMinTextContrast, "text", "button"},
    {&Palette::text, &Palette::selection, kMinTextContrast, "text", "selection"},
    {&Palette::accentText, &Palette::accent, kMinTextContrast, "accentText", "accent"},
    {&Palette::disabledText, &Palette::window, kMinDisabledContrast, "disabledText", "window"},
    {&Palette::disabledText, &Palette::base, kMinDisabledContrast, "disabledText", "base"},
};

// The colour with its HSL lightness set to `l`, hue and saturation kept.
Color WithLightness(const Color& c, double l)
{
    // Example: {0.2, 0.4, 0.6} moved to lightness 0.8. hi and lo give l0 = 0.4 and d = 0.4, so s =
    // 0.4 / 0.8 = 0.5 and chroma = 0.4 * 0.5 = 0.2. The channels become 0.7, 0.8 and 0.9, in the
    // same order and proportion as before.
    const double hi = std::max({c.red, c.green, c.blue}), lo = std::min({c.red, c.green, c.blue});
    const double l0 = (hi + lo) / 2, d = hi - lo;
    // A grey has no spread and gets saturation 0. The test also avoids 0 / 0 for black and white,
    // where the divisor is zero.
    const double s = d == 0 ? 0 : d / (1 - std::abs(2 * l0 - 1));
    // Each channel's place between the grey of the same lightness and full chroma.
    const double chroma = (1 - std::abs(2 * l - 1)) * s;
    // (v - lo) / d runs from 0 for the lowest channel to 1 for the highest, so channels spread
    // half the chroma either side of l. A grey has d == 0 and simply becomes l.
    auto channel = [&](double v) { return d == 0 ? l : std::clamp(l + chroma * ((v - lo) / d - 0.5), 0.0, 1.0); };
    return Color{channel(c.red), channel(c.green), channel(c.blue), c.alpha};
}

// The desktop's accent kept, its lightness moved away from the text on it until the text
// meets `contrast`; nullopt when no lightness can.
std::optional<Color> Readable(const Color& background, const Color& text, double contrast)
{
    // A background that already reads is returned exactly as given, without a trip through the
    // lightness arithmetic.
    if (ContrastRatio(text, background) >= contrast)
        return background;
    const double hi = std::max({background.red, background.green, background.blue});
    const double lo = std::min({background.red, background.green, background.blue});
    // Light text sends the background towards black, dark text towards white. Near luminance 0.18
    // both extremes contrast about equally: 0.23 / 0.05 = 4.6 against black and 1.05 / 0.23 = 4.57
    // against white. One of them can thus meet kMinTextContrast for any text; a higher demand may
    // fail.
    double near = (hi + lo) / 2, far = Luminance(text) > 0.18 ? 0 : 1;
    // At lightness 0 or 1 the chroma is zero, so this tries plain black or white, the most
    // contrast that direction offers.
    if (ContrastRatio(text, WithLightness(background, far)) < contrast)
        return std::nullopt;
    // The least change that reads: halve the step between too close and far enough.
    for (int i = 0; i < 30; ++i) {
        // far meets the contrast throughout and near does not; the test decides which of them mid
        // replaces. Thirty halvings bring the two within about 1e-9.
        const double mid = (near + far) / 2;
        (ContrastRatio(text, WithLightness(background, mid)) >= contrast ? far : near) = mid;
    }
    // far and not near, because far is the end known to pass.
    return WithLightness(background, far);
}

// A size or scale of zero or less, or not a number, is missing: the fixed one stands in.
double Clamped(double v, double lo, double hi, double fallback) { return std::isfinite(v) && v > 0 ? std::clamp(v, lo, hi) : fallback; }
} // namespace

// Checked falls back on these colours without testing them further, so each row of kTextPairs has
// to meet its contrast within either scheme. There is little room in places: white on the light
// accent comes to about 4.6 against the 4.5 needed. A colour added to Palette needs a value in
// both branches.
Palette FixedPalette(Scheme scheme)
{
    Palette p;
    p.scheme = scheme;
    if (scheme == Scheme::Dark) {
        p.window = Grey(0.17), p.base = Grey(0.12), p.text = Grey(0.92), p.disabledText = Grey(0.55), p.placeholderText = Grey(0.5);
        p.button = Grey(0.27), p.buttonPressed = Grey(0.36), p.border = Grey(0.42);
        p.accent = Color{0.13, 0.42, 0.82, 1}, p.accentPressed = Color{0.1, 0.33, 0.68, 1}, p.accentText = Grey(1);
        p.selection = Color{0.2, 0.35, 0.6, 1}, p.inactiveSelection = Grey(0.3);
        p.track = Grey(0.35), p.scrollerTrack = Grey(0.2), p.scrollerKnob = Grey(0.45), p.scrollerKnobPressed = Grey(0.6);
        p.boxBorder = Grey(0.35);
        return p;
    }
    // Any scheme other than Dark gets this set.
    p.window = Grey(0.93), p.base = Grey(1), p.text = Grey(0.1), p.disabledText = Grey(0.45), p.placeholderText = Grey(0.55);
    p.button = Grey(1), p.buttonPressed = Grey(0.8), p.border = Grey(0.6);
    p.accent = Color{0.16, 0.45, 0.85, 1}, p.accentPressed = Color{0.1, 0.33, 0.68, 1}, p.accentText = Grey(1);
    p.selection = Color{0.7, 0.82, 0.98, 1}, p.inactiveSelection = Grey(0.85);
    p.track = Grey(0.75), p.scrollerTrack = Grey(0.96), p.scrollerKnob = Grey(0.65), p.scrollerKnobPressed = Grey(0.45);
    p.boxBorder = Grey(0.75);
    return p;
}

// Sets the palette alone; font, scale and timings stay as a default-constructed Look has them.
Look FixedLook(Scheme scheme)
{
    Look look;
    look.palette = FixedPalette(scheme);
    return look;
}

// Runs from 1 for equal luminance to 21 for black against white, whichever way round the arguments
// come. The 0.05 also keeps the divisor above zero for black.
double ContrastRatio(const Color& a, const Color& b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The order of steps matters. Colours are made usable first, since contrast means nothing for NaN
// or translucent ones; then the accents are shifted, so that the accentText row finds a readable
// accent and keeps the desktop's hue; then the text pairs are settled. The argument is left
// untouched.
Look Checked(const Look& desktop)
{
    Look out = desktop;
    // Taken from the desktop's own scheme, so a dark look is mended with dark colours.
    const Palette fixed = FixedPalette(desktop.palette.scheme);
    std::string replaced;
    // Records each name once. Searching with the leading space and trailing comma keeps "text"
    // from being found inside "disabledText".
    auto note = [&](const char* name) {
        if (replaced.find(std::string(" ") + name + ",") == std::string::npos)
            replaced += std::string(" ") + name + ",";
    };
    Palette& p = out.palette;
    // Colour by colour: the fixed one stands in for one missing or translucent.
    for (const Named& n : kColours)
        if (!Usable(p.*n.colour)) {
            p.*n.colour = fixed.*n.colour;
            note(n.name);
        }
    // The desktop's accent stays its hue, made as light or dark as its text needs.
    for (Color Palette::*accent : {&Palette::accent, &Palette::accentPressed})
        if (const auto readable = Readable(p.*accent, p.accentText, kMinTextContrast))
            p.*accent = *readable;
    // Text that would not stand out: the fixed text colour, then the fixed background too.
    for (const Pair& pair : kTextPairs) {
        // Judges the palette as earlier rows left it, not as the desktop gave it.
        if (ContrastRatio(p.*pair.text, p.*pair.background) >= pair.contrast)
            continue;
        p.*pair.text = fixed.*pair.text;
        note(pair.textName);
        // Example in the light scheme: text 0.25 on window 0.2 has a contrast near 1.2. The fixed
        // text 0.1 reaches only about 1.4 on that window, so the window becomes the fixed 0.93 as
        // well and the ratio rises to about 15.
        if (ContrastRatio(p.*pair.text, p.*pair.background) < pair.contrast) {
            p.*pair.background = fixed.*pair.background;
            note(pair.backgroundName);
        }
    }
    // A background replaced late may have spoilt an earlier pair: the fixed pair then.
    for (const Pair& pair : kTextPairs)
        if (ContrastRatio(p.*pair.text, p.*pair.background) < pair.contrast) {
            // A desktop text that read well on the desktop window can fail once the disabledText
            // row has put in the fixed window. Both halves are reset together, since two fixed
            // colours are known to read on each other.
            p.*pair.text = fixed.*pair.text;
            p.*pair.background = fixed.*pair.background;
        }
    // Run hands this family on for text in the theme's font, so it must name something.
    if (out.fontFamily.empty()) {
        out.fontFamily = kFontFamily;
        note("font");
    }
    out.fontSize = Clamped(out.fontSize, kMinFontSize, kMaxFontSize, kFontSize);
    // A missing scale becomes 1, which leaves text sizes as they are.
    out.textScale = Clamped(out.textScale, kMinTextScale, kMaxTextScale, 1);
    out.doubleClickInterval = Clamped(out.doubleClickInterval, kMinDoubleClick, kMaxDoubleClick, kDefaultDoubleClickInterval);
    // Zero is a steady caret.
    out.caretBlinkTime = out.caretBlinkTime == 0 ? 0 : Clamped(out.caretBlinkTime, 0, kMaxBlinkTime, kDefaultCaretBlinkTime);
    if (!replaced.empty()) {
        // Drops the last comma. The string begins with a space, which is why the format has none
        // after its colon.
        replaced.pop_back();
        Foundation::Log("desktop look unusable in part; the fixed one stands in for:%s\n", replaced.c_str());
    }
    return out;
}

// The reference stays valid, but SetLook assigns into the same object, so a held reference shows
// the new look. Copy it to keep the old values.
const Look& CurrentLook() { return Installed(); }
const Palette& CurrentPalette() { return Installed().palette; }

namespace {
// Exact comparison works because both sides have been through Checked or are the fixed look. A NaN
// would differ from itself and make every SetLook repaint.
bool Same(const Look& a, const Look& b)
{
    bool same = a.palette.scheme == b.palette.scheme && a.fontFamily == b.fontFamily && a.fontSize == b.fontSize &&
                a.textScale == b.textScale && a.doubleClickInterval == b.doubleClickInterval && a.caretBlinkTime == b.caretBlinkTime;
    for (const Named& n : kColours) {
        const Color &x = a.palette.*n.colour, &y = b.palette.*n.colour;
        same = same && x.red == y.red && x.green == y.green && x.blue == y.blue && x.alpha == y.alpha;
    }
    return same;
}
} // namespace

// Compares after checking, so looks that differ only in what gets clamped away cause no repaint:
// font sizes 50 and 60 both end as 48.
void SetLook(const Look& look)
{
    const Look checked = Checked(look);
    if (Same(checked, Installed()))
        return;
    // Stored before the windows are invalidated, so that whatever repaints them finds the new
    // look.
    Installed() = checked;
    for (const auto& w : Application::Shared()->Windows())
        w->InvalidateRect(Foundation::MakeRect(0, 0, w->Frame().size.width, w->Frame().size.height));
}

// Looks at the disabled flag alone; pressed and focused make no difference to text.
Color TextColour(const State& s) { return s.disabled ? CurrentPalette().disabledText : CurrentPalette().text; }
Color WindowBackground() { return CurrentPalette().window; }
Color Accent() { return CurrentPalette().accent; }
Color FieldBackground() { return CurrentPalette().base; }
Color SelectionBackground(bool active) { return active ? CurrentPalette().selection : CurrentPalette().inactiveSelection; }
Color Border() { return CurrentPalette().border; }

Color Dimmed(Color c, bool disabled)
{
    if (!disabled)
        return c;
    const Color w = WindowBackground();
    auto mix = [](double a, double b) { return b + (a - b) * kDisabledAlpha; };
    return Color{mix(c.red, w.red), mix(c.green, w.green), mix(c.blue, w.blue), c.alpha};
}

// ---- Device pixels ----

namespace {
// Device pixels per user unit along x and y (the transforms here neither rotate nor shear).
double ScaleX(const GraphicsContext& ctx) { return std::abs(ctx.CurrentTransform().a); }
double ScaleY(const GraphicsContext& ctx) { return std::abs(ctx.CurrentTransform().d); }
double Snap(double device) { return std::round(device); }
} // namespace

Rect AlignedRect(const GraphicsContext& ctx, Rect r)
{
    const auto m = ctx.CurrentTransform();
    // Under rotation or shear the edges do not follow pixel rows, and a zero scale could not be
    // divided out again below.
    if (m.b != 0 || m.c != 0 || m.a == 0 || m.d == 0)
        return r;
    // Device edges, shrunk inwards to whole pixels, back to user space.
    double x0 = m.a * r.origin.x + m.tx, x1 = m.a * r.MaxX() + m.tx;
    double y0 = m.d * r.origin.y + m.ty, y1 = m.d * r.MaxY() + m.ty;
    // Without it, an edge that rounding left at 10.0000000001 would be pushed to 11 and lose a
    // whole pixel.
    constexpr double kSlack = 1e-6; // an edge on a pixel stays there
    auto inwards = [&](double& lo, double& hi) {
        // A flipping transform has a negative factor, which swaps the two device edges.
        if (lo > hi)
            std::swap(lo, hi);
        lo = std::ceil(lo - kSlack), hi = std::floor(hi + kSlack);
        // A span with no whole pixel in it, such as 3.2 to 3.8, turns into 4 and 3; this makes it
        // empty instead of negative.
        hi = std::max(lo, hi);
    };
    inwards(x0, x1);
    inwards(y0, y1);
    // The edges may come back swapped under a flip, hence the minimum and absolute values in the
    // result.
    const double ux0 = (x0 - m.tx) / m.a, ux1 = (x1 - m.tx) / m.a, uy0 = (y0 - m.ty) / m.d, uy1 = (y1 - m.ty) / m.d;
    return Foundation::MakeRect(std::min(ux0, ux1), std::min(uy0, uy1), std::abs(ux1 - ux0), std::abs(uy1 - uy0));
}

// Goes to the nearest pixel edge, where AlignedRect goes inwards. At scale 2, 5.3 is 10.6 in
// device pixels, rounds to 11 and returns as 5.5. Equal inputs give equal edges, which lets
// neighbours meet exactly.
double AlignedX(const GraphicsContext& ctx, double x)
{
    const auto m = ctx.CurrentTransform();
    return m.a == 0 ? x : (Snap(m.a * x + m.tx) - m.tx) / m.a;
}

double AlignedY(const GraphicsContext& ctx, double y)
{
    const auto m = ctx.CurrentTransform();
    return m.d == 0 ? y : (Snap(m.d * y + m.ty) - m.ty) / m.d;
}

// The result is in user units but covers a whole number of device pixels, at least one. At scale
// 1.5 one point is rounded to 2 pixels, returned as 1.33; at scale 0.25 it is held at 1 pixel,
// returned as 4. Unequal scales are combined by their geometric mean.
double StrokeWidth(const GraphicsContext& ctx, double points)
{
    const double scale = std::sqrt(ScaleX(ctx) * ScaleY(ctx));
    // Written as a negation so that NaN is caught along with zero before the division.
    if (!(scale > 0))
        return points;
    return std::max(1.0, std::round(points * scale)) / scale;
}

namespace {
// The path of a rounded rectangle whose stroke of `width` covers whole device pixels
// inside `r` (already aligned).
BezierPath StrokedRounded(Rect r, double width, double radius)
{
    // A stroke lies half on each side of its path, so the path moves in by half the width. The
    // radius shrinks by the same amount to keep the outer curve as asked: radius 5 with width 2
    // gives a path radius of 4.
    const double inset = width / 2;
    const double w = std::max(0.0, r.size.width - width), h = std::max(0.0, r.size.height - width);
    // w and h are never negative here, so the upper bound stays at or above zero, as clamp
    // requires.
    const double rad = std::clamp(radius - inset, 0.0, std::min(w, h) / 2);
    return BezierPath::WithRoundedRect(r.origin.x + inset, r.origin.y + inset, w, h, rad, rad);
}
} // namespace

// A lone bezel is a segment with no neighbours: both ends rounded, no clip and no divider.
void DrawBezel(GraphicsContext& ctx, Rect r, const State& s, bool on) { DrawSegmentBezel(ctx, r, s, on, true, true); }

void DrawSegmentBezel(GraphicsContext& ctx, Rect r, const State& s, bool on, bool first, bool last)
{
    const Palette& p = CurrentPalette();
    // Taken from r before it is aligned. At scale 1, segments meeting at 10.4 would shrink to end
    // at 10 and begin at 11, leaving a gap; rounding the shared edge puts both at 10.
    const double joinMin = AlignedX(ctx, r.origin.x), joinMax = AlignedX(ctx, r.MaxX());
    r = AlignedRect(ctx, r);
    // Both neighbours round a join to the same device pixel: no gap, no overlap.
    if (!first)
        r.size.width += r.origin.x - joinMin, r.origin.x = joinMin;
    // Measured from the origin as it stands now, which the left join may just have moved.
    if (!last)
        r.size.width = std::max(0.0, joinMax - r.origin.x);
    const double width = StrokeWidth(ctx, kBorderWidth);
    Color fill = on ? p.accent : p.button;
    if (s.pressed)
        fill = on ? p.accentPressed : p.buttonPressed;
    // Capped at half the shorter side, so a small segment ends in a half circle at most.
    const double radius = std::min(kCornerRadius, std::min(r.size.width, r.size.height) / 2);
    // A join is square: the rounded shape runs on past it, cut at the segment's edge, so
    // neighbours meet along a straight line with no notch between their corners.
    Rect shape = r;
    // Far enough for the whole curved corner and its border to fall beyond the clip.
    const double past = radius + width;
    if (!first)
        shape.origin.x -= past, shape.size.width += past;
    if (!last)
        shape.size.width += past;
    const bool cut = !first || !last;
    if (cut) {
        // The clip must be lifted again before returning, or it would cut whatever the caller
        // draws next.
        ctx.SaveState();
        ctx.ClipToRect(F(r));
    }
    ctx.Fill(BezierPath::WithRoundedRect(shape.origin.x, shape.origin.y, shape.size.width, shape.size.height, radius, radius),
             Dimmed(fill, s.disabled));
    auto border = StrokedRounded(shape, width, radius);
    border.SetLineWidth(width);
    ctx.Stroke(border, Dimmed(p.border, s.disabled));
    if (cut) {
        ctx.RestoreState();
        // One divider at each join, drawn by the segment to its right.
        if (!first)
            ctx.FillRect(RectF{r.origin.x, r.origin.y, width, r.size.height}, Dimmed(p.border, s.disabled),
                         Graphics::CompositingOperation::SourceOver);
    }
}

// The ring lies wholly inside r, so it needs no room outside the control. Callers draw it last,
// over their own border.
void DrawFocusRing(GraphicsContext& ctx, Rect r, double radius)
{
    r = AlignedRect(ctx, r);
    const double width = StrokeWidth(ctx, kFocusRingWidth);
    radius = std::min(radius, std::min(r.size.width, r.size.height) / 2);
    auto path = StrokedRounded(r, width, radius);
    path.SetLineWidth(width);
    ctx.Stroke(path, Accent());
}

void FillRounded(GraphicsContext& ctx, Rect r, double radius, const Color& colour)
{
    r = AlignedRect(ctx, r);
    radius = std::clamp(radius, 0.0, std::min(r.size.width, r.size.height) / 2);
    // A rectangle that holds no whole pixel after alignment is not drawn at all.
    if (r.size.width > 0 && r.size.height > 0)
        ctx.Fill(BezierPath::WithRoundedRect(r.origin.x, r.origin.y, r.size.width, r.size.height, radius, radius), colour);
}

void DrawCircle(GraphicsContext& ctx, Rect box, const Color& fill, const Color& border)
{
    box = AlignedRect(ctx, box);
    const double width = StrokeWidth(ctx, kBorderWidth);
    ctx.Fill(BezierPath::WithOval(box.origin.x, box.origin.y, box.size.width, box.size.height), fill);
    // The ring is drawn half a width in, covering the rim of the fill without leaving the box.
    auto ring = BezierPath::WithOval(box.origin.x + width / 2, box.origin.y + width / 2, std::max(0.0, box.size.width - width),
                                     std::max(0.0, box.size.height - width));
    ring.SetLineWidth(width);
    ctx.Stroke(ring, border);
}

// A positive value draws a tick, a negative one a dash, and zero leaves the box unmarked. Both
// marks sit on the accent fill, hence the accentText colour.
void DrawCheckBox(GraphicsContext& ctx, Rect box, const State& s, int value)
{
    box = AlignedRect(ctx, box);
    DrawBezel(ctx, box, s, value != 0);
    const Color mark = Dimmed(CurrentPalette().accentText, s.disabled);
    const double x = box.origin.x, y = box.origin.y, w = box.size.width, h = box.size.height;
    if (value < 0) {
        const double bar = StrokeWidth(ctx, 2);
        // The middle is put on a pixel edge first. At scale 1 a bar of 2 then covers one whole row
        // on each side, and aligning it takes nothing off.
        const Rect dash = AlignedRect(ctx, Foundation::MakeRect(x + w * 0.25, AlignedY(ctx, y + h / 2) - bar / 2, w * 0.5, bar));
        ctx.FillRect(F(dash), mark, Graphics::CompositingOperation::SourceOver);
    } else if (value > 0) {
        BezierPath tick;
        // The points are shares of the box, with y growing upwards: the stroke goes down to 0.28,
        // then up to 0.74.
        tick.MoveToPoint({x + w * 0.22, y + h * 0.52});
        tick.LineToPoint({x + w * 0.42, y + h * 0.28});
        tick.LineToPoint({x + w * 0.78, y + h * 0.74});
        tick.SetLineWidth(StrokeWidth(ctx, 2));
        tick.SetLineCap(Graphics::LineCap::Round);
        tick.SetLineJoin(Graphics::LineJoin::Round);
        ctx.Stroke(tick, mark);
    }
    if (s.focused)
        DrawFocusRing(ctx, box);
}

void DrawRadio(GraphicsContext& ctx, Rect box, const State& s, int value)
{
    const Palette& p = CurrentPalette();
    box = AlignedRect(ctx, box);
    // A negative value keeps the plain button fill here, unlike the check box, so its dash is
    // drawn in the accent colour.
    Color fill = value > 0 ? p.accent : p.button;
    if (s.pressed)
        fill = value > 0 ? p.accentPressed : p.buttonPressed;
    DrawCircle(ctx, box, Dimmed(fill, s.disabled), Dimmed(p.border, s.disabled));
    if (value > 0) {
        // 0.32 + 0.36 + 0.32 = 1 centres the dot. In a 16-pixel box at the origin it spans 5.12 to
        // 10.88, which aligns to 6 to 10.
        const Rect dot = AlignedRect(ctx, Foundation::MakeRect(box.origin.x + box.size.width * 0.32, box.origin.y + box.size.height * 0.32,
                                                               box.size.width * 0.36, box.size.height * 0.36));
        ctx.Fill(BezierPath::WithOval(dot.origin.x, dot.origin.y, dot.size.width, dot.size.height), Dimmed(p.accentText, s.disabled));
    } else if (value < 0) {
        const double bar = StrokeWidth(ctx, 2);
        const Rect dash = AlignedRect(ctx, Foundation::MakeRect(box.origin.x + box.size.width * 0.25,
                                                                AlignedY(ctx, box.origin.y + box.size.height / 2) - bar / 2,
                                                                box.size.width * 0.5, bar));
        ctx.FillRect(F(dash), Dimmed(p.accent, s.disabled), Graphics::CompositingOperation::SourceOver);
    }
    // Half the width as radius bends the ring into a circle around a square box.
    if (s.focused)
        DrawFocusRing(ctx, box, box.size.width / 2);
}

void DrawFieldBorder(GraphicsContext& ctx, Rect r, const State& s)
{
    r = AlignedRect(ctx, r);
    const double width = StrokeWidth(ctx, kBorderWidth);
    // Filled before the border is stroked; the other way round the fill would cover the border.
    ctx.FillRect(F(r), Dimmed(FieldBackground(), s.disabled), Graphics::CompositingOperation::SourceOver);
    auto path = BezierPath::WithRect(r.origin.x + width / 2, r.origin.y + width / 2, std::max(0.0, r.size.width - width),
                                     std::max(0.0, r.size.height - width));
    path.SetLineWidth(width);
    ctx.Stroke(path, Dimmed(Border(), s.disabled));
    if (s.focused)
        DrawFocusRing(ctx, r, 0);
}

void DrawArrow(GraphicsContext& ctx, Rect r, bool up, const Color& colour)
{
    // Apex on a pixel edge and the base on a pixel row, so both halves are mirror images.
    const double side = std::min({kArrowSize, r.size.width, r.size.height});
    // The triangle is side wide and half as tall. With side 8 centred at (10, 10) at scale 1, an
    // upward one has its base at y = 8 from x = 6 to 14 and its apex at y = 12.
    const double cx = AlignedX(ctx, r.origin.x + r.size.width / 2), cy = r.origin.y + r.size.height / 2, h = side / 2;
    const double base = AlignedY(ctx, up ? cy - h / 2 : cy + h / 2), apex = AlignedY(ctx, up ? cy + h / 2 : cy - h / 2);
    // The right corner is snapped and its distance used for both sides; snapping each corner
    // separately could make the halves differ by a pixel.
    const double half = std::abs(AlignedX(ctx, cx + h) - cx);
    BezierPath p;
    p.MoveToPoint({cx - half, base});
    p.LineToPoint({cx + half, base});
    p.LineToPoint({cx, apex});
    p.ClosePath();
    ctx.Fill(p, colour);
}

// The colour is left blank because only the size is wanted. The width is passed straight on as the
// layout limit.
Size MeasureText(const std::string& text, const TextStyle& style, double width)
{
    const auto s = MeasuringContext().MeasureText({Run(text, style, Color{})}, width);
    return Size{s.width, s.height};
}

void DrawLabel(GraphicsContext& ctx, const std::string& text, Rect r, TextAlignment alignment, const Color& colour,
               const TextStyle& style)
{
    // An empty rectangle would clip everything away, so the layout work is skipped.
    if (text.empty() || r.size.width <= 0 || r.size.height <= 0)
        return;
    // Laid out once at the scale a control is measured at and shown as laid out: on one
    // line, as wide as MeasureText said at every backing scale.
    const auto measure = ctx.MeasureTextOnce({Run(text, style, colour)}, 0);
    Size size;
    measure->Size(size.width, size.height);
    double x = r.origin.x;
    // Text wider than r starts left of it and the clip cuts it. With r 40 wide and text 60, right
    // alignment starts at -20 and loses the beginning; centring starts at -10 and loses both ends.
    if (alignment == TextAlignment::Right)
        x = r.origin.x + r.size.width - size.width;
    else if (alignment == TextAlignment::Center)
        x = r.origin.x + (r.size.width - size.width) / 2;
    // Whole device pixels keep glyph positions the same at any origin and scale.
    x = AlignedX(ctx, x);
    const double y = AlignedY(ctx, r.origin.y + (r.size.height - size.height) / 2);
    ctx.SaveState();
    ctx.ClipToRect(F(r));
    // x already holds the alignment, so Left is passed; anything else could shift the text a
    // second time.
    ctx.DrawText(*measure, RectF{x, y, size.width + 1, size.height}, Graphics::TextAlignment::Left, colour);
    ctx.RestoreState();
}

// Unlike DrawLabel, this adds no clip and no pixel snapping of its own, and the context lays the
// text out within r.
void DrawWrapped(GraphicsContext& ctx, const std::string& text, Rect r, const Color& colour, const TextStyle& style)
{
    if (!text.empty())
        ctx.DrawText({Run(text, style, colour)}, F(r));
}

void DrawSheetBackdrop(GraphicsContext& ctx, Rect window, Rect sheet)
{
    // One translucent veil over everything: every colour below darkens by the same share.
    ctx.FillRect(F(window), Color{0, 0, 0, kSheetVeil}, Graphics::CompositingOperation::SourceOver);
    // Comes after the veil, so the sheet keeps its full brightness.
    const Rect s = AlignedRect(ctx, sheet);
    ctx.SaveState();
    // Set inside the saved state, so later drawing casts no shadow.
    ctx.SetShadow(0, -kSheetShadowOffset, kSheetShadowBlur, Color{0, 0, 0, 0.45});
    ctx.FillRect(F(s), WindowBackground(), Graphics::CompositingOperation::SourceOver);
    ctx.RestoreState();
}

void DrawSheetEdge(GraphicsContext& ctx, Rect r)
{
    r = AlignedRect(ctx, r);
    const double width = StrokeWidth(ctx, kBorderWidth);
    auto path = BezierPath::WithRect(r.origin.x + width / 2, r.origin.y + width / 2, std::max(0.0, r.size.width - width),
                                     std::max(0.0, r.size.height - width));
    path.SetLineWidth(width);
    ctx.Stroke(path, Border());
}

// An image has no single colour to pass through Dimmed, so a disabled one is drawn with reduced
// opacity.
void DrawImage(GraphicsContext& ctx, const Graphics::Image& image, Rect r, const State& s)
{
    ctx.DrawImage(image, F(r), Graphics::CompositingOperation::SourceOver, s.disabled ? kDisabledAlpha : 1.0);
}

void DrawRowSelection(GraphicsContext& ctx, Rect r, bool active)
{
    ctx.FillRect(F(AlignedRect(ctx, r)), SelectionBackground(active), Graphics::CompositingOperation::SourceOver);
}

void DrawDisclosureTriangle(GraphicsContext& ctx, Rect r, bool expanded)
{
    if (expanded) {
        DrawArrow(ctx, r, false, CurrentPalette().text);
        return;
    }
    // The collapsed triangle is DrawArrow's shape with the axes exchanged: the base is vertical,
    // the apex points right, and the half height is snapped once for both sides.
    const double side = std::min({kArrowSize, r.size.width, r.size.height}), h = side / 2;
    const double cx = r.origin.x + r.size.width / 2, cy = AlignedY(ctx, r.origin.y + r.size.height / 2);
    const double base = AlignedX(ctx, cx - h / 2), apex = AlignedX(ctx, cx + h / 2);
    const double half = std::abs(AlignedY(ctx, cy + h) - cy);
    BezierPath p;
    p.MoveToPoint({base, cy - half});
    p.LineToPoint({base, cy + half});
    p.LineToPoint({apex, cy});
    p.ClosePath();
    ctx.Fill(p, CurrentPalette().text);
}

void DrawSearchButtons(GraphicsContext& ctx, Rect magnifier, Rect cancel, const State& s)
{
    const Palette& p = CurrentPalette();
    const Color ink = TextColour(State{false, s.disabled, false});
    // The lens takes 0.6 of the shorter side and leaves the rest for the handle. In a 20 by 20 box
    // it is 12 wide; with a line of 2 the handle starts at (10, 10), overlapping the lens box, and
    // runs to x = 18.
    const double side = std::min(magnifier.size.width, magnifier.size.height) * 0.6;
    DrawCircle(ctx, Rect{magnifier.origin, {side, side}}, FieldBackground(), ink);
    const double line = StrokeWidth(ctx, 2);
    ctx.FillRect(RectF{magnifier.origin.x + side - line, magnifier.origin.y + side - line, magnifier.size.width - side,
                       line},
                 ink, Graphics::CompositingOperation::SourceOver);
    // An empty cancel rectangle means there is no cancel button to draw.
    if (Foundation::IsEmpty(cancel))
        return;
    DrawCircle(ctx, cancel, p.disabledText, p.disabledText);
    // Arms of a quarter of the width make the cross span half the disc.
    const double cx = cancel.origin.x + cancel.size.width / 2, cy = cancel.origin.y + cancel.size.height / 2, arm = cancel.size.width / 4;
    BezierPath cross;
    cross.MoveToPoint({cx - arm, cy - arm});
    cross.LineToPoint({cx + arm, cy + arm});
    cross.MoveToPoint({cx - arm, cy + arm});
    cross.LineToPoint({cx + arm, cy - arm});
    ctx.Stroke(cross, FieldBackground());
}

void DrawPathComponent(GraphicsContext& ctx, Rect r, const std::string& title, bool last, const State& s)
{
    const Palette& p = CurrentPalette();
    // At most 16, and less in a lower row so the icon stays inside it.
    const double icon = std::min(16.0, r.size.height);
    const Rect box{{r.origin.x, r.origin.y + (r.size.height - icon) / 2}, {icon, icon}};
    FillRounded(ctx, box, 2, s.pressed ? p.accentPressed : p.accent);
    // Whatever the icon, its inset and, except in the last component, the arrow with its inset
    // leave over. In a narrow component this reaches zero, and DrawLabel then draws nothing.
    Rect label{{r.origin.x + icon + kTextInset, r.origin.y}, {std::max(0.0, r.size.width - icon - kTextInset - (last ? 0 : kArrowSize + kTextInset)), r.size.height}};
    DrawLabel(ctx, title, label, TextAlignment::Left, TextColour(s));
    if (!last) {
        const Rect arrow{{r.origin.x + r.size.width - kArrowSize, r.origin.y}, {kArrowSize, r.size.height}};
        DrawDisclosureTriangle(ctx, arrow, false);
    }
}

void DrawToolTip(GraphicsContext& ctx, Rect r, const std::string& text)
{
    const Palette& p = CurrentPalette();
    const Rect box = AlignedRect(ctx, r);
    // The border is made by filling the whole box and covering all but one line of it with the
    // base colour.
    ctx.FillRect(F(box), p.border, Graphics::CompositingOperation::SourceOver);
    const double line = StrokeWidth(ctx, kBorderWidth);
    ctx.FillRect(RectF{box.origin.x + line, box.origin.y + line, box.size.width - 2 * line, box.size.height - 2 * line}, p.base,
                 Graphics::CompositingOperation::SourceOver);
    // The text area is 8 smaller than r in both directions, so r must be the measured text plus 8
    // each way.
    const double pad = 4;
    DrawWrapped(ctx, text, Rect{{r.origin.x + pad, r.origin.y + pad}, {r.size.width - 2 * pad, r.size.height - 2 * pad}}, p.text,
                TextStyle{kFontFamily, kSmallFontSize});
}

void DrawTableHeaderCell(GraphicsContext& ctx, Rect r, const std::string& title)
{
    const Palette& p = CurrentPalette();
    ctx.FillRect(F(AlignedRect(ctx, r)), p.button, Graphics::CompositingOperation::SourceOver);
    const double line = StrokeWidth(ctx, kBorderWidth);
    // The divider lies inside the cell, against its snapped right edge. Each cell draws its right
    // divider alone, so adjoining cells do not double it.
    const double x = AlignedX(ctx, r.origin.x + r.size.width) - line;
    ctx.FillRect(RectF{x, r.origin.y, line, r.size.height}, p.border, Graphics::CompositingOperation::SourceOver);
    ctx.FillRect(RectF{r.origin.x, AlignedY(ctx, r.origin.y + r.size.height) - line, r.size.width, line}, p.border,
                 Graphics::CompositingOperation::SourceOver);
    Rect label = r;
    label.origin.x += kTextInset;
    // Inset on both sides; a cell too narrow for that gets no title but keeps its fill and lines.
    label.size.width = std::max(0.0, label.size.width - 2 * kTextInset);
    DrawLabel(ctx, title, label, TextAlignment::Left, p.text, TextStyle{kFontFamily, kSmallFontSize});
}

void DrawTab(GraphicsContext& ctx, Rect r, const std::string& label, bool selected, const State& s)
{
    DrawBezel(ctx, r, s, selected);
    const Palette& p = CurrentPalette();
    // The text follows the fill DrawBezel has just chosen: accentText on the accent of a selected
    // tab.
    DrawLabel(ctx, label, r, TextAlignment::Center, selected ? p.accentText : TextColour(s), TextStyle{CurrentLook().fontFamily, kSmallFontSize});
}

void DrawContentBorder(GraphicsContext& ctx, Rect r)
{
    const Rect box = AlignedRect(ctx, r);
    if (box.size.width <= 0 || box.size.height <= 0)
        return;
    const double line = StrokeWidth(ctx, kBorderWidth);
    // The four lines overlap at the corners. Checked lets only opaque colours through, so the
    // corners come out no darker than the sides.
    const Color c = CurrentPalette().boxBorder;
    ctx.FillRect(RectF{box.origin.x, box.origin.y, box.size.width, line}, c, Graphics::CompositingOperation::SourceOver);
    ctx.FillRect(RectF{box.origin.x, box.MaxY() - line, box.size.width, line}, c, Graphics::CompositingOperation::SourceOver);
    ctx.FillRect(RectF{box.origin.x, box.origin.y, line, box.size.height}, c, Graphics::CompositingOperation::SourceOver);
    ctx.FillRect(RectF{box.MaxX() - line, box.origin.y, line, box.size.height}, c, Graphics::CompositingOperation::SourceOver);
}

void DrawSplitDivider(GraphicsContext& ctx, Rect r, bool thick)
{
    const Palette& p = CurrentPalette();
    const Rect box = AlignedRect(ctx, r);
    if (box.size.width <= 0 || box.size.height <= 0)
        return;
    if (!thick) {
        ctx.FillRect(F(box), p.border, Graphics::CompositingOperation::SourceOver);
        return;
    }
    ctx.FillRect(F(box), p.button, Graphics::CompositingOperation::SourceOver);
    // The grip is 4 across, or as wide as a narrower divider allows.
    const double dot = std::min({4.0, box.size.width, box.size.height});
    const Rect grip{{box.origin.x + (box.size.width - dot) / 2, box.origin.y + (box.size.height - dot) / 2}, {dot, dot}};
    DrawCircle(ctx, grip, p.border, p.border);
}

void DrawPopoverFrame(GraphicsContext& ctx, Rect r, ArrowEdge edge, double at, double arrow)
{
    const Palette& p = CurrentPalette();
    Rect box = AlignedRect(ctx, r);
    // At most half the shorter side, so the arrow cannot use up the whole box.
    arrow = std::clamp(arrow, 0.0, std::min(box.size.width, box.size.height) / 2);
    // Space for the arrow comes out of the side it points from. For a rectangle 100 wide at 0 and
    // an arrow of 10, MinX falls through to do both steps and leaves 10 to 100; MaxX only narrows,
    // leaving 0 to 90.
    switch (edge) {
    case ArrowEdge::MinX: box.origin.x += arrow; [[fallthrough]];
    case ArrowEdge::MaxX: box.size.width -= arrow; break;
    case ArrowEdge::MinY: box.origin.y += arrow; [[fallthrough]];
    case ArrowEdge::MaxY: box.size.height -= arrow; break;
    }
    if (box.size.width <= 0 || box.size.height <= 0)
        return;
    const bool horizontal = edge == ArrowEdge::MinY || edge == ArrowEdge::MaxY;
    const double along = horizontal ? box.size.width : box.size.height;
    // Keeps the arrow's base clear of the rounded corners. Were kCornerRadius 4, an edge of 100
    // with an arrow of 10 would allow 14 to 86. On an edge of 20 the upper limit would be 6, below
    // the lower one, so it is raised to 14 to keep the clamp valid.
    const double mid = std::clamp(at, arrow + kCornerRadius, std::max(arrow + kCornerRadius, along - arrow - kCornerRadius));
    BezierPath tip;
    // Maps a distance along the edge and a distance outwards to a point, so one set of tip
    // coordinates serves all four edges. A negative out lies inside the box.
    auto pt = [&](double a, double out) -> Graphics::PointD {
        switch (edge) {
        case ArrowEdge::MinX: return {box.origin.x - out, box.origin.y + a};
        case ArrowEdge::MaxX: return {box.MaxX() + out, box.origin.y + a};
        case ArrowEdge::MinY: return {box.origin.x + a, box.origin.y - out};
        case ArrowEdge::MaxY: return {box.origin.x + a, box.MaxY() + out};
        }
        return {};
    };
    // The base overlaps the box by a line so no seam shows between them.
    const double line = StrokeWidth(ctx, kBorderWidth);
    tip.MoveToPoint(pt(mid - arrow, -line));
    tip.LineToPoint(pt(mid, arrow));
    tip.LineToPoint(pt(mid + arrow, -line));
    tip.ClosePath();
    // Arrow and box are filled in the border colour first, then smaller copies in the window
    // colour; what stays visible around them is the outline.
    ctx.Fill(tip, p.border);
    ctx.Fill(BezierPath::WithRoundedRect(box.origin.x, box.origin.y, box.size.width, box.size.height, kCornerRadius, kCornerRadius), p.border);
    const Rect inner{{box.origin.x + line, box.origin.y + line}, {box.size.width - 2 * line, box.size.height - 2 * line}};
    BezierPath innerTip;
    // The inner box starts one line in, so a base two lines deep overlaps it and covers the border
    // that would otherwise run across the arrow's foot.
    innerTip.MoveToPoint(pt(mid - arrow + line, -2 * line));
    innerTip.LineToPoint(pt(mid, arrow - 1.5 * line));
    innerTip.LineToPoint(pt(mid + arrow - line, -2 * line));
    innerTip.ClosePath();
    ctx.Fill(innerTip, p.window);
    ctx.Fill(BezierPath::WithRoundedRect(inner.origin.x, inner.origin.y, inner.size.width, inner.size.height, kCornerRadius - line,
                                         kCornerRadius - line),
             p.window);
}

void DrawToolbarBackground(GraphicsContext& ctx, Rect r)
{
    const Palette& p = CurrentPalette();
    const Rect box = AlignedRect(ctx, r);
    ctx.FillRect(F(box), p.window, Graphics::CompositingOperation::SourceOver);
    // Drawn over the fill along the edge with the lowest y, inside the box.
    const double line = StrokeWidth(ctx, kBorderWidth);
    ctx.FillRect(RectF{box.origin.x, box.origin.y, box.size.width, line}, p.border, Graphics::CompositingOperation::SourceOver);
}

} // namespace QorPlatform::AppKit::Theme
