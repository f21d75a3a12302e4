/*
 * Design builds a shape list from text and passes MakeForTests as the factory, so the list holds
 * Scripted objects wherever the text names a type other than a colour change. A test then reaches
 * an object through At, fills in its stitches and colours, and runs the stitching under test.
 * CreateStitches replays that script into the context, and Dump turns the resulting sub-design
 * into a string that can be compared in one assertion.
 */
#pragma once
// Objects whose stitches a test writes out, lists of them in the design text form,
// and a one-line dump of a sub-design's stitches.
#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/ObjectViews.h"
#include "CanFileManager/ShapeListTextForm.h"
#include "CanFileManager/tests/FakeObjects.h"
#include "Qh4/Emb/EmbSubDesign.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace PipelineFakes {

using namespace ShapeListObjects;
using QorSoftware::Qh4::CEmbStitch;
using QorSoftware::Qh4::CEmbThread;
using QorSoftware::Qh4::EmbStitchType;

inline CEmbStitch N(int x, int y) { return CEmbStitch({x, y}, EmbStitchType::Stitch, true, true); }
inline CEmbStitch C(int x, int y) { return CEmbStitch({x, y}, EmbStitchType::ColourChange, true, true); }
inline CEmbStitch S(int x, int y) { return CEmbStitch({x, y}, EmbStitchType::Stop, true, true); }
inline CEmbStitch T(int x, int y) { return CEmbStitch({x, y}, EmbStitchType::Trim, true, true); }
inline CEmbStitch A(int x, int y) { return CEmbStitch({x, y}, EmbStitchType::Applique, true, true); }

// Only the serial number is set, because that is the part of a thread Dump prints after a colour
// change.
inline CEmbThread Thread(const std::string& code)
{
    CEmbThread t;
    t.serialNumber = code;
    return t;
}

// Writes its script's stitches and colours into its buffer when stitched.
class Scripted : public FakeObjects::Plain<ObjectTypes::RunningStitch>, public ISatinPatternView {
public:
    explicit Scripted(ObjectTypes t) : type(t) {}
    ObjectTypes type;
    std::vector<CEmbStitch> stitches;
    std::vector<CEmbThread> colours;
    uint32_t satinPattern = 0;
    PointI last{0, 0};
    uint64_t load = 0; // busy work per stitching, for timing runs
    // Mutable because CreateStitches is const, and atomic so that objects stitched from several
    // threads still count correctly.
    mutable std::atomic<int> runs{0};

    ObjectTypes ObjectName() const override { return type; }
    uint32_t GetSatinPatternNumber() const override { return satinPattern; }
    const PointI* GetLastPoint(std::string*) const override { return &last; }
    void CreateStitches(ICreateStitchesContext& context) const override
    {
        SetDirty(false);
        GetStitchBuffer()->Clear();
        // The push and pop must enclose the adds, so that the stitches and colours are added while
        // this object is the current one.
        context.PushCurrentObject(this);
        for (const auto& s : stitches)
            context.Add(s);
        for (const auto& c : colours)
            context.Add(c);
        context.PopCurrentObject();
        // Volatile keeps the optimiser from dropping the loop, whose sum nobody reads. Unsigned
        // overflow wraps, so a large load is well defined.
        volatile uint64_t sink = 0;
        for (uint64_t i = 0; i < load; ++i)
            sink = sink + i * i;
        ++runs;
    }
};

// Colour changes are real; everything else is scripted.
inline std::unique_ptr<MyObject> MakeForTests(ObjectTypes type)
{
    if (type == ObjectTypes::NoObject)
        return nullptr;
    if (type == ObjectTypes::ColourStitch)
        return std::make_unique<SColourStitch>();
    return std::make_unique<Scripted>(type);
}

inline std::unique_ptr<CShapeList> Design(const std::string& text, const std::vector<std::string>& groups = {},
                                          const std::vector<std::string>& codes = {})
{
    return MakeDesignByStrT(text, groups, codes, MakeForTests);
}

// The pointers are borrowed from the list and must not outlive its entries.
inline std::vector<const MyObject*> Objects(const CShapeList& list)
{
    std::vector<const MyObject*> v;
    for (const auto& e : list.entries())
        v.push_back(e->object.get());
    return v;
}

// The index is not checked, so it must be below the number of entries. An object of another type
// than O makes the reference cast throw std::bad_cast.
template <class O = Scripted>
O& At(CShapeList& list, size_t i)
{
    auto it = list.entries().begin();
    std::advance(it, std::ptrdiff_t(i));
    return dynamic_cast<O&>(*(*it)->object);
}

// "n1,2 c3,4:code s... t... a..." for normal, colour change (with its thread's code),
// stop, trim and appliqué stitches.
inline std::string Dump(const QorSoftware::Qh4::IEmbSubDesign& d)
{
    std::string out;
    d.VisitStitches([&](const CEmbStitch& s, unsigned, unsigned colour) {
        static const char kinds[] = "ncsta";
        if (!out.empty())
            out += ' ';
        // The letter is picked by the numeric stitch type, so the string has to follow the order
        // of the enum. A value above 4 also prints as "a".
        out += kinds[std::min<unsigned>(unsigned(s.stitchType), 4)];
        out += std::to_string(s.pt.x) + "," + std::to_string(s.pt.y);
        // A colour index with no thread behind it prints as "?" instead of reading past the
        // colours.
        if (s.stitchType == EmbStitchType::ColourChange)
            out += ":" + (colour < d.GetColourCount() ? d.GetColour(colour).serialNumber : std::string("?"));
        return QorSoftware::Qh4::IEmbSubDesign::VisitContinuation::Continue;
    });
    return out;
}

} // namespace PipelineFakes
