#pragma once
// The records both design splitters work on: crossings of a stitch with the cut
// line, the runs of stitches (elements) of each side, the overlap links between
// them and the view of the end of a stitch sequence that navigation appends to.
#include "Fundamentals/CommonTypes.h"

#include <memory>
#include <vector>

namespace QorSoftware::StitchAlgorithmsCommon {

using CommonTypes::PointI;
using CommonTypes::RectI;

// One crossing of a stitch with the cut line.
struct Intersect {
    PointI crossPoint;
    int segmentIndex = -1;       // cut segment from cut point i to i + 1
    double stitchFraction = -1.0; // from the stitch's start, over its length
};
using VectorOfIntersects = std::vector<Intersect>;

// A run of consecutive stitches of one side's working list between two visits of
// the cut line.
template <class Stitch>
struct Element {
    std::vector<Stitch>* sideStitches = nullptr;
    int firstIndex = 0;
    int lastIndex = 0;
    int startDistance = -1; // along the cut line where the run leaves it, or -1
    int endDistance = -1;   // along the cut line where the run reaches it, or -1
    bool isUsed = false;
    RectI boundingRect{};
    int colourBlock = -1;
    bool isOpen = false;
};

template <class Stitch>
using VectorOfElements = std::vector<Element<Stitch>>;

// Element laterIndex crosses element earlierIndex of the same colour block, so it
// must not be sewn before it.
struct OverlapElementPair {
    int earlierIndex = 0;
    int laterIndex = 0;
};

template <class Stitch>
struct SideData {
    std::vector<Stitch> workStitches;
    std::unique_ptr<VectorOfElements<Stitch>> sideElements = std::make_unique<VectorOfElements<Stitch>>();
    std::vector<OverlapElementPair> sideLinks;
};

template <class Stitch>
class IBackContainer {
public:
    virtual ~IBackContainer() = default;
    virtual void push_back(const Stitch& stitch) = 0;
    virtual bool empty() const = 0;
    virtual void pop_back() = 0;
    virtual size_t size() const = 0;
    virtual Stitch& back() = 0;
};

// Over a vector it references but does not own.
template <class Stitch>
class CBackContainer final : public IBackContainer<Stitch> {
public:
    explicit CBackContainer(std::vector<Stitch>& stitches) : m_stitches(stitches) {}
    void push_back(const Stitch& stitch) override { m_stitches.push_back(stitch); }
    bool empty() const override { return m_stitches.empty(); }
    void pop_back() override { m_stitches.pop_back(); }
    size_t size() const override { return m_stitches.size(); }
    Stitch& back() override { return m_stitches.back(); }

private:
    std::vector<Stitch>& m_stitches;
};

} // namespace QorSoftware::StitchAlgorithmsCommon
