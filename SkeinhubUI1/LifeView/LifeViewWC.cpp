/*
 * Drives the life view, both as a window and as a hidden view that serves frames. A factory method
 * copies the design and lists its beads; once a GL context exists, awakeFromNib_SetupOpenGl
 * creates the renderer in m_pLifeView and fills its textures and beads. Backgrounds can be loaded
 * from then on, and the actions check the pointer, so they do nothing before set-up or after a
 * failed one. Buttons, slider and pads write to the renderer, and onDraw copies its camera state
 * back to the controls after each frame.
 */
#include "SkeinhubUI1/LifeView/LifeViewWC.h"

#include "SkeinhubUI1/LifeView/LifeView.h"
#include "SkeinhubUI1/LifeView/LifeViewException.h"

#include "Databases/SettingsPaths.h"
#include "GeometryDrawing/MeasurementFormat.h"
#include "Fundamentals/TextConversions.h"
#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/StandardFolders.h"
#include "Platform/Foundation/Task.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"
#include "Qh4/Drawing/DesignBitmap.h"
#include "Qh4/Drawing/DesignBounds.h"
#include "Qh4/Drawing/ThreadEffectInfo.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/RecreationParams/BeadPlacement.h"
#include "Qh4/Emb/RecreationParams/EmbBeadParam.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "Qh4Values/EmbThread.h"
#include "SkeinhubUI1/Core/AlertPanels.h"
#include "SkeinhubUI1/Core/ConfigureSettingsBase.h"
#include "SkeinhubUI1/Core/FindBinary.h"
#include "SkeinhubUI1/Core/HandOverArchive.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"
#include "SkeinhubUI1/Viewers/DesignPlayer.h"
#include "SkeinhubUI1/Viewers/PrepareDPLVDesigns.h"
#include "SkeinhubUI1/Viewers/SharePicture.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <unistd.h>

using namespace QorPlatform;
using QorSoftware::CLifeView;
using QorSoftware::CommonTypes::PointI;
using QorSoftware::CommonTypes::RectI;
namespace Qh4 = QorSoftware::Qh4;

namespace {

constexpr const char* kLayoutName = "lifeViewWC";
constexpr const char* kSystemFolder = "/Skeinhub/Dirozarida1/System";
constexpr const char* kShadowFile = "/Shadow.png";
constexpr double kNoContentDelay = 1.0;

std::string Localized(const char* key) { return QorSoftware::Localization::ProgramLocalizedString(key); }

// Used when no design is given, so that m_mainDesign has an object behind it: fillDesignInfo and
// the bounds methods dereference it without a check.
std::shared_ptr<Qh4::CEmbSubDesign> PlaceholderDesign()
{
    auto d = std::make_shared<Qh4::CEmbSubDesign>();
    d->AddColourStitch(Qh4::MakeEmbThread(0, 0, 0, 40, Qh4::MaterialType::Rayon, "", "", ""), {0, 0});
    return d;
}

// Equal edges count as valid, so a single point or a line passes; inverted bounds, with left
// beyond right or top beyond bottom, do not.
bool ValidRect(const RectI& r) { return r.left <= r.right && r.top <= r.bottom; }

RectI Union(const RectI& a, const RectI& b)
{
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// Halves go away from zero on both sides, 2.5 to 3 and -2.5 to -3, whatever the current rounding
// mode.
int32_t RoundHalfAway(float v) { return int32_t(std::lround(v)); }

// The texture side for a design of w + h units.
int32_t TextureSide(float s)
{
    // Design units are tenths of a millimetre, so 60 x 50 mm makes 600 + 500 = 1100 and gets a
    // side of 512. The steps keep the side a power of two.
    if (s <= 499)
        return 128;
    if (s <= 999)
        return 256;
    if (s <= 1999)
        return 512;
    if (s <= 3999)
        return 1024;
    if (s <= 7999)
        return 2048;
    return 4096;
}

std::shared_ptr<AppKit::Button> MakeButton(AppKit::LayoutContext& ctx, Foundation::Rect frame, const char* title,
                                           const char* action)
{
    auto b = ctx.Make<AppKit::Button>(frame);
    b->SetTitle(title);
    // The action is found by its string, which must be one that Describe registers for the
    // controller.
    ctx.SetAction(b, action, ctx.Owner());
    return b;
}

// The 3D view above, the two pads, the zoom slider and the buttons below.
void BuildLifeViewWC(AppKit::LayoutContext& ctx)
{
    auto window = ctx.Make<AppKit::Window>(Foundation::MakeRect(0, 0, 800, 620));
    window->SetTitle("Life View");
    window->SetMinSize({600, 480});
    auto content = window->ContentView();
    auto gl = ctx.Make<QorLVOpenGLView>(Foundation::MakeRect(0, 150, 800, 470));
    gl->SetIdentifier("lifeViewOGL");
    gl->SetAutoresizingMask(AppKit::kViewWidthSizable | AppKit::kViewHeightSizable);
    // The pads' size matters beyond the layout: the set-up derives the renderer's offset and spin
    // limits from it, here 122 - 2 = 120.
    auto rotate = ctx.Make<LifeViewPosCtrl>(Foundation::MakeRect(16, 12, 122, 122));
    rotate->SetIdentifier("ctrlRotate");
    auto position = ctx.Make<LifeViewPosCtrl>(Foundation::MakeRect(150, 12, 122, 122));
    position->SetIdentifier("ctrlPosition");
    auto zoom = ctx.Make<AppKit::Slider>(Foundation::MakeRect(290, 110, 300, 22));
    // The slider has no outlet; onDraw finds it by this identifier, and under another name it
    // would no longer follow the zoom.
    zoom->SetIdentifier("zoomSlider");
    zoom->SetMinValue(QorSoftware::kLifeViewMinZoomPct);
    zoom->SetMaxValue(QorSoftware::kLifeViewMaxZoomPct);
    zoom->SetContinuous(true);
    ctx.SetAction(zoom, "zoomSliderChanged:", ctx.Owner());
    auto size = AppKit::TextField::Label("", Foundation::MakeRect(600, 110, 190, 20));
    size->SetIdentifier("designSize");
    const std::vector<std::shared_ptr<AppKit::View>> views{
        gl, rotate, position, zoom, size,
        MakeButton(ctx, Foundation::MakeRect(290, 70, 90, 28), "Demo", "clickDemo:"),
        MakeButton(ctx, Foundation::MakeRect(384, 70, 90, 28), "My Demo", "clickMyDemo:"),
        MakeButton(ctx, Foundation::MakeRect(478, 70, 110, 28), "Store Point", "clickStoreDemoPoint:"),
        MakeButton(ctx, Foundation::MakeRect(592, 70, 110, 28), "Reset My Demo", "clickResetMyDemo:"),
        MakeButton(ctx, Foundation::MakeRect(290, 36, 90, 28), "Dark", "clickDark:"),
        MakeButton(ctx, Foundation::MakeRect(384, 36, 90, 28), "Sunlight", "clickSolar:"),
        MakeButton(ctx, Foundation::MakeRect(478, 36, 110, 28), "Real Size", "clickReset:"),
        MakeButton(ctx, Foundation::MakeRect(290, 4, 110, 28), "Save Picture", "sharePicture:"),
        MakeButton(ctx, Foundation::MakeRect(404, 4, 110, 28), "Make Video", "clipcast:"),
        MakeButton(ctx, Foundation::MakeRect(700, 4, 90, 28), "Close", "clickClose:"),
    };
    auto help = MakeButton(ctx, Foundation::MakeRect(760, 70, 28, 28), "?", "appDidLaunch:");
    for (const auto& v : views)
        content->AddSubview(v);
    content->AddSubview(help);
    // These names must match the outlets in Describe. An unconnected pad or view is null to the
    // controller, which then skips the work that needs it.
    ctx.Connect("window", window);
    ctx.Connect("lifeViewOGL", gl);
    ctx.Connect("ctrlRotate", rotate);
    ctx.Connect("ctrlPosition", position);
    ctx.Connect("ctrlHelpBtn", help);
}

// Smallest power of two not below the side (0 below 2).
int32_t PowerOfTwoAtLeast(double side)
{
    // The fraction is cut off first, so 2.9 counts as 2 and 1.9 gives 0. DrawIntoRGBA refuses a
    // side of 0, so such thin pictures fail to load.
    const int64_t s = int64_t(side);
    if (s < 2)
        return 0;
    int64_t p = 2;
    // Doubling takes 300 to 512 and leaves 256 as it is. The stop at 2^30 keeps the result within
    // int32_t.
    while (p < s && p < (int64_t(1) << 30))
        p <<= 1;
    return int32_t(p);
}

// The picture drawn into an RGBA bitmap of w × h (source over, on transparent).
bool DrawIntoRGBA(const Graphics::Image& picture, int32_t w, int32_t h, std::vector<uint8_t>& pixels)
{
    // The sign test comes before the casts, which would turn a negative side into a huge one. The
    // product is formed in 64 bits because 65536 x 65536 would wrap to 0 in 32.
    if (w <= 0 || h <= 0 || uint64_t(w) * uint64_t(h) > Graphics::BitmapImageRep::MaxPixels())
        return false;
    // Rows are exactly 4 * w bytes, without padding, so the pixels can be copied out below as one
    // run.
    auto rep = Graphics::BitmapImageRep::Create(w, h, 8, 4, true, false, Graphics::ColorSpaceName::CalibratedRGB, 0, 4 * w, 32);
    auto context = rep ? Graphics::GraphicsContext::WithBitmapImageRep(rep) : nullptr;
    if (!context)
        return false;
    context->SaveState();
    context->DrawImage(picture, Graphics::RectF{0, 0, double(w), double(h)}, Graphics::CompositingOperation::SourceOver, 1.0);
    context->RestoreState();
    // Drawing may still be pending in the context and must reach the bitmap before its bytes are
    // read.
    context->Flush();
    const uint8_t* data = rep->BitmapData();
    pixels.assign(data, data + std::size_t(w) * std::size_t(h) * 4);
    return true;
}

} // namespace

void RegisterLifeViewLayouts()
{
    // The constructor calls this for each controller; the flag keeps the layout from being added
    // again, also when controllers are made on several threads.
    static std::once_flag once;
    std::call_once(once, [] { AddQorUIFrameworkLayouts({{kLayoutName, BuildLifeViewWC}}); });
}

// --- Pictures ----------------------------------------------------------------------------

bool MacImageLoader::Load(const std::string& path, QorSoftware::LoadedImage& out)
{
    // The file is read whole, decoded and drawn at power-of-two sides. Each failure returns before
    // out is touched, so it keeps what it held.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::error_code ec;
    // The error code turns a file that has vanished since the opening, or has no size, into a
    // plain false instead of an exception.
    const auto size = std::filesystem::file_size(path, ec);
    // Bigger than any picture the codecs accept is not read at all.
    constexpr uintmax_t kMaxPictureFile = uintmax_t(512) << 20;
    if (ec || size == 0 || size > kMaxPictureFile)
        return false;
    std::vector<uint8_t> bytes(static_cast<std::size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size)))
        return false;
    auto picture = Graphics::Image::WithData(bytes.data(), bytes.size());
    if (!picture)
        return false;
    // Each side is rounded up by itself, so the proportions can change: 300 x 200 is stretched to
    // 512 x 256.
    const int32_t w = PowerOfTwoAtLeast(picture->Size().width), h = PowerOfTwoAtLeast(picture->Size().height);
    if (!DrawIntoRGBA(*picture, w, h, out.pixels))
        return false;
    out.width = w;
    out.height = h;
    out.bitsPerPixel = 32;
    out.bytesPerRow = 4 * w;
    return true;
}

