/*
 * Plays the sewing-out of an embroidery design in a window and hands stills and videos on. The
 * slider position, from 0 to 1, is the state everything shares: a button, a slider move or a timer
 * tick changes it and calls drawNextFrameAsync, which turns it into a time, renders on a serial
 * queue and brings the picture back to the main thread for the view to draw. Launching sets the
 * title and decorations before the window loads, because loading builds the frame generator from
 * them. Still pictures use a generator of their own, and videos are made by a separate program
 * from an archived job.
 */
#include "SkeinhubUI1/Viewers/DesignPlayer.h"

#include "Localization/ProgramStrings.h"
#include "Maths/PolygonMeasures.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Event.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/SerialQueue.h"
#include "Platform/Foundation/StringFormat.h"
#include "Platform/Foundation/Task.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "SkeinhubUI1/Core/AlertPanels.h"
#include "SkeinhubUI1/Core/ConfigureSettingsBase.h"
#include "SkeinhubUI1/Core/FindBinary.h"
#include "SkeinhubUI1/Core/HandOverArchive.h"
#include "SkeinhubUI1/Core/HoopIdentifier.h"
#include "SkeinhubUI1/Core/ImageHelpers.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"
#include "SkeinhubUI1/Core/SkeinhubUI1Locator.h"
#include "SkeinhubUI1/Viewers/DesignPlayerFrameGenerator.h"
#include "SkeinhubUI1/Viewers/PrepareDPLVDesigns.h"
#include "SkeinhubUI1/Viewers/SharePicture.h"
#include "StitchAlgorithms/EmbroideryVideo/VideoFrameCreators.h"
#include "StitchAlgorithms/EmbroideryVideo/VideoOverlayPictures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <mutex>
#include <unistd.h>

using namespace QorPlatform;
using QorSoftware::IDesignPlayerFrameGenerator;

