/*
 * Derives an improved picture from the model's input and shows it beside that input. Settings
 * arrive through the bindings and actions wired in the layout builder, and Refresh then rebuilds
 * the result from the untouched input with createImage. Saturation goes through a delayed call
 * first, so a slider drag does not recompute at every step. m_outputImage is the page's own
 * picture: activatePage fills it, Refresh has the model replace its content in place, and
 * deactivatePage hands it to the model. initializePage has to run before the views can be used,
 * because it loads them and so fills the weak outlets.
 */
#include "SkeinhubUI1/Assistants/Pages/QorPagePictureOptions.h"

#include "Graphics/BitmapFilters/Effects.h"
#include "Graphics/ImageEnhance.h"
#include "Graphics/PlatformImageBridge.h"
#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Control.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/View.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"
#include "SkeinhubUI1/Core/ZoomViewPercentageHelper.h"
#include "SkeinhubUI1/Pickers/SmallEditors/QorSavePanelWithFileFormats.h"

#include <algorithm>
#include <cmath>
#include <mutex>

using namespace QorPlatform;
using Foundation::Value;
using QorSoftware::Localization::ProgramLocalizedString;
namespace Gfx = QorSoftware::Graphics;

namespace {

constexpr const char* kLayoutName = "QorPagePictureOptions";
// Sides up to which the input is converted as it is.
constexpr int32_t kKeepSize = 1 << 20;

// The outlet, key and action strings used here have to match the names registered in Describe,
// since the views and the page are joined by name alone. A renamed property or action needs the
// same change in both places.
void BuildPictureOptions(AppKit::LayoutContext& ctx)
{
    const auto owner = ctx.Owner();
    auto view = ctx.Make<AppKit::View>(Foundation::MakeRect(0, 0, 760, 460));
    const struct {
        const char* outlet;
        const char* title;
        double x;
    } pictures[] = {{"ctrlSource", "Original", 16}, {"ctrlPreview", "Preview", 388}};
    for (const auto& p : pictures) {
        view->AddSubview(AppKit::TextField::Label(ProgramLocalizedString(p.title), Foundation::MakeRect(p.x, 430, 200, 20)));
        auto scroll = ctx.Make<AppKit::ScrollView>(Foundation::MakeRect(p.x, 120, 356, 306));
        std::shared_ptr<AppKit::View> picture;
        if (std::string(p.outlet) == "ctrlSource")
            picture = ctx.Make<ViewRedEyeControl>(Foundation::MakeRect(0, 0, 356, 306));
        else
            picture = ctx.Make<QorViewPhoto>(Foundation::MakeRect(0, 0, 356, 306));
        picture->SetIdentifier(p.outlet);
        scroll->SetDocumentView(picture);
        view->AddSubview(scroll);
        ctx.Connect(p.outlet, picture);
    }
    const struct {
        const char* title;
        const char* key;
        const char* action;
        double y;
    } switches[] = {{"Auto Levels", "autolevels", "onChangeAutoLevels:", 84},
                    {"Red-Eye Removal", "redEyeRemoval", nullptr, 56}};
    for (const auto& s : switches) {
        auto box = ctx.Make<AppKit::Button>(Foundation::MakeRect(16, s.y, 200, 22), AppKit::ButtonType::Switch);
        box->SetTitle(ProgramLocalizedString(s.title));
        box->SetIdentifier(s.key);
        view->AddSubview(box);
        // The binding carries the switch's state into the property, while the action starts the
        // recomputation. setAutolevels merely stores its value, so that switch depends on both.
        ctx.Bind(box, "value", owner, s.key);
        if (s.action)
            ctx.SetAction(box, s.action, owner);
    }
    view->AddSubview(AppKit::TextField::Label(ProgramLocalizedString("Saturation:"), Foundation::MakeRect(388, 86, 90, 20)));
    auto slider = ctx.Make<AppKit::Slider>(Foundation::MakeRect(480, 84, 264, 22));
    // These are the limits setSaturation clamps to, so the slider's ends follow the constants if
    // they change.
    slider->SetMinValue(double(QorPagePictureOptions::kMinSaturation));
    slider->SetMaxValue(double(QorPagePictureOptions::kMaxSaturation));
    // A continuous slider reports values throughout the drag, which is why setSaturation postpones
    // the work instead of refreshing at once.
    slider->SetContinuous(true);
    slider->SetIdentifier("saturation");
    view->AddSubview(slider);
    ctx.Bind(slider, "value", owner, "saturation");

    const struct {
        const char* title;
        const char* action;
        double x;
    } buttons[] = {{"Reset", "onResetPressed:", 230}, {"Save Picture...", "savePicture:", 600}};
    for (const auto& b : buttons) {
        auto button = ctx.Make<AppKit::Button>(Foundation::MakeRect(b.x, 52, 140, 28));
        button->SetTitle(ProgramLocalizedString(b.title));
        button->SetIdentifier(b.action);
        view->AddSubview(button);
        ctx.SetAction(button, b.action, owner);
    }
    ctx.Connect("view", view);
}

void RegisterPictureOptionsLayout()
{
    // The constructor calls this for each page object, but the layout is registered a single time
    // per process.
    static std::once_flag once;
    std::call_once(once, [] { AddQorUIFrameworkLayouts({{kLayoutName, BuildPictureOptions}}); });
}

// Half away from zero, in single precision as the source view reports its size.
int32_t RoundToPixel(float v) { return int32_t(std::round(v)); }

} // namespace