bool QorLifeViewWC::imageToPixels(const Graphics::Image& picture, int64_t& width, int64_t& height, std::vector<uint8_t>& pixels)
{
    const double w = picture.Size().width, h = picture.Size().height;
    // Written as a negation so that a NaN side is refused too. The upper limit keeps both casts to
    // int32_t in range.
    if (!(w >= 1 && h >= 1) || w > 1e9 || h > 1e9)
        return false;
    // Unlike the loader, this keeps the picture's own size, less any fraction: 100.7 becomes 100.
    // Both outputs are set before the drawing can fail, so callers must go by the result.
    width = int64_t(w);
    height = int64_t(h);
    return DrawIntoRGBA(picture, int32_t(width), int32_t(height), pixels);
}

// --- Opening ------------------------------------------------------------------------------

void QorLifeViewWC::Describe(Foundation::ClassBuilder<QorLifeViewWC>& c)
{
    // The strings are the contract with the rest: outlets match the layout's Connect calls,
    // actions its button and slider actions, and property names those passed to SetObserved.
    // Properties without a setter are read-only from outside.
    c.Outlet("lifeViewOGL", &QorLifeViewWC::m_lifeViewOGL)
        .Outlet("ctrlRotate", &QorLifeViewWC::m_ctrlRotate)
        .Outlet("ctrlPosition", &QorLifeViewWC::m_ctrlPosition)
        .Outlet("ctrlHelpBtn", &QorLifeViewWC::m_ctrlHelpBtn)
        .Property("zoomPercentage", &QorLifeViewWC::zoomPercentage, &QorLifeViewWC::setZoomPercentage)
        .Property("designWidthTxt", &QorLifeViewWC::designWidthTxt)
        .Property("designHeightTxt", &QorLifeViewWC::designHeightTxt)
        .Property("designWidthTooltip", &QorLifeViewWC::designWidthTooltip)
        .Property("designHeightTooltip", &QorLifeViewWC::designHeightTooltip)
        .Property("designStitchCount", &QorLifeViewWC::designStitchCount)
        .Property("designColorCount", &QorLifeViewWC::designColorCount)
        .Property("designTitle", &QorLifeViewWC::designTitle, &QorLifeViewWC::setDesignTitle)
        .Property("demoMode", &QorLifeViewWC::demoMode)
        .Property("demoMode_Predefined", &QorLifeViewWC::demoMode_Predefined)
        .Property("demoMode_My", &QorLifeViewWC::demoMode_My)
        .Property("moonModeEnabled", &QorLifeViewWC::moonModeEnabled)
        .Property("sunModeEnabled", &QorLifeViewWC::sunModeEnabled)
        .Action("clickClose:", &QorLifeViewWC::clickClose)
        .Action("clickDemo:", &QorLifeViewWC::clickDemo)
        .Action("clickMyDemo:", &QorLifeViewWC::clickMyDemo)
        .Action("clickStoreDemoPoint:", &QorLifeViewWC::clickStoreDemoPoint)
        .Action("clickResetMyDemo:", &QorLifeViewWC::clickResetMyDemo)
        .Action("clickDark:", &QorLifeViewWC::clickDark)
        .Action("clickSolar:", &QorLifeViewWC::clickSolar)
        .Action("clickReset:", &QorLifeViewWC::clickReset)
        .Action("zoomSliderChanged:", &QorLifeViewWC::zoomSliderChanged)
        .Action("sharePicture:", &QorLifeViewWC::sharePicture)
        .Action("clipcast:", &QorLifeViewWC::clipcast)
        .Action("clickEffects:", &QorLifeViewWC::clickEffects)
        .Action("appDidLaunch:", &QorLifeViewWC::appDidLaunch);
}

// The base gets just the name and runs before the registration, so the layout has to be known by
// the time the window is built from it, not earlier.
QorLifeViewWC::QorLifeViewWC() : WindowController(kLayoutName) { RegisterLifeViewLayouts(); }

QorLifeViewWC::~QorLifeViewWC()
{
    // Without a renderer there is nothing to release: the set-up never ran, or it failed and
    // dropped the renderer itself.
    if (!m_pLifeView)
        return;
    // The GL objects go with the context they were made in.
    if (auto view = m_lifeViewOGL.lock(); view && view->HasOpenGLContext())
        view->GetOpenGLContext()->MakeCurrentContext();
    m_pLifeView->Done();
}