namespace {

// The smallest float above 0 and the largest below 1: the ends of the animation.
const float kNearZero = std::nextafter(0.0f, 1.0f);
// The position is kept within 0 to 1, so a position above this is exactly 1 and one below
// kNearZero is exactly 0.
const float kNearOne = std::nextafter(1.0f, 0.0f);

constexpr double kMillimetresPerUnit = 0.1;
constexpr double kUnitsPerInch = 254;
// Slider steps counted in frames; setSliderIncrement turns them into a share of the slider's
// range.
constexpr int kSliderFramesStep = 50;
constexpr int kSliderFramesFineStep = 3;
constexpr double kWatermarkWidth = 132, kWatermarkHeight = 50, kWatermarkInset = 40;
constexpr double kWatermarkOpacity = 0.4;

Graphics::RectF ToRectF(const AppKit::Rect& r) { return {r.origin.x, r.origin.y, r.size.width, r.size.height}; }

double NowMs() { return Foundation::Clock::Current().Now() * 1000.0; }

uint64_t CurrentModifiers()
{
    // Without an application no modifier counts as held, so the click handlers act as on a plain
    // click.
    auto app = AppKit::Application::Shared();
    return app ? app->CurrentModifierFlags() : 0;
}

std::string Formatted(const char* format, double value)
{
    return Foundation::LocalizedStringWithFormat(format, {Foundation::Value(value)});
}

std::string Localized(const char* key) { return QorSoftware::Localization::ProgramLocalizedString(key); }

// The current context is the one given while the call runs.
template <class F> void WithCurrentContext(Graphics::GraphicsContext& context, F&& draw)
{
    // The scope lasts to the end of this function, so the drawing has to happen inside it. The
    // context must be owned by a shared_ptr.
    const Graphics::CurrentContextScope current(context.shared_from_this());
    draw();
}

std::shared_ptr<Graphics::Image> LibraryPicture(const char* name)
{
    return SkeinhubUI1Locator::ImageForResource(name, "png");
}

const std::shared_ptr<Graphics::Image>& PlayIcon()
{
    // Loaded on first use and kept for the whole run, a failed load too.
    static const auto icon = LibraryPicture("PlayerButton_PlayTemplate");
    return icon;
}

const std::shared_ptr<Graphics::Image>& PauseIcon()
{
    static const auto icon = LibraryPicture("PlayerButton_PauseTemplate");
    return icon;
}

bool DebuggingOn()
{
    // Evaluated once per run: a default changed later has no effect until the program starts
    // again.
    static const bool on = [] {
        auto app = AppKit::Application::Shared();
        if (!app || app->DefaultsDomain().empty())
            return false;
        const Foundation::UserDefaults defaults(app->DefaultsDomain());
        return QorSoftware::DesignPlayerDebuggingFromDefault(defaults.ObjectForKey(kDesignPlayerDebuggingKey));
    }();
    return on;
}

std::shared_ptr<AppKit::Button> MakeButton(AppKit::LayoutContext& ctx, Foundation::Rect frame, const char* title)
{
    auto b = ctx.Make<AppKit::Button>(frame);
    b->SetTitle(title);
    return b;
}

// The picture of the sewn-out design above the slider, the transport buttons, the
// design's size and counts, and the picture, video and close buttons.
void BuildPlayerController(AppKit::LayoutContext& ctx)
{
    auto window = ctx.Make<AppKit::Window>(Foundation::MakeRect(0, 0, 640, 520));
    window->SetTitle("Design Player");
    window->SetMinSize({480, 360});
    auto content = window->ContentView();
    // The view reaches from 130 to the top at 520 and takes all growth in width and height, so the
    // rows of controls below it keep their height.
    auto view = ctx.Make<DesignPlayerView>(Foundation::MakeRect(0, 130, 640, 390));
    view->SetAutoresizingMask(AppKit::kViewWidthSizable | AppKit::kViewHeightSizable);
    auto slider = ctx.Make<AppKit::Slider>(Foundation::MakeRect(20, 100, 600, 22));
    slider->SetMinValue(0);
    slider->SetMaxValue(1);
    slider->SetContinuous(true);
    slider->SetAutoresizingMask(AppKit::kViewWidthSizable | AppKit::kViewMaxYMargin);
    auto toStart = MakeButton(ctx, Foundation::MakeRect(20, 60, 44, 28), "|<");
    auto backwards = MakeButton(ctx, Foundation::MakeRect(68, 60, 44, 28), "<<");
    auto play = ctx.Make<AppKit::Button>(Foundation::MakeRect(116, 60, 44, 28));
    play->SetImagePosition(AppKit::ImagePosition::ImageOnly);
    play->SetIdentifier("play");
    auto faster = MakeButton(ctx, Foundation::MakeRect(164, 60, 44, 28), ">>");
    auto toEnd = MakeButton(ctx, Foundation::MakeRect(212, 60, 44, 28), ">|");
    auto speed = AppKit::TextField::Label("1x", Foundation::MakeRect(264, 64, 60, 20));
    auto width = AppKit::TextField::Label("", Foundation::MakeRect(20, 18, 110, 20));
    auto height = AppKit::TextField::Label("", Foundation::MakeRect(134, 18, 110, 20));
    auto counts = AppKit::TextField::Label("", Foundation::MakeRect(248, 18, 170, 20));
    auto picture = MakeButton(ctx, Foundation::MakeRect(360, 60, 124, 28), "Save Picture");
    auto video = MakeButton(ctx, Foundation::MakeRect(496, 60, 124, 28), "Make Video");
    auto close = MakeButton(ctx, Foundation::MakeRect(530, 14, 90, 28), "Close");
    for (const std::shared_ptr<AppKit::View>& v : std::initializer_list<std::shared_ptr<AppKit::View>>{
             view, slider, toStart, backwards, play, faster, toEnd, speed, width, height, counts, picture, video, close})
        content->AddSubview(v);
    // The flexible left margin keeps these three at the right edge when the window widens.
    for (const auto& v : {picture, video, close})
        v->SetAutoresizingMask(AppKit::kViewMinXMargin | AppKit::kViewMaxYMargin);
    ctx.Connect("window", window);
    ctx.Connect("dpView", view);
    ctx.Connect("playButton", play);
    ctx.Connect("slider", slider);
    ctx.Connect("speedLabel", speed);
    ctx.Connect("widthLabel", width);
    ctx.Connect("heightLabel", height);
    ctx.Connect("countsLabel", counts);
    // The actions go to the layout's owner, the controller, which registers the same names in
    // Describe.
    ctx.SetAction(slider, "sliderMoved:", ctx.Owner());
    ctx.SetAction(toStart, "clickMoveToBeginning:", ctx.Owner());
    ctx.SetAction(backwards, "clickBackwards:", ctx.Owner());
    ctx.SetAction(play, "clickPlay:", ctx.Owner());
    ctx.SetAction(faster, "clickFaster:", ctx.Owner());
    ctx.SetAction(toEnd, "clickMoveToEnd:", ctx.Owner());
    ctx.SetAction(picture, "sharePicture:", ctx.Owner());
    ctx.SetAction(video, "clipcast:", ctx.Owner());
    ctx.SetAction(close, "clickClose:", ctx.Owner());
}

} // namespace

void RegisterDesignPlayerLayouts()
{
    // Each controller's constructor calls this, so the layout is added once however many players
    // are opened.
    static std::once_flag once;
    std::call_once(once, [] { AddQorUIFrameworkLayouts({{"playerController", BuildPlayerController}}); });
}

// --- Launch -------------------------------------------------------------------------------

namespace QorSoftware {

bool DesignPlayerDebuggingFromDefault(const Foundation::Value& value)
{
    // Only the text "1" turns debugging on; a number 1 or a true value does not.
    return value.GetKind() == Foundation::Value::Kind::String && value.AsString() == "1";
}

// Prepares one design and its decorations from the given ones, wraps them in a controller and
// shows its window as a sheet of the parent. onEnd gets the sheet's response; when there is no
// design, window or parent it gets 0 before this call returns.
void LaunchDesignPlayerDocModal(const std::shared_ptr<AppKit::Window>& parent,
                                const std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>& designs,
                                const std::shared_ptr<QORHoopIdentifier>& hoop, const std::string& title,
                                std::function<void(long)> onEnd)
{
    const std::string shownTitle = DPLVTitleWithoutExtension(title);
    const PrepareDPLVFlags flags{};
    auto [design, decorations] = PrepareDPLVDesigns(designs, hoop, flags);
    auto settings = Foundation::Make<QORConfigureSettingsBase>();
    auto controller = DesignPlayerController::initWithDesign(&design, {0, 0}, settings->TextureName(),
                                                             !settings->IsMetricAsBool(), hoop);
    if (controller) {
        // Before the window loads, so that its first frames show the decorations too.
        controller->setDesignTitle(shownTitle);
        controller->setAllDecorations(std::move(decorations));
    }
    std::shared_ptr<AppKit::Window> window = controller ? controller->GetWindow() : nullptr;
    if (!controller || !window || !parent) {
        // Nothing to play: a sheet without a window would never end.
        RunAlertPanel_Critical(Localized(kDesignPlayerNothingToPlay));
        if (onEnd)
            onEnd(0);
        return;
    }
    // The closure holds the controller strongly and keeps it alive while the sheet is up; the
    // view, the timers and the queued frames refer to it weakly.
    parent->BeginSheet(window, [controller, onEnd](long response) {
        if (onEnd)
            onEnd(response);
    });
}

} // namespace QorSoftware