void QorPagePictureOptions::Describe(Foundation::ClassBuilder<QorPagePictureOptions>& c)
{
    using P = QorPagePictureOptions;
    // Besides the names used by the layout, this registers updateImageAfterDelayImpl, which the
    // delayed request looks up by selector name and not by a C++ pointer.
    c.Property("autolevels", &P::autolevels, &P::setAutolevels)
        .Property("redEyeRemoval", &P::redEyeRemoval, &P::setRedEyeRemoval)
        .Property("saturation", &P::saturation, &P::setSaturation)
        .Outlet("ctrlSource", &P::ctrlSource)
        .Outlet("ctrlPreview", &P::ctrlPreview)
        .Outlet("ctrlZoomPercentage", &P::ctrlZoomPercentage)
        .Action("onChangeAutoLevels:", &P::onChangeAutoLevels)
        .Action("onResetPressed:", &P::onResetPressed)
        .Action("savePicture:", &P::savePicture)
        .Method("updateImageAfterDelayImpl", [](P& p, const Value&) { p.updateImageAfterDelayImpl(); });
}

QorPagePictureOptions::QorPagePictureOptions(std::shared_ptr<QorPictureEffectsModelProtocol> model)
    : m_model(std::move(model))
{
    RegisterPictureOptionsLayout();
}

QorPagePictureOptions::~QorPagePictureOptions() = default;

std::string QorPagePictureOptions::title() const { return ProgramLocalizedString("Picture Options"); }

void QorPagePictureOptions::initializePage(const std::shared_ptr<Foundation::Object>& assistant)
{
    QorAssistantPage::initializePage(assistant);
    GetView(); // the outlets
    auto self = std::static_pointer_cast<QorPagePictureOptions>(shared_from_this());
    // The outlets are weak pointers, so they are locked at each use and a view that is gone is
    // simply passed over.
    if (auto source = ctrlSource.lock()) {
        // The aliasing constructor yields a pointer to the delegate base that shares ownership
        // with the page itself, so no second reference count is created for the same object.
        source->setViewContorller(std::shared_ptr<ViewRedEyeControlDelegate>(self, self.get()));
        source->SetZoomBuddyIdentifier(kZoomBuddyIdentifier);
        // The switch may have been set before the view existed, when setRedEyeRemoval found no
        // source view to tell, so the current state is passed on here.
        source->setSelectingRedEye(m_redEyeRemoval);
    }
    if (auto preview = ctrlPreview.lock()) {
        preview->setController(self);
        preview->SetZoomBuddyIdentifier(kZoomBuddyIdentifier);
    }
}