std::shared_ptr<QorLifeViewWC> QorLifeViewWC::initWithDesigns(const std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>* designs,
                                                              const std::shared_ptr<QORHoopIdentifier>& hoop,
                                                              std::optional<std::string> designTitle)
{
    if (designTitle)
        designTitle = QorSoftware::DPLVTitleWithoutExtension(*designTitle);
    QorSoftware::PrepareDPLVFlags flags{};
    flags[0] = QorSoftware::EPrepareDPLVFlags::NoFeltingFlip;
    // A null list counts as an empty one. As both branches of the conditional below are lvalues of
    // one type, the caller's vector is not copied.
    static const std::vector<std::shared_ptr<Qh4::IEmbSubDesign>> none;
    auto [design, decorations] = QorSoftware::PrepareDPLVDesigns(designs ? *designs : none, hoop, flags);
    DesignPtr prepared = design;
    auto controller = initWithPreparedMainDesign(&prepared, &decorations, false);
    // The title comes after the design because it needs the finished controller; until a window is
    // loaded it is merely stored, and WindowDidLoad applies it.
    if (controller && designTitle)
        controller->setDesignTitle(*designTitle);
    return controller;
}

std::shared_ptr<QorLifeViewWC> QorLifeViewWC::initWithPreparedMainDesign(const DesignPtr* design, const DecorationsPtr* decorations,
                                                                         bool)
{
    auto controller = Foundation::Make<QorLifeViewWC>();
    std::shared_ptr<Qh4::IEmbSubDesign> placeholder;
    // The local shared pointer keeps the substitute design alive until _initWithDesign has cloned
    // it.
    const Qh4::IEmbSubDesign* shown = design && *design ? design->get() : (placeholder = PlaceholderDesign()).get();
    controller->_initWithDesign(shown);
    // Beads have to be in the list before the OpenGL set-up, which centres them and hands them to
    // the renderer.
    if (decorations && *decorations)
        controller->addBeads2(*decorations);
    return controller;
}

std::shared_ptr<QorLifeViewWC> QorLifeViewWC::initWithDesign(const Qh4::IEmbSubDesign* design)
{
    auto controller = Foundation::Make<QorLifeViewWC>();
    controller->_initWithDesign(design);
    return controller;
}

void QorLifeViewWC::_initWithDesign(const Qh4::IEmbSubDesign* design)
{
    m_animationPath = getAnimationPath();
    // A renderer left from an earlier design holds that design's textures, so it goes and the
    // set-up must run again.
    m_pLifeView.reset();
    // The controller works on its own clone, so the caller may change or release the design
    // afterwards.
    m_designParameters.m_mainDesign = design ? DesignPtr(design->Clone()) : DesignPtr(PlaceholderDesign());
    fillDesignInfo();
}

void QorLifeViewWC::setDesignTitle(std::string title)
{
    Foundation::SetObserved(*this, "designTitle", m_designTitle, std::move(title));
    // An empty title leaves the window with the one from the layout.
    if (IsWindowLoaded() && !m_designTitle.empty())
        GetWindow()->SetTitle(m_designTitle);
}

// Stores and announces the value without telling the renderer, which zoomSliderChanged does. That
// lets onDraw bring the renderer's zoom here without sending it back.
void QorLifeViewWC::setZoomPercentage(float pct) { Foundation::SetObserved(*this, "zoomPercentage", m_zoomPercentage, pct); }

std::string QorLifeViewWC::getAnimationPath()
{
    const std::string folder = Foundation::UserDataFolder() + kSystemFolder;
    std::error_code ec;
    // A folder that already exists is no error, and other failures are ignored: the path is
    // returned either way.
    std::filesystem::create_directories(folder, ec);
    return folder + "/" + kLifeViewAnimationFile;
}

void QorLifeViewWC::fillDesignInfo()
{
    const auto settings = Foundation::Make<QORConfigureSettingsBase>();
    const bool metric = settings->IsMetricAsBool();
    const Qh4::IEmbSubDesign& design = *m_designParameters.m_mainDesign;
    const RectI b = Qh4::GetBoundsIncludingOtherDrawables(design, 0);
    m_designColorCount = int(design.GetColourCount());
    // The count is capped before the cast, so a huge design shows INT32_MAX rather than a negative
    // number.
    m_designStitchCount = int(std::min<std::size_t>(design.GetStitchCount(), std::size_t(INT32_MAX)));
    // The edges are subtracted in 64 bits, as their difference may not fit in 32. Tenths of a
    // millimetre become millimetres, 1234 to 123.4, and inverted bounds count as 0.
    const float w = ValidRect(b) ? float(int64_t(b.right) - b.left) / 10.0f : 0, h = ValidRect(b) ? float(int64_t(b.bottom) - b.top) / 10.0f : 0;
    using QorSoftware::EmbroideryEditing::QorMeasurementGetValueString;
    // The text uses the chosen measuring system and the tooltip the other one. Both get the same
    // millimetre figure, so conversion is left to the formatter.
    const auto type = [](bool mm) { return QorSoftware::EmbroideryEditing::MmFormatterType(mm ? 1 : 3); };
    m_designWidthTxt = QorMeasurementGetValueString(w, type(metric), false);
    m_designWidthTooltip = QorMeasurementGetValueString(w, type(!metric), false);
    m_designHeightTxt = QorMeasurementGetValueString(h, type(metric), false);
    m_designHeightTooltip = QorMeasurementGetValueString(h, type(!metric), false);
}

void QorLifeViewWC::addBeads2(DecorationsPtr decorations)
{
    m_designParameters.m_decorations = std::move(decorations);
    // Beads of an earlier call are dropped even when null is passed, so null clears the
    // decorations.
    m_vBeads.clear();
    m_rcDeco.reset();
    const auto& deco = m_designParameters.m_decorations;
    if (!deco)
        return;
    // The rectangle starts inside out, so the first point sets all four edges. Without any bead it
    // stays that way and m_rcDeco remains empty. The limits are small enough for a difference of
    // two edges to fit in 32 bits.
    RectI r{0x1FFFFFFF, 0x1FFFFFFF, -0x20000000, -0x20000000};
    deco->UpdateBounds(r);
    if (r.left <= r.right)
        m_rcDeco = r;
    for (const auto& element : deco->elements) {
        // Red goes into the lowest byte: r 0x11, g 0x22, b 0x33 make 0x00332211.
        const uint32_t colour = uint32_t(element.Colour.r) | uint32_t(element.Colour.g) << 8 | uint32_t(element.Colour.b) << 16;
        QorSoftware::StitchCreation::Beads::PerformOpForEachBead(
            element, [&](const QorSoftware::StitchCreation::Beads::PlacementAndAngle& p, unsigned, unsigned) {
                // Neighbouring beads of one colour, type and size share a run. Just the last run
                // is compared, so the sequence A A B A gives three runs and the bead order is
                // kept.
                if (m_vBeads.empty() || m_vBeads.back().colour != colour || m_vBeads.back().identifier != element.BeadType ||
                    m_vBeads.back().size != element.Size) {
                    Qh4::Decorations d;
                    d.identifier = element.BeadType;
                    d.colour = colour;
                    d.size = element.Size;
                    m_vBeads.push_back(std::move(d));
                }
                // Positions are rounded to whole design units. The angle is still in degrees and y
                // still points the design's way; the OpenGL set-up converts both.
                m_vBeads.back().locations.push_back(
                    {RoundHalfAway(float(p.position.x)), RoundHalfAway(float(p.position.y)), float(p.angle)});
            });
    }
}

RectI QorLifeViewWC::boundsForBackground() const
{
    // Counts stitches alone, without other drawables or beads; the tiled backgrounds take their
    // extent from it.
    return Qh4::GetBounds(*m_designParameters.m_mainDesign, Qh4::EGetBounds::Stitches);
}

