#pragma once
// The legacy stitch list every machine-format reader produces and every writer
// consumes: absolute stitches with one command each, one colour record per colour
// block and a wide notes text.
#include "Fundamentals/CommonTypes.h"
#include "StitchList/ColourData.h"

#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace QorSoftware {

using CommonTypes::PointI;
using CommonTypes::RectI;

enum class EAbsStitchCommand : uint8_t {
    Stitch = 0,
    Jump = 1,
    ColourChange = 2,
    Stop = 3,
    Trim = 4,
};

struct CAbsStitch {
    PointI position;
    uint32_t colourIndex = 0;
    uint8_t command = 0;  // EAbsStitchCommand; other values are kept as they are
    uint8_t markFlag = 0; // the design model's selection mark
    uint8_t visible = 1;
};

struct IteratorOutOfBounds {};

template <class T>
class IIterator {
public:
    virtual void First() = 0;
    virtual void Next() = 0;
    virtual bool IsDone() const = 0;
    virtual T GetCurrentItem() const = 0;
    virtual void SetCurrentItem(const T& item) = 0;
    virtual ~IIterator() = default;
    void Release() { delete this; }
};

using StitchReader = std::unique_ptr<IIterator<CAbsStitch>>;

class IDesign {
public:
    virtual ~IDesign() = default;
    virtual void ClearOtherData() = 0;
    virtual void ClearStitchesAndColours() = 0;
    // Over every stitch whatever its command; an empty list gives an inverted
    // rectangle that any union replaces.
    virtual RectI GetDesignRectangle() const = 0;
    // Appends a colour-change stitch naming the next colour record, then the record.
    virtual void AddColourStitch(const ColourData& colour, const PointI& point, bool markFlag) = 0;
    virtual void AddStitch(const CAbsStitch& stitch) = 0;
    virtual void PopLastStitch() = 0;
    virtual unsigned long GetStitchCount() const = 0;
    virtual unsigned long GetColourCount() const = 0;
    virtual ColourData GetColour(unsigned long index) const = 0;
    virtual void SetColour(unsigned long index, const ColourData& colour) = 0;
    virtual std::wstring GetDesignNotes() const = 0;
    virtual void SetDesignNotes(const std::wstring& notes) = 0;
    virtual StitchReader GetStitchReader() = 0;
    virtual StitchReader GetStitchReader() const = 0;
    virtual StitchReader GetReverseStitchReader() = 0;
    virtual StitchReader GetReverseStitchReader() const = 0;
    virtual std::unique_ptr<IDesign> Clone() const = 0;
};

// Every stitch of a design, in order (a direct copy for CSimpleDesign).
void ReadAllStitches(const IDesign& design, std::vector<CAbsStitch>& out);

class CSimpleDesign : public IDesign {
public:
    struct BadAccess {};

    CSimpleDesign() { m_stitches.reserve(1024); }

    void ClearOtherData() override { m_notes.clear(); }
    void ClearStitchesAndColours() override
    {
        m_stitches.clear();
        m_colours.clear();
    }
    RectI GetDesignRectangle() const override;
    void AddColourStitch(const ColourData& colour, const PointI& point, bool markFlag) override;
    void AddStitch(const CAbsStitch& stitch) override { m_stitches.push_back(stitch); }
    void PopLastStitch() override;
    unsigned long GetStitchCount() const override { return m_stitches.size(); }
    unsigned long GetColourCount() const override { return m_colours.size(); }
    // Throws BadAccess when there is no colour record, std::out_of_range for an index
    // beyond the list.
    ColourData GetColour(unsigned long index) const override;
    void SetColour(unsigned long index, const ColourData& colour) override;
    std::wstring GetDesignNotes() const override { return m_notes; }
    void SetDesignNotes(const std::wstring& notes) override { m_notes = notes; }
    StitchReader GetStitchReader() override;
    StitchReader GetStitchReader() const override;
    StitchReader GetReverseStitchReader() override;
    StitchReader GetReverseStitchReader() const override;
    std::unique_ptr<IDesign> Clone() const override { return std::make_unique<CSimpleDesign>(*this); }
    // Direct read access for bulk converters (readers and writers of large designs).
    const std::vector<CAbsStitch>& GetStitches() const { return m_stitches; }
    void Reserve(size_t stitches) { m_stitches.reserve(stitches); }
    // What AddColourStitch / AddStitch give for each of [first, last), colour changes
    // taking the next record (a default one past the end), without a call per stitch.
    void AppendStitchList(const CAbsStitch* first, const CAbsStitch* last, const std::vector<ColourData>& colours);
    // The same for the whole of a list whose colour changes already name their records
    // in order with no mark (as the readers make them): an empty design takes the two
    // lists without a copy.
    void AppendStitchList(std::vector<CAbsStitch>&& stitches, std::vector<ColourData>&& colours);
    // The design itself when it is exactly a CSimpleDesign (whose virtuals are these).
    static CSimpleDesign* AsPlain(IDesign& design);
    static const CSimpleDesign* AsPlain(const IDesign& design);

    // Writes every colour record, in order.
    template <class Out>
    static void GrabColours(const IDesign& design, Out out)
    {
        for (unsigned long i = 0; i < design.GetColourCount(); ++i)
            *out++ = design.GetColour(i);
    }

    // Operations on any legacy design, through its virtual interface.
    static void Copy(const IDesign& source, IDesign& destination, bool withNotes);
    static void MergeDesign(IDesign& destination, const IDesign& source, bool mergeNotes, bool joinSameColour);
    static void Offset(IDesign& design, int dx, int dy);
    static void RotateDesign(IDesign& design, PointI centre, double angle);
    // Appends to out the stitches that split from -> to into pieces of at most
    // maxLength, copying out's last stitch; nothing when out is empty.
    static void AddSplitStitches(PointI from, PointI to, char innerCommand, char lastCommand, double maxLength,
                                 std::vector<CAbsStitch>& out, std::vector<PointI>* scratch);
    static void StitchOutPut(PointI to, char innerCommand, char lastCommand, double maxLength, IDesign& design);
    static void StitchesOutPut(const std::vector<PointI>& points, char innerCommand, char lastCommand,
                               double maxLength, IDesign& design);
    static void AddNeedlePoint(PointI point, IDesign& design, bool skipWhenThere, bool visible, bool markFlag);
    // Rebuilds the stitch list from [first, last) over the design's own colour records.
    template <class It>
    static void AssignStitchesUsingExistingColours(IDesign& design, It first, It last)
    {
        std::vector<ColourData> colours;
        GrabColours(design, std::back_inserter(colours));
        design.ClearStitchesAndColours();
        size_t next = 0;
        for (It it = first; it != last; ++it) {
            const CAbsStitch& s = *it;
            if (s.command == uint8_t(EAbsStitchCommand::ColourChange)) {
                if (next >= colours.size())
                    break; // more colour changes than records: out of contract, stop
                design.AddColourStitch(colours[next++], s.position, s.markFlag != 0);
            } else {
                design.AddStitch(s);
            }
        }
    }

private:
    std::vector<CAbsStitch> m_stitches;
    std::vector<ColourData> m_colours;
    std::wstring m_notes;
};

} // namespace QorSoftware
