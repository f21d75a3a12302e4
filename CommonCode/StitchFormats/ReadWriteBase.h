#pragma once
// What the class-based readers and writers (PES) share: private copies of several
// designs as legacy lists with their relative forms and overall extents.
#include "StitchFormats/PecStitchData.h"
#include "StitchFormats/PecThumbnails.h"
#include "StitchList/SimpleDesign.h"
#include "StitchFormats/Stitches.h"

#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace QorSoftware::StitchFormats {

class ISaveInformation;

// The extremes of a set of positions; empty (min above max) until one is added.
struct StitchBounds {
    long long minX = std::numeric_limits<long long>::max(), minY = std::numeric_limits<long long>::max();
    long long maxX = std::numeric_limits<long long>::min(), maxY = std::numeric_limits<long long>::min();
    bool Empty() const { return minX > maxX; }
    // What CSimpleDesign::GetDesignRectangle gives for these positions.
    RectI DesignRectangle() const;
};

// The relative form of one design: records from the design's origin, y up.
class CRelativeStitches {
public:
    struct ColInfo {
        int manufacturer = 1;
        unsigned colour = 0;
    };

    CRelativeStitches() = default;
    CRelativeStitches(const IDesign& design, bool noTrailingJump) { ConvertFromAbsolute(design, noTrailingJump, true); }

    // With bounds, the positions of a CSimpleDesign's stitches widen it; with inOrder,
    // whether its colour changes name its colour records in order, one each (as a
    // copy of it would).
    void ConvertFromAbsolute(const IDesign& design, bool noTrailingJump, bool stopsAsColourChanges,
                             StitchBounds* bounds = nullptr, bool* inOrder = nullptr);
    void StitchOutPut(int x0, int y0, int x1, int y1, std::uint8_t longType, std::uint8_t lastType, double maxLength);
    void SetColInfo(int i, unsigned colour, int manufacturer);
    RectI GetRect();
    int GetColorCount() const { return static_cast<int>(m_colours.size()); }
    unsigned GetColorRGB(int i) const { return i >= 0 && i < GetColorCount() ? m_colours[i].colour : 0; }
    // Type in bits 0-7, dx in 8-15, dy in 16-23; 0 outside.
    std::uint32_t GetStitch(int i) const;
    const StitchRecords& Records() const { return m_records; }
    const std::vector<ColInfo>& Colours() const { return m_colours; }
    void Rotate180();

private:
    StitchRecords m_records;
    std::vector<ColInfo> m_colours;
    int m_minX = 0, m_minY = 0, m_maxX = 0, m_maxY = 0;
};

class CBaseReadWrite {
public:
    CBaseReadWrite() = default;
    explicit CBaseReadWrite(const std::vector<std::shared_ptr<IDesign>>& designs);
    explicit CBaseReadWrite(const std::shared_ptr<IDesign>& design);
    explicit CBaseReadWrite(const IDesign& design);
    virtual ~CBaseReadWrite() = default;

    virtual int Save(IArchiverRetriever& out, const ISaveInformation* options, const IHusVipCodec* codec) = 0;
    virtual int Load(IArchiverStream& in, const DesignDecodingSupport& support, DesignInfo& info) = 0;

    void SetDefaultManufacturer(int m) { m_defaultManufacturer = m; }
    int GetDefaultManufacturer() const { return m_defaultManufacturer; }

    void CalculateRelativeStitches();
    void CalculateRelativeRect();
    // The records of a design being read, appended to its stitch and colour lists as
    // AddColourStitch / AddStitch of an empty CSimpleDesign would, without a call per
    // stitch; moves are negated when turned. current holds the position, colour index
    // and command. With bounds, the positions of the stitches appended widen it.
    void AppendRecordsAsStitches(const std::vector<CStitch>& records, bool turn, const std::vector<unsigned>& colours,
                                 CAbsStitch& current, bool addJumps, std::vector<CAbsStitch>& stitches,
                                 std::vector<ColourData>& colourList, StitchBounds* bounds = nullptr) const;
    void AddOutputDesign(const IDesign& design);
    // A design the reader built itself from its records (so a copy would be
    // the same list) is kept without a copy.
    void AddOutputDesign(std::unique_ptr<IDesign> design);
    void GetDesigns(std::vector<std::shared_ptr<IDesign>>& out) const;
    void GetDesign(IDesign& out) const;
    // What GetDesigns and GetDesign give, with the designs the reader built handed over
    // rather than copied (they are already what a copy of them is); the reader keeps
    // none of them afterwards.
    void TakeDesigns(std::vector<std::shared_ptr<IDesign>>& out);
    void TakeDesign(IDesign& out);
    void OffsetDesigns(int dx, int dy);
    RectI GetDesignRectangle() const;
    // GetDesignRectangle of design k, measured while it was converted where it could be.
    RectI DesignRectangle(size_t k) const;
    int GetDesignWidth() const;
    int GetDesignHeight() const;
    int GetMinX() const { return m_minX; }
    int GetMinY() const { return m_minY; }
    int GetMaxX() const { return m_maxX; }
    int GetMaxY() const { return m_maxY; }
    int GetColorCount() const;
    unsigned GetColorRGB(int i) const;
    int GetStitchCount() const;
    std::uint32_t GetStitch(int i) const;

protected:
    void AddDesign(const IDesign& design);
    // A CSimpleDesign is kept without a copy until it has to change (or its colour
    // changes do not name its records in order, which a copy would set right).
    void AddDesign(const std::shared_ptr<IDesign>& design);
    void OwnDesign(size_t k);
    // Appends a copy of design k.
    void GetDesigns(std::vector<std::shared_ptr<IDesign>>& out, size_t k) const;
    void ForgetDesigns();

    int m_defaultManufacturer = 0;
    std::vector<std::shared_ptr<IDesign>> m_designs;
    std::vector<bool> m_borrowed;
    std::vector<std::optional<RectI>> m_rects;
    std::vector<std::shared_ptr<CRelativeStitches>> m_relative;
    int m_minX = 0, m_minY = 0, m_maxX = 0, m_maxY = 0;
};

template <>
struct PecDesignAccess<CRelativeStitches> {
    static int Count(CRelativeStitches& d) { return static_cast<int>(d.Records().size()); }
    static CStitch At(CRelativeStitches& d, int i)
    {
        return i >= 0 && i < Count(d) ? d.Records()[static_cast<size_t>(i)] : CStitch{0x00, 0, 0};
    }
    static void Extents(CRelativeStitches& d, int& minX, int& minY, int& maxX, int& maxY)
    {
        const RectI r = d.GetRect();
        minX = r.left;
        minY = r.top;
        maxX = r.right;
        maxY = r.bottom;
    }
    static int ColourCount(CRelativeStitches& d) { return d.GetColorCount(); }
    static unsigned Colour(CRelativeStitches& d, int k) { return d.GetColorRGB(k); }
};

extern template void MakeCardBmp<CRelativeStitches>(CRelativeStitches&, int, int, int, int, int, int, int*, int*, bool,
                                                    std::uint8_t*, const int*, const int*);
extern template bool WriteDisplayData<CRelativeStitches>(CRelativeStitches&, int, int, bool, ByteWriter&, const int*,
                                                         const int*);
extern template bool SaveBrotherCardData<CRelativeStitches>(CRelativeStitches&, ByteWriter&, std::uint8_t*,
                                                            BrotherCardDataXyFlip, const int*, const int*);

} // namespace QorSoftware::StitchFormats