RectI QorLifeViewWC::boundsForTotal() const
{
    // UpdateBounds widens the rectangle it is given, so starting from the stitch bounds yields one
    // that covers stitches and beads.
    RectI r = boundsForBackground();
    if (m_designParameters.m_decorations)
        m_designParameters.m_decorations->UpdateBounds(r);
    return r;
}

PointI QorLifeViewWC::calculateAppliqueCentre() const
{
    // This must give the same centre as createDesignTextures, or beads and backgrounds would sit
    // beside the design. Both use the union of the design's bounds with m_rcDeco and the same
    // whole-number division, so -3 / 2 is -1 in either place. After createDesignTextures m_rcDeco
    // already is that union, and forming it again changes nothing.
    RectI u = Qh4::GetBoundsIncludingOtherDrawables(*m_designParameters.m_mainDesign, 0);
    if (m_rcDeco && ValidRect(*m_rcDeco))
        u = Union(u, *m_rcDeco);
    return {int32_t((int64_t(u.left) + u.right) / 2), int32_t((int64_t(u.top) + u.bottom) / 2)};
}

// --- Set-up -------------------------------------------------------------------------------

void QorLifeViewWC::Note(std::string note)
{
    // The text goes in as an argument, so a percent sign in a path is not taken for a format.
    Foundation::Log("Life view: %s\n", note.c_str());
    m_setupNotes.push_back(std::move(note));
}

void QorLifeViewWC::WindowDidLoad()
{
    WindowController::WindowDidLoad();
    if (!m_designTitle.empty())
        GetWindow()->SetTitle(m_designTitle);
    if (auto help = std::dynamic_pointer_cast<AppKit::View>(m_ctrlHelpBtn.lock()))
        help->SetIdentifier(kLifeViewHelpIdentifier);
    auto self = std::static_pointer_cast<QorLifeViewWC>(shared_from_this());
    // The pads, like the OpenGL view below, hold the controller weakly, so these links form no
    // ownership cycle.
    for (const auto& pad : {ctrlRotate(), ctrlPosition()})
        if (pad)
            pad->SetDelegate(self);
    auto view = lifeViewOGL();
    bool ready = false;
    if (view) {
        view->setLifeViewWC(self);
        try {
            // The order matters: the view makes its context first, and the controller's set-up
            // then fills textures in it. That second step handles its own exceptions and reports
            // by its result, so the catch below serves the view's failure.
            view->awakeFromNib();
            ready = awakeFromNib_SetupOpenGl();
        } catch (const QorSoftware::LifeViewException& e) {
            Note(e.Detail().empty() ? e.what() : e.Detail());
            e.RunAlert();
        }
    }
    if (!ready) {
        // Nothing could be set up: the sheet ends as cancelled once it is shown.
        std::weak_ptr<QorLifeViewWC> weak = self;
        // The timer fires from the run loop, after this method has returned. The weak pointer
        // keeps it from prolonging the controller's life, and the result 0 sets a failed opening
        // apart from clickClose, which ends the sheet with 1.
        Foundation::Timer::Scheduled(0, false, [weak](Foundation::Timer&) {
            if (auto me = weak.lock())
                AppKit::EndSheetOf(me->GetWindow(), 0);
        });
        return;
    }
    // With either side 0, createDesignTextures has made no textures. The view itself is set up, so
    // this is told to the user and the window closes, unlike the failure above.
    if (m_pLifeView && (m_pLifeView->m_designWidth == 0 || m_pLifeView->m_designHeight == 0)) {
        std::weak_ptr<QorLifeViewWC> weak = self;
        Foundation::Timer::Scheduled(kNoContentDelay, false, [weak](Foundation::Timer&) {
            if (auto me = weak.lock())
                me->noContentTimer();
        });
    }
}

void QorLifeViewWC::noContentTimer()
{
    RunAlertPanel_Critical(Localized(kLifeViewNothingToDisplay));
    clickClose(nullptr);
}

bool QorLifeViewWC::awakeFromNib_SetupOpenGl()
{
    auto view = lifeViewOGL();
    // The calls below create GL objects, which land in whatever context is current. The window and
    // the hidden view both come through here.
    if (view && view->HasOpenGLContext())
        view->GetOpenGLContext()->MakeCurrentContext();
    MacImageLoader loader;
    try {
        m_pLifeView = std::make_unique<CLifeView>();
        m_pLifeView->Init();
        m_pLifeView->m_imageLoader = &loader;
        const auto settings = Foundation::Make<QORConfigureSettingsBase>();
        // The setting is held in thousandths, so 250 means 0.25 mm per pixel.
        m_pLifeView->m_mmPerPixel = float(QORConfigureSettingsBase::CurrentRealSize()) / 1000.0f;
        if (const auto colour = settings->BackgroundColour())
            m_pLifeView->SetClearColor(float(colour->red), float(colour->green), float(colour->blue), float(colour->alpha));
        if (const auto texture = settings->TextureImage()) {
            int64_t w = 0, h = 0;
            std::vector<uint8_t> pixels;
            // A background texture that cannot be turned into pixels is passed over; the set-up
            // carries on without it.
            if (imageToPixels(*texture, w, h, pixels))
                m_pLifeView->GetTextureFabricAlbedo()->Init({int32_t(w), int32_t(h), 32, int32_t(w * 4)}, pixels.data(),
                                                            QorSoftware::kOpenGLTextureSRGB);
        }
        // A hidden view has no pads, so the renderer keeps its own limits there.
        if (auto position = ctrlPosition(), rotate = ctrlRotate(); position && rotate) {
            m_pLifeView->SetOffsetLimits(float(position->Bounds().size.width - 2), float(position->Bounds().size.height - 2));
            m_pLifeView->SetSpinLimits(float(rotate->Bounds().size.width - 2), float(rotate->Bounds().size.height - 2));
        }
        createDesignTextures();
        // The callback runs here because LoadBackground needs m_pLifeView, and because m_rcDeco
        // has its final extent by now.
        if (m_appliqueCallback)
            m_appliqueCallback();
        // Beads move from design to scene coordinates: centred, y turned upwards, degrees made
        // radians with the sign reversed to suit the flipped y. With the centre at (100, 50), a
        // bead at (130, 20) turned by 90 becomes (30, 30) and -1.5708. The list is changed in
        // place, so this belongs to one set-up for each addBeads2.
        const PointI c = calculateAppliqueCentre();
        for (auto& run : m_vBeads)
            for (auto& l : run.locations)
                l = {l.x - c.x, c.y - l.y, l.angle * -0.017453292f};
        // LoadBeads reports what went wrong as notes, which are kept without ending the set-up.
        for (auto& note : m_pLifeView->LoadBeads(m_vBeads))
            Note(std::move(note));
        if (const auto folder = QorSoftware::Data::KeyedPath("BeadsSystemRootFolder")) {
            QorSoftware::LoadedImage shadow;
            const std::string path = QorSoftware::Utf16ToUtf8(*folder) + kShadowFile;
            // The shadow is looked for just when there are beads, and a missing picture costs a
            // note, not the set-up.
            if (!m_vBeads.empty() && loader.Load(path, shadow) && shadow.width > 0 && shadow.height > 0) {
                auto* texture = m_pLifeView->GetTextureBeadShadow();
                texture->Init({shadow.width, shadow.height, shadow.bitsPerPixel, shadow.bytesPerRow}, shadow.pixels.data(),
                              QorSoftware::kOpenGLTextureLinear);
                // Clamping keeps filtering at one edge of the shadow from picking up the opposite
                // edge.
                texture->SetSamplerState(QorSoftware::COpenGLTexture::kClampToEdge);
            } else if (!m_vBeads.empty()) {
                Note("no bead shadow " + path);
            }
        }
        // The loader is a local object and the renderer holds its bare address, which must be
        // cleared before this method returns. The failure paths drop the whole renderer instead.
        m_pLifeView->m_imageLoader = nullptr;
        return true;
    } catch (const QorSoftware::LifeViewException& e) {
        Note("set-up failed: " + (e.Detail().empty() ? std::string(e.what()) : e.Detail()));
        // A half-built renderer is dropped before the alert, so timers or actions that arrive
        // meanwhile find a null pointer and do nothing.
        m_pLifeView.reset();
        e.RunAlert();
    } catch (const std::invalid_argument& e) {
        Note(std::string("set-up failed: ") + e.what());
        m_pLifeView.reset();
        // Wrapped in a LifeViewException so that the user sees the same kind of alert as for other
        // set-up failures.
        QorSoftware::LifeViewException::RaiseExceptionWithErrorString2(e.what()).RunAlert();
    }
    return false;
}