// --- View ---------------------------------------------------------------------------------

void DesignPlayerView::DrawRect(const AppKit::Rect& dirty, Graphics::GraphicsContext& context)
{
    // The delegate is weak: a view without a living controller draws nothing.
    if (auto d = delegate.lock())
        d->playerViewDrawRect(*this, dirty, context);
}

void DesignPlayerView::ResizeWithOldSuperviewSize(AppKit::Size old)
{
    // A resize by the superview asks for a new frame just as the end of a live resize does. Until
    // that frame arrives, the previous one is fitted into the new bounds.
    View::ResizeWithOldSuperviewSize(old);
    viewDidEndLiveResize();
}

void DesignPlayerView::viewDidEndLiveResize()
{
    if (auto d = delegate.lock())
        d->playerViewDidEndLiveResize(*this);
}

// --- Controller ---------------------------------------------------------------------------

void DesignPlayerController::Describe(Foundation::ClassBuilder<DesignPlayerController>& c)
{
    // The outlet and action names are the ones BuildPlayerController connects, and the property
    // names are the ones passed to SetObserved, so a rename has to reach all of these places.
    c.Outlet("dpView", &DesignPlayerController::m_dpView)
        .Outlet("playButton", &DesignPlayerController::m_playButton)
        .Outlet("slider", &DesignPlayerController::m_slider)
        .Outlet("speedLabel", &DesignPlayerController::m_speedLabel)
        .Outlet("widthLabel", &DesignPlayerController::m_widthLabel)
        .Outlet("heightLabel", &DesignPlayerController::m_heightLabel)
        .Outlet("countsLabel", &DesignPlayerController::m_countsLabel)
        .Property("isPaused", &DesignPlayerController::isPaused, &DesignPlayerController::setIsPaused)
        .Property("isPlaying", &DesignPlayerController::isPlaying)
        .Property("speed", &DesignPlayerController::speed, &DesignPlayerController::setSpeed)
        .Property("sliderPosition", &DesignPlayerController::sliderPosition, &DesignPlayerController::setSliderPosition)
        .Property("lastTimePoint", &DesignPlayerController::lastTimePoint)
        .Property("designTitle", &DesignPlayerController::designTitle, &DesignPlayerController::setDesignTitle)
        .Property("designWidth", &DesignPlayerController::designWidth)
        .Property("designHeight", &DesignPlayerController::designHeight)
        .Property("designWidthText", &DesignPlayerController::designWidthText)
        .Property("designHeightText", &DesignPlayerController::designHeightText)
        .Property("toolTipWidth", &DesignPlayerController::toolTipWidth)
        .Property("toolTipHeight", &DesignPlayerController::toolTipHeight)
        .Property("colorCount", &DesignPlayerController::colorCount)
        .Property("stitchCount", &DesignPlayerController::stitchCount)
        .Property("isInches", &DesignPlayerController::isInches)
        .Property("speedText", &DesignPlayerController::speedText)
        .Property("playOrPauseTooltip", &DesignPlayerController::playOrPauseTooltip)
        .Action("clickPlay:", &DesignPlayerController::clickPlay)
        .Action("clickBackwards:", &DesignPlayerController::clickBackwards)
        .Action("clickFaster:", &DesignPlayerController::clickFaster)
        .Action("clickMoveToBeginning:", &DesignPlayerController::clickMoveToBeginning)
        .Action("clickMoveToEnd:", &DesignPlayerController::clickMoveToEnd)
        .Action("sliderMoved:", &DesignPlayerController::sliderMoved)
        .Action("sharePicture:", &DesignPlayerController::sharePicture)
        .Action("clipcast:", &DesignPlayerController::clipcast)
        .Action("clickClose:", &DesignPlayerController::clickClose);
}

// Returns null for a null pointer and for a pointer to an empty design, which the launch treats as
// nothing to play. The size and the texture name are not used; the texture is fetched by
// TextureImage.
std::shared_ptr<DesignPlayerController>
DesignPlayerController::initWithDesign(const std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign>* design, AppKit::Size,
                                       const std::string&, bool usingInches,
                                       const std::shared_ptr<QORHoopIdentifier>& hoopID)
{
    if (!design || !*design)
        return nullptr;
    return Foundation::Make<DesignPlayerController>(*design, usingInches, hoopID);
}

