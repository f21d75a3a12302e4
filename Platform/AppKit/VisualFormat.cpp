/*
 * Turns a one-line layout description such as "H:|-[a(>=50)]-|" into view frames along one axis.
 * ParseVisualFormat reads the text into items, and WithVisualFormat ties their names to views that
 * share one superview. Activate registers the set on that superview and lays out at once;
 * Deactivate removes it and lays out what remains. LayoutWithConstraints runs Apply on the active
 * sets, and ConstraintLayoutView repeats that when it resizes. The superview lists sets weakly, so
 * whoever creates a set must keep it alive for it to have effect.
 */
#include "Platform/AppKit/VisualFormat.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <numeric>

namespace QorPlatform::AppKit {

namespace {

// Bounds on what a format may ask for: no chain is longer, no length larger.
constexpr std::size_t kMaxFormatLength = 4096;
constexpr double kMaxConstraintConstant = 1e6;

// A cursor over the format. A Take that fails leaves the position alone, so alternatives can be
// tried in turn; a failed Number may already have moved it, so its callers give up. The text is
// held by reference and must outlive the reader.
class FormatReader {
public:
    explicit FormatReader(const std::string& text) : m_text(text) {}
    bool AtEnd() const { return m_at >= m_text.size(); }
    char Peek() const { return AtEnd() ? '\0' : m_text[m_at]; }
    bool Take(char c)
    {
        if (Peek() != c)
            return false;
        ++m_at;
        return true;
    }
    bool Take(const char* s)
    {
        const std::size_t n = std::char_traits<char>::length(s);
        // The position can equal the text's size but not pass it, which compare would answer with
        // an exception. At the end the empty rest simply doesn't match.
        if (m_text.compare(m_at, n, s) != 0)
            return false;
        m_at += n;
        return true;
    }
    std::optional<double> Number()
    {
        const std::size_t start = m_at;
        // Only digits and dots are collected, so signs and exponents are not accepted and a result
        // is never negative. "1.2.3" is collected whole, but conversion stops after "1.2", and the
        // end check below rejects it.
        while (!AtEnd() && (std::isdigit(static_cast<unsigned char>(Peek())) || Peek() == '.'))
            ++m_at;
        double v = 0;
        const auto [end, ec] = std::from_chars(m_text.data() + start, m_text.data() + m_at, v);
        if (start == m_at || ec != std::errc() || end != m_text.data() + m_at || !std::isfinite(v) || v > kMaxConstraintConstant)
            return std::nullopt;
        return v;
    }
    std::string Name()
    {
        const std::size_t start = m_at;
        while (!AtEnd() && (std::isalnum(static_cast<unsigned char>(Peek())) || Peek() == '_'))
            ++m_at;
        return m_text.substr(start, m_at - start);
    }

private:
    const std::string& m_text;
    std::size_t m_at = 0;
};

// "==n@p", ">=n@p" or "n".
std::optional<VisualFormatItem::Length> ReadLength(FormatReader& r)
{
    VisualFormatItem::Length length;
    // "==" is optional, so "(50)" and "(==50)" read the same.
    if (r.Take(">="))
        length.relation = VisualFormatItem::Relation::AtLeast;
    else
        r.Take("==");
    const auto constant = r.Number();
    if (!constant)
        return std::nullopt;
    length.constant = *constant;
    if (r.Take('@')) {
        const auto priority = r.Number();
        if (!priority || *priority < 1 || *priority > kRequiredConstraintPriority)
            return std::nullopt;
        length.priority = *priority;
    }
    return length;
}

// "-", "-(n)-" or "-(>=n)-" after the first "-" was read.
std::optional<VisualFormatItem> ReadSpacing(FormatReader& r)
{
    VisualFormatItem spacing;
    spacing.isSpacing = true;
    // A bare "-" carries no length; Apply puts the standard spacing there.
    if (!r.Take('('))
        return spacing;
    spacing.length = ReadLength(r);
    // The closing "-" belongs to the spacing. Left unread, it would look like a second spacing in
    // a row, which the parser refuses.
    if (!spacing.length || !r.Take(')') || !r.Take('-'))
        return std::nullopt;
    return spacing;
}

// Gives the parser's error exits one form; callers that don't want the reason pass null.
std::optional<VisualFormat> Fail(std::string* error, const char* why)
{
    if (error)
        *error = why;
    return std::nullopt;
}

// One stretch of the chain with its length worked out for the current layout. A flexible slot may
// receive spare room, and a slot below the required priority may be shortened.
struct ChainSlot {
    double length = 0, least = 0, priority = kRequiredConstraintPriority;
    bool flexible = false, isView = false;
    std::string view;
};

} // namespace

// Reads an optional axis prefix, an optional leading "|", then spacings and views until a trailing
// "|" or the end. Horizontal is the default. Views may follow each other directly, as in "[a][b]",
// and then touch. On failure the result is empty and the reason goes to `error` when given.
std::optional<VisualFormat> ParseVisualFormat(const std::string& text, std::string* error)
{
    if (text.size() > kMaxFormatLength)
        return Fail(error, "format too long");
    FormatReader r(text);
    VisualFormat f;
    if (r.Take("V:"))
        f.vertical = true;
    else
        r.Take("H:");
    f.leadingEdge = r.Take('|');
    while (!r.AtEnd()) {
        if (r.Take('-')) {
            // The first item may be a spacing only after the leading "|"; later ones need a view
            // before them. So "-[a]" and "[a]--[b]" both fail.
            if (f.items.empty() ? !f.leadingEdge : f.items.back().isSpacing)
                return Fail(error, "a spacing needs an item before it");
            auto spacing = ReadSpacing(r);
            if (!spacing)
                return Fail(error, "bad spacing");
            f.items.push_back(*spacing);
            continue;
        }
        if (r.Take('[')) {
            VisualFormatItem view;
            view.view = r.Name();
            if (view.view.empty())
                return Fail(error, "a view needs a name");
            if (r.Take('(')) {
                view.length = ReadLength(r);
                if (!view.length || !r.Take(')'))
                    return Fail(error, "bad view length");
            }
            if (!r.Take(']'))
                return Fail(error, "unclosed view");
            f.items.push_back(std::move(view));
            continue;
        }
        if (r.Take('|')) {
            f.trailingEdge = true;
            if (!r.AtEnd())
                return Fail(error, "text after the trailing edge");
            break;
        }
        return Fail(error, "unexpected character");
    }
    if (!f.items.empty() && f.items.back().isSpacing && !f.trailingEdge)
        return Fail(error, "a spacing needs an item after it");
    // Catches formats such as "|" or "|-|", and assures WithVisualFormat of at least one view to
    // take the superview from.
    if (std::none_of(f.items.begin(), f.items.end(), [](const VisualFormatItem& i) { return !i.isSpacing; }))
        return Fail(error, "no view");
    return f;
}

// Returns an inactive set, or null with the reason in `error`. Each named view must be in the map,
// non-null and already in the same superview, so add the subviews first.
std::shared_ptr<ConstraintSet> ConstraintSet::WithVisualFormat(const std::string& format,
                                                               const std::map<std::string, std::shared_ptr<View>>& views,
                                                               std::string* error)
{
    auto parsed = ParseVisualFormat(format, error);
    if (!parsed)
        return nullptr;
    auto set = std::make_shared<ConstraintSet>();
    set->m_text = format;
    set->m_format = std::move(*parsed);
    std::shared_ptr<View> superview;
    for (const VisualFormatItem& item : set->m_format.items) {
        if (item.isSpacing)
            continue;
        const auto it = views.find(item.view);
        if (it == views.end() || !it->second) {
            if (error)
                *error = "unknown view " + item.view;
            return nullptr;
        }
        auto parent = it->second->Superview();
        if (!parent || (superview && parent != superview)) {
            if (error)
                *error = "the views need one superview";
            return nullptr;
        }
        superview = parent;
        // A name used twice shares one entry; Apply then places that view twice and the later
        // position stays.
        set->m_views[item.view] = it->second;
    }
    set->m_superview = superview;
    return set;
}

namespace {
using ActiveSets = std::vector<std::weak_ptr<ConstraintSet>>;
ActiveSets& ActiveSetsOf(View& superview)
{
    // The list lives on the superview and is created on first use. The cast relies on this key
    // holding nothing but an ActiveSets.
    auto& attachment = superview.Attachment("constraintSets");
    if (!attachment)
        attachment = std::make_shared<ActiveSets>();
    return *std::static_pointer_cast<ActiveSets>(attachment);
}
} // namespace

// Drops entries whose sets are gone and returns strong references in a separate list, so
// activating or releasing sets during a layout does not disturb the caller's loop.
std::vector<std::shared_ptr<ConstraintSet>> ActiveConstraintSets(View& superview)
{
    std::vector<std::shared_ptr<ConstraintSet>> sets;
    auto& active = ActiveSetsOf(superview);
    std::erase_if(active, [](const std::weak_ptr<ConstraintSet>& s) { return s.expired(); });
    for (const auto& weak : active)
        if (auto set = weak.lock(); set && set->IsActive())
            sets.push_back(set);
    return sets;
}

void LayoutWithConstraints(View& superview)
{
    // Sets apply in the order they were activated, so where two place a view on the same axis, the
    // later one wins.
    for (const auto& set : ActiveConstraintSets(superview))
        set->Apply();
}

void ConstraintSet::Activate()
{
    auto superview = m_superview.lock();
    if (m_active || !superview)
        return;
    // Set before the layout, since ActiveConstraintSets leaves out sets that are not active.
    m_active = true;
    ActiveSetsOf(*superview).push_back(weak_from_this());
    LayoutWithConstraints(*superview);
}

void ConstraintSet::Deactivate()
{
    auto superview = m_superview.lock();
    if (!m_active)
        return;
    // Cleared even if the superview is gone. The views keep their last frames unless a remaining
    // set moves them.
    m_active = false;
    if (!superview)
        return;
    std::erase_if(ActiveSetsOf(*superview), [this](const std::weak_ptr<ConstraintSet>& s) {
        auto set = s.lock();
        return !set || set.get() == this;
    });
    LayoutWithConstraints(*superview);
}

// Builds the chain of lengths, fits it to the superview's bounds if the format ends in "|", then
// places the views one after another. Without the trailing edge the lengths are used as they stand
// and may run past the bounds.
void ConstraintSet::Apply() const
{
    auto superview = m_superview.lock();
    if (!superview)
        return;
    const Rect bounds = superview->Bounds();
    const double room = m_format.vertical ? bounds.size.height : bounds.size.width;
    // The chain with the edges' spacings made explicit.
    std::vector<ChainSlot> chain;
    for (const VisualFormatItem& item : m_format.items) {
        ChainSlot slot;
        slot.isView = !item.isSpacing;
        slot.view = item.view;
        if (item.isSpacing) {
            slot.length = kStandardConstraintSpacing;
            if (item.length) {
                slot.length = slot.least = item.length->constant;
                slot.flexible = item.length->relation == VisualFormatItem::Relation::AtLeast;
                slot.priority = item.length->priority;
            }
        } else if (auto view = m_views.count(item.view) ? m_views.at(item.view).lock() : nullptr) {
            const Size size = view->Frame().size;
            // A view without a length in the format keeps its current size on this axis.
            slot.length = m_format.vertical ? size.height : size.width;
            if (item.length) {
                slot.length = slot.least = item.length->constant;
                slot.flexible = item.length->relation == VisualFormatItem::Relation::AtLeast;
                slot.priority = item.length->priority;
            } else if (m_format.trailingEdge && m_format.leadingEdge && !m_format.vertical) {
                // "H:|-[name]-|": the view spans what the edges leave.
                slot.flexible = true;
                slot.least = 0;
                // Just below required, so the view can shrink when room is short, but only after
                // lengths of lower priority have given way.
                slot.priority = kRequiredConstraintPriority - 1;
            }
        }
        // A view that no longer exists enters with length 0: its neighbours move up, though the
        // spacings around it remain.
        chain.push_back(slot);
    }
    if (m_format.trailingEdge) {
        double used = 0;
        for (const ChainSlot& s : chain)
            used += s.length;
        double spare = room - used;
        if (spare > 0) {
            // One slot takes all the spare room: the first flexible view, else the first flexible
            // spacing. "|[a(>=50)]-(>=10)-[b(40)]|" in 200 uses 100, so a grows to 150 and the
            // spacing stays 10.
            auto taker = std::find_if(chain.begin(), chain.end(), [](const ChainSlot& s) { return s.flexible && s.isView; });
            if (taker == chain.end())
                taker = std::find_if(chain.begin(), chain.end(), [](const ChainSlot& s) { return s.flexible; });
            if (taker != chain.end())
                taker->length += spare;
        } else if (spare < 0) {
            // Too short: optional lengths give way, the lowest priority first, the last first.
            std::vector<std::size_t> order(chain.size());
            std::iota(order.begin(), order.end(), 0);
            std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
                return chain[a].priority < chain[b].priority || (chain[a].priority == chain[b].priority && a > b);
            });
            for (std::size_t k : order) {
                // The order is by priority, so the first required slot means that the rest are
                // required too. If room is still lacking then, the chain overruns the far edge.
                if (spare >= 0 || chain[k].priority >= kRequiredConstraintPriority)
                    break;
                // Two lengths of 100 with equal optional priority in a room of 150: the second
                // gives 50 and the first keeps 100.
                const double give = std::min(chain[k].length, -spare);
                chain[k].length -= give;
                spare += give;
            }
        }
    }
    // Along the axis from the leading edge: the top in a vertical chain.
    const bool fromTop = m_format.vertical && !superview->IsFlipped();
    // Distance already used from the leading edge.
    double at = 0;
    for (const ChainSlot& s : chain) {
        if (s.isView) {
            // The lookup can't throw, because WithVisualFormat stored an entry for every view name
            // in the format.
            if (auto view = m_views.at(s.view).lock()) {
                Rect frame = view->Frame();
                if (m_format.vertical) {
                    frame.size.height = std::max(0.0, s.length);
                    // Unflipped coordinates grow upwards, so the offset is taken from the top:
                    // with bounds from 0 to 100, 10 used and a height of 30, y is 60. In a flipped
                    // superview it is 10.
                    frame.origin.y = fromTop ? bounds.origin.y + bounds.size.height - at - frame.size.height : bounds.origin.y + at;
                } else {
                    frame.size.width = std::max(0.0, s.length);
                    frame.origin.x = bounds.origin.x + at;
                }
                // The other axis keeps its values, so a horizontal and a vertical set can work on
                // the same view.
                view->SetFrame(frame);
            }
        }
        at += std::max(0.0, s.length);
    }
}

void ConstraintLayoutView::ResizeSubviewsWithOldSize(Size old)
{
    // Autoresizing goes first so that the constraints have the last word on the views they place.
    View::ResizeSubviewsWithOldSize(old);
    LayoutWithConstraints(*this);
}

} // namespace QorPlatform::AppKit
