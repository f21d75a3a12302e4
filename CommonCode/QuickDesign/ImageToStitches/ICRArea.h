#pragma once
// One colour area of a labelled picture as horizontal pixel runs, with its box, pixel
// count and the marks of the merging steps; it turns into a one-bit bitmap and an
// image-area record. CFindInBitmap picks the area's first interior pixel.
#include "QuickDesign/ImageToStitches/ImageArea.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace QorSoftware::Graphics {

class CICRArea {
public:
    struct CICRHorizontalLine {
        uint32_t column = 0;
        uint32_t row = 0;
        uint32_t length = 0;
        // By row alone: runs of one row are equivalent.
        friend bool operator<(const CICRHorizontalLine& a, const CICRHorizontalLine& b) { return a.row < b.row; }
    };
    using Runs = std::vector<CICRHorizontalLine>;

    CICRArea() = default;
    explicit CICRArea(uint32_t label) : colourLabel(label) {}

    void InsertLine(const CICRHorizontalLine& run);
    void ReserveRuns(size_t count) { m_runs.reserve(count); }
    // Copies the other area's runs in, keeping this area's runs in row order.
    void AddArea(const CICRArea& other);
    // AddArea without the copy: box and pixel count grow now, the runs join in the
    // same order the next time this area's runs are read, so an area passed along a
    // chain of merges is copied once. `other` must outlive that read unchanged (a
    // merged area is never changed again).
    void TakeOver(const CICRArea& other);
    // Same label and merged and background marks, no layer mark, the runs in row order.
    std::unique_ptr<CICRArea> Clone() const;
    // True when a run of one and a run of the other lie in the same or adjacent rows
    // and share a column.
    bool IsCloseArea(const CICRArea& other) const;

    // Narrows [first, last) over row-ordered runs to the rows near top and bottom.
    static void FindCloseTopBottomLine2(uint32_t top, uint32_t bottom, const Runs& runs, Runs::const_iterator& first,
                                        Runs::const_iterator& last);
    void FindCloseTopBottomLine(uint32_t top, uint32_t bottom, const Runs& runs, Runs::const_iterator& first,
                                Runs::const_iterator& last) const;

    // The area as a bitmap of its box; with a record, its startPixel (first pixel
    // drawn, local) and pixelCount are set.
    void ConvertTo(std::unique_ptr<BWMap>& bitmap, CImageArea* record) const;
    // The image-area record of the area.
    bool ConvertTo(std::unique_ptr<CImageArea>& record) const;

    // Sorts the runs by row, then column, and marks them in row order.
    void SortRuns();
    // The runs in their stored order.
    const Runs& GetRuns() const
    {
        Settle();
        return m_runs;
    }
    // The runs in no particular order, for work that does not depend on it.
    const Runs& UnorderedRuns() const
    {
        Gather();
        return m_runs;
    }
    size_t RunCount() const
    {
        Gather();
        return m_runs.size();
    }

    uint32_t colourLabel = 0;
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;  // one past the last column
    int32_t bottom = 0; // one past the last row
    bool inRowOrder = false;
    uint64_t pixelCount = 0;
    bool merged = false;
    bool background = false;
    bool layer = false;

private:
    void Grow(const CICRHorizontalLine& run);
    // Taken-over runs wait behind the ordered ones and are merged in when the order is
    // next needed: an area that takes over many small ones pays once, not per merge.
    void Settle() const;
    // Appends the runs of the areas taken over, depth first in the order taken: what
    // AddArea at each take-over would have appended.
    void Gather() const;

    mutable Runs m_runs;
    mutable std::vector<const CICRArea*> m_takenOver;
    mutable size_t m_settled = 0; // with inRowOrder, m_runs[0, m_settled) is ordered
};

class CFindInBitmap {
public:
    explicit CFindInBitmap(const BWMap* bitmap) : m_bitmap(bitmap) {}
    // The first pixel, row by row from the top, whose 3 x 3 neighbourhood is all set.
    bool Run(PointI& found);
    void ShiftWindow(bool reload);

private:
    uint8_t m_window[9] = {};
    int32_t m_x = -1;
    int32_t m_y = -1;
    const BWMap* m_bitmap;
};

} // namespace QorSoftware::Graphics