DesignPlayerController::DesignPlayerController(std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign> design, bool usingInches,
                                               const std::shared_ptr<QORHoopIdentifier>& hoopID)
    : WindowController("playerController"), m_serialQueue(std::make_unique<Foundation::SerialQueue>("design player"))
{
    QorSoftware::StitchAlgorithms::SuppressEmbroideryVideoImageChecks(true);
    // The base class was given only the layout's name; the layout has to be known by the time the
    // window loads.
    RegisterDesignPlayerLayouts();
    m_isInches = usingInches;
    m_hoopId = hoopID ? hoopID->copy() : nullptr;
    // The player works on its own clone, so the caller may go on editing its design while frames
    // are rendered on the queue. The shared_ptr takes over the pointer that Clone returns.
    m_pDesign = std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign>(design->Clone());
    m_colorCount = int(m_pDesign->GetColourCount());
    // Capped before the cast, so a count beyond the range of int becomes the largest int and not a
    // negative number.
    m_stitchCount = int(std::min<size_t>(m_pDesign->GetStitchCount(), size_t(std::numeric_limits<int>::max())));
    // A design without stitches is not asked for its bounds.
    if (m_stitchCount > 0) {
        const auto bounds = QorSoftware::Qh4::GetBounds(*m_pDesign, QorSoftware::Qh4::EGetBounds::Stitches);
        m_designWidth = bounds.right - bounds.left;
        m_designHeight = bounds.bottom - bounds.top;
    }
    bumpSizes();
}

DesignPlayerController::~DesignPlayerController()
{
    // The frame maker draws on a coroutine of the queue's thread: the generator goes
    // there to end, after the work already running.
    if (m_serialQueue) {
        // The order matters: waiting frame requests are cancelled, then the generator's release is
        // queued behind any running one, and Drain waits for both before the members are
        // destroyed.
        m_serialQueue->CancelAll();
        m_serialQueue->Async([generator = std::move(m_dpfg)]() mutable { generator.reset(); });
        m_serialQueue->Drain();
    }
}

void DesignPlayerController::WindowDidLoad()
{
    WindowController::WindowDidLoad();
    // Starting paused also gives the play button its first icon and tool tip.
    setIsPaused(true);
    auto window = GetWindow();
    if (auto s = slider(); s && window)
        window->MakeFirstResponder(s);
    m_dpfg = QorSoftware::MakeDesignPlayerFrameGenerator(kDesignPlayerFramesPerSecond, m_pDesign, m_allDecorations, true);
    // Has to come before setSliderIncrement, which derives the number of frames from this length.
    m_lastTimePoint = m_dpfg->GetLastTimePoint();
    setSliderIncrement(kSliderFramesStep);
    if (auto v = dpView())
        v->delegate = std::static_pointer_cast<DesignPlayerController>(shared_from_this());
    if (window && !m_designTitle.empty())
        window->SetTitle(m_designTitle);
    // The texts were made in the constructor, when there were no labels yet to show them.
    UpdateControls();
    drawNextFrameAsync();
}

// Before the window loads this merely stores the decorations, and WindowDidLoad builds the
// generator with them. With the window loaded, a new generator replaces the present one and the
// current position is drawn again.
void DesignPlayerController::setAllDecorations(
    std::shared_ptr<const QorSoftware::Qh4::RecreationParams::CEmbBeadParam> decorations)
{
    m_allDecorations = std::move(decorations);
    // The on-screen frames show the decorations too.
    if (IsWindowLoaded() && m_allDecorations) {
        auto old = std::move(m_dpfg);
        m_serialQueue->Async([old]() mutable { old.reset(); });
        m_dpfg = QorSoftware::MakeDesignPlayerFrameGenerator(kDesignPlayerFramesPerSecond, m_pDesign, m_allDecorations,
                                                             true);
        // The new animation may have another length, so observers are told and the slider's step
        // is worked out again.
        Foundation::SetObserved(*this, "lastTimePoint", m_lastTimePoint, m_dpfg->GetLastTimePoint());
        setSliderIncrement(kSliderFramesStep);
        drawNextFrameAsync();
    }
}

void DesignPlayerController::setDesignTitle(std::string title)
{
    Foundation::SetObserved(*this, "designTitle", m_designTitle, std::move(title));
    if (IsWindowLoaded())
        GetWindow()->SetTitle(m_designTitle);
}

void DesignPlayerController::bumpSizes()
{
    const double mmW = m_designWidth * kMillimetresPerUnit, mmH = m_designHeight * kMillimetresPerUnit;
    const double inW = m_designWidth / kUnitsPerInch, inH = m_designHeight / kUnitsPerInch;
    std::string mmWidth = Formatted("%.1f mm", mmW), mmHeight = Formatted("%.1f mm", mmH);
    std::string inWidth = Formatted("%.3f ''", inW), inHeight = Formatted("%.3f ''", inH);
    // The first pair goes to the labels and the second to their tool tips; the swap exchanges the
    // two. A width of 1000 units reads "100.0 mm" with the tool tip "3.937 ''", or the other way
    // round in inches.
    if (m_isInches) {
        std::swap(mmWidth, inWidth);
        std::swap(mmHeight, inHeight);
    }
    Foundation::SetObserved(*this, "designWidthText", m_designWidthText, mmWidth);
    Foundation::SetObserved(*this, "designHeightText", m_designHeightText, mmHeight);
    Foundation::SetObserved(*this, "toolTipWidth", m_toolTipWidth, inWidth);
    Foundation::SetObserved(*this, "toolTipHeight", m_toolTipHeight, inHeight);
}

