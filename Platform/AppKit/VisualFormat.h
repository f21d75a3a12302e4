#pragma once
// A small constraint layout over the visual format strings: "V:" or "H:", "|" for the
// superview's edges, "-" (standard spacing, 8 points), "-(n)-" and "-(>=n)-" between
// items, and views "[name]", "[name(==n@p)]" and "[name(>=n@p)]". A set made from one
// string lays its views out along its axis when active; the other axis is left alone.
// Along a chain, views of fixed length keep it, and the room left over goes to the
// first view of at least some length, else to the first spacing of at least some length.
// When the room is too short, lengths below the required priority (1000) give way, the
// lowest priority first, so required lengths keep theirs. A view of length 0 takes no room.
#include "Platform/AppKit/View.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QorPlatform::AppKit {

inline constexpr double kStandardConstraintSpacing = 8;
inline constexpr double kRequiredConstraintPriority = 1000;

struct VisualFormatItem {
    enum class Relation { Equal, AtLeast };
    struct Length {
        Relation relation = Relation::Equal;
        double constant = 0;
        double priority = kRequiredConstraintPriority;
    };
    // A view with an optional length predicate, or a spacing (then `view` is empty).
    std::string view;
    std::optional<Length> length;
    bool isSpacing = false;
};

struct VisualFormat {
    bool vertical = false;
    bool leadingEdge = false, trailingEdge = false;
    // Views and spacings in order; a spacing always sits between two items or an edge.
    std::vector<VisualFormatItem> items;
};

// The parsed string; empty with a reason for anything outside the subset.
std::optional<VisualFormat> ParseVisualFormat(const std::string& format, std::string* error = nullptr);

class ConstraintSet : public std::enable_shared_from_this<ConstraintSet> {
public:
    // Empty when the string does not parse, names a view not given, or the views have
    // no common superview.
    static std::shared_ptr<ConstraintSet> WithVisualFormat(const std::string& format,
                                                           const std::map<std::string, std::shared_ptr<View>>& views,
                                                           std::string* error = nullptr);
    const std::string& Format() const { return m_text; }
    const VisualFormat& Parsed() const { return m_format; }
    bool IsActive() const { return m_active; }
    // Each relays out the superview.
    void Activate();
    void Deactivate();
    std::shared_ptr<View> Superview() const { return m_superview.lock(); }
    // Places the views of the set inside the superview's bounds.
    void Apply() const;

private:
    std::string m_text;
    VisualFormat m_format;
    std::map<std::string, std::weak_ptr<View>> m_views;
    std::weak_ptr<View> m_superview;
    bool m_active = false;
};

// The sets active on a view's subviews, in activation order; applied in that order.
std::vector<std::shared_ptr<ConstraintSet>> ActiveConstraintSets(View& superview);
void LayoutWithConstraints(View& superview);

// A view that lays its subviews out again by its active sets whenever it is resized.
class ConstraintLayoutView : public View {
    QOR_OBJECT(ConstraintLayoutView, View)
public:
    using View::View;
    void ResizeSubviewsWithOldSize(Size old) override;
};

} // namespace QorPlatform::AppKit
