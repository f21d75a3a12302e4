/*
 * Works out a picture's resolution from a measuring line and its typed length. The length is kept
 * in m_lineLength in millimetres, the line's ends in the photo view, and ResolutionFor joins the
 * two. setNewImage and ViewDidLoad both lead to showImage, which also fits the slider to the
 * view's zoom. A change of length, line or picture runs the owner's handler, which can ask
 * hasUsableResolution; calculateDpi stores the result in m_imageDPI.
 */
#include "SkeinhubUI1/PictureAssistants/BackgroundAssistant/ViewControllerSetSize.h"

#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/View.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/Core/ConfigureSettingsBase.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"
#include "SkeinhubUI1/Core/MeasurementEditHelper.h"
#include "SkeinhubUI1/Pickers/PictureViews/ViewBg.h"

#include <cmath>
#include <mutex>

using namespace QorPlatform;
using QorSoftware::Localization::ProgramLocalizedString;

namespace {

constexpr double kWidth = 620, kHeight = 420;
constexpr int32_t kMillimetreType = 1, kInchType = 3;

// The length field gets no binding here, because its unit depends on the user's settings;
// ViewDidLoad ties up field and stepper. sizeChanged: has an empty handler, so the value has to
// arrive through that binding.
void BuildSetSize(AppKit::LayoutContext& ctx)
{
    const auto owner = ctx.Owner();
    auto view = ctx.Make<AppKit::View>(Foundation::MakeRect(0, 0, kWidth, kHeight));
    view->AddSubview(AppKit::TextField::Label(
        ProgramLocalizedString("Drag the ends of the line along something of known length, then type that length."),
        Foundation::MakeRect(16, kHeight - 32, kWidth - 32, 20)));
    auto scroll = ctx.Make<AppKit::ScrollView>(Foundation::MakeRect(16, 92, kWidth - 32, kHeight - 132));
    auto photo = ctx.Make<ViewBg>(Foundation::MakeRect(0, 0, kWidth - 32, kHeight - 132));
    photo->SetIdentifier("mPhotoView");
    scroll->SetDocumentView(photo);
    view->AddSubview(scroll);
    ctx.Connect("mPhotoView", photo);

    auto slider = ctx.Make<AppKit::Slider>(Foundation::MakeRect(16, 56, kWidth - 32, 24));
    slider->SetIdentifier("mSlider");
    view->AddSubview(slider);
    ctx.SetAction(slider, "sliderChanged:", owner);
    ctx.Connect("mSlider", slider);

    view->AddSubview(AppKit::TextField::Label(ProgramLocalizedString("Length of the line:"), Foundation::MakeRect(16, 20, 160, 20)));
    auto field = ctx.Make<AppKit::TextField>(Foundation::MakeRect(180, 18, 100, 22));
    field->SetIdentifier("mTfLen");
    view->AddSubview(field);
    ctx.SetAction(field, "sizeChanged:", owner);
    ctx.Connect("mTfLen", field);
    auto stepper = ctx.Make<AppKit::Stepper>(Foundation::MakeRect(284, 18, 15, 22));
    stepper->SetIdentifier("mTfLenST");
    view->AddSubview(stepper);
    ctx.Connect("mTfLenST", stepper);
    ctx.Connect("view", view);
}

void RegisterLayout()
{
    static std::once_flag once;
    std::call_once(once, [] { AddQorUIFrameworkLayouts({{ViewControllerSetSize::kNibName, BuildSetSize}}); });
}

} // namespace

void ViewControllerSetSize::Describe(Foundation::ClassBuilder<ViewControllerSetSize>& c)
{
    using P = ViewControllerSetSize;
    // A bound value arrives as a double but is kept in whole millimetres: 25.4 becomes 25. A
    // negative, zero or non-finite value becomes 0, which ResolutionFor refuses.
    c.Property("lineLength", [](const P& p) { return double(p.lineLength()); },
               [](P& p, double mm) { p.setLineLength(std::isfinite(mm) && mm > 0 ? uint64_t(mm) : 0); })
        .Property("imageDPI", [](const P& p) { return double(p.imageDPI()); })
        .Outlet("mPhotoView", &P::mPhotoView)
        .Outlet("mSlider", &P::mSlider)
        .Outlet("mTfLen", &P::mTfLen)
        .Outlet("mTfLenST", &P::mTfLenST)
        .Action("sliderChanged:", &P::sliderChanged)
        .Action("sizeChanged:", &P::sizeChanged);
}

ViewControllerSetSize::ViewControllerSetSize() : AssistantPageController(kNibName) { RegisterLayout(); }

std::shared_ptr<ViewControllerSetSize> ViewControllerSetSize::init(const std::shared_ptr<AppKit::WindowController>& controller)
{
    auto page = Foundation::Make<ViewControllerSetSize>();
    page->setController(controller);
    page->m_unbinder = Foundation::Make<QorMeasurementEditUnbinder>();
    return page;
}