// Copies the present values into whichever controls exist. The size and count labels are written
// nowhere else, so a change to those values needs another call.
void DesignPlayerController::UpdateControls()
{
    if (auto l = m_speedLabel.lock())
        l->SetStringValue(m_speedText);
    if (auto l = m_widthLabel.lock()) {
        l->SetStringValue(m_designWidthText);
        l->SetToolTip(m_toolTipWidth);
    }
    if (auto l = m_heightLabel.lock()) {
        l->SetStringValue(m_designHeightText);
        l->SetToolTip(m_toolTipHeight);
    }
    if (auto l = m_countsLabel.lock())
        l->SetStringValue(std::to_string(m_stitchCount) + " stitches, " + std::to_string(m_colorCount) + " colours");
    if (auto s = slider())
        s->SetDoubleValue(m_sliderPosition);
}

void DesignPlayerController::setIsPaused(bool paused)
{
    // isPlaying follows the paused flag, so its observers are notified around the whole update.
    Foundation::KeyValueChange change(*this, "isPlaying");
    m_isPaused = paused;
    // The button shows what a click will do: the play icon while paused, the pause icon while
    // playing. If the picture is missing, the previous icon stays.
    const auto& icon = paused ? PlayIcon() : PauseIcon();
    if (icon)
        m_playOrPauseIcon = icon;
    Foundation::SetObserved(*this, "playOrPauseTooltip", m_playOrPauseTooltip, Localized(paused ? "Play" : "Pause"));
    if (auto b = playButton()) {
        if (icon)
            b->SetImage(icon);
        b->SetToolTip(m_playOrPauseTooltip);
    }
    Foundation::SetObserved(*this, "isPaused", m_isPaused, paused);
}

void DesignPlayerController::setSpeed(float speed)
{
    Foundation::SetObserved(*this, "speed", m_speed, speed);
}

void DesignPlayerController::setSliderPosition(float position)
{
    if (!(position >= 0)) // not a number too
        position = 0;
    Foundation::SetObserved(*this, "sliderPosition", m_sliderPosition, std::min(position, 1.0f));
    // The knob follows the limited value, so it also moves when playing or a button changed the
    // position.
    if (auto s = slider())
        s->SetDoubleValue(m_sliderPosition);
}

void DesignPlayerController::setSliderIncrement(int n)
{
    // At least one frame, so an animation of length 0 does not divide by zero. With 1000 frames, a
    // step of 50 is 0.05 of the slider and a step of 3 is 0.003.
    const double frames = std::max(1.0, std::ceil(double(m_lastTimePoint) * kDesignPlayerFramesPerSecond));
    m_sliderIncrement = n / frames;
    if (auto s = slider())
        s->SetAltIncrementValue(m_sliderIncrement);
}

double DesignPlayerController::timeForScrollPosition() const
{
    // A position of 0.25 in an animation of 40 seconds gives second 10.
    return double(m_sliderPosition) * double(m_lastTimePoint);
}

double DesignPlayerController::scrollIncrementForTimeDelta(double dt) const
{
    // An animation of one frame is crossed in one tick.
    if (!(m_lastTimePoint > 0))
        return m_speed < 0 ? -1.0 : 1.0;
    // The step is a share of the whole length: at speed 2, a tick of 0.05 s in a 20 s animation
    // moves the slider by 2 * 0.05 / 20 = 0.005. A negative speed gives a negative step.
    return double(m_speed) * dt / double(m_lastTimePoint);
}

void DesignPlayerController::RefreshSpeedText()
{
    char text[32];
    std::snprintf(text, sizeof text, "%dx", int(m_speed));
    Foundation::SetObserved(*this, "speedText", m_speedText, std::string(text));
    if (auto l = m_speedLabel.lock())
        l->SetStringValue(m_speedText);
}

// Requests a picture of the current position at the view's current size and returns at once.
// Nothing happens before the window has loaded, when there is no generator or view.
void DesignPlayerController::drawNextFrameAsync()
{
    auto view = dpView();
    if (!m_dpfg || !view)
        return;
    // Size and time are read here on the calling thread, so the job on the queue does not touch
    // the view or the controller.
    const int width = int(view->Bounds().size.width), height = int(view->Bounds().size.height);
    const float time = float(timeForScrollPosition());
    // Each request takes the next number; the job below compares it with the newest one when its
    // turn comes.
    const uint64_t request = ++*m_frameGrabCounter;
    std::weak_ptr<DesignPlayerController> weak = std::static_pointer_cast<DesignPlayerController>(shared_from_this());
    // The generator and the counters are captured as shared pointers, so a job does not depend on
    // the controller being alive.
    m_serialQueue->Async([weak, generator = m_dpfg, counter = m_frameGrabCounter, rendered = m_framesRendered,
                          skipped = m_requestsSkipped, request, width, height, time] {
        // An outdated request is skipped. If 5, 6 and 7 are queued while 4 renders, 5 and 6 end
        // here and 7 is drawn, so a quick drag of the slider does not build up a backlog.
        if (counter->load() != request) {
            ++*skipped;
            return;
        }
        auto picture = generator->GetFrame(width, height, time);
        ++*rendered;
        // The picture changes the view and the controller, so it is delivered on the main thread,
        // where the weak pointer shows whether the controller still exists.
        Foundation::DispatchAsyncMain([weak, picture] {
            auto self = weak.lock();
            if (!self)
                return;
            // Without a picture playing stops, so the slider does not run on over a view that no
            // longer changes.
            if (picture)
                self->SetLastFrame(picture);
            else
                self->setIsPaused(true);
        });
    });
}

