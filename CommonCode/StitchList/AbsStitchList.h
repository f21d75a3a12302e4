#pragma once
// A doubly linked list of legacy stitches, for algorithms that insert and erase
// stitches while they walk. It keeps a counter of the stitches assigned to it that
// saturates at 2^30.
#include "StitchList/SimpleDesign.h"

#include <cstddef>
#include <cstdint>
#include <list>

namespace QorSoftware {

class CAbsStitchList : public std::list<CAbsStitch> {
public:
    static constexpr uint32_t kCounterLimit = 1073741824u;

    CAbsStitchList() = default;
    // Every stitch of the design, in sewing order.
    explicit CAbsStitchList(const IDesign& design);

    // Empties the list and copies every stitch of the reader, from its first item on.
    // With release the reader is destroyed and null returned, otherwise it is returned.
    IIterator<CAbsStitch>* Assign(IIterator<CAbsStitch>* reader, bool release);

    size_t GetStitchCount() const { return size(); }
    // Nothing on an empty list.
    void pop_back()
    {
        if (!empty())
            std::list<CAbsStitch>::pop_back();
    }

    uint32_t m_counter = kCounterLimit;
};

} // namespace QorSoftware