void QorLifeViewWC::createDesignTextures()
{
    const Qh4::IEmbSubDesign& design = *m_designParameters.m_mainDesign;
    // Inverted bounds are replaced by a rectangle of no size, which leads to the early return
    // below.
    RectI b = Qh4::GetBoundsIncludingOtherDrawables(design, 0);
    if (!ValidRect(b))
        b = {0, 0, 0, 0};
    // Beads may lie beyond the stitches, so the picture is widened to hold them. The union is
    // stored back for calculateAppliqueCentre.
    if (m_rcDeco && ValidRect(*m_rcDeco)) {
        b = Union(b, *m_rcDeco);
        m_rcDeco = b;
    }
    CLifeView& lv = *m_pLifeView;
    lv.m_designWidth = float(int64_t(b.right) - b.left);
    lv.m_designHeight = float(int64_t(b.bottom) - b.top);
    // Halved as whole numbers before the conversion, to match calculateAppliqueCentre exactly.
    lv.m_designCentreX = float((int64_t(b.left) + b.right) / 2);
    lv.m_designCentreY = float((int64_t(b.top) + b.bottom) / 2);
    if (lv.m_designWidth == 0 || lv.m_designHeight == 0)
        return; // nothing to picture: the window says so and closes
    int32_t side = TextureSide(lv.m_designWidth + lv.m_designHeight);
    // A context that cannot hold the side gets the largest it can.
    side = std::min(side, QorSoftware::COpenGLTexture::MaxSide());
    auto params = Qh4::Drawing::EmbStitchDrawingParams::Make3D(Qh4::Drawing::CutOutFill(Qh4::Drawing::CutOutFillOSX{}), -1,
                                                                Qh4::Drawing::NoFlags, nullptr);
    // One fixed frame for all passes makes the maps line up pixel for pixel; the shader reads them
    // at the same coordinate.
    params.boundsOverride = b;
    const Qh4::COneOrManyDesigns designs(design);
    const std::size_t count = std::size_t(side) * std::size_t(side);
    // The target picks which map is drawn. The result is brought to side * side words whatever the
    // drawing returned, with missing words set to the background, because the texture upload and
    // withFourthByte rely on that length.
    const auto pass = [&](int target, uint32_t background) {
        params.renderMode = target;
        std::vector<uint32_t> words;
        QorSoftware::Make3dBitmapFromDesigns(designs, params, side, side, words, background, nullptr);
        words.resize(count, background);
        return words;
    };
    const QorSoftware::COpenGLTexture::CDesc desc{side, side, 32, side * 4};
    const auto load = [&](QorSoftware::COpenGLTexture* texture, std::vector<uint32_t>& words, int colourspace, int sampler) {
        // A texture of an earlier load is released before the new one takes its place.
        texture->Done();
        texture->Init(desc, words.data(), colourspace);
        texture->SetSamplerState(sampler);
    };
    // Puts one byte of another picture into the top byte, which the shader reads as alpha. With
    // 0xFFAABBCC, a source of 0x00001234 and a shift of 8, the result is 0x12AABBCC. Both lists
    // must be equally long.
    const auto withFourthByte = [](std::vector<uint32_t>& words, const std::vector<uint32_t>& from, int shift) {
        for (std::size_t i = 0; i < words.size(); ++i)
            words[i] = (words[i] & 0x00FFFFFFu) | ((from[i] >> shift) & 0xFFu) << 24;
    };
    // This pass is not a texture of its own: its lowest byte becomes the normal map's alpha, the
    // specular strength, and its second byte the height map's alpha, the metal.
    const auto material = pass(4, 0);
    auto albedo = pass(1, 0);
    // Colours are loaded as sRGB, while the normal and height maps below hold numbers and must
    // stay linear. Clamping to the border keeps the outermost stitches from being smeared past the
    // design's edge.
    load(lv.GetTextureAlbedo(), albedo, QorSoftware::kOpenGLTextureSRGB, QorSoftware::COpenGLTexture::kClampToBorder);
    // Red is the low byte, so the background reads 7F, 7F, FF: a normal pointing straight out of
    // the fabric, like the shader's default for a missing map.
    auto normal = pass(2, 0xFFFF7F7F);
    withFourthByte(normal, material, 0);
    load(lv.GetTextureNormal(), normal, QorSoftware::kOpenGLTextureLinear, QorSoftware::COpenGLTexture::kClampToEdge);
    // The background here is a neutral direction in red and green and height 0 in blue.
    auto height = pass(3, 0xFF007F7F);
    withFourthByte(height, material, 8);
    load(lv.GetTextureHeight(), height, QorSoftware::kOpenGLTextureLinear, QorSoftware::COpenGLTexture::kClampToEdge);

    const auto info = Qh4::Drawing::CThreadEffectInfo::PrepareNewThreadEffectInfo(design, false);
    // Bit 1 stands for thread that glows in the dark and bit 2 for thread that reacts to sunlight;
    // a result of 3 enables both modes.
    const uint32_t glow = Qh4::Drawing::CThreadEffectInfo::DesignContainsGlowThread(&design, info.get());
    Foundation::SetObserved(*this, "moonModeEnabled", m_moonModeEnabled, (glow & 1) != 0);
    Foundation::SetObserved(*this, "sunModeEnabled", m_sunModeEnabled, (glow & 2) != 0);
    // Two more full-size passes are spent just on designs with such thread. The mask goes into the
    // glow colour's alpha, where the shader uses it to choose between its two blend amounts.
    if (glow != 0) {
        const auto mask = pass(5, 0);
        auto colour = pass(6, 0);
        withFourthByte(colour, mask, 0);
        load(lv.GetTextureGlowFX(), colour, QorSoftware::kOpenGLTextureSRGB, QorSoftware::COpenGLTexture::kClampToEdge);
    }
    lv.UpdateQuadSize();
}

// --- Backgrounds --------------------------------------------------------------------------

bool QorLifeViewWC::LoadBackground(const Graphics::Image& picture, const std::array<PointI, 4>& corners,
                                   const std::array<float, 8>* texCoords, std::optional<int> rectangleMode)
{
    if (!m_pLifeView) {
        Note("a background was given before the view was set up");
        return false;
    }
    int64_t w = 0, h = 0;
    std::vector<uint8_t> pixels;
    // The sides are filled in by the conversion, so it must be tested first. A picture larger than
    // the context allows is left out with a note, not scaled down.
    if (!imageToPixels(picture, w, h, pixels) || w > QorSoftware::COpenGLTexture::MaxSide() ||
        h > QorSoftware::COpenGLTexture::MaxSide()) {
        Note("a background picture of " + std::to_string(int64_t(picture.Size().width)) + " x " +
             std::to_string(int64_t(picture.Size().height)) + " was left out");
        return false;
    }
    const QorSoftware::COpenGLTexture::CDesc desc{int32_t(w), int32_t(h), 32, int32_t(w * 4)};
    // The renderer gets the same centre as the design and the beads, so corners can be given in
    // design units.
    const PointI c = calculateAppliqueCentre();
    // This can be reached outside drawing, when another context may be current.
    if (auto view = lifeViewOGL(); view && view->HasOpenGLContext())
        view->GetOpenGLContext()->MakeCurrentContext();
    try {
        // With a mode, the corners are taken as a rectangle and the renderer maps the picture by
        // that mode. Without one, they are a free quad with the given texture coordinates, or null
        // for none.
        if (rectangleMode)
            return m_pLifeView->LoadApplique(corners.data(), 4, pixels.data(), desc, &c,
                                             QorSoftware::ELoadAppliqueRcMode(*rectangleMode));
        return m_pLifeView->LoadApplique(corners, pixels.data(), desc, &c, texCoords);
    } catch (const QorSoftware::LifeViewException& e) {
        // A background the renderer rejects becomes a note and false, so the view goes on without
        // it.
        Note("a background was left out: " + e.Detail());
        return false;
    }
}