void DesignPlayerController::SetLastFrame(std::shared_ptr<Graphics::BitmapImageRep> frame)
{
    m_lastFrame = std::move(frame);
    if (auto v = dpView()) {
        v->SetNeedsDisplay(true);
        // A visible window is drawn at once and does not wait for the next display pass.
        if (auto w = v->GetWindow(); w && w->IsVisible())
            w->DisplayIfNeeded();
    }
}

void DesignPlayerController::DrainFrameQueue()
{
    // When this returns, the queued rendering is done, but its pictures may still be waiting for
    // the main run loop to pass them to SetLastFrame.
    m_serialQueue->Drain();
}

std::shared_ptr<Graphics::Image> DesignPlayerController::TextureImage()
{
    // A separate flag, because the texture may be null: a missing one is then looked up once and
    // not on every draw. A texture changed in the settings later is not picked up by this
    // controller.
    if (!m_textureFetched) {
        m_textureFetched = true;
        m_textureImage = Foundation::Make<QORConfigureSettingsBase>()->TextureImageSrgb();
    }
    return m_textureImage;
}

void DesignPlayerController::playerViewDrawRect(DesignPlayerView& view, const AppKit::Rect& dirty,
                                                Graphics::GraphicsContext& context)
{
    const bool debugging = DebuggingOn();
    // The background goes first, tiled over the dirty part alone, so that it shows wherever the
    // frame on top is transparent or does not reach.
    if (auto texture = TextureImage())
        WithCurrentContext(context, [&] { QorHelpers::DrawTiledInRect(*texture, ToRectF(dirty), 0); });
    const AppKit::Rect b = view.Bounds();
    if (m_lastFrame) {
        const QorSoftware::CommonTypes::RectI source{0, 0, m_lastFrame->PixelsWide(), m_lastFrame->PixelsHigh()};
        const QorSoftware::CommonTypes::RectI target{int32_t(b.origin.x), int32_t(b.origin.y),
                                                     int32_t(b.origin.x + b.size.width),
                                                     int32_t(b.origin.y + b.size.height)};
        // The frame may still have the size the view had when it was requested, so it is fitted
        // into the present bounds.
        const auto fit = QorSoftware::Maths::FitRectInsideRect(source, target);
        context.DrawRep(*m_lastFrame, Graphics::RectF{double(fit.left), double(fit.top), double(fit.right - fit.left),
                                                      double(fit.bottom - fit.top)},
                        Graphics::CompositingOperation::SourceOver, 1.0);
    }
    if (debugging && isPlaying()) {
        m_circularBuffer.push(float(NowMs()));
        const double span = double(m_circularBuffer.newest()) - double(m_circularBuffer.oldest());
        // If no time lies between the oldest and the newest entry, the rate is shown as 0, which
        // avoids a division by zero.
        const double fps = span > 0 ? 1000.0 / span * double(m_circularBuffer.count) : 0;
        char text[32];
        std::snprintf(text, sizeof text, "fps=%6.1f", fps);
        Graphics::TextRun run;
        run.text = text;
        context.DrawText({run}, Graphics::RectF{b.origin.x, b.origin.y, 120, 20});
    }
}

void DesignPlayerController::playerViewDidEndLiveResize(DesignPlayerView&)
{
    drawNextFrameAsync();
}

void DesignPlayerController::clickPlay(const std::shared_ptr<Foundation::Object>&)
{
    clickPlayWithSpeed(1);
}

// Works as a switch: while playing it just pauses and ignores the speed; while paused it starts at
// the given speed.
void DesignPlayerController::clickPlayWithSpeed(float s)
{
    if (m_stitchCount == 0)
        return;
    // Playing forwards from the very end starts over at the beginning. Playing backwards from the
    // beginning has no such jump, and the first tick pauses again.
    if (s > 0 && m_isPaused && m_sliderPosition > kNearOne)
        setSliderPosition(0);
    if (!m_isPaused) {
        setIsPaused(true);
        return;
    }
    setIsPaused(false);
    setSpeed(s);
    // A new chain: the tick still pending from before the pause ends when it fires.
    ++m_tickGeneration;
    ScheduleTick(NowMs());
}

// Arms a single timer shot; playNext arms the following one, so the chain ends as soon as playNext
// returns early. The time passed along is the start of the interval that the next tick measures.
void DesignPlayerController::ScheduleTick(double nowMs)
{
    std::weak_ptr<DesignPlayerController> weak = std::static_pointer_cast<DesignPlayerController>(shared_from_this());
    const uint64_t generation = m_tickGeneration;
    ++m_scheduledTicks;
    // The common modes let the ticks go on while the run loop tracks the mouse, for instance
    // during a drag of the slider.
    Foundation::Timer::Scheduled(
        kDesignPlayerTickSeconds, false,
        [weak, nowMs, generation](Foundation::Timer&) {
            if (auto self = weak.lock()) {
                --self->m_scheduledTicks;
                self->playNext(nowMs, generation);
            }
        },
        Foundation::kCommonModes);
}

