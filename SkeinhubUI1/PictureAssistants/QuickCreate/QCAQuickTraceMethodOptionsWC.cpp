/*
 * Edits one stitch length held in two forms: whole tenths for the caller and millimetres for the
 * field and stepper. Setting the tenths also sets the millimetres, but edits of the millimetres
 * reach the tenths only in onOKPressed, so Cancel leaves the tenths as they were. The constructor
 * registers the window layout, WindowDidLoad binds the connected controls once the unit is known,
 * and both OK and Cancel leave through closeWithCode.
 */
#include "SkeinhubUI1/PictureAssistants/QuickCreate/QCAQuickTraceMethodOptionsWC.h"

#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "SkeinhubUI1/Core/ConfigureSettingsBase.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"
#include "SkeinhubUI1/PictureAssistants/Common/PictureAssistantLayouts.h"
#include "SkeinhubUI1/Core/MeasurementEditHelper.h"
#include "SkeinhubUI1/Core/QorHelpers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

using namespace QorPlatform;
using QorSoftware::Localization::ProgramLocalizedString;

namespace {

constexpr double kWidth = 340, kHeight = 150;
// Far below the field's shown precision, above a float's error at 12 mm.
constexpr double kTenthsTolerance = 1e-3;

// Only places and connects the controls. Their binding to fStitchLength waits for WindowDidLoad,
// because the formatter depends on the unit setting.
void BuildTraceMethodOptionsWindow(AppKit::LayoutContext& ctx)
{
    auto window = ctx.Make<AppKit::Window>(Foundation::MakeRect(0, 0, kWidth, kHeight));
    auto content = window->ContentView();
    content->AddSubview(
        AppKit::TextField::Label(ProgramLocalizedString("Stitch length:"), Foundation::MakeRect(20, 96, 130, 20)));
    auto field = ctx.Make<AppKit::TextField>(Foundation::MakeRect(156, 94, 90, 22));
    field->SetIdentifier("ctrlLendthTF");
    content->AddSubview(field);
    ctx.Connect("ctrlLendthTF", field);
    auto stepper = ctx.Make<AppKit::Stepper>(Foundation::MakeRect(250, 94, 15, 22));
    stepper->SetIdentifier("ctrlLengthST");
    content->AddSubview(stepper);
    ctx.Connect("ctrlLengthST", stepper);

    PictureAssistantLayouts::AddHelpCancelOKButtons(ctx, *content, kWidth);
    ctx.Connect("window", window);
}

void RegisterTraceMethodOptionsLayout()
{
    static std::once_flag once;
    std::call_once(once, [] {
        AddQorUIFrameworkLayouts({{QCAQuickTraceMethodOptionsWC::kLayoutName, BuildTraceMethodOptionsWindow}});
    });
}

} // namespace

void QCAQuickTraceMethodOptionsWC::Describe(Foundation::ClassBuilder<QCAQuickTraceMethodOptionsWC>& c)
{
    using W = QCAQuickTraceMethodOptionsWC;
    // A 64-bit value is clamped before it is narrowed: 3000000000 becomes 2147483647 instead of
    // wrapping to a negative length.
    c.Property("stitchLength", [](const W& w) { return int64_t(w.stitchLength()); },
               [](W& w, int64_t v) { w.setStitchLength(int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX))); })
        .Property("fStitchLength", &W::fStitchLength, &W::setFStitchLength)
        .Outlet("ctrlLendthTF", &W::ctrlLendthTF)
        .Outlet("ctrlLengthST", &W::ctrlLengthST)
        .Action("onOKPressed:", &W::onOKPressed)
        .Action("onCancelPressed:", &W::onCancelPressed)
        .Action("onHelpPressed:", &W::onHelpPressed);
}

QCAQuickTraceMethodOptionsWC::QCAQuickTraceMethodOptionsWC()
    : WindowController(kLayoutName), m_unbinder(Foundation::Make<QorMeasurementEditUnbinder>())
{
    RegisterTraceMethodOptionsLayout();
}

QCAQuickTraceMethodOptionsWC::~QCAQuickTraceMethodOptionsWC() = default;

// 45 tenths puts 4.5 in the field. The reverse does not hold: setFStitchLength leaves the tenths
// alone.
void QCAQuickTraceMethodOptionsWC::setStitchLength(int32_t tenths)
{
    Foundation::SetObserved(*this, "stitchLength", m_stitchLength, tenths);
    setFStitchLength(double(tenths) / 10);
}

void QCAQuickTraceMethodOptionsWC::setFStitchLength(double millimetres)
{
    Foundation::SetObserved(*this, "fStitchLength", m_fStitchLength, millimetres);
}

int32_t QCAQuickTraceMethodOptionsWC::TenthsCutTowardZero(double millimetres)
{
    const double tenths = millimetres * 10;
    // NaN and infinity give 0, as neither has a tenths value to cast.
    if (!std::isfinite(tenths))
        return 0;
    // The tolerance is added away from zero before cutting: 4.0999999 mm gives 40.999999, then
    // 41.000999, and so 41, while 4.15 mm gives 41.501 and still 41. For -4.15 mm, ceil gives -41.
    const double cut = tenths >= 0 ? std::floor(tenths + kTenthsTolerance) : std::ceil(tenths - kTenthsTolerance);
    // Clamped while still a double, since casting one outside the int32_t range is undefined.
    return int32_t(std::clamp<double>(cut, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

void QCAQuickTraceMethodOptionsWC::WindowDidLoad()
{
    WindowController::WindowDidLoad();
    // Restarts the millimetres from the stored tenths before binding, replacing a value set
    // through setFStitchLength alone.
    setFStitchLength(double(m_stitchLength) / 10);
    auto field = ctrlLendthTF.lock();
    if (!field)
        return;
    // The unit picks only the formatter type; the limits passed below are millimetres in both
    // cases.
    const bool metric = Foundation::Make<QORConfigureSettingsBase>()->IsMetricAsBool();
    QorMeasurementEditHelper::SetFormatterByType(metric ? kMillimetreType : kInchType, shared_from_this(), field,
                                                 ctrlLengthST.lock(), "fStitchLength", kMinStitchLengthMm,
                                                 kMaxStitchLengthMm, m_unbinder, true);
}

void QCAQuickTraceMethodOptionsWC::onOKPressed(const std::shared_ptr<Foundation::Object>&)
{
    // A length being typed counts only once its field has ended editing; a refused one keeps the sheet open.
    if (IsWindowLoaded() && !GetWindow()->MakeFirstResponder(std::static_pointer_cast<AppKit::Responder>(shared_from_this())))
        return;
    // Written directly, not through setStitchLength, so the millimetres are not set back to the
    // cut value: 4.15 stays 4.15 while the tenths become 41.
    Foundation::SetObserved(*this, "stitchLength", m_stitchLength, TenthsCutTowardZero(m_fStitchLength));
    closeWithCode(kOK);
}

void QCAQuickTraceMethodOptionsWC::onCancelPressed(const std::shared_ptr<Foundation::Object>&) { closeWithCode(kCancel); }

void QCAQuickTraceMethodOptionsWC::onHelpPressed(const std::shared_ptr<Foundation::Object>&)
{
    sendShowHelpWithIdentifier(kHelpIdentifier);
}

void QCAQuickTraceMethodOptionsWC::closeWithCode(long code)
{
    m_unbinder->UnbindAll();
    // IsWindowLoaded is asked first, so GetWindow is not called for a controller whose window was
    // never loaded.
    AppKit::EndSheetOf(IsWindowLoaded() ? GetWindow() : nullptr, code);
}
