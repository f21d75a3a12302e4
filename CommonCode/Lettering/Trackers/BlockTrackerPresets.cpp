#include "Lettering/Trackers/BlockTrackerPresets.h"

namespace LetterLib::BlockTrackerPresets {

namespace {

constexpr EBlockTrackerType L = EBlockTrackerType::line;
constexpr EBlockTrackerType D = EBlockTrackerType::diamond;
constexpr EBlockTrackerType DD = EBlockTrackerType::doubleDiamond;
constexpr EBlockTrackerType A = EBlockTrackerType::arch;
constexpr EBlockTrackerType C = EBlockTrackerType::simpleQorCurve;

Tracker Block(int32_t id, const char* name, const char* legacyName, int32_t style, EBlockTrackerType top,
              EBlockTrackerType bottom, int32_t reflect, EBlockConstraint constraint, int32_t even)
{
    return Tracker{id, name, legacyName, 0, EBlockTrackerStyle(style), top, bottom, reflect, constraint, even};
}

// A row of an envelope that another tracker serves.
Tracker Other(int32_t id, const char* name, const char* legacyName, int32_t envelopeKind)
{
    Tracker t;
    t.id = id;
    t.name = name;
    t.legacyName = legacyName;
    t.envelopeKind = envelopeKind;
    return t;
}

} // namespace

std::optional<Tracker> Trackers::Lookup(EBlockTrackerStyle style) const
{
    for (const Tracker& t : entries)
        if (t.style && *t.style == style)
            return t;
    return std::nullopt;
}

Trackers MakeTrackers()
{
    return Trackers{{
        Block(1, "Horizontal Block", "Horizontal Line (1)", 0, L, L, 1, EBlockConstraint::size, 1),
        Other(2, "Vertical Block", "Vertical Line (2)", 1),
        Other(3, "Circle Clockwise", "Circle Clockwise (3)", 2),
        Other(4, "Circle Counter-Clockwise", "Circle Counter-Clockwise (4)", 3),
        Other(5, "Full Circle", "Full Circle (5)", 4),
        Other(6, "Fit to Straight Line", "Fit to Straight Line (13)", 5),
        Other(7, "Fit to Wavy Line", "Fit to Wavy Line (14)", 6),
        Block(8, "Rounded", "", 1, A, A, 1, EBlockConstraint::size, 1),
        Block(9, "Double Arch", "Double Arch (6)", 2, A, A, 1, EBlockConstraint::size, 1),
        Block(10, "Diamond", "Diamond (7)", 3, D, D, 1, EBlockConstraint::perspective, 1),
        Block(11, "Italic", "Italic (12)", 4, L, L, 1, EBlockConstraint::italic, 1),
        Block(12, "Freeform ", "", 5, L, L, 0, EBlockConstraint::free, 0),
        Block(13, "Flag", "", 6, C, C, 1, EBlockConstraint::perspective, 1),
        Block(14, "Free Sculpt", "", 7, C, C, 0, EBlockConstraint::free, 0),
        Block(15, "Arch Over", "Arch Over (19)", 8, A, A, 1, EBlockConstraint::size, 1),
        Block(16, "Arch Under", "Arch Under (20)", 9, A, A, 1, EBlockConstraint::size, 1),
        Block(17, "Fan", "", 10, A, A, 1, EBlockConstraint::perspective, 1),
        Block(18, "Bowl", "", 11, A, A, 1, EBlockConstraint::perspective, 1),
        Block(19, "Pennant Right", "Pennant Right (8)", 12, L, L, 1, EBlockConstraint::free, 1),
        Block(20, "Pennant Left", "Pennant Left (9)", 13, L, L, 1, EBlockConstraint::free, 1),
        Block(21, "Perspective", "Perspective (11)", 14, L, L, 1, EBlockConstraint::perspective, 1),
        Block(22, "Bridge Convex Down", "* Bridge Convex Down (15)", 15, L, A, 0, EBlockConstraint::perspective, 1),
        Block(23, "Bridge Concave Down", "* Bridge Concave Down (16)", 16, L, A, 0, EBlockConstraint::perspective, 1),
        Block(24, "Bridge Convex Up", "* Bridge Convex Up (17)", 17, A, L, 0, EBlockConstraint::perspective, 1),
        Block(25, "Bridge Concave Up", "* Bridge Concave Up (18)", 18, A, L, 0, EBlockConstraint::perspective, 1),
        Block(26, "Octagon", "", 19, DD, DD, 1, EBlockConstraint::size, 1),
        Block(27, "Zigzag", "", 20, DD, DD, 1, EBlockConstraint::italic, 0),
        Block(28, "Chevron", "", 21, D, D, 1, EBlockConstraint::perspective, 1),
        Block(29, "Slope", "", 22, C, C, 1, EBlockConstraint::italic, 0),
        Block(30, "Butte", "", 23, DD, DD, 1, EBlockConstraint::perspective, 0),
        Block(31, "Gem", "", 24, DD, D, 0, EBlockConstraint::perspective, 1),
        Block(32, "Slide", "", 25, D, D, 1, EBlockConstraint::italic, 0),
        Block(33, "Pentagon", "", 26, D, L, 0, EBlockConstraint::size, 1),
        Block(34, "Ramp", "", 27, C, L, 0, EBlockConstraint::italic, 0),
        Block(35, "Rocket", "", 28, D, A, 0, EBlockConstraint::perspective, 1),
    }};
}

std::vector<BlockTrackerInfo> MakeBlockTrackerInfo()
{
    return {
        {EBlockTrackerStyle(0), {{0, 0}, {1, 0}}, {{0, 1}, {1, 1}}, RectI{0, 0, 1, 1}},
        {EBlockTrackerStyle(1), {{3, 11}, {14, 3}, {25, 11}}, {{3, 17}, {14, 25}, {25, 17}}, RectI{3, 9, 25, 19}},
        {EBlockTrackerStyle(2), {{4, 5}, {14, 10}, {24, 5}}, {{4, 22}, {14, 18}, {24, 22}}, RectI{4, 10, 24, 18}},
        {EBlockTrackerStyle(3), {{3, 8}, {14, 2}, {25, 8}}, {{3, 20}, {14, 26}, {25, 20}}, RectI{3, 8, 25, 20}},
        {EBlockTrackerStyle(4), {{6, 8}, {26, 8}}, {{2, 20}, {22, 20}}, RectI{4, 8, 24, 20}},
        {EBlockTrackerStyle(5), {{6, 10}, {21, 5}}, {{3, 18}, {25, 23}}, RectI{5, 8, 23, 20}},
        {EBlockTrackerStyle(6), {{1, 10}, {10, 8}, {18, 11}, {27, 9}}, {{2, 20}, {10, 18}, {18, 20}, {26, 19}}, RectI{2, 9, 26, 19}},
        {EBlockTrackerStyle(7), {{2, 8}, {6, 8}, {10, 8}, {14, 8}, {18, 8}, {22, 8}, {26, 8}}, {{2, 20}, {6, 20}, {10, 20}, {14, 20}, {18, 20}, {22, 20}, {26, 20}}, RectI{2, 8, 26, 20}},
        {EBlockTrackerStyle(8), {{2, 12}, {14, 6}, {26, 12}}, {{2, 24}, {14, 18}, {26, 24}}, RectI{2, 8, 26, 20}},
        {EBlockTrackerStyle(9), {{2, 5}, {14, 10}, {26, 5}}, {{2, 17}, {14, 23}, {26, 17}}, RectI{2, 8, 26, 20}},
        {EBlockTrackerStyle(10), {{1, 17}, {14, 4}, {27, 17}}, {{8, 24}, {14, 21}, {20, 24}}, RectI{4, 7, 24, 21}},
        {EBlockTrackerStyle(11), {{8, 4}, {14, 7}, {20, 4}}, {{1, 11}, {14, 24}, {27, 11}}, RectI{4, 7, 24, 21}},
        {EBlockTrackerStyle(12), {{3, 10}, {25, 6}}, {{3, 18}, {25, 22}}, RectI{3, 8, 25, 20}},
        {EBlockTrackerStyle(13), {{3, 6}, {25, 10}}, {{3, 22}, {25, 18}}, RectI{3, 8, 25, 20}},
        {EBlockTrackerStyle(14), {{7, 8}, {21, 8}}, {{2, 20}, {26, 20}}, RectI{5, 8, 23, 20}},
        {EBlockTrackerStyle(15), {{8, 5}, {20, 5}}, {{2, 14}, {14, 23}, {26, 14}}, RectI{5, 7, 23, 21}},
        {EBlockTrackerStyle(16), {{2, 7}, {26, 7}}, {{8, 21}, {14, 17}, {20, 21}}, RectI{5, 7, 23, 21}},
        {EBlockTrackerStyle(17), {{2, 14}, {14, 5}, {26, 14}}, {{8, 23}, {20, 23}}, RectI{5, 7, 23, 21}},
        {EBlockTrackerStyle(18), {{8, 7}, {14, 11}, {20, 7}}, {{2, 21}, {26, 21}}, RectI{5, 7, 23, 21}},
        {EBlockTrackerStyle(19), {{1, 9}, {9, 1}, {19, 1}, {27, 9}}, {{1, 19}, {9, 27}, {19, 27}, {27, 19}}, RectI{1, 9, 27, 19}},
        {EBlockTrackerStyle(20), {{1, 10}, {10, 5}, {18, 10}, {27, 5}}, {{1, 23}, {10, 18}, {18, 23}, {27, 18}}, RectI{1, 7, 27, 20}},
        {EBlockTrackerStyle(21), {{1, 12}, {14, 5}, {27, 12}}, {{1, 23}, {14, 16}, {27, 23}}, RectI{1, 8, 27, 20}},
        {EBlockTrackerStyle(22), {{1, 11}, {13, 11}, {21, 10}, {27, 8}}, {{1, 20}, {7, 18}, {15, 17}, {27, 17}}, RectI{1, 11, 27, 17}},
        {EBlockTrackerStyle(23), {{1, 13}, {8, 7}, {20, 7}, {27, 13}}, {{2, 22}, {10, 19}, {18, 19}, {25, 22}}, RectI{1, 9, 27, 19}},
        {EBlockTrackerStyle(24), {{2, 6}, {8, 2}, {20, 2}, {26, 6}}, {{1, 13}, {14, 26}, {27, 13}}, RectI{2, 6, 26, 22}},
        {EBlockTrackerStyle(25), {{1, 4}, {6, 2}, {27, 13}}, {{1, 15}, {22, 26}, {27, 24}}, RectI{1, 8, 27, 20}},
        {EBlockTrackerStyle(26), {{3, 11}, {14, 3}, {25, 11}}, {{7, 25}, {20, 25}}, RectI{5, 8, 23, 20}},
        {EBlockTrackerStyle(27), {{1, 15}, {9, 16}, {18, 14}, {27, 8}}, {{3, 20}, {26, 20}}, RectI{1, 8, 27, 20}},
        {EBlockTrackerStyle(28), {{1, 14}, {14, 6}, {27, 14}}, {{1, 22}, {14, 17}, {27, 22}}, RectI{1, 10, 27, 18}},
    };
}

std::optional<BlockTrackerInfo> ShapeOf(EBlockTrackerStyle style)
{
    for (BlockTrackerInfo& info : MakeBlockTrackerInfo())
        if (info.style == style)
            return std::move(info);
    return std::nullopt;
}

} // namespace LetterLib::BlockTrackerPresets