void DesignPlayerController::playNext(double previousMs, uint64_t generation)
{
    // The generation tells chains apart: after a quick pause and restart, the old chain's last
    // tick carries a lower number and ends here, so two chains never move the slider together.
    if (m_isPaused || generation != m_tickGeneration)
        return;
    const double now = NowMs();
    // The step follows the time really passed and not the nominal tick, so a late tick moves
    // further and the playing speed stays the same.
    const double inc = scrollIncrementForTimeDelta((now - previousMs) / 1000.0);
    RefreshSpeedText();
    if (m_speed < 0) {
        // The end is checked before the step: one tick reaches 0 and has it drawn, and the next
        // one finds it there and pauses. The forward branch does the same at 1.
        if (m_sliderPosition < kNearZero) {
            setIsPaused(true);
            return;
        }
        setSliderPosition(float(std::max(double(m_sliderPosition) + inc, 0.0)));
    } else {
        if (!(m_sliderPosition < kNearZero) && m_sliderPosition > kNearOne) {
            setIsPaused(true);
            return;
        }
        setSliderPosition(float(std::min(double(m_sliderPosition) + inc, 1.0)));
    }
    drawNextFrameAsync();
    // Passes the time taken at the start of this tick, so that the work done since then counts
    // towards the next step.
    ScheduleTick(now);
}

void DesignPlayerController::clickBackwards(const std::shared_ptr<Foundation::Object>&)
{
    const bool option = (CurrentModifiers() & AppKit::kAlternateKeyMask) != 0;
    if (m_isPaused) {
        clickPlayWithSpeed(-1);
    } else if (m_speed > 0) {
        setSpeed(-1);
    } else {
        // Each further click doubles the backward speed, -1, -2, -4; with Option held it is
        // halved, and the minimum stops it at -1, so -4 goes to -2 and then to -1.
        setSpeed(option ? std::min(m_speed / 2, -1.0f) : m_speed * 2);
    }
    RefreshSpeedText();
}

void DesignPlayerController::clickFaster(const std::shared_ptr<Foundation::Object>&)
{
    const bool option = (CurrentModifiers() & AppKit::kAlternateKeyMask) != 0;
    if (m_isPaused) {
        // From a pause this button starts at double speed, where the play button starts at 1.
        clickPlayWithSpeed(2);
    } else {
        if (m_speed < 0)
            setSpeed(2);
        // From a forward speed of 4, a plain click gives 8 and one with Option gives 2; the
        // maximum keeps halving from going below 1.
        setSpeed(option ? std::max(m_speed / 2, 1.0f) : m_speed * 2);
    }
    RefreshSpeedText();
}

void DesignPlayerController::clickMoveToBeginning(const std::shared_ptr<Foundation::Object>&)
{
    // Paused before the move, since a running chain would play on from the new position at its
    // next tick.
    if (!m_isPaused)
        setIsPaused(true);
    setSliderPosition(0);
    drawNextFrameAsync();
}

void DesignPlayerController::clickMoveToEnd(const std::shared_ptr<Foundation::Object>&)
{
    if (!m_isPaused)
        setIsPaused(true);
    // A later click on play finds the position at the end and starts again from 0.
    setSliderPosition(1);
    drawNextFrameAsync();
}

void DesignPlayerController::sliderMoved(const std::shared_ptr<Foundation::Object>&)
{
    auto s = slider();
    auto window = GetWindow();
    if (s && window && window->FirstResponder() != s)
        window->MakeFirstResponder(s);
    // Option chooses the fine step and Shift the coarse one; with neither held, the step chosen
    // last stays in force.
    const uint64_t modifiers = CurrentModifiers();
    if (modifiers & AppKit::kAlternateKeyMask)
        setSliderIncrement(kSliderFramesFineStep);
    else if (modifiers & AppKit::kShiftKeyMask)
        setSliderIncrement(kSliderFramesStep);
    // Playing is not paused by a move: the next tick carries on from the new position.
    if (s)
        setSliderPosition(float(s->DoubleValue()));
    drawNextFrameAsync();
}

std::shared_ptr<Graphics::Image> DesignPlayerController::watermark()
{
    static const auto picture = LibraryPicture("ShareWatermark");
    return picture;
}

void DesignPlayerController::renderWatermarkWithContextSize(Graphics::GraphicsContext& context, AppKit::Size size)
{
    const auto picture = watermark();
    if (!picture)
        return;
    // The mark keeps its size and its distance from the edges whatever the picture's size: in a
    // picture of 1000 by 800 its rectangle starts at 828, 710.
    context.DrawImage(*picture,
                      Graphics::RectF{size.width - kWatermarkWidth - kWatermarkInset,
                                      size.height - kWatermarkHeight - kWatermarkInset, kWatermarkWidth, kWatermarkHeight},
                      Graphics::CompositingOperation::SourceOver, kWatermarkOpacity);
}

