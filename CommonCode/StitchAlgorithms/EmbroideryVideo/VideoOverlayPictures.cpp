/*
 * Draws each overlay on a canvas of the full frame size and copies the finished pixels into a
 * video picture. Positions come from layout functions that only do arithmetic, and banner and stop
 * card text passes through one routine that shortens it by bisection when it is too tall for its
 * box. Stop cards and debug frames are drawn on the spot, while the fabric, watermark and banner
 * functions return makers that draw on first use and then repeat the stored picture. Where no
 * canvas can be made, the result is an empty picture.
 */
#include "StitchAlgorithms/EmbroideryVideo/VideoOverlayPictures.h"

#include "Graphics/ColourMap32bit.h"
#include "Maths/Rounding.h"
#include "Platform/Foundation/StandardFolders.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Graphics/Canvas2D.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <sstream>
#include <stdexcept>

namespace QorSoftware::StitchAlgorithms {

namespace PG = QorPlatform::Graphics;

namespace ClipcastOSXImages {

std::string ImageFolder()
{
    const std::string base = QorPlatform::Foundation::InstallDataFolder();
    return base.empty() ? std::string() : base + "/Skeinhub/Dirozarida1/VideoImages";
}

namespace {
std::optional<PG::RgbaImage> Named(const char* name)
{
    const std::string folder = ImageFolder();
    if (folder.empty())
        return std::nullopt;
    return PG::LoadPng(folder + "/" + name);
}
} // namespace

std::optional<PG::RgbaImage> MakeLogo60() { return Named("logo-60.png"); }
std::optional<PG::RgbaImage> MakeLogo80() { return Named("logo-80.png"); }
std::optional<PG::RgbaImage> MakeLogo120() { return Named("logo-120.png"); }
std::optional<PG::RgbaImage> MakeLogo180() { return Named("logo-180.png"); }
std::optional<PG::RgbaImage> MakeSharedWatermark() { return Named("ShareWatermark.png"); }

} // namespace ClipcastOSXImages

namespace {

std::atomic<bool> g_checksSuppressed{false};

// Loads the shipped pictures once so that a broken install shows early; nothing is reported.
void FirstRunCheck()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (g_checksSuppressed)
            return;
        (void)ClipcastOSXImages::MakeLogo60();
        (void)ClipcastOSXImages::MakeLogo80();
        (void)ClipcastOSXImages::MakeLogo120();
        (void)ClipcastOSXImages::MakeLogo180();
        (void)ClipcastOSXImages::MakeSharedWatermark();
    });
}

float Round(float x) { return float(Maths::RoundHalfAwayFromZero(x)); }

std::pair<int32_t, int32_t> PixelSize(const std::optional<PG::RgbaImage>& image, int32_t w, int32_t h)
{
    if (image && image->width > 0 && image->height > 0)
        return {image->width, image->height};
    return {w, h};
}

PG::CanvasRect Rect(const OverlayBox& b) { return {b.x, b.y, b.width, b.height}; }

WrappedQh4DrawingRenderer ToPicture(const PG::Canvas2D& canvas)
{
    WrappedQh4DrawingRenderer picture;
    picture.Setup(uint32_t(canvas.Width()), uint32_t(canvas.Height()));
    const PG::RgbaImage rgba = canvas.Pixels();
    // Pixels are 32-bit values, so the source offset counts pixels while the copy counts bytes: at
    // width 100, row 2 starts at element 200 and 400 bytes are copied.
    const size_t rowBytes = size_t(canvas.Width()) * 4;
    for (int32_t y = 0; y < canvas.Height(); ++y)
        std::memcpy(picture.renderer->Row(y), rgba.pixels.data() + size_t(y) * size_t(canvas.Width()), rowBytes);
    picture.CalculateBBox(false);
    return picture;
}

// Counts UTF-8 code points by skipping continuation bytes, those of the form 10xxxxxx: "é" is two
// bytes and counts as one.
size_t CharacterCount(const std::string& s)
{
    return size_t(std::count_if(s.begin(), s.end(), [](char c) { return (uint8_t(c) & 0xC0) != 0x80; }));
}

