/*
 * Shares a row's width between its first view and the columns to its right. The width a column
 * wants is remembered apart from its frame, so a column squeezed in a narrow row gets its full
 * width back once there is room. A holder changes that remembered width.
 */
#include "Platform/AppKit/ColumnWidth.h"

#include <algorithm>
#include <cmath>

namespace QorPlatform::AppKit {

void ColumnRowView::Layout()
{
    const auto& views = Subviews();
    if (views.empty())
        return;
    const Rect bounds = Bounds();
    double right = bounds.origin.x + bounds.size.width;
    // Stops before index 0. In a row 500 wide, a last column wanting 450 gets it, one before it
    // wanting 100 gets the remaining 50, and the first view gets 0.
    for (std::size_t i = views.size(); i-- > 1;) {
        const double width = std::clamp(WantedWidth(*views[i]), 0.0, std::max(0.0, right - bounds.origin.x));
        right -= width;
        views[i]->SetFrame(Foundation::MakeRect(right, bounds.origin.y, width, bounds.size.height));
    }
    views[0]->SetFrame(
        Foundation::MakeRect(bounds.origin.x, bounds.origin.y, std::max(0.0, right - bounds.origin.x), bounds.size.height));
}

double ColumnRowView::WantedWidth(const View& column)
{
    for (auto& [view, width] : m_wanted)
        if (view.lock().get() == &column)
            return width;
    // Entries of destroyed columns go before one is added, so the list doesn't grow as columns are
    // replaced.
    std::erase_if(m_wanted, [](const auto& entry) { return entry.first.expired(); });
    m_wanted.emplace_back(std::static_pointer_cast<const View>(column.shared_from_this()), column.Frame().size.width);
    return m_wanted.back().second;
}

void ColumnRowView::SetColumnWidth(const View& column, double width)
{
    // Called for its side effect: it adds an entry if the column has none, so the loop finds one
    // to overwrite.
    WantedWidth(column);
    for (auto& [view, wanted] : m_wanted)
        if (view.lock().get() == &column)
            wanted = width;
    Layout();
    SetNeedsDisplay(true);
}

void WidthHolder::SetConstant(double width)
{
    m_constant = std::isfinite(width) ? std::clamp(width, 0.0, kMaxColumnWidth) : 0.0;
    auto column = m_column.lock();
    if (!column)
        return;
    if (auto row = std::dynamic_pointer_cast<ColumnRowView>(column->Superview()))
        return row->SetColumnWidth(*column, m_constant);
    // Outside such a row the frame is set directly.
    Rect frame = column->Frame();
    frame.size.width = m_constant;
    column->SetFrame(frame);
}

} // namespace QorPlatform::AppKit
