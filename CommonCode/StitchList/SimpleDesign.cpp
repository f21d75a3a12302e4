/*
 * Holds a design as a vector of stitches and a vector of colour records, where the nth colour
 * change belongs to the nth record. Adding a colour change extends both vectors and popping one
 * shortens both. Readers walk the stitch vector in place, so they must not outlive the design.
 */
#include "StitchList/SimpleDesign.h"

#include <algorithm>
#include <stdexcept>
#include <typeinfo>

namespace QorSoftware {

namespace {

// Forward or reverse over the stitch list; the const form rejects every write.
template <bool Const, bool Reverse>
class StitchIterator : public IIterator<CAbsStitch> {
public:
    using List = std::conditional_t<Const, const std::vector<CAbsStitch>, std::vector<CAbsStitch>>;
    explicit StitchIterator(List& list) : m_list(list) { First(); }
    void First() override { m_step = 0; }
    void Next() override
    {
        if (!IsDone())
            ++m_step;
    }
    bool IsDone() const override { return m_step >= m_list.size(); }
    CAbsStitch GetCurrentItem() const override
    {
        if (IsDone())
            throw IteratorOutOfBounds{};
        return m_list[Index()];
    }
    void SetCurrentItem(const CAbsStitch& stitch) override
    {
        // Decided at compile time because assigning to a const element would not compile. The
        // const form throws even at a valid position.
        if constexpr (Const) {
            (void)stitch;
            throw IteratorOutOfBounds{};
        } else {
            if (IsDone())
                throw IteratorOutOfBounds{};
            m_list[Index()] = stitch;
        }
    }

private:
    // Callers check IsDone first, otherwise the reverse subtraction would wrap. With five
    // stitches, step 0 reads index 4.
    size_t Index() const { return Reverse ? m_list.size() - 1 - m_step : m_step; }
    List& m_list;
    size_t m_step = 0;
};

} // namespace

RectI CSimpleDesign::GetDesignRectangle() const
{
    // The bounds start inside out so that stitch positions pull them into place. A design without
    // stitches returns these values, with left greater than right.
    RectI r{0x1FFFFFFF, 0x1FFFFFFF, int32_t(0xC0000000), int32_t(0xC0000000)};
    for (const auto& s : m_stitches) {
        r.left = std::min(r.left, s.position.x);
        r.top = std::min(r.top, s.position.y);
        r.right = std::max(r.right, s.position.x);
        r.bottom = std::max(r.bottom, s.position.y);
    }
    return r;
}

void CSimpleDesign::AddColourStitch(const ColourData& colour, const PointI& point, bool markFlag)
{
    CAbsStitch s;
    s.position = point;
    // Taken before the record is added, so it is that record's index: 0 for the first colour.
    s.colourIndex = uint32_t(m_colours.size());
    s.command = uint8_t(EAbsStitchCommand::ColourChange);
    s.markFlag = markFlag ? 1 : 0;
    s.visible = 1;
    m_stitches.push_back(s);
    m_colours.push_back(colour);
}

void CSimpleDesign::AppendStitchList(const CAbsStitch* first, const CAbsStitch* last,
                                     const std::vector<ColourData>& colours)
{
    // The range must not lie in m_stitches itself, since reserving may move the elements.
    m_stitches.reserve(m_stitches.size() + static_cast<size_t>(last - first));
    size_t next = 0;
    for (const CAbsStitch* p = first; p != last; ++p) {
        if (p->command == uint8_t(EAbsStitchCommand::ColourChange)) {
            // Colour changes are rebuilt to get new indexes: appended to a design with two
            // colours, the first becomes index 2. Changes without a record get a default colour,
            // and surplus records are dropped.
            AddColourStitch(next < colours.size() ? colours[next] : ColourData{}, p->position, p->markFlag != 0);
            ++next;
        } else {
            m_stitches.push_back(*p);
        }
    }
}

void CSimpleDesign::AppendStitchList(std::vector<CAbsStitch>&& stitches, std::vector<ColourData>&& colours)
{
    // Only a wholly empty design can take over the vectors, as their colour indexes are then kept
    // as they are.
    if (!m_stitches.empty() || !m_colours.empty()) {
        AppendStitchList(stitches.data(), stitches.data() + stitches.size(), colours);
        return;
    }
    m_stitches = std::move(stitches);
    m_colours = std::move(colours);
}

CSimpleDesign* CSimpleDesign::AsPlain(IDesign& design)
{
    // Compares the exact dynamic type, so an object of a derived class gives null.
    return typeid(design) == typeid(CSimpleDesign) ? static_cast<CSimpleDesign*>(&design) : nullptr;
}

const CSimpleDesign* CSimpleDesign::AsPlain(const IDesign& design)
{
    return typeid(design) == typeid(CSimpleDesign) ? static_cast<const CSimpleDesign*>(&design) : nullptr;
}

void CSimpleDesign::PopLastStitch()
{
    if (m_stitches.empty())
        throw std::out_of_range("Cannot pop - stitches = {}");
    // The last colour change owns the last record, so both go together.
    if (m_stitches.back().command == uint8_t(EAbsStitchCommand::ColourChange) && !m_colours.empty())
        m_colours.pop_back();
    m_stitches.pop_back();
}

ColourData CSimpleDesign::GetColour(unsigned long index) const
{
    // An empty colour list throws BadAccess, while a bad index into a filled one throws
    // std::out_of_range.
    if (m_colours.empty())
        throw BadAccess{};
    // An index beyond the list is a caller's fault, never a read past the records.
    return m_colours.at(index);
}

void CSimpleDesign::SetColour(unsigned long index, const ColourData& colour)
{
    // Unlike GetColour, an index out of range is silently ignored.
    if (index < m_colours.size())
        m_colours[index] = colour;
}

StitchReader CSimpleDesign::GetStitchReader() { return std::make_unique<StitchIterator<false, false>>(m_stitches); }
// A const design hands out a reader that refuses writes.
StitchReader CSimpleDesign::GetStitchReader() const
{
    return std::make_unique<StitchIterator<true, false>>(m_stitches);
}
StitchReader CSimpleDesign::GetReverseStitchReader()
{
    return std::make_unique<StitchIterator<false, true>>(m_stitches);
}
StitchReader CSimpleDesign::GetReverseStitchReader() const
{
    return std::make_unique<StitchIterator<true, true>>(m_stitches);
}

} // namespace QorSoftware
