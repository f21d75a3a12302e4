/*
 * Sorts and groups beads by colour, and builds the outline of a marker around a single bead.
 * Grouping reorders the caller's record and returns copies of its elements. A marker takes its
 * size from the JSON description, is laid out upright around the bead's position and is turned
 * last, as a polyline and as a curve. The two jobs share no state.
 */
#include "StitchAlgorithms/ExportDecorationTemplate/DecorationTemplate.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <tuple>

namespace QorSoftware::StitchAlgorithmsQh4 {

using Qh4::RecreationParams::BeadsElement;
using CommonTypes::PointF;

namespace {

// Blue needs no place in the key, since it follows from the sum: (10, 20, 30) gives (60, 10, 20),
// and 60 - 10 - 20 is 30. Equal keys therefore mean equal red, green and blue.
std::tuple<int, int, int> ColourKey(const BeadsElement& e)
{
    return {int(e.Colour.r) + int(e.Colour.g) + int(e.Colour.b), e.Colour.r, e.Colour.g};
}

// A number member: present and fully numeric, else nothing.
optional<float> NumberMember(const Json::CShNode& node, const std::string& name)
{
    const Json::CShNode member = node.TryGetNodeForKey(name);
    if (!member)
        return nullopt;
    const std::string text = member.asString();
    size_t used = 0;
    try {
        const float value = std::stof(text, &used);
        // stof stops at the first character it can't use, so "12mm" gives 12 with used = 2 of 4
        // and is refused. It also accepts "inf" and "nan", which the finite test refuses.
        if (used != text.size() || !std::isfinite(value))
            return nullopt;
        return value;
    } catch (const std::exception&) {
        return nullopt;
    }
}

} // namespace

std::vector<std::vector<BeadsElement>>
DivideDecorationIntoColourGroups(const std::shared_ptr<Qh4::RecreationParams::CEmbBeadParam>& beads)
{
    std::vector<std::vector<BeadsElement>> groups;
    if (!beads)
        return groups;
    auto& elements = beads->elements;
    std::stable_sort(elements.begin(), elements.end(),
                     [](const BeadsElement& a, const BeadsElement& b) { return ColourKey(a) < ColourKey(b); });
    for (size_t i = 0; i < elements.size(); ++i) {
        if (i > 0 && ColourKey(elements[i]) == ColourKey(elements[i - 1]))
            continue; // sorted: equal keys are neighbours, already in the group
        std::vector<BeadsElement> group;
        // Copies the whole run of equal keys; the outer loop then passes over the rest of that
        // run.
        for (size_t j = i; j < elements.size() && ColourKey(elements[j]) == ColourKey(elements[i]); ++j)
            group.push_back(elements[j]);
        groups.push_back(std::move(group));
    }
    return groups;
}

optional<Graphics::VectorShape> MakeDecorationMarker(const Json::CShNode& description, const BeadsElement& bead)
{
    const Json::CShNode layout = description.TryGetNodeForKey("layoutShape");
    const Json::CShNode sizes = description.TryGetNodeForKey("availableBeads2d");
    if (!layout || !sizes)
        return nullopt;
    const Json::CShNode entry = sizes.TryGetNodeForKey(std::to_string(bead.Size));
    const optional<float> w = NumberMember(entry, "renderingSizeX");
    const optional<float> h = NumberMember(entry, "renderingSizeY");
    if (!w || !h)
        return nullopt;
    // Half the size plus a margin of 2 units (0.2 mm): a width of 30 gives rx = 17, a marker 34
    // wide.
    const float rx = *w / 2 + 2;
    const float ry = *h / 2 + 2;
    const PointF c{bead.PtIndividual.x, bead.PtIndividual.y};
    constexpr double kPi = 3.14159265358979323846;

    std::vector<PointF> polyline;
    Graphics::VectorCurve curve;
    if (layout.asString() == "ellipse") {
        // 21 points in steps of 18 degrees; the last, at 360, returns to the first and closes the
        // contour.
        for (int i = 0; i <= 20; ++i) {
            const double a = i * 18 * kPi / 180;
            polyline.push_back({float(c.x + rx * std::cos(a)), float(c.y + ry * std::sin(a))});
        }
        for (int i = 0; i <= 10; ++i) {
            const double a = i * 36 * kPi / 180;
            curve.first.push_back({float(c.x + rx * std::cos(a)), float(c.y + ry * std::sin(a))});
            curve.second.push_back(0);
        }
    } else {
        polyline = {{c.x - rx, c.y - ry}, {c.x - rx, c.y - ry}, {c.x + rx, c.y - ry},
                    {c.x + rx, c.y + ry}, {c.x - rx, c.y + ry}, {c.x - rx, c.y - ry}};
        curve.first = polyline;
        curve.second.assign(polyline.size(), 1);
    }
    // Rotation counts tenths of a degree: 450 becomes 45 degrees, about 0.785 radians.
    const double r = bead.Rotation / 10.0 * kPi / 180;
    const double cr = std::cos(r), sr = std::sin(r);
    const auto turn = [&](PointF& p) {
        // Both offsets are taken before p is overwritten, as each new coordinate needs both old
        // ones.
        const double dx = p.x - c.x, dy = p.y - c.y;
        p = {float(c.x + dx * cr - dy * sr), float(c.y + dx * sr + dy * cr)};
    };
    std::for_each(polyline.begin(), polyline.end(), turn);
    std::for_each(curve.first.begin(), curve.first.end(), turn);
    Graphics::VectorShape shape;
    shape.push_back(std::move(polyline), curve);
    return shape;
}

} // namespace QorSoftware::StitchAlgorithmsQh4