// The first `kept` characters of the runs and "…" in the font of the last one kept.
std::vector<PG::TextRun> Shortened(const std::vector<PG::TextRun>& runs, size_t kept)
{
    std::vector<PG::TextRun> out;
    for (const auto& run : runs) {
        // The first run is taken even with nothing to keep, so that "…" has a font to be drawn in.
        // For "Stop\n" and "Thread" with 7 kept, the first run uses up 5 and the second becomes
        // "Th…".
        if (kept == 0 && !out.empty())
            break;
        PG::TextRun part = run;
        size_t bytes = 0, chars = 0;
        for (; bytes < run.text.size(); ++bytes) {
            // The cut is made only at a byte that starts a character, so the last kept character
            // keeps its continuation bytes.
            if ((uint8_t(run.text[bytes]) & 0xC0) != 0x80) {
                if (chars == kept)
                    break;
                ++chars;
            }
        }
        part.text = run.text.substr(0, bytes);
        kept -= chars;
        out.push_back(std::move(part));
    }
    if (!out.empty())
        out.back().text += "\u2026";
    return out;
}

void DrawTopAlignedText(PG::Canvas2D& canvas, size_t minimumKept, const std::vector<PG::TextRun>& runs,
                        const OverlayBox& box, bool centre)
{
    std::vector<PG::TextRun> chosen = runs;
    // A height equal to the box already counts as too tall, here and in the bisection. When no
    // shortened form is found, the whole text is drawn all the same.
    if (canvas.MeasureText(runs, box.width).height >= box.height) {
        size_t length = 0;
        for (const auto& r : runs)
            length += CharacterCount(r.text);
        const auto kept = FindShortenedLength(length, minimumKept, [&](size_t u) {
            return canvas.MeasureText(Shortened(runs, u), box.width).height < box.height;
        });
        if (kept)
            chosen = Shortened(runs, *kept);
    }
    const PG::CanvasSize measured = canvas.MeasureText(chosen, box.width);
    OverlayBox drawing = box;
    // With y pointing up, top alignment means raising the lower edge: a box at y 100, 60 high,
    // with text 20 high gives y 140 and height 20.
    if (measured.height < box.height) {
        drawing.y = box.y + box.height - measured.height;
        drawing.height = measured.height;
    }
    if (centre && box.width - measured.width > 0) {
        const double d = box.width - measured.width;
        drawing.x += d / 2;
        drawing.width -= d;
    }
    canvas.DrawText(chosen, Rect(drawing));
}

} // namespace

// Must come before the first stop card, watermark maker or banner maker: the flag is read once,
// inside the one-time check, and a suppressed first run uses that check up for the whole process.
void SuppressEmbroideryVideoImageChecks(bool suppressed) { g_checksSuppressed = suppressed; }

bool IsDebugFrameSwitchOn(const std::optional<QorPlatform::Foundation::DefaultsValue>& value)
{
    const auto* text = value ? std::get_if<std::string>(&*value) : nullptr;
    return text && *text == "1";
}

bool ShouldMakeDebugFrame()
{
    static const bool make = [] {
        const QorPlatform::Foundation::UserDefaults defaults("com.skeinhub.dirozarida1");
        return IsDebugFrameSwitchOn(defaults.CopyAppValue("QorDPVideoEncoderMakeDebugFrame"));
    }();
    return make;
}

// Starts with the full length and bisects towards the longest one that fits. With length 10,
// minimum 2 and room for 6 it tries 10, 5, 7 and 6, and stops because 6 fits and 7 does not. This
// needs fits to be monotonic: if u fits, smaller values do too.
optional<size_t> FindShortenedLength(size_t length, size_t minimumKept, const std::function<bool(size_t)>& fits)
{
    optional<size_t> best, lower, upper;
    size_t u = length;
    try {
        // The limit ends the search when even the minimum does not fit: u is then lifted back to
        // the minimum on each turn and the stop condition is never met.
        for (int tries = 0; tries < 200; ++tries) {
            // Reached when the minimum is greater than the length: for length 4 and minimum 10, 4
            // fails, its half 2 is lifted to 10, and the throw ends the search with no result.
            if (u > length)
                throw std::out_of_range("more characters kept than the text holds");
            if (fits(u)) {
                best = u;
                if (!upper || *upper == u + 1)
                    break;
                lower = u;
            } else {
                upper = u;
            }
            u = lower ? (*lower + *upper) / 2 : *upper / 2;
            if (u <= minimumKept)
                u = minimumKept;
        }
    } catch (const std::exception&) {
        // An exception from fits lands here too and discards a length already found.
        return {};
    }
    return best;
}