void ViewControllerSetSize::ViewDidLoad()
{
    AssistantPageController::ViewDidLoad();
    if (!m_unbinder)
        m_unbinder = Foundation::Make<QorMeasurementEditUnbinder>();
    QORConfigureSettingsBase settings;
    // The setting picks the unit type of the field; the limits and lineLength stay in millimetres
    // either way.
    const int32_t type = settings.IsMetricAsBool() ? kMillimetreType : kInchType;
    QorMeasurementEditHelper::SetFormatterByType(type, shared_from_this(), mTfLen.lock(), mTfLenST.lock(), "lineLength",
                                                 kMinLengthMm, kMaxLengthMm, m_unbinder, true);
    if (auto photo = mPhotoView.lock()) {
        std::weak_ptr<ViewControllerSetSize> weak = std::static_pointer_cast<ViewControllerSetSize>(shared_from_this());
        // A shared pointer here would close a ring: the page owns its view, the view the photo,
        // and the photo this handler.
        photo->setEndsMovedHandler([weak] {
            if (auto page = weak.lock())
                page->MeasureChanged();
        });
    }
    showImage();
}

void ViewControllerSetSize::setLineLength(uint64_t mm)
{
    // The owner is told after the new length is stored, and also when the same length is set
    // again.
    Foundation::SetObserved(*this, "lineLength", m_lineLength, mm);
    MeasureChanged();
}

void ViewControllerSetSize::MeasureChanged()
{
    if (m_measureChanged)
        m_measureChanged();
}

void ViewControllerSetSize::setNewImage(const std::shared_ptr<Image>& image)
{
    m_imageInput = image;
    // A picture 1200 points wide starts with a length of 120; no picture, or one of no width,
    // gives 0.
    const double width = image ? image->Size().width / 10.0 : 0.0;
    setLineLength(std::isfinite(width) && width > 0 ? uint64_t(width) : 0);
    showImage();
}

void ViewControllerSetSize::showImage()
{
    auto photo = mPhotoView.lock();
    // Before the view is loaded the picture just waits in m_imageInput; ViewDidLoad calls this
    // again.
    if (!photo || !m_imageInput)
        return;
    photo->setImageInput(m_imageInput);
    // Read after the picture is set, as this zoom becomes the slider's lower end. A zoom of 0.25
    // gives a range of 0.25 to 2.
    const float zoom = photo->CurrentZoom();
    if (auto slider = mSlider.lock()) {
        slider->SetMinValue(zoom);
        slider->SetMaxValue(8.0 * zoom);
        slider->SetDoubleValue(zoom);
    }
    MeasureChanged();
}

void ViewControllerSetSize::sliderChanged(const Sender& sender)
{
    auto slider = std::dynamic_pointer_cast<AppKit::Slider>(sender);
    if (!slider)
        slider = mSlider.lock();
    auto photo = mPhotoView.lock();
    if (!slider || !photo)
        return;
    photo->ZoomSet(float(slider->DoubleValue()), true);
    photo->SetNeedsDisplay(true);
}

// Ends at (100, 50) and (400, 450) lie 300 and 400 apart and give 500. Without a view the answer
// is 0, which ResolutionFor turns into none.
double ViewControllerSetSize::LinePixels() const
{
    auto photo = mPhotoView.lock();
    if (!photo)
        return 0;
    const auto a = photo->pointLeft(), b = photo->pointRight();
    return float(std::hypot(b.x - a.x, b.y - a.y));
}

std::optional<float> ViewControllerSetSize::ResolutionFor(double linePixels, uint64_t lengthMm)
{
    if (lengthMm == 0 || !std::isfinite(linePixels))
        return std::nullopt;
    // Pixels per millimetre times 25.4 are pixels per inch: 600 pixels along 100 mm give 6 * 25.4
    // = 152.4.
    const float dpi = float(linePixels) / float(lengthMm) * 25.4f;
    // A line of no length gives 0, below kMinDpi, and the negated form would refuse a NaN as well.
    if (!(dpi >= kMinDpi && dpi <= kMaxDpi))
        return std::nullopt;
    return dpi;
}

// Just asks; m_imageDPI is left for calculateDpi to set.
bool ViewControllerSetSize::hasUsableResolution() const { return ResolutionFor(LinePixels(), m_lineLength).has_value(); }

bool ViewControllerSetSize::calculateDpi()
{
    const auto dpi = ResolutionFor(LinePixels(), m_lineLength);
    if (dpi)
        m_imageDPI = *dpi;
    return dpi.has_value();
}

void ViewControllerSetSize::reset()
{
    // setLineLength runs the owner's handler, so the picture and the resolution are cleared before
    // it.
    m_imageInput = nullptr;
    m_imageDPI = 0;
    setLineLength(0);
    AssistantPageController::reset();
}

void ViewControllerSetSize::uninitialize()
{
    if (m_unbinder)
        m_unbinder->UnbindAll();
}