namespace LetterLib {

namespace {

struct Bounds {
    float left, top, right, bottom;
};

std::vector<PointF> Stretched(const std::vector<PointI>& shape, const RectI& r, const Bounds& b)
{
    std::vector<PointF> out;
    out.reserve(shape.size());
    for (const PointI& p : shape) {
        const float ux = float(p.x - r.left) / float(r.right - r.left);
        const float uy = float(p.y - r.top) / float(r.bottom - r.top);
        out.push_back(PointF{ux * (b.right - b.left) + b.left, uy * (b.bottom - b.top) + b.top});
    }
    return out;
}

} // namespace

void ApplyStyleConstraints(BlockTrackerImpl& store, EBlockTrackerStyle style)
{
    const auto entry = BlockTrackerPresets::MakeTrackers().Lookup(style);
    if (!entry || !BlockTrackerPresets::ShapeOf(style)) {
        store.reflectTopBottom = true;
        store.constraints.kind = EBlockConstraint::size;
        store.constraints.evenDistribution = true;
        return;
    }
    store.reflectTopBottom = entry->reflectTopBottom ? *entry->reflectTopBottom != 0 : true;
    store.constraints.evenDistribution = entry->evenDistribution ? *entry->evenDistribution != 0 : true;
    if (entry->constraint)
        store.constraints.kind = *entry->constraint;
}

void SetupTrackerByStyle(RectI bounds, BlockTrackerImpl& store, EBlockTrackerStyle style)
{
    const Bounds b{float(bounds.left), float(bounds.top), float(bounds.right), float(bounds.bottom)};
    const auto entry = BlockTrackerPresets::MakeTrackers().Lookup(style);
    const auto shape = BlockTrackerPresets::ShapeOf(style);
    if (!entry || !shape) {
        store.sideTypes = {EBlockTrackerType::line, EBlockTrackerType::line};
        store.points[0] = {PointF{b.left, b.top}, PointF{b.right, b.top}};
        store.points[1] = {PointF{b.left, b.bottom}, PointF{b.right, b.bottom}};
        return;
    }
    store.sideTypes = {entry->topType.value_or(EBlockTrackerType::line), entry->bottomType.value_or(EBlockTrackerType::line)};
    ApplyStyleConstraints(store, style);
    store.points[0] = Stretched(shape->top, shape->referenceRect, b);
    store.points[1] = Stretched(shape->bottom, shape->referenceRect, b);
}

} // namespace LetterLib
