#pragma once
// A work area with side columns in a row, and the holder of a column's width that
// stands where a layout constraint's constant would: the model has no constraints, so
// the holder sets the column's width in its row. The row's first view takes what the
// columns leave; a column of width 0 is out of sight.
#include "Platform/AppKit/View.h"

#include <memory>
#include <utility>
#include <vector>

namespace QorPlatform::AppKit {

// Widths are kept within 0 ... this many points.
inline constexpr double kMaxColumnWidth = 1e5;

class ColumnRowView : public View {
    QOR_OBJECT(ColumnRowView, View)
public:
    explicit ColumnRowView(Rect frame = {}) : View(frame) {}
    // The subviews after the first, right to left from the trailing edge at the widths
    // they asked for (their frame width when first laid out), each within what is
    // left, full height; the first fills the rest.
    void Layout() override;
    void ResizeSubviewsWithOldSize(Size) override { SetNeedsLayout(); }
    // Kept for the column even while the row is too narrow for it.
    void SetColumnWidth(const View& column, double width);

private:
    double WantedWidth(const View& column);
    std::vector<std::pair<std::weak_ptr<const View>, double>> m_wanted;
};

class WidthHolder : public Foundation::Object {
    QOR_OBJECT(WidthHolder, Foundation::Object)
public:
    explicit WidthHolder(const std::shared_ptr<View>& column = nullptr) : m_column(column) {}
    std::shared_ptr<View> Column() const { return m_column.lock(); }
    double Constant() const { return m_constant; }
    // A width that is not a number counts as 0; others are clamped. The column's row
    // is laid out again at once.
    void SetConstant(double width);

private:
    std::weak_ptr<View> m_column;
    double m_constant = 0;
};

} // namespace QorPlatform::AppKit