BannerLayout MakeBannerLayout(int32_t width, int32_t height, optional<std::pair<int32_t, int32_t>> logoSize)
{
    // logoY, titleY and subtitleY are measured from the top of the frame down to the lower edge of
    // a box.
    struct Class {
        int logo;
        double logoY, titleY, titleH, subtitleY, subtitleH, titleSize, subtitleSize;
    };
    static const Class classes[] = {
        {60, 90, 256, 94, 340, 64, 36, 30},
        {80, 120, 348, 132, 460, 92, 48, 40},
        {120, 180, 532, 208, 700, 148, 72, 60},
        {180, 270, 808, 322, 1060, 232, 108, 90},
    };
    // A height on a limit takes the larger class: 720 gets the 120 logo. Its default width is 120
    // * 44 / 10 = 528, so in a 1280 x 720 frame it sits at x 376, y 540.
    const Class& c = height < 480 ? classes[0] : height < 720 ? classes[1] : height < 1080 ? classes[2] : classes[3];
    const auto [lw, lh] = logoSize ? *logoSize : std::pair{c.logo * 44 / 10, c.logo};
    const double w = width, h = height;
    BannerLayout l;
    l.logoHeight = c.logo;
    l.logo = {w / 2 - lw / 2.0, h - c.logoY, double(lw), double(lh)};
    l.title = {10, h - c.titleY, w - 20, c.titleH};
    l.subtitle = {10, h - c.subtitleY, w - 20, c.subtitleH};
    l.titleSize = c.titleSize;
    l.subtitleSize = c.subtitleSize;
    return l;
}

StopCardLayout MakeStopCardLayout(int32_t width, int32_t height, float scale)
{
    StopCardLayout l;
    // The scale is a divisor, so a smaller one gives a larger card. At 0.5 the card is 500 x 280,
    // the insets become 24 and 12, and 452 x 256 is left for the text.
    const float cw = Round(250.0f / scale), ch = Round(140.0f / scale);
    l.card = {(width - cw) / 2.0, (height - ch) / 2.0, cw, ch};
    const double insetX = 12.0f / scale, insetY = 6.0f / scale;
    l.text = {l.card.x + insetX, l.card.y + insetY, l.card.width - 2 * insetX, l.card.height - 2 * insetY};
    l.titleSize = Round(18.0f / scale);
    l.messageSize = Round(14.0f / scale);
    return l;
}

OverlayBox WatermarkBox(int32_t width, int32_t height, int32_t imageWidth, int32_t imageHeight)
{
    // Leaves 40 pixels to the right and upper edges: a 200 x 50 image in a 1280 x 720 frame goes
    // to (1040, 630).
    return {double(width - 40 - imageWidth), double(height - 40 - imageHeight), double(imageWidth),
            double(imageHeight)};
}

WrappedQh4DrawingRenderer MakeStop(const std::string& text, int32_t width, int32_t height, float scale)
{
    FirstRunCheck();
    auto canvas = PG::Canvas2D::Create(width, height);
    if (!canvas)
        return {};
    const StopCardLayout l = MakeStopCardLayout(width, height, scale);
    canvas->FillAndStrokeRoundedRect(Rect(l.card), 5, PG::Rgba::Bytes(96, 96, 96, 0.8), PG::Rgba{1, 1, 1, 1});
    const PG::Rgba white{1, 1, 1, 1};
    const std::vector<PG::TextRun> runs{{"Stop\n", "Helvetica", 9, true, false, l.titleSize, white},
                                        {text, "Helvetica", 5, false, false, l.messageSize, white}};
    // The minimum of 5 is the length of "Stop\n", so shortening eats into the message and not the
    // heading.
    DrawTopAlignedText(*canvas, 5, runs, l.text, false);
    return ToPicture(*canvas);
}

WrappedQh4DrawingRenderer MakeDebugFrame(const EmbroideryVideoFrame& frame, int32_t width, int32_t height)
{
    auto canvas = PG::Canvas2D::Create(width, height);
    if (!canvas)
        return {};
    std::ostringstream dump;
    dump << frame;
    const std::vector<PG::TextRun> runs{{dump.str(), "", 5, false, false, 12, PG::Rgba{1, 0, 0, 1}}};
    const PG::CanvasSize size = canvas->MeasureText(runs, -1);
    canvas->FillRect({15, 15, size.width, size.height}, PG::Rgba{1, 1, 1, 0.5});
    canvas->DrawText(runs, {15, 15, size.width + 1, size.height});
    return ToPicture(*canvas);
}