bool QorLifeViewWC::addBackgroundTiled(const Graphics::Image& picture, PointI t, float width, float height, float rotationDegrees)
{
    // Zero is refused because width and height divide the texture coordinates below; the finite
    // tests catch NaN, which would pass the comparison with 0.
    if (!(width != 0 && height != 0 && std::isfinite(width) && std::isfinite(height) && std::isfinite(rotationDegrees)))
        return false;
    // Kept for videoJob as encoded bytes. It is set before loading, so it stands whatever the
    // loading returns, and a later call replaces it.
    m_addBackgroundTiled = TiledRecord{picture.TIFFRepresentation(), t, width, height, rotationDegrees};
    const RectI r = boundsForBackground();
    const int32_t w = r.right - r.left, h = r.bottom - r.top;
    // The stitch bounds are widened by their own size on each side, three times as wide and high
    // in all: 100 x 50 at the origin gives (-100, -50) to (200, 100).
    const std::array<PointI, 4> e{{{r.left - w, r.top - h}, {r.right + w, r.top - h}, {r.right + w, r.bottom + h}, {r.left - w, r.bottom + h}}};
    const float theta = rotationDegrees * -0.017453292f, s = std::sin(theta), k = std::cos(theta);
    std::array<float, 8> uv{};
    for (int i = 0; i < 4; ++i) {
        // Each corner is measured from the tile's origin, turned, and divided by the tile size, so
        // one tile spans 1. Unturned, with t.x = 0 and a width of 50, the corner at 200 gets u = 4
        // and the one at -100 gets -2.
        const float dx = float(e[i].x - t.x), dy = float(e[i].y - t.y);
        uv[2 * i] = (k * dx - s * dy) / width;
        uv[2 * i + 1] = (k * dy + s * dx) / height;
    }
    return LoadBackground(picture, e, &uv, std::nullopt);
}

bool QorLifeViewWC::addBackground(const Graphics::Image& picture, const std::array<PointI, 4>& quad)
{
    m_addBackgroundQuad = QuadRecord{picture.TIFFRepresentation(), quad};
    return LoadBackground(picture, quad, nullptr, std::nullopt);
}

bool QorLifeViewWC::addBackground(const Graphics::Image& picture, PointI a, PointI z, bool tiled)
{
    // The two points are opposite corners; the others take one coordinate from each, running
    // around the rectangle as the quad's order expects.
    std::array<PointI, 4> corners{{{a.x, a.y}, {z.x, a.y}, {z.x, z.y}, {a.x, z.y}}};
    if (tiled) {
        // A tiled picture covers the same threefold area around the stitches as
        // addBackgroundTiled, in place of the given rectangle.
        const RectI r = boundsForBackground();
        const int32_t w = r.right - r.left, h = r.bottom - r.top;
        corners = {{{r.left - w, r.top - h}, {r.right + w, r.top - h}, {r.right + w, r.bottom + h}, {r.left - w, r.bottom + h}}};
    }
    return LoadBackground(picture, corners, nullptr, tiled ? 0 : 1);
}

// --- Actions ------------------------------------------------------------------------------

void QorLifeViewWC::clickClose(const std::shared_ptr<Foundation::Object>&)
{
    AppKit::EndSheetOf(GetWindow(), 1);
}

void QorLifeViewWC::UpdateDemoFlags(bool predefined)
{
    // The state is asked of the renderer, since a toggle may fail to start a demo. The argument
    // just says which kind was meant; with no demo running all three flags are false.
    const bool on = m_pLifeView && m_pLifeView->IsDemoMode();
    Foundation::SetObserved(*this, "demoMode", m_demoMode, on);
    Foundation::SetObserved(*this, "demoMode_Predefined", m_demoModePredefined, predefined && on);
    Foundation::SetObserved(*this, "demoMode_My", m_demoModeMy, !predefined && on);
}

void QorLifeViewWC::clickDemo(const std::shared_ptr<Foundation::Object>&)
{
    if (!m_pLifeView)
        return;
    // A toggle, so this button also stops a demo that clickMyDemo started.
    m_pLifeView->ToggleDemoMode();
    UpdateDemoFlags(true);
}

void QorLifeViewWC::clickMyDemo(const std::shared_ptr<Foundation::Object>&)
{
    if (!m_pLifeView)
        return;
    const bool wasRunning = m_pLifeView->IsDemoMode();
    std::error_code ec;
    // A missing file matters just for starting: a running demo can still be stopped after its file
    // has gone.
    if (!wasRunning && !std::filesystem::exists(m_animationPath, ec))
        return UpdateDemoFlags(false);
    m_pLifeView->ToggleDemoMode(m_animationPath);
    // Warns when a start was tried and failed with a reason; stopping a demo also ends with none
    // running and must stay silent.
    if (!wasRunning && !m_pLifeView->IsDemoMode() && !m_pLifeView->LastDemoMessage().empty())
        RunAlertPanel_Warning(m_pLifeView->LastDemoMessage());
    UpdateDemoFlags(false);
}

void QorLifeViewWC::clickStoreDemoPoint(const std::shared_ptr<Foundation::Object>&)
{
    if (m_pLifeView)
        m_pLifeView->StoreDemoPoint(m_animationPath);
}

void QorLifeViewWC::clickResetMyDemo(const std::shared_ptr<Foundation::Object>&)
{
    if (!m_pLifeView)
        return;
    // 1 is the OK answer; anything else leaves the stored flight alone.
    if (RunAlertPanelOKCancel(Localized(kLifeViewResetMyDemoQuestion)) != 1)
        return;
    m_pLifeView->ResetMyDemo();
    // The error code makes a file that does not exist, or cannot be removed, pass without an
    // exception.
    std::error_code ec;
    std::filesystem::remove(m_animationPath, ec);
}

void QorLifeViewWC::clickDark(const std::shared_ptr<Foundation::Object>&)
{
    // No redraw is requested here, since the view's timer asks for frames while an effect moves.
    // The same holds for clickSolar.
    if (m_pLifeView)
        m_pLifeView->ToggleEffect(QorSoftware::kLifeViewEffectDark);
}

void QorLifeViewWC::clickSolar(const std::shared_ptr<Foundation::Object>&)
{
    if (m_pLifeView)
        m_pLifeView->ToggleEffect(QorSoftware::kLifeViewEffectSolar);
}

void QorLifeViewWC::clickReset(const std::shared_ptr<Foundation::Object>&)
{
    if (!m_pLifeView)
        return;
    // Slider and pads are not touched here; onDraw sets them from the renderer with the requested
    // frame.
    m_pLifeView->ResetDrawRealsize();
    if (auto view = lifeViewOGL())
        view->SetNeedsDisplay(true);
}

void QorLifeViewWC::zoomSliderChanged(const std::shared_ptr<Foundation::Object>& sender)
{
    // Any other sender leaves the stored percentage, which is then applied again.
    if (auto slider = std::dynamic_pointer_cast<AppKit::Slider>(sender))
        setZoomPercentage(float(slider->DoubleValue()));
    if (!m_pLifeView)
        return;
    m_pLifeView->SetRealsizePct(m_zoomPercentage);
    if (auto view = lifeViewOGL())
        view->SetNeedsDisplay(true);
}

