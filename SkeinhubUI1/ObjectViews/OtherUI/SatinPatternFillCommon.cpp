/*
 * Runs a pattern chooser that keeps no chosen number itself: the current one is read from the
 * delegate and each choice is handed back to it. Opening the popover and jumping to the first user
 * fill both make the delegate's window give up its first responder, and stop if that fails. The
 * gallery reports clicks through the target and action set on it, which arrive at popoverClicked.
 */
#include "SkeinhubUI1/ObjectViews/OtherUI/SatinPatternFillCommon.h"

#include "CanFileManager/FillPatternCatalogue.h"
#include "Platform/AppKit/Window.h"
#include "SkeinhubUI1/ObjectViews/OtherUI/SatinFillViewController.h"
#include "SkeinhubUI1/ObjectViews/OtherUI/SatinPatternFill.h"

#include <climits>

using namespace QorPlatform;
using Foundation::Value;

void SatinPatternFillCommon::Describe(Foundation::ClassBuilder<SatinPatternFillCommon>& c)
{
    c.Property("canClickMyFills", &SatinPatternFillCommon::canClickMyFills)
        .Action("popoverClicked:", &SatinPatternFillCommon::popoverClicked)
        .Action("clickMyFills:", &SatinPatternFillCommon::clickMyFills);
}

SatinPatternFillCommon::~SatinPatternFillCommon()
{
    if (m_popover && m_popover->IsShown())
        m_popover->Close();
}

bool SatinPatternFillCommon::WindowEndsEditing()
{
    auto d = delegate();
    auto window = d ? d->windowForSatinPatternFillCommonPattern(*this) : nullptr;
    // No delegate or no window counts as a refusal, the same as a field that will not give up
    // focus.
    return window && window->MakeFirstResponder(nullptr);
}

void SatinPatternFillCommon::showPatternPopoverFromView(const std::shared_ptr<AppKit::View>& view)
{
    auto d = delegate();
    if (!d || !view || !WindowEndsEditing())
        return;
    // The gallery is shown by one popover at a time.
    if (m_popover && m_popover->IsShown())
        m_popover->Close();
    m_popover = Foundation::Make<AppKit::Popover>();
    // One gallery serves all showings, while the popover is new each time. Pattern 0 is turned off
    // right after construction because the sections are built when the gallery's view loads.
    if (!m_gallery) {
        m_gallery = Foundation::Make<SatinFillViewController>();
        m_gallery->setHasPattern0(false);
    }
    m_gallery->setSelectedIndexWithUiUpdate(d->patternForSatinPatternFillCommonPattern(*this));
    m_popover->SetContentViewController(m_gallery);
    m_popover->SetBehavior(AppKit::PopoverBehavior::Transient);
    m_popover->SetDelegate(std::static_pointer_cast<SatinPatternFillCommon>(shared_from_this()));
    m_popover->ShowRelativeToRect(view->Bounds(), view, AppKit::RectEdge::MaxX);
    m_gallery->setAction(Foundation::Sel("popoverClicked:"));
    m_gallery->setTarget(shared_from_this());
}

void SatinPatternFillCommon::popoverClicked(const std::shared_ptr<Foundation::Object>& sender)
{
    auto gallery = std::dynamic_pointer_cast<SatinFillViewController>(sender);
    if (auto d = delegate(); d && gallery)
        d->setPatternForSatinPatternFillCommonPattern(gallery->selectedIndex(), *this);
}

bool SatinPatternFillCommon::canClickMyFills() const
{
    ShapeListObjects::FillPatternCatalogue::FillsInformation system, user;
    ShapeListObjects::FillPatternCatalogue::GetFillsInformation(system, user);
    return !user.fillNumbers.empty();
}

void SatinPatternFillCommon::clickMyFills(const std::shared_ptr<Foundation::Object>&)
{
    // Availability is tested first, so a missing user fill leaves an edit in progress alone.
    if (!SatinFillViewController::isPatternAvailable(kFirstUserFill) || !WindowEndsEditing())
        return;
    if (auto d = delegate())
        d->setPatternForSatinPatternFillCommonPattern(kFirstUserFill, *this);
}

std::optional<bool> SatinPatternFillCommon::softValidatePatternWithIoValue(Value& ioValue, int32_t defaultPattern) const
{
    if (!ioValue.IsNumber())
        return std::nullopt;
    // A number past the pattern range names no pattern rather than wrapping onto one.
    const int64_t n = ioValue.AsInteger();
    // The range test has to precede the cast: 4294967301 would otherwise narrow to 5 and could
    // pass as a pattern.
    if (n >= INT32_MIN && n <= INT32_MAX && IsValidPattern(int32_t(n), FillSatin::Fill))
        return std::nullopt;
    ioValue = Value(int64_t(defaultPattern));
    return true;
}
