/*
 * Builds small in-memory designs from lists of points and reads their stitch positions back, for
 * both the sub-design and the older CSimpleDesign record. A test makes a point list with Square or
 * Zigzag, turns it into a design with Qh4Run or LegacyRun, and compares what Positions returns
 * with those points. Nothing is shared between calls: the builders hand back a fresh design that
 * the caller owns.
 */
#pragma once
// Small designs built by the splitter tests.
#include "Qh4/Emb/EmbSubDesign.h"
#include "StitchList/SimpleDesign.h"

#include <vector>

namespace QorSoftware::SplitTests {

using CommonTypes::PointI;
using Qh4::CEmbStitch;
using Qh4::EmbStitchType;

// The value r goes in both as the first colour argument and as decimal text, so Thread(10) and
// Thread(11) differ in both.
inline Qh4::CEmbThread Thread(uint8_t r)
{
    return Qh4::MakeEmbThread(r, 0, 0, 40, Qh4::MaterialType(0), "maker", std::to_string(r), "thread");
}

// A colour change at the first point, then plain stitches through the others.
inline std::unique_ptr<Qh4::CEmbSubDesign> Qh4Run(const std::vector<PointI>& points, int colours = 1)
{
    auto d = std::make_unique<Qh4::CEmbSubDesign>();
    // Only one colour change is added below, so a count above 1 lengthens the thread list (10, 11,
    // 12 and so on) without adding colour changes.
    for (int c = 0; c < colours; ++c)
        d->threads.push_back(Thread(uint8_t(10 + c)));
    // The list must hold at least one point, because front() on an empty vector is undefined.
    d->stitches.emplace_back(points.front(), EmbStitchType::ColourChange, false, true);
    for (size_t i = 1; i < points.size(); ++i)
        d->stitches.emplace_back(points[i], EmbStitchType::Stitch, false, true);
    return d;
}

inline std::vector<PointI> Positions(const Qh4::IEmbSubDesign& d)
{
    std::vector<PointI> out;
    d.VisitStitches([&](const CEmbStitch& s, unsigned, unsigned) {
        out.push_back(s.pt);
        return Qh4::IEmbSubDesign::VisitContinuation::Continue;
    });
    return out;
}

inline std::vector<CEmbStitch> Stitches(const Qh4::IEmbSubDesign& d)
{
    std::vector<CEmbStitch> out;
    d.VisitStitches([&](const CEmbStitch& s, unsigned, unsigned) {
        out.push_back(s);
        return Qh4::IEmbSubDesign::VisitContinuation::Continue;
    });
    return out;
}

inline CAbsStitch Abs(PointI p, EAbsStitchCommand command, uint32_t colour = 0, bool visible = true)
{
    CAbsStitch s;
    s.position = p;
    s.command = uint8_t(command);
    s.colourIndex = colour;
    s.visible = visible ? 1 : 0;
    return s;
}

inline std::unique_ptr<CSimpleDesign> LegacyRun(const std::vector<PointI>& points)
{
    auto d = std::make_unique<CSimpleDesign>();
    ColourData colour{};
    colour.colours[0] = 0x00112233;
    d->AddColourStitch(colour, points.front(), false);
    for (size_t i = 1; i < points.size(); ++i)
        d->AddStitch(Abs(points[i], EAbsStitchCommand::Stitch));
    return d;
}

inline std::vector<PointI> Positions(const IDesign& d)
{
    std::vector<CAbsStitch> stitches;
    ReadAllStitches(d, stitches);
    std::vector<PointI> out;
    for (const CAbsStitch& s : stitches)
        out.push_back(s.position);
    return out;
}

// The closed square with corners (x0, y0) and (x1, y1), clockwise on screen.
inline std::vector<PointI> Square(int x0, int y0, int x1, int y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
}

// A zigzag filling the rectangle column by column, 30 apart, stitches 40 apart.
inline std::vector<PointI> Zigzag(int x0, int y0, int x1, int y1)
{
    std::vector<PointI> out;
    bool up = false;
    // Zigzag(-200, -200, 200, 200) gives 14 columns, x = -200 to 190, of 11 points each. The edge
    // x1 is reached only when the width is a multiple of 30. Downward columns count from y0 and
    // upward ones from y1, so with a height of 450 a downward column ends 10 short of y1.
    for (int x = x0; x <= x1; x += 30, up = !up)
        for (int i = 0; i <= (y1 - y0) / 40; ++i)
            out.push_back({x, up ? y1 - i * 40 : y0 + i * 40});
    return out;
}

} // namespace QorSoftware::SplitTests