void QorLifeViewWC::PositionChanged(LifeViewPosCtrl&)
{
    auto position = ctrlPosition();
    auto rotate = ctrlRotate();
    if (!m_pLifeView || !position || !rotate)
        return;
    // Both pads are read whichever moved. A marker at (40, -10) gives the offset (-20, 5), and
    // onDraw turns it back with the factor -2. The spin just changes sign. These factors must stay
    // the inverse of those in onDraw, or the marker would jump after each frame.
    const auto p = position->Position(), r = rotate->Position();
    m_pLifeView->SetOffsetXY(float(p.x) * -0.5f, float(p.y) * -0.5f);
    m_pLifeView->SetSpinXY(float(-r.x), float(-r.y));
    if (auto view = lifeViewOGL())
        view->SetNeedsDisplay(true);
}

// --- OpenGL view --------------------------------------------------------------------------

void QorLifeViewWC::onDraw()
{
    if (!m_pLifeView)
        return;
    m_pLifeView->OnDraw();
    // Read after the frame, because a demo or input made directly in the view changes the camera
    // without the controls knowing.
    setZoomPercentage(m_pLifeView->GetRealsizePct());
    if (auto slider = std::dynamic_pointer_cast<AppKit::Slider>(
            IsWindowLoaded() ? GetWindow()->ContentView()->ViewWithIdentifier("zoomSlider") : nullptr))
        slider->SetDoubleValue(m_zoomPercentage);
    const auto [ox, oy] = m_pLifeView->GetOffsetXY();
    const auto [sx, sy] = m_pLifeView->GetSpinXY();
    // SetPosition does not call the delegate, so this cannot run back into PositionChanged and
    // request frames without end.
    if (auto position = ctrlPosition())
        position->SetPosition({ox * -2.0, oy * -2.0});
    if (auto rotate = ctrlRotate())
        rotate->SetPosition({-double(sx), -double(sy)});
}

void QorLifeViewWC::onDrawAtTimepoint(double seconds)
{
    // Frames at a given time leave slider and pads as they are.
    if (m_pLifeView)
        m_pLifeView->OnDraw(seconds);
}

void QorLifeViewWC::onResize(AppKit::Size size)
{
    // A design of no area has nothing to lay out, so the renderer is not resized for it.
    if (m_pLifeView && m_pLifeView->m_designWidth != 0 && m_pLifeView->m_designHeight != 0)
        m_pLifeView->OnResize(int32_t(size.width), int32_t(size.height));
}

// --- Frame serving ------------------------------------------------------------------------

namespace {

bool UsableFrameSize(AppKit::Size s)
{
    // NaN fails each comparison and is refused as well. Bounding the sides here also keeps the
    // later casts to int32_t in range.
    return s.width >= 1 && s.height >= 1 && s.width <= kLifeViewMaxFrameSide && s.height <= kLifeViewMaxFrameSide;
}

// A view of the frame size in a window far off the screen, never shown.
void MakeHidden(AppKit::Size size,
                const std::function<void(const std::shared_ptr<QorLVOpenGLView>&, const std::shared_ptr<AppKit::Window>&)>& attach)
{
    auto view = Foundation::Make<QorLVOpenGLView>(Foundation::MakeRect(10, 10, size.width, size.height),
                                                  AppKit::OpenGLView::DefaultPixelFormat());
    auto window = Foundation::Make<AppKit::Window>(Foundation::MakeRect(-10000, -10000, size.width + 50, size.height + 50),
                                                   AppKit::kTitledWindowMask | AppKit::kClosableWindowMask);
    window->ContentView()->AddSubview(view);
    // The view must not draw by itself: its frames are taken through imageAtTimePoint.
    view->setDisableDrawRect(true);
    attach(view, window);
}

} // namespace

std::shared_ptr<QorLifeViewWC> QorLifeViewWC::createHiddenWithMainDesign(const DesignPtr* design, const DecorationsPtr* decorations,
                                                                         AppKit::Size size, bool hoopIsInNatural)
{
    // Checked before the design is prepared, so an unusable size costs no work and gives null.
    if (!UsableFrameSize(size)) {
        Foundation::Log("Life view: no hidden view of %g x %g pixels\n", size.width, size.height);
        return nullptr;
    }
    auto controller = initWithPreparedMainDesign(design, decorations, hoopIsInNatural);
    MakeHidden(size, [&](const auto& view, const auto& window) {
        // The outlet is a weak pointer, so the controller needs this second, owning one to keep
        // the hidden view alive.
        controller->m_retainingLifeViewOGL = view;
        controller->m_lifeViewOGL = view;
        controller->SetWindow(window);
    });
    return controller;
}

std::shared_ptr<QorLifeViewWC> QorLifeViewWC::createHiddenWithDesigns(const std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>* designs,
                                                                      AppKit::Size size, const std::shared_ptr<QORHoopIdentifier>& hoop)
{
    if (!UsableFrameSize(size)) {
        Foundation::Log("Life view: no hidden view of %g x %g pixels\n", size.width, size.height);
        return nullptr;
    }
    // The designs still have to be prepared here, for the given hoop; the size and ownership rules
    // are those of createHiddenWithMainDesign.
    auto controller = initWithDesigns(designs, hoop, std::string(kLifeViewSharePictureTitle));
    MakeHidden(size, [&](const auto& view, const auto& window) {
        controller->m_retainingLifeViewOGL = view;
        controller->m_lifeViewOGL = view;
        controller->SetWindow(window);
    });
    return controller;
}

QorSoftware::optional<float> QorLifeViewWC::initializeForServingWithIsMyDemo(bool myDemo)
{
    auto view = lifeViewOGL();
    if (!view)
        return {};
    // This takes the place of WindowDidLoad for a hidden view. It calls the view's bare set-up
    // rather than awakeFromNib, so no redraw timer is started.
    view->setLifeViewWC(std::static_pointer_cast<QorLifeViewWC>(shared_from_this()));
    try {
        view->awakeFromNib_SetupOpenGL();
    } catch (const QorSoftware::LifeViewException& e) {
        Note("set-up failed: " + e.Detail());
        return {};
    }
    if (!awakeFromNib_SetupOpenGl())
        return {};
    // The renderer has to know the frame size before the first frame is served.
    m_pLifeView->OnResize(int32_t(view->Bounds().size.width), int32_t(view->Bounds().size.height));
    initializeLifeviewDemoWithIsMyDemo(myDemo, m_pLifeView.get());
    UpdateDemoFlags(true);
    return QorSoftware::optional<float>(float(m_pLifeView->GetDemoDuration()));
}

void QorLifeViewWC::initializeLifeviewDemoWithIsMyDemo(bool myDemo, CLifeView* lifeview)
{
    if (!lifeview)
        return;
    std::error_code ec;
    const std::string path = getAnimationPath();
    // The calls below toggle, so the renderer must not be in demo mode on entry. A stored flight
    // that cannot be played is logged and the built-in one starts instead.
    if (myDemo && std::filesystem::exists(path, ec)) {
        lifeview->ToggleDemoMode(path);
        if (lifeview->IsDemoMode())
            return;
        Foundation::Log("Life view: %s; the built-in flight plays\n", lifeview->LastDemoMessage().c_str());
    }
    lifeview->ToggleDemoMode();
}

float QorLifeViewWC::getLifeviewDemoDuration(bool myDemo)
{
    // The duration is read from a renderer that gets neither Init nor a context, so it can be
    // asked before any view exists.
    CLifeView temporary;
    initializeLifeviewDemoWithIsMyDemo(myDemo, &temporary);
    return float(temporary.GetDemoDuration());
}

