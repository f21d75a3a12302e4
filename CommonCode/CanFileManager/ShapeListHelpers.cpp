/*
 * Cuts a shape list into alignment and design parts, swaps wrapper objects for copies of what they
 * wrap, and moves points by a scale, an offset or a matrix. The split works on a copied vector of
 * shared entries, and clones them before one is altered. The point transforms each define a small
 * local alterer and hand it to AlterPoints. They and the wrapper replacement change the caller's
 * list in place.
 */
#include "CanFileManager/ShapeListHelpers.h"

#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/DesignObjectsSatinLike.h"
#include "Maths/Rounding.h"

#include <cmath>

namespace ShapeListObjects {

namespace {

using Entry = std::shared_ptr<MyObjectWrapper>;

ObjectTypes TypeOf(const Entry& entry)
{
    return entry && entry->object ? entry->object->ObjectName() : ObjectTypes::NoObject;
}

bool IsAlignmentOrStop(const Entry& entry)
{
    const ObjectTypes t = TypeOf(entry);
    return t == ObjectTypes::Alignment || t == ObjectTypes::StopStitch;
}

Entry CloneEntry(const Entry& entry) { return entry ? entry->Clone() : nullptr; }

std::shared_ptr<CShapeList> ListOf(const std::vector<Entry>& entries)
{
    auto list = std::make_shared<CShapeList>();
    for (const Entry& e : entries)
        list->entries().push_back(e);
    return list;
}

// A colour change at the part's first point opens the part.
void OpenWithColourChange(std::vector<Entry>& part, const std::function<QorSoftware::Qh4::CEmbThread()>& nextThread)
{
    // The origin is used when the first entry has no object or no first point. The part must not
    // be empty, as front() is read at once; both calls test that.
    PointI at{0, 0};
    if (part.front() && part.front()->object)
        if (const PointI* first = part.front()->object->GetFirstPoint(nullptr))
            at = *first;
    auto colour = std::make_shared<SColourStitch>(at, nextThread());
    part.insert(part.begin(), std::make_shared<MyObjectWrapper>(std::move(colour)));
}

} // namespace

SplitShapeLists SplitShapeListsForAlignment(const CShapeList& list,
                                            const std::function<QorSoftware::Qh4::CEmbThread()>& nextThread)
{
    const std::vector<Entry> entries(list.entries().begin(), list.entries().end());
    const size_t n = entries.size();
    const auto isAlignment = [&](size_t i) { return TypeOf(entries[i]) == ObjectTypes::Alignment; };

    // The first entry, as a rule the opening colour change, is not part of the run.
    size_t leadEnd = 1;
    // For colour, alignment, stop, satin, alignment the lead scan ends at 3 and the trail starts
    // at 4: the lead gets entries 1 and 2, the trail entry 4, the design entries 0 and 3. A run of
    // stops without an alignment stays in the design.
    size_t leadAlignments = 0;
    for (; leadEnd < n && IsAlignmentOrStop(entries[leadEnd]); ++leadEnd)
        leadAlignments += isAlignment(leadEnd);
    const bool hasLead = leadAlignments > 0;

    size_t trailStart = n;
    size_t trailAlignments = 0;
    while (trailStart > 0 && IsAlignmentOrStop(entries[trailStart - 1])) {
        --trailStart;
        trailAlignments += isAlignment(trailStart);
    }
    // A run that begins at the second entry belongs to the leading part.
    const bool hasTrail = trailAlignments > 0 && trailStart != 1;

    std::vector<Entry> lead, design, trail;
    for (size_t i = 0; i < n; ++i) {
        if (i == 0)
            design.push_back(entries[i]);
        else if (hasLead && i < leadEnd)
            lead.push_back(CloneEntry(entries[i]));
        else if (hasTrail && i >= trailStart)
            trail.push_back(CloneEntry(entries[i]));
        else
            design.push_back(entries[i]);
    }

    SplitShapeLists parts;
    if (lead.empty() && trail.empty()) {
        parts.emplace_back(ListOf(design), SplitType::Design);
        return parts;
    }
    // Only the first entry was left over, so there is no design part. The early return above keeps
    // a list without runs whole, even one with a single entry.
    if (design.size() == 1)
        design.clear();
    // Lead and trail are clones already; the design is cloned only here because the one-part
    // result shares its entries. Without this the SetPoint below would move the colour change of
    // the input list.
    for (Entry& e : design)
        e = CloneEntry(e);
    if (!lead.empty())
        OpenWithColourChange(lead, nextThread);
    if (!trail.empty())
        OpenWithColourChange(trail, nextThread);
    // The opening colour change moves to where the design now starts.
    if (design.size() >= 2 && design[0] && design[0]->object && design[1] && design[1]->object)
        if (const PointI* start = design[1]->object->GetFirstPoint(nullptr)) {
            const PointI at = *start;
            design[0]->object->SetPoint("single.0", &at, CurvePointType{}, EnumPointParameters());
        }

    if (!lead.empty())
        parts.emplace_back(ListOf(lead), SplitType::LeadingAlignment);
    if (!design.empty())
        parts.emplace_back(ListOf(design), SplitType::Design);
    if (!trail.empty())
        parts.emplace_back(ListOf(trail), SplitType::TrailingAlignment);
    return parts;
}

uint32_t ConvertContinuousSatinLikeToPrimitives(CShapeList& list)
{
    uint32_t replaced = 0;
    for (const Entry& entry : list.entries()) {
        if (TypeOf(entry) != ObjectTypes::ContinuousSatinLike)
            continue;
        const SContinuousSatinLike* wrapper = entry->object->GetAsContinuousSatinLike();
        const MyObject* inner = wrapper ? wrapper->GetOneObj() : nullptr;
        if (!inner)
            continue;
        // The inner object is reached through the wrapper, so it is copied before the assignment
        // lets go of the wrapper. When no copy comes back the entry keeps its wrapper and is not
        // counted.
        if (auto copy = inner->Clone()) {
            entry->object = std::move(copy);
            ++replaced;
        }
    }
    return replaced;
}

namespace Helpers {

namespace {

int32_t ScaleCoordinate(int32_t c, double factor)
{
    const double v = double(c) * factor;
    // Half is added to the magnitude before truncating: 5 times 0.5 gives 3 and -5 times 0.5 gives
    // -3.
    return QorSoftware::Maths::TruncateAsProcessor(v > 0 ? std::trunc(v + 0.5) : -std::trunc(0.5 - v));
}

// Added as unsigned because signed overflow is undefined in C++; INT32_MAX plus 1 comes out as
// INT32_MIN.
int32_t WrappingAdd(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }

int32_t RoundFloat(float v)
{
    return QorSoftware::Maths::TruncateAsProcessor(double(v < 0 ? v + -0.5f : v + 0.5f));
}

} // namespace

void ScaleShapeList(CShapeList& list, double sx, double sy)
{
    class F final : public CShapeList::IAlterer {
    public:
        F(double x, double y) : m_sx(x), m_sy(y) {}
        void operator()(PointI& p) override
        {
            p.x = ScaleCoordinate(p.x, m_sx);
            p.y = ScaleCoordinate(p.y, m_sy);
        }

    private:
        double m_sx, m_sy;
    } alterer(sx, sy);
    list.AlterPoints(alterer, true);
}

void OffsetShapeList(CShapeList& list, int32_t dx, int32_t dy)
{
    class F final : public CShapeList::IAlterer {
    public:
        F(int32_t x, int32_t y) : m_dx(x), m_dy(y) {}
        void operator()(PointI& p) override
        {
            p.x = WrappingAdd(p.x, m_dx);
            p.y = WrappingAdd(p.y, m_dy);
        }

    private:
        int32_t m_dx, m_dy;
    } alterer(dx, dy);
    list.AlterPoints(alterer, true);
}

void TransformPointsByMatrix(CShapeList& list, const QorSoftware::Maths::CMatrix3x3& matrix)
{
    class F final : public CShapeList::IAlterer {
    public:
        explicit F(const QorSoftware::Maths::CMatrix3x3& m) : m_m(m) {}
        void operator()(PointI& p) override
        {
            // Both old coordinates are read before either is written, or y would be computed from
            // the new x. A float holds every whole number only up to 16777216, so larger
            // coordinates may be rounded here.
            const float x = float(p.x), y = float(p.y);
            const float (&m)[3][3] = m_m.m;
            const float u = (m[0][0] * x + m[0][1] * y) + m[0][2];
            const float w = (m[1][0] * x + m[1][1] * y) + m[1][2];
            p.x = RoundFloat(u);
            p.y = RoundFloat(w);
        }

    private:
        const QorSoftware::Maths::CMatrix3x3& m_m;
    } alterer(matrix);
    list.AlterPoints(alterer, true);
}

} // namespace Helpers

} // namespace ShapeListObjects