namespace {

// Draws once on the first call; a failed drawing is kept as an empty picture.
VideoPictureMaker Lazy(std::function<WrappedQh4DrawingRenderer()> draw)
{
    // The state lives in the closure, so a copy of the maker taken before the first call draws for
    // itself. There is no lock, so calls to one maker must not overlap.
    return [draw = std::move(draw), notDrawn = true, cached = WrappedQh4DrawingRenderer()]() mutable {
        if (notDrawn) {
            // Cleared before drawing, so that a draw that throws is not tried again; later calls
            // get the empty picture.
            notDrawn = false;
            cached = draw();
        }
        return cached;
    };
}

} // namespace

VideoPictureMaker MakeBackgroundTextureMaker(int32_t width, int32_t height, Graphics::FabricTypes fabric,
                                             uint32_t colour)
{
    return Lazy([=]() -> WrappedQh4DrawingRenderer {
        auto canvas = PG::Canvas2D::Create(width, height);
        if (!canvas)
            return {};
        Graphics::CColourMap32bit texture(128, 128);
        Graphics::MakeTexture(texture, colour, fabric);
        const auto size = texture.GetSize();
        if (size.width > 0 && size.height > 0 && texture.GetData()) {
            PG::RgbaImage tile{size.width, size.height,
                               std::vector<uint32_t>(texture.GetData(),
                                                     texture.GetData() + size_t(size.width) * size_t(size.height))};
            // The pattern is given premultiplied pixels; the flag guards against multiplying
            // twice, which would darken translucent ones.
            if (!texture.premultiplied)
                for (auto& w : tile.pixels)
                    w = Graphics::PremultiplyARGB(w);
            canvas->FillWithPattern(tile);
        }
        return ToPicture(*canvas);
    });
}

VideoPictureMaker MakeWatermarkMaker(int32_t width, int32_t height)
{
    FirstRunCheck();
    // Loaded when the maker is made, not on the first draw, and captured by value. Without the
    // image, the canvas is handed over with nothing drawn on it.
    auto image = ClipcastOSXImages::MakeSharedWatermark();
    return Lazy([=]() -> WrappedQh4DrawingRenderer {
        auto canvas = PG::Canvas2D::Create(width, height);
        if (!canvas)
            return {};
        const auto [iw, ih] = PixelSize(image, 50, 50);
        if (image)
            canvas->DrawImage(*image, Rect(WatermarkBox(width, height, iw, ih)), 0.4);
        return ToPicture(*canvas);
    });
}

VideoPictureMaker MakeBannerMaker(int32_t width, int32_t height, const std::string& title, const std::string& subtitle)
{
    FirstRunCheck();
    return Lazy([=]() -> WrappedQh4DrawingRenderer {
        auto canvas = PG::Canvas2D::Create(width, height);
        if (!canvas)
            return {};
        // The first layout is made without a logo size, because the height class decides which
        // logo to load; the size of that logo then gives the final layout.
        const int logoClass = MakeBannerLayout(width, height, {}).logoHeight;
        const auto logo = logoClass == 60    ? ClipcastOSXImages::MakeLogo60()
                          : logoClass == 80  ? ClipcastOSXImages::MakeLogo80()
                          : logoClass == 120 ? ClipcastOSXImages::MakeLogo120()
                                             : ClipcastOSXImages::MakeLogo180();
        const auto defaults = MakeBannerLayout(width, height, {});
        const auto size = PixelSize(logo, int32_t(defaults.logo.width), int32_t(defaults.logo.height));
        const BannerLayout l = MakeBannerLayout(width, height, size);
        canvas->FillRect({0, 0, double(width), double(height)}, PG::Rgba::Bytes(240, 232, 192));
        if (logo)
            canvas->DrawImage(*logo, Rect(l.logo), 1);
        DrawTopAlignedText(*canvas, 10, {{title, "Helvetica", 2, true, false, l.titleSize, PG::Rgba::Bytes(0, 0, 128)}},
                           l.title, true);
        DrawTopAlignedText(*canvas, 10,
                           {{subtitle, "Helvetica", 2, true, false, l.subtitleSize, PG::Rgba::Bytes(96, 96, 192)}},
                           l.subtitle, true);
        return ToPicture(*canvas);
    });
}

} // namespace QorSoftware::StitchAlgorithms