void QorPagePictureOptions::activatePage()
{
    QorAssistantPage::activatePage();
    if (auto source = ctrlSource.lock())
        source->setPhotoInput(m_model->pictureEffectsInput());
    std::shared_ptr<Image> result = m_model->pictureEffectsOutput();
    if (!result) {
        // First visit: the defaults.
        setAutolevels(true);
        setRedEyeRemoval(false);
        m_redEyeRemovalRects.clear();
        {
            // The field is set directly because setSaturation would also queue a delayed refresh,
            // and the picture is created right below anyway. The two setters called above do not
            // start one.
            std::lock_guard guard(m_lock);
            Foundation::SetObserved(*this, "saturation", m_saturation, int64_t(0));
        }
        result = createImage();
    }
    // A copy of its own, so that the model's stored result is never drawn over.
    m_outputImage = nullptr;
    // When the input could not be converted there is no result, m_outputImage stays null and
    // ShowOutput returns without touching the preview. A later Refresh that succeeds then takes
    // its path for a first picture.
    if (result) {
        const auto tiff = result->TIFFRepresentation();
        m_outputImage = Graphics::Image::WithData(tiff.data(), tiff.size());
    }
    ShowOutput();
}

void QorPagePictureOptions::deactivatePage()
{
    // The page's own object is handed over here, not a copy. The next activatePage makes a fresh
    // copy of what the model returns, so later refreshes do not write into the stored one.
    m_model->setPictureEffectsOutput(m_outputImage);
    QorAssistantPage::deactivatePage();
}

void QorPagePictureOptions::ShowOutput()
{
    auto preview = ctrlPreview.lock();
    if (!preview || !m_outputImage)
        return;
    const auto size = m_outputImage->Size();
    const double w = size.width, h = std::fabs(size.height);
    // The rectangle is centred on the origin: a picture of 800 by 600 gives (-400, -300, 800,
    // 600). The absolute value keeps the height positive should the picture report a negative one.
    preview->targetRectForPhotoInput = Foundation::MakeRect(-w / 2, -h / 2, w, h);
    preview->setPhotoInput(m_outputImage);
    // The preview converts its copy within 500 ... 1500 pixels; its document is the
    // rectangle the picture is drawn into, the picture's pixels, so that the source view,
    // its zoom buddy, fits and maps the same pixels.
    preview->SetDocumentSize(Foundation::Size{w, h}, false);
    preview->ZoomFit();
}

void QorPagePictureOptions::setAutolevels(bool on) { Foundation::SetObserved(*this, "autolevels", m_autolevels, on); }

void QorPagePictureOptions::setRedEyeRemoval(bool on)
{
    // The mutex is recursive, so an observer that calls back into a setter on the same thread
    // while the change is announced does not deadlock.
    std::lock_guard guard(m_lock);
    Foundation::SetObserved(*this, "redEyeRemoval", m_redEyeRemoval, on);
    if (auto source = ctrlSource.lock())
        source->setSelectingRedEye(on);
}

void QorPagePictureOptions::setSaturation(int64_t value)
{
    std::lock_guard guard(m_lock);
    // Values outside the range are moved to its nearest end, so 35 is stored as 20. The value is
    // stored before the refresh is queued, and createImage reads whatever is current when the
    // delay has passed.
    Foundation::SetObserved(*this, "saturation", m_saturation, std::clamp(value, kMinSaturation, kMaxSaturation));
    updateImageAfterDelay();
}

void QorPagePictureOptions::onChangeAutoLevels(const std::shared_ptr<Foundation::Object>&) { Refresh(); }

void QorPagePictureOptions::onResetPressed(const std::shared_ptr<Foundation::Object>&)
{
    m_redEyeRemovalRects.clear();
    Refresh();
}

void QorPagePictureOptions::updateRedEyeWithTopLeftPoint(Point p0, Point p1)
{
    auto source = ctrlSource.lock();
    if (!source)
        return;
    const auto frame = source->rectImage();
    // Moves the origin from the centre to the top left corner and turns y downwards. In a 400 by
    // 300 picture the points (-50, 100) and (50, -20) become left 150, top 50, right 250, bottom
    // 170.
    const float w = float(frame.size.width), h = float(frame.size.height);
    RectI r{RoundToPixel(float(p0.x) + w / 2), RoundToPixel(h - float(p0.y) - h / 2),
            RoundToPixel(float(p1.x) + w / 2), RoundToPixel(h - float(p1.y) - h / 2)};
    // A drag may start at any corner, so the edges are put in order after the conversion. This has
    // to follow the flip of y, which reverses which of the two points is the upper one.
    if (r.left > r.right)
        std::swap(r.left, r.right);
    if (r.top > r.bottom)
        std::swap(r.top, r.bottom);
    m_redEyeRemovalRects.push_back(r);
    Refresh();
}

void QorPagePictureOptions::photoInputChanged()
{
    // Does nothing while the zoom outlet is empty.
    if (auto zoom = ctrlZoomPercentage.lock())
        zoom->PhotoInputChanged();
}