void DesignPlayerController::sharePicture(const std::shared_ptr<Foundation::Object>&)
{
    auto view = dpView();
    auto window = GetWindow();
    if (!view || !window)
        return;
    // The moment is fixed here, so each size the sheet asks for shows the same stage of the
    // sewing.
    const float time = float(timeForScrollPosition());
    const AppKit::Size viewSize = view->Frame().size;
    // A generator of its own, because the player's one is used on the serial queue while this one
    // runs on the main thread.
    auto generator = QorSoftware::MakeDesignPlayerFrameGenerator(kDesignPlayerFramesPerSecond, m_pDesign,
                                                                 m_allDecorations, false);
    setIsPaused(true);
    auto texture = TextureImage();
    auto sheet = Foundation::Make<SharePicture>();
    sheet->setDesignTitle(m_designTitle);
    // Makes the still at a multiple of the view's size: a view of 640 by 390 with a factor of 2
    // gives 1280 by 780 pixels. It returns null when any step fails, and captures values alone, so
    // it does not need the controller.
    sheet->setImageMaker([generator, texture, viewSize, time](float m) -> std::shared_ptr<Graphics::BitmapImageRep> {
        const double w = std::round(viewSize.width * m), h = std::round(viewSize.height * m);
        // Tested as doubles before the casts, so a size that is not a number, below one pixel or
        // above the bitmap limit never reaches the integer conversion. The negated form is what
        // catches not-a-number.
        if (!(w >= 1 && h >= 1) || w * h > double(Graphics::BitmapImageRep::MaxPixels()))
            return nullptr;
        const int32_t width = int32_t(w), height = int32_t(h);
        // Three 8-bit samples without alpha in 32-bit pixels, so a row takes 4 * width bytes.
        auto bitmap = Graphics::BitmapImageRep::Create(width, height, 8, 3, false, false,
                                                       Graphics::ColorSpaceName::CalibratedRGB, 0, 4 * width, 32);
        if (!bitmap)
            return nullptr;
        bitmap = bitmap->RetaggedWithColorSpace(Graphics::ColorSpaceName::SRGB);
        auto frame = generator->GetFrame(width, height, time);
        if (!frame)
            return nullptr;
        auto context = Graphics::GraphicsContext::WithBitmapImageRep(bitmap);
        if (!context)
            return nullptr;
        const Graphics::RectF whole{0, 0, w, h};
        // The bitmap has no alpha, so it needs an opaque ground even when there is no texture.
        context->FillRect(whole, Graphics::Color{1, 1, 1, 1}, Graphics::CompositingOperation::Copy);
        if (texture)
            WithCurrentContext(*context, [&] { QorHelpers::DrawTiledInRect(*texture, whole, 0); });
        // Drawn before the frame, so the stitches lie over the watermark and are not veiled by it.
        renderWatermarkWithContextSize(*context, {w, h});
        context->DrawRep(*frame, whole, Graphics::CompositingOperation::SourceOver, 1.0);
        context->Flush();
        // Changes the size in points and not the pixels, so the picture carries the design's
        // real-world measurements.
        const auto [pointsWide, pointsHigh] = generator->RealWorldSizeInPoints(width, height);
        bitmap->SetSize(Graphics::SizeF{pointsWide, pointsHigh});
        return bitmap;
    });
    sheet->setImageMakerMustRunOnMainThread(true);
    auto content = sheet->GetView();
    auto sheetWindow = Foundation::Make<AppKit::Window>(content->Frame());
    sheetWindow->SetContentView(content);
    // Equal minimum and maximum sizes keep the sheet from being resized.
    sheetWindow->SetMinSize(content->Frame().size);
    sheetWindow->SetMaxSize(content->Frame().size);
    // The empty handler is there for its captures: they keep the sheet's controller and window
    // alive until the sheet ends.
    window->BeginSheet(sheetWindow, [sheet, sheetWindow](long) {});
}

void DesignPlayerController::clipcast(const std::shared_ptr<Foundation::Object>&)
{
    QorSoftware::Clipcast::SharedVideoData job;
    job.isLifeviewNotDesignPlayer = false;
    job.videoTitle = m_designTitle;
    job.design = m_pDesign;
    job.decorations = m_allDecorations;
    job.designPlayerSliderPosition = m_sliderPosition;
    const auto fail = [] { RunAlertPanel_Critical(Localized(kDesignPlayerClipcastFailed)); };
    const auto archive = QorSoftware::Clipcast::ArchiveDesignPlayerJob(job);
    // A failed archive and a failed store both end as an empty path, so one check covers the two.
    const std::string path = archive ? QorSoftware::Clipcast::StoreHandOverArchive(*archive) : std::string();
    if (path.empty())
        return fail();
    const auto program = QorSoftware::FindBinary::FindSuiteProgram(kDesignPlayerVideoProgram, kDesignPlayerVideoDesktopId);
    // Nobody waits for the video maker: it is reaped when it ends.
    const auto pid = program ? Foundation::LaunchDetachedProcess(*program, {path}) : std::nullopt;
    if (!pid) {
        // Nobody will read it: the hand-over goes with the failed start.
        ::unlink(path.c_str());
        return fail();
    }
    // Recorded after a successful start only, so a failed attempt leaves the values of an earlier
    // one untouched.
    m_videoMaker = pid;
    m_handOverPath = path;
}

void DesignPlayerController::clickClose(const std::shared_ptr<Foundation::Object>&)
{
    // Ends the tick chain: the pending tick finds the player paused and arms no further one.
    setIsPaused(true);
    // When the player was launched as a sheet, this 1 is the response its onEnd receives.
    AppKit::EndSheetOrOrderOut(GetWindow(), 1);
}
