/*
 * Keeps a numbered pattern, its picture and the pattern chooser in step. A choice in the chooser
 * comes back through the delegate methods to setPatternNumber, which stores the number, tells
 * observers and redraws; a typed value is checked by validateValueForKey. The outlets are filled
 * when the layout loads, so the picture is drawn again at that point. The two free functions at
 * the end build the rows whose names match the outlets and actions described here and in the base
 * class.
 */
#include "SkeinhubUI1/ObjectViews/OtherUI/WithPatternVC.h"

#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "SkeinhubUI1/ObjectViews/OtherUI/FillSelector/QorFillNumberToImageTransformer.h"
#include "SkeinhubUI1/ObjectViews/OtherUI/SatinFillViewController.h"

using namespace QorPlatform;
using Foundation::Value;

void WithPatternVC::Describe(Foundation::ClassBuilder<WithPatternVC>& c)
{
    c.Property("canClickMyFills", &WithPatternVC::canClickMyFills)
        .Outlet("patternView", &WithPatternVC::patternView)
        .Outlet("fillPreview", &WithPatternVC::fillPreview)
        .Outlet("constantDensityTF", &WithPatternVC::constantDensityTF)
        .Outlet("densityTypePU", &WithPatternVC::densityTypePU)
        .Action("clickedPattern:", &WithPatternVC::clickedPattern)
        .Action("clickMyFills:", &WithPatternVC::clickMyFills);
}

WithPatternVC::WithPatternVC(std::string layoutName, std::string patternKey, int32_t initialPattern,
                             int32_t checkedDefault, FillSatin kind)
    : WithGradientVC(std::move(layoutName)), m_patternKey(std::move(patternKey)), m_defaultPattern(checkedDefault),
      m_kind(kind), m_pattern(initialPattern), m_chooser(Foundation::Make<SatinPatternFillCommon>())
{
}

WithPatternVC::~WithPatternVC() = default;

// The delegate can't be set in the constructor, because shared_from_this works only once a
// shared_ptr owns the view. Code that needs the chooser to answer to this view must therefore come
// through here, not through m_chooser.
SatinPatternFillCommon& WithPatternVC::chooser()
{
    // Made with the view; the view becomes its delegate once it is shared.
    if (!m_chooser->delegate())
        m_chooser->setDelegate(std::dynamic_pointer_cast<WithPatternVC>(shared_from_this()));
    return *m_chooser;
}

void WithPatternVC::setPatternNumber(int32_t pattern)
{
    Foundation::SetObserved(*this, m_patternKey.c_str(), m_pattern, pattern);
    setFillPreviewByIndex(m_pattern);
}

std::shared_ptr<Graphics::Image> WithPatternVC::pictureOfPattern(int32_t pattern)
{
    if (pattern == 0)
        return SatinFillViewController::createSatinPattern0();
    return QorFillNumberToImageTransformer::transformedValue(Value(int64_t(pattern)));
}

// Before the layout loads both outlets are empty and nothing is drawn; AwakeFromLayout makes up
// for a number set that early.
void WithPatternVC::setFillPreviewByIndex(int32_t index)
{
    auto preview = fillPreview.lock();
    if (!preview)
        preview = patternView.lock();
    if (preview)
        preview->SetImage(pictureOfPattern(index));
}

void WithPatternVC::AwakeFromLayout()
{
    WithGradientVC::AwakeFromLayout();
    setFillPreviewByIndex(m_pattern);
}

void WithPatternVC::BindDensitySection()
{
    BindWholeNumber(constantDensityTF.lock(), "constantDensity", 1);
    BindChoice(densityTypePU.lock(), "densityType");
}

void WithPatternVC::clickedPattern(const ObjectPtr&) { chooser().showPatternPopoverFromView(patternView.lock()); }

void WithPatternVC::clickMyFills(const ObjectPtr& sender) { chooser().clickMyFills(sender); }

std::shared_ptr<AppKit::Window> WithPatternVC::windowForSatinPatternFillCommonPattern(SatinPatternFillCommon&)
{
    auto view = IsViewLoaded() ? GetView() : nullptr;
    return view ? view->GetWindow() : nullptr;
}

bool WithPatternVC::validateValueForKey(Value& ioValue, const std::string& key, InvalidPatternError* error)
{
    if (key != m_patternKey)
        return true;
    // The soft check may replace ioValue, and when it gives an answer, true or false, that answer
    // is final. Only without one does the type decide: a number passes, and anything else fails,
    // with the error filled in if the caller passed a place for it.
    if (const auto answer = chooser().softValidatePatternWithIoValue(ioValue, m_defaultPattern))
        return *answer;
    if (ioValue.IsNumber())
        return true;
    if (error)
        *error = ErrorForInvalidPattern(m_kind);
    return false;
}

namespace QorSoftware::CanObjViews {

void PatternSectionRows(PropertyViewBuilder& b, bool plainSatinButton)
{
    auto& ctx = b.Context();
    // No fillPreview is connected here, so with these rows alone the chosen picture appears in
    // patternView itself.
    auto picture = ctx.Make<AppKit::ImageView>(Foundation::MakeRect(0, 0, b.RowWidth(), 60));
    picture->SetIdentifier("patternView");
    ctx.Connect("patternView", picture);
    b.Custom(picture, 64);
    b.Push("Pattern...", "clickedPattern:", "patternButton");
    b.Push("My Fills", "clickMyFills:", "myFillsButton");
    // WithPatternVC describes no clickSatin0: action, so a view that asks for this button has to
    // supply it.
    if (plainSatinButton)
        b.Push("Plain Satin", "clickSatin0:", "satin0Button");
}

void DensitySectionRows(PropertyViewBuilder& b, const std::string& choiceAction)
{
    auto& ctx = b.Context();
    // Constant comes first because density type 0 is the constant one, as isConstantDensity tests.
    auto choice = b.PopUp("Density:", "densityTypePU", {"Constant", "Gradient"});
    if (!choiceAction.empty())
        ctx.SetAction(std::static_pointer_cast<Foundation::Object>(choice), choiceAction, ctx.Owner());
    b.Number("Constant density:", "constantDensityTF");
    b.Push("Gradient...", "clickGradientButton:", "gradientButton");
    auto preview = ctx.Make<AppKit::ImageView>(Foundation::MakeRect(0, 0, b.RowWidth(), 30));
    ctx.Connect("gradientPreview", preview);
    b.Custom(preview, 34);
}

} // namespace QorSoftware::CanObjViews
