#pragma once
// A linked list of legacy stitches that keeps its count: the working copy of a stitch
// list for algorithms that insert and remove stitches in the middle.
#include "StitchFormats/SimpleDesign.h"

#include <cstddef>
#include <list>

namespace QorSoftware {

class CAbsStitchList {
public:
    using iterator = std::list<CAbsStitch>::iterator;
    using const_iterator = std::list<CAbsStitch>::const_iterator;

    CAbsStitchList() = default;
    // Every stitch of the design, in sewing order.
    explicit CAbsStitchList(const IDesign& design);

    void push_back(const CAbsStitch& stitch)
    {
        m_stitches.push_back(stitch);
        ++m_count;
    }
    void pop_back()
    {
        if (m_count == 0)
            return;
        m_stitches.pop_back();
        --m_count;
    }
    iterator insert(iterator before, const CAbsStitch& stitch)
    {
        ++m_count;
        return m_stitches.insert(before, stitch);
    }
    iterator erase(iterator at)
    {
        --m_count;
        return m_stitches.erase(at);
    }
    void clear()
    {
        m_stitches.clear();
        m_count = 0;
    }
    size_t GetStitchCount() const { return m_count; }
    bool empty() const { return m_count == 0; }
    CAbsStitch& back() { return m_stitches.back(); }
    const CAbsStitch& back() const { return m_stitches.back(); }
    iterator begin() { return m_stitches.begin(); }
    iterator end() { return m_stitches.end(); }
    const_iterator begin() const { return m_stitches.begin(); }
    const_iterator end() const { return m_stitches.end(); }

private:
    std::list<CAbsStitch> m_stitches;
    size_t m_count = 0;
};

} // namespace QorSoftware