QorSoftware::optional<std::vector<uint32_t>> QorLifeViewWC::Serve(std::optional<double> seconds)
{
    auto view = lifeViewOGL();
    if (!view || !m_pLifeView)
        return {};
    // imageAtTimePoint yields nothing while the framebuffer is incomplete, so it is tried again
    // after a pause. The calling thread sleeps meanwhile, at most kLifeViewServeAttempts times.
    for (int attempt = 0; attempt < kLifeViewServeAttempts; ++attempt) {
        if (auto frame = view->imageAtTimePoint(seconds))
            return QorSoftware::optional<std::vector<uint32_t>>(std::move(*frame));
        std::this_thread::sleep_for(std::chrono::milliseconds(kLifeViewServeRetryMs));
    }
    return {};
}

QorSoftware::optional<std::vector<uint32_t>> QorLifeViewWC::serveFrame() { return Serve(std::nullopt); }

QorSoftware::optional<std::vector<uint32_t>> QorLifeViewWC::serveDemoFrameAtTimepoint(float seconds)
{
    const double end = m_pLifeView ? m_pLifeView->GetDemoDuration() : 0;
    // For a demo of 30 s, 45 becomes 30 and -1 becomes 0. NaN and infinity are sorted out first,
    // as clamping does not remove a NaN.
    const double t = std::isfinite(seconds) ? std::clamp(double(seconds), 0.0, end) : 0.0;
    return Serve(t);
}

// --- Sharing ------------------------------------------------------------------------------

void QorLifeViewWC::sharePicture(const std::shared_ptr<Foundation::Object>&)
{
    auto view = lifeViewOGL();
    auto window = IsWindowLoaded() ? GetWindow() : nullptr;
    if (!view || !m_pLifeView || !window)
        return;
    // A running demo is stopped so that the captured state is a still view.
    if (m_demoMode)
        clickDemo(nullptr);
    const AppKit::Size frame = view->Frame().size;
    const bool my = m_demoModeMy;
    // Captures the visible renderer's state now, so later changes in the window do not alter the
    // picture.
    auto restorer = m_pLifeView->MakeStateRestorer();
    DesignPtr design = m_designParameters.m_mainDesign;
    DecorationsPtr decorations = m_designParameters.m_decorations;
    auto sheet = Foundation::Make<SharePicture>();
    // The lambda holds copies and shared pointers, not this controller, so the sheet can ask for
    // pictures without depending on it.
    sheet->setImageMaker([frame, my, restorer, design, decorations](float m) -> std::shared_ptr<Graphics::BitmapImageRep> {
        if (!Foundation::IsMainThread())
            return nullptr;
        // The multiplier enlarges the visible view: 800 x 470 at 1.5 gives 1200 x 705. Rounding to
        // whole pixels here lets view, bitmap and copy agree on one size.
        const double w = std::round(frame.width * m), h = std::round(frame.height * m);
        auto hidden = createHiddenWithMainDesign(&design, &decorations, {w, h}, true);
        if (!hidden || !hidden->initializeForServingWithIsMyDemo(my))
            return nullptr;
        // This has to follow the initialisation, which starts a demo and would otherwise overwrite
        // the restored camera.
        restorer(*hidden->m_pLifeView);
        auto pixels = hidden->serveFrame();
        if (!pixels)
            return nullptr;
        const int32_t width = int32_t(w), height = int32_t(h);
        auto bitmap = Graphics::BitmapImageRep::Create(width, height, 8, 4, true, false, Graphics::ColorSpaceName::CalibratedRGB,
                                                       0, 4 * width, 32);
        if (!bitmap)
            return nullptr;
        // The frame's words are already sRGB-encoded, so the bitmap is given another label instead
        // of having its values converted. The copy goes into the retagged bitmap.
        bitmap = bitmap->RetaggedWithColorSpace(Graphics::ColorSpaceName::SRGB);
        if (!bitmap)
            return nullptr;
        // One copy suffices because bitmap and frame both have rows of 4 * width bytes, from the
        // top down.
        std::memcpy(bitmap->BitmapData(), pixels->data(), std::size_t(width) * std::size_t(height) * 4);
        // The watermark goes over the copied frame, so it must come after the copy. Without a
        // context the picture is returned unmarked.
        if (auto context = Graphics::GraphicsContext::WithBitmapImageRep(bitmap)) {
            context->SaveState();
            DesignPlayerController::renderWatermarkWithContextSize(*context, {w, h});
            context->RestoreState();
            context->Flush();
        }
        return bitmap;
    });
    sheet->setImageMakerMustRunOnMainThread(true);
    sheet->setDesignTitle(m_designTitle);
    auto content = sheet->GetView();
    auto sheetWindow = Foundation::Make<AppKit::Window>(content->Frame());
    sheetWindow->SetContentView(content);
    // Equal least and greatest sizes fix the sheet at the size of its content.
    sheetWindow->SetMinSize(content->Frame().size);
    sheetWindow->SetMaxSize(content->Frame().size);
    // The empty handler is there for its captures, which keep the sheet and its window alive until
    // it ends.
    window->BeginSheet(sheetWindow, [sheet, sheetWindow](long) {});
}

QorSoftware::Clipcast::SharedVideoData QorLifeViewWC::videoJob() const
{
    // Gathers what another process needs to build the same scene, so the backgrounds come from the
    // stored records and not from GL textures.
    QorSoftware::Clipcast::SharedVideoData job;
    job.isLifeviewNotDesignPlayer = true;
    job.isLifeviewMyDemo = m_demoModeMy;
    job.videoTitle = m_designTitle;
    job.design = m_designParameters.m_mainDesign;
    job.decorations = m_designParameters.m_decorations;
    const auto picture = [](const std::vector<uint8_t>& tiff) -> QorSoftware::Clipcast::Picture {
        // A record without bytes gives a null picture, and its geometry is still passed on.
        return tiff.empty() ? nullptr : Graphics::BitmapImageRep::ImageRepWithData(tiff.data(), tiff.size());
    };
    const auto point = [](PointI p) { return QorSoftware::Clipcast::SharedVideoDataPoint{double(p.x), double(p.y)}; };
    // The quad and the tiled background are independent; a job may carry both, one or none.
    if (m_addBackgroundQuad) {
        QorSoftware::Clipcast::SharedVideoDataBackgroundQuad quad;
        quad.appliqueImage = picture(m_addBackgroundQuad->tiff);
        for (std::size_t i = 0; i < 4; ++i)
            quad.quad[i] = point(m_addBackgroundQuad->quad[i]);
        job.backgroundQuad = std::move(quad);
    }
    if (m_addBackgroundTiled) {
        QorSoftware::Clipcast::SharedVideoDataBackgroundTiled tiled;
        tiled.appliqueImage = picture(m_addBackgroundTiled->tiff);
        tiled.topLeft = point(m_addBackgroundTiled->topLeft);
        tiled.width = m_addBackgroundTiled->width;
        tiled.height = m_addBackgroundTiled->height;
        tiled.rotationDegrees = m_addBackgroundTiled->rotationDegrees;
        job.backgroundTiled = std::move(tiled);
    }
    return job;
}

void QorLifeViewWC::clipcast(const std::shared_ptr<Foundation::Object>&)
{
    const auto fail = [] { RunAlertPanel_Critical(Localized(kLifeViewClipcastFailed)); };
    const auto archive = QorSoftware::Clipcast::ArchiveDesignPlayerJob(videoJob());
    // A failure to archive or to store both end as an empty path, so one test covers them.
    const std::string path = archive ? QorSoftware::Clipcast::StoreHandOverArchive(*archive) : std::string();
    if (path.empty())
        return fail();
    const auto program = QorSoftware::FindBinary::FindSuiteProgram(kDesignPlayerVideoProgram, kDesignPlayerVideoDesktopId);
    // The hand-over file's path is the sole argument. A program that is not found and one that
    // does not start both give no process id.
    const auto pid = program ? Foundation::LaunchDetachedProcess(*program, {path}) : std::nullopt;
    if (!pid) {
        // Nobody will read it: the hand-over goes with the failed start.
        ::unlink(path.c_str());
        return fail();
    }
    // On success the file stays, since the other process reads it in its own time; its path and
    // the process id are kept.
    m_videoMaker = pid;
    m_handOverPath = path;
}
