/*
 * Builds small embroidery designs in memory and reads them back as plain vectors that tests can
 * compare. A chained builder appends colour changes, stitches and commands to one design, then
 * gives it away either bare or wrapped for the editor. The readers go straight to the stitch array
 * of the concrete design class, except for the one that walks a single colour block through the
 * interface.
 */
#pragma once
// Small stitch-editor designs built by the tests.
#include "Qh4/Emb/EmbSubDesign.h"
#include "StEdCommon/Algorithms/StitchPositions.h"
#include "StEdCommon/ZudizoRuzodeDesign.h"

#include <memory>
#include <string>
#include <vector>

namespace QorSoftware::StEdTests {

using CommonTypes::PointI;
using Qh4::CEmbStitch;
using Qh4::CEmbSubDesign;
using Qh4::CEmbThread;
using Qh4::EmbStitchType;
using StitchEditing::CZudizoRuzodeDesign;

// The serial number is 1000 + n, so tests can tell which thread a block has: Thread(2) is "1002".
// The colour values wrap at 256, as with n = 7, where 280 is kept as 24.
inline CEmbThread Thread(int n)
{
    return Qh4::MakeEmbThread(uint8_t(n * 40), uint8_t(255 - n * 30), uint8_t(n * 7), 40, Qh4::MaterialType::Rayon,
                              "Test", std::to_string(1000 + n), "Thread " + std::to_string(n));
}

class DesignBuilder {
public:
    // A colour change opening a block of thread n.
    DesignBuilder& Colour(int n, PointI p = {0, 0})
    {
        m_design->AddColourStitch(Thread(n), p, false, true);
        return *this;
    }
    DesignBuilder& Colour(const CEmbThread& thread, PointI p)
    {
        m_design->AddColourStitch(thread, p, false, true);
        return *this;
    }
    DesignBuilder& Stitch(int x, int y, bool visible = true)
    {
        m_design->AddStitch(CEmbStitch({x, y}, EmbStitchType::Stitch, false, visible));
        return *this;
    }
    DesignBuilder& Command(EmbStitchType type, int x, int y)
    {
        m_design->AddStitch(CEmbStitch({x, y}, type, false, true));
        return *this;
    }
    // count stitches along x from (x0, y) every step.
    DesignBuilder& Run(int count, int x0, int y, int step = 10)
    {
        for (int i = 0; i < count; ++i)
            Stitch(x0 + i * step, y);
        return *this;
    }
    // Moves the design out and leaves the builder empty, so this or Design() comes last and is
    // called once.
    std::unique_ptr<CEmbSubDesign> Take() { return std::move(m_design); }
    CZudizoRuzodeDesign Design()
    {
        std::unique_ptr<Qh4::IEmbSubDesign> d = std::move(m_design);
        return CZudizoRuzodeDesign(std::move(d));
    }

private:
    std::unique_ptr<CEmbSubDesign> m_design = std::make_unique<CEmbSubDesign>();
};

// The cast is unchecked: subDesign must hold a CEmbSubDesign, as it does when it comes from
// DesignBuilder.
inline CEmbSubDesign& Sub(CZudizoRuzodeDesign& d) { return static_cast<CEmbSubDesign&>(*d.subDesign); }
inline const CEmbSubDesign& Sub(const CZudizoRuzodeDesign& d) { return static_cast<const CEmbSubDesign&>(*d.subDesign); }

inline std::vector<uint32_t> SelectedIndices(const CZudizoRuzodeDesign& d)
{
    std::vector<uint32_t> out;
    const auto& st = Sub(d).stitches;
    for (size_t i = 0; i < st.size(); ++i)
        if (st[i].selected)
            out.push_back(uint32_t(i));
    return out;
}

inline std::vector<PointI> Positions(const CZudizoRuzodeDesign& d)
{
    std::vector<PointI> out;
    for (const auto& s : Sub(d).stitches)
        out.push_back(s.pt);
    return out;
}

inline size_t CountOfType(const CZudizoRuzodeDesign& d, EmbStitchType type)
{
    size_t n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const auto& s : Sub(d).stitches)
        n += s.stitchType == type;
    return n;
}

inline std::vector<EmbStitchType> Types(const CZudizoRuzodeDesign& d)
{
    std::vector<EmbStitchType> out;
    for (const auto& s : Sub(d).stitches)
        out.push_back(s.stitchType);
    return out;
}

// The stitches of one colour block, in order.
inline std::vector<CEmbStitch> StitchesOfBlock(const Qh4::IEmbSubDesign& d, uint32_t wanted)
{
    std::vector<CEmbStitch> out;
    StEdAlgorithms::WalkPositions(d, [&](const CEmbStitch& s, uint32_t, uint32_t block) {
        if (block == wanted)
            out.push_back(s);
        // Turns false at the first stitch of a later block, since nothing after it can belong to
        // the wanted one.
        return block <= wanted;
    });
    return out;
}

} // namespace QorSoftware::StEdTests
