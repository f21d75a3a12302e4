/*
 * Lays out a column of ten views so that just the ones for the selected frame type take up room.
 * LoadView builds the picker and the views; replaceConstraints then turns the picker's selected
 * tag into a table of shown views, that table into one format entry per view, and the entries into
 * a single vertical format string, which it activates in place of the previous one. The static
 * methods keep no state, so the choice of views and the text can be worked out with no view
 * loaded. Until LoadView has run, replaceConstraints returns without doing anything.
 */
#include "Apps/Embroidery/ControlPanels/FramePanelController.h"

#include "Apps/Embroidery/ControlPanels/ControlPanelController.h"
#include "Apps/Embroidery/Panels/SharedData.h"
#include "Platform/AppKit/Matrix.h"
#include "Platform/AppKit/VisualFormat.h"

#include <algorithm>
#include <cmath>

namespace QorSoftware::Studio {

using namespace QorPlatform;

namespace {
// The natural heights of the column's views as the tab's layout makes them.
constexpr std::array<double, kFrameLayoutViewCount> kFrameViewHeights = {60, 200, 90, 70, 110, 80, 120, 100, 30, 40};
} // namespace

FramePanelController::FramePanelController() : ViewController(kFramesPanelLayout)
{
    m_frameProperties.isMetric = SharedData::Shared().configureSettings().isMetric() ? 1 : 0;
}

void FramePanelController::LoadView()
{
    const double width = kControlPanelMaxWidth, height = 600;
    auto column = Foundation::Make<AppKit::ConstraintLayoutView>(Foundation::MakeRect(0, 0, width, height));
    column->SetIdentifier("frames-panel");
    for (std::size_t i = 0; i < kFrameLayoutViewCount; ++i) {
        m_views[i] = Foundation::Make<AppKit::View>(Foundation::MakeRect(0, 0, width, kFrameViewHeights[i]));
        m_views[i]->SetIdentifier(kFrameLayoutViewNames[i]);
    }
    // Only the picker's view joins the column here. replaceConstraints takes this view's superview
    // as the parent of the other nine, so it must be in place before the first call.
    column->AddSubview(m_views[0]);
    m_frameType = Foundation::Make<AppKit::Matrix>(Foundation::MakeRect(0, 0, width - 16, kFrameViewHeights[0]));
    m_frameType->RenewRows(2, 4);
    // Tags run row by row through the 2 by 4 grid: tag 5 lands in row 1, column 1. The layout goes
    // by the tag alone.
    for (int64_t tag = 0; tag <= kLastFrameType; ++tag)
        if (auto cell = m_frameType->CellAtRowColumn(std::size_t(tag / 4), std::size_t(tag % 4)))
            cell->SetTag(tag);
    m_frameType->SelectCellWithTag(0);
    m_views[0]->AddSubview(m_frameType);
    SetView(column);
    _hasAddedConstraints = true;
    replaceConstraints();
}

void FramePanelController::ViewWillAppear()
{
    ViewController::ViewWillAppear();
    replaceConstraints();
}

std::shared_ptr<AppKit::View> FramePanelController::layoutView(std::size_t index) const
{
    return index < m_views.size() ? m_views[index] : nullptr;
}

std::array<bool, kFrameLayoutViewCount> FramePanelController::ShownViewsForFrameType(int64_t tag)
{
    if (tag < 0 || tag > kLastFrameType)
        tag = 0;
    // These follow the order of kFrameLayoutViewNames, because the result is indexed like m_views;
    // reorder both together.
    enum { Types, Gallery, Border, Flourish, Frame, Motif, KdShape, KdTrace, Group, HelpApply };
    std::array<bool, kFrameLayoutViewCount> shown{};
    shown[Types] = shown[HelpApply] = true;
    // Tag 3 therefore shows the picker, gallery, flourish, group and help views, while tag 6 shows
    // just the picker, kdshape and help views.
    shown[Group] = tag <= 5;
    shown[Gallery] = tag <= 3;
    switch (tag) {
    case 3: shown[Flourish] = true; break;
    case 4: shown[Border] = true; break;
    case 5: shown[Motif] = true; break;
    case 6: shown[KdShape] = true; break;
    case 7: shown[KdTrace] = true; break;
    default: shown[Frame] = true; break;
    }
    return shown;
}

int FramePanelController::TrailingModeForFrameType(int64_t tag) { return tag >= 4 && tag <= kLastFrameType ? 1 : 0; }

FrameFormatEntry FramePanelController::EntryForView(std::size_t index, bool shown, double naturalHeight)
{
    const std::string name = kFrameLayoutViewNames[index];
    // The gallery ignores its natural height: shown, it has a lower bound only and can stretch to
    // take up spare height.
    if (index == 1)
        return shown ? FrameFormatEntry{"[v_gallery(>=" + std::to_string(kFrameGalleryLeastHeight) + "@999)]", true}
                     : FrameFormatEntry{"[v_gallery(==0@998)]", false};
    if (!shown)
        return {"[" + name + "(==0@999)]", false};
    // Whole points, the fraction dropped; a height no layout can hold is refused.
    const double whole = std::isfinite(naturalHeight) ? std::trunc(std::clamp(naturalHeight, 0.0, 100000.0)) : 0.0;
    return {"[" + name + "(==" + std::to_string(int64_t(whole)) + "@999)]", true};
}

std::string FramePanelController::VerticalFormat(const std::vector<FrameFormatEntry>& entries, int trailingMode)
{
    std::string format = "V:|";
    for (std::size_t k = 0; k < entries.size(); ++k) {
        // The gap depends on the entry before it. With A shown, B hidden and C shown the text is
        // "V:|-A-B-(0)-C-|", so a hidden view adds no second gap.
        format += k == 0 || entries[k - 1].enabled ? "-" : "-(0)-";
        format += entries[k].text;
    }
    format += trailingMode == 1 ? "-(>=20)-|" : "-|";
    return format;
}

void FramePanelController::replaceConstraints()
{
    if (!m_frameType || !m_views[0])
        return;
    const int64_t tag = m_frameType->SelectedTag();
    std::map<std::string, std::shared_ptr<AppKit::View>> views;
    for (std::size_t i = 0; i < kFrameLayoutViewCount; ++i) {
        views[kFrameLayoutViewNames[i]] = m_views[i];
        // Only the first height is kept. A view hidden later is squeezed to zero, and measuring it
        // again would lose its natural height.
        _viewHeights.try_emplace(m_views[i].get(), m_views[i]->Bounds().size.height);
    }
    auto superview = m_views[0]->Superview();
    if (!superview)
        return;
    for (std::size_t i = 1; i < kFrameLayoutViewCount; ++i)
        if (m_views[i]->Superview() != superview)
            superview->AddSubview(m_views[i]);
    const auto shown = ShownViewsForFrameType(tag);
    std::vector<FrameFormatEntry> entries;
    for (std::size_t i = 0; i < kFrameLayoutViewCount; ++i) {
        entries.push_back(EntryForView(i, shown[i], _viewHeights[m_views[i].get()]));
        m_views[i]->SetHidden(!shown[i]);
    }
    // An old vertical set is switched off before the new one is made, so that two heights for one
    // view don't compete. With no old set, this is the first pass, and the horizontal sets are
    // made; they don't depend on the frame type and stay active.
    if (_lastConstraints) {
        _lastConstraints->Deactivate();
        _lastConstraints.reset();
    } else {
        for (std::size_t i = 1; i < kFrameLayoutViewCount; ++i)
            if (auto horizontal = AppKit::ConstraintSet::WithVisualFormat(
                    std::string("H:|-[") + kFrameLayoutViewNames[i] + "]-|", views)) {
                horizontal->Activate();
                m_horizontal.push_back(std::move(horizontal));
            }
    }
    _lastConstraints = AppKit::ConstraintSet::WithVisualFormat(VerticalFormat(entries, TrailingModeForFrameType(tag)), views);
    if (_lastConstraints)
        _lastConstraints->Activate();
}

} // namespace QorSoftware::Studio