std::shared_ptr<QorPagePictureOptions::Image> QorPagePictureOptions::createImage()
{
    // Each run starts again from the model's input, so settings never pile up on an earlier result
    // and taking one back restores the picture exactly.
    const auto input = m_model->pictureEffectsInput();
    auto bitmap = std::make_unique<Gfx::CColourMap32bit>();
    if (!input || !Gfx::NSImageToCM32LimitSize(*input, *bitmap, 0, kKeepSize))
        return nullptr;
    // Levelling returns a new bitmap, which replaces the working one. If it returns none, the
    // unlevelled bitmap is carried on to the next step.
    if (m_autolevels)
        if (auto levelled = Gfx::ApplyAutoLevel(*bitmap, QorSoftware::nullopt))
            bitmap = std::move(levelled);
    // Switching the removal off leaves the rectangles stored, so switching it on again brings the
    // same corrections back.
    if (m_redEyeRemoval)
        // Rectangles of no size or reaching outside the picture are passed over by the
        // correction itself.
        for (const auto& r : m_redEyeRemovalRects)
            Gfx::CImageEnhance::ApplyRedEyeCorrection(*bitmap, r, nullptr);
    Gfx::CImageEnhance::ImageEnhanceParams params;
    // Maps the slider's whole numbers to a factor: -10 gives 0, 0 gives 1, 5 gives 1.5 and 20
    // gives 3.
    params.saturation = 1 + double(m_saturation) / 10;
    Gfx::CImageEnhance::ProcessImage(bitmap.get(), params);
    auto picture = std::make_shared<Image>();
    if (!Gfx::NSImageFromCM32(*picture, *bitmap, Gfx::eNSImageColorspace_CalibratedRGB, Gfx::eNSImageNotFlipped))
        return nullptr;
    return picture;
}

void QorPagePictureOptions::Refresh()
{
    // Counted before the result is known, so someone waiting on the counter is released even when
    // the conversion fails.
    ++m_refreshCount;
    auto result = createImage();
    if (!result)
        return; // the preview keeps what it showed
    // The first picture has to be given to the preview as a new object. Later ones go into the
    // object the preview already has, so its document size and zoom are left alone.
    if (!m_outputImage) {
        m_outputImage = result;
        ShowOutput();
    } else {
        // The content is replaced and the object kept, because the preview was given this very
        // pointer.
        m_model->setPictureEffectsImage(*m_outputImage, result);
        // The preview draws its own converted copy of the picture.
        if (auto preview = ctrlPreview.lock())
            preview->PictureContentChanged();
    }
    if (auto preview = ctrlPreview.lock())
        preview->SetNeedsDisplay(true);
}

void QorPagePictureOptions::updateImageAfterDelay()
{
    auto self = shared_from_this();
    // Restarts the delay, so a burst of changes ends in one refresh: changes at 0, 0.1 and 0.15 s
    // lead to a single one at about 0.35 s. The selector and the empty argument are the same as in
    // the request below, so that the cancellation finds it.
    if (m_outputImageIsPending)
        Foundation::CancelPreviousPerformRequests(self, Foundation::Sel("updateImageAfterDelayImpl"), Value());
    m_outputImageIsPending = true;
    // The event tracking mode lets the request fire while the mouse button is still down on the
    // slider. In the default modes alone it would wait until the drag is over.
    Foundation::PerformAfterDelay(self, Foundation::Sel("updateImageAfterDelayImpl"), Value(), kRefreshDelay,
                                  Foundation::kDefaultModes | Foundation::kEventTrackingModes);
}

void QorPagePictureOptions::updateImageAfterDelayImpl()
{
    // Reads and clears the flag in one step, so a call with nothing pending does no work and the
    // next change starts a new request without cancelling one.
    if (m_outputImageIsPending.exchange(false))
        Refresh();
}

void QorPagePictureOptions::savePicture(const std::shared_ptr<Foundation::Object>&)
{
    std::shared_ptr<AppKit::Window> window;
    // GetView would load the view merely to find a window, so it is asked only when the view
    // already exists. Otherwise the save panel receives a null window.
    if (IsViewLoaded())
        window = GetView()->GetWindow();
    QorSavePictureImageWithDocModalSavePanel(m_outputImage, window);
}
