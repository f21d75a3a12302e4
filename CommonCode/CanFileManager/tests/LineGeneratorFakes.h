/*
 * Replaces the generators that lines, borders, fills and satin areas use, so a test sees what was
 * asked and decides what comes back. A fake registers itself in its constructor, as a shared
 * instance or as a factory making one worker per client, and its destructor clears the
 * registration. Requests are copied into public members; answers are public fields to set before
 * stitching. The registration holds a bare this pointer, so a fake must stay alive and in place
 * while objects are sewn, and clearing it does not bring back an earlier fake of the same kind.
 */
#pragma once
// Stand-ins for the line and motif generators of the subsystems above the object
// core: they record what they are asked and answer simple, predictable results.
#include "CanFileManager/BorderMaker.h"
#include "CanFileManager/ContinuousColumn.h"
#include "CanFileManager/CreateStitches/CreateStitchesContext.h"
#include "CanFileManager/CreateStitches/CurveRep.h"
#include "CanFileManager/CreateStitches/PatternFill.h"
#include "CanFileManager/CreateStitches/SatinArea.h"
#include "CanFileManager/DesignObjectsFillType.h"
#include "CanFileManager/LineGenerators.h"
#include "CanFileManager/LineObjects.h"

#include <functional>
#include <memory>
#include <vector>

namespace FakeGenerators {

using namespace ShapeListObjects;
using QorSoftware::Qh4::CEmbStitch;
using QorSoftware::Qh4::EmbStitchType;

// Lines fills this by position, so the field order has to match the braces in RunDblTripleStitch.
struct RunCall {
    uint32_t stitchLength;
    ERunType type;
    uint32_t zigzagWidth;
    bool linking;
    CCurveRep::PointsAndFlags curve = {}; // the program curve run along
};

// Sizes as they were on entry to Emboss, before it takes anything out of the context.
struct EmbossCall {
    uint32_t points;
    int64_t stitches;
    int64_t colours;
};

class Lines : public ILineGenerators {
public:
    Lines() { SetLineGenerators(this); }
    ~Lines() override { SetLineGenerators(nullptr); }

    // One stitch per program-curve point.
    void RunDblTripleStitch(ICreateStitchesContext& ctx, CCurveRep& rep, uint32_t length, ERunType type,
                            DoubleParams params) override
    {
        // Recorded before stitches are added, so a curve without points still leaves an entry in
        // runs.
        runs.push_back({length, type, params.zigzagWidth, params.linking, rep.AsQorCurve()});
        for (const PointI& p : rep.AsQorCurve().first)
            ctx.Add(CEmbStitch(p, EmbStitchType::Stitch, true, true));
    }
    // The line's own points: the cut path is the line.
    std::vector<PointI> RunningStitchWithTabs(const PointI* points, PointTypeView, uint32_t count, uint32_t,
                                              bool, int32_t half, int32_t tab, int32_t) override
    {
        // Half is stored as the caller worked it out: a tab distance of 301 arrives as {150, 301},
        // which shows the rounding down.
        tabs.push_back({half, tab});
        return std::vector<PointI>(points, points + count);
    }
    void RunningStitchFromPixelLine(const PointI* pixels, uint64_t count, uint32_t, std::vector<PointI>& out,
                                    bool) override
    {
        // The pixels come back unthinned, and assign replaces whatever out held before.
        out.assign(pixels, pixels + count);
    }
    // Takes the stitches out of the recent lists and adds them again one unit to the right.
    void Emboss(ICreateStitchesContext& ctx, const PointI*, const int32_t*, uint32_t count,
                std::vector<CEmbStitch> stitches, std::vector<QorSoftware::Qh4::CEmbThread> colours) override
    {
        // Stitches and colours are by-value parameters, so the pops below cannot disturb them. The
        // colours are taken out and not added again; the stitches return with x raised by one, 10
        // becoming 11, which lets a test tell embossed stitches from the first ones.
        embosses.push_back({count, int64_t(stitches.size()), int64_t(colours.size())});
        ctx.PopRecentStitches(stitches.size());
        ctx.PopRecentColours(colours.size());
        for (auto s : stitches) {
            s.pt.x += 1;
            ctx.Add(s);
        }
    }

    // Recorded only: the column adds no stitches.
    void ColumnStitch(ICreateStitchesContext&, const PointI (&p)[4], uint32_t density, uint32_t pattern) override
    {
        // An array cannot initialise a vector directly, so the four corners are listed one by one.
        columns.push_back({{p[0], p[1], p[2], p[3]}, density, pattern});
    }

    struct ColumnStitchCall {
        std::vector<PointI> points;
        uint32_t density, pattern;
    };
    // Entries pile up over the fake's lifetime, so index n is the run asked for at step n, counted
    // from 0, whichever object asked.
    std::vector<RunCall> runs;
    std::vector<ColumnStitchCall> columns;
    std::vector<std::pair<int32_t, int32_t>> tabs;
    std::vector<EmbossCall> embosses;
};

class Motifs : public MotifRun::IMotifRunGenerator {
public:
    Motifs() { MotifRun::SetMotifRunGenerator(this); }
    ~Motifs() override { MotifRun::SetMotifRunGenerator(nullptr); }

    // Looks the motif up through the source it is given, notes the settings, then answers from
    // succeed and result. The fields hold the latest call and are overwritten by the next.
    bool GenerateMotifRunningLine(const SMotifLine& line, CCurveRep&, MotifRun::IGetMotifByID& source,
                                  std::vector<PointI>& out, bool fitSpacing, MotifRun::EQorCurveHandling, double,
                                  const MiteredEndParams* front, const MiteredEndParams* back) override
    {
        // True when the source really returned a motif, so a test can tell a working lookup from
        // one that answered null.
        asked = source.GetMotifByID({1, line.motifId}, false) != nullptr;
        this->fitSpacing = fitSpacing;
        // 255 stands for a missing front end, which keeps it apart from kind 0. A missing back end
        // gives angle 0 and looks the same as a real angle of 0.
        frontKind = front ? front->kind : 255;
        backAngle = back ? back->angle : 0;
        // On failure out keeps what the caller had in it; the notes above have been taken by then.
        if (!succeed)
            return false;
        out = result;
        return true;
    }

    bool succeed = true;
    std::vector<PointI> result;
    bool asked = false;
    bool fitSpacing = false;
    uint8_t frontKind = 0;
    uint32_t backAngle = 0;
};

// Filled in two steps by one worker: SetupPoints sets the fields down to underlay, MakeBorder adds
// the ends. An empty optional means the caller passed no parameters for that end.
struct BorderCall {
    std::vector<PointI> points;
    std::vector<int32_t> types;
    int32_t width = 0;
    int32_t density = 0;
    MotifRun::EQorCurveHandling handling{};
    uint32_t underlay = 0;
    QorSoftware::optional<MiteredEndParams> front, back;
};

// Every border maker made while it lives records its set-up and answers `needles`.
class Borders {
public:
    Borders()
    {
        // The factory captures this, and each worker it makes keeps a reference to the owner, so
        // border makers must not be used after this object is gone.
        QorSoftware::CBorderMaker::Install([this] { return std::make_unique<Impl>(*this); });
    }
    // An empty factory takes the place of the lambda, whose captured this would otherwise dangle.
    ~Borders() { QorSoftware::CBorderMaker::Install({}); }

    std::vector<BorderCall> calls;
    std::vector<PointI> needles;

private:
    class Impl : public QorSoftware::CBorderMaker::IImpl {
    public:
        explicit Impl(Borders& owner) : m_owner(owner) {}
        void SetupPoints(const PointI* points, const int32_t* types, int32_t count, int32_t width, int32_t density,
                         MotifRun::EQorCurveHandling handling, uint32_t underlay) override
        {
            // The arrays belong to the caller, so they are copied here; MakeBorder runs later and
            // reads the copies.
            m_call.points.assign(points, points + count);
            m_call.types.assign(types, types + count);
            m_call.width = width;
            m_call.density = density;
            m_call.handling = handling;
            m_call.underlay = underlay;
        }
        std::vector<PointI> MakeBorder(const QorSoftware::optional<MiteredEndParams>& front,
                                       const QorSoftware::optional<MiteredEndParams>& back) override
        {
            m_call.front = front;
            m_call.back = back;
            // The entry appears here and not in SetupPoints, so a border that was set up but not
            // made leaves no trace. Making it twice records the same set-up twice, with the ends
            // of each request.
            m_owner.calls.push_back(m_call);
            return m_owner.needles;
        }

    private:
        Borders& m_owner;
        BorderCall m_call;
    };
};

// What a fill looked like when its stitching was asked for. The markers are kept as a count, not
// as values.
struct FillCall {
    std::vector<PointI> points; // the scaled contours
    std::vector<int32_t> types;
    std::vector<int32_t> counts;
    int32_t angle = 0;
    uint32_t underlay = 0, compensation = 0, pattern = 0;
    int32_t gradientType = 0, overallDensity = 0;
    size_t markers = 0;
    PointI tile;
    PointI start; // the scaled start point
    size_t stitchesBefore = 0;
};

// Records the fill's set-up and adds `needles` as normal stitches.
class PatternFills : public IPatternFillStitching {
public:
    PatternFills() { SetPatternFillStitching(this); }
    ~PatternFills() override { SetPatternFillStitching(nullptr); }

    void CreateStitches(const SFillStitch& fill, ICreateStitchesContext& ctx) override
    {
        FillCall c;
        // Goes through the context's scale, so with a scale of 2 in x the recorded points have
        // doubled x values and cannot be compared with the unscaled outline.
        PrepareScaledShapeInfo(c.points, c.types, c.counts, ctx.GetSx(), ctx.GetSy(), *fill.Shape());
        c.angle = fill.angle;
        c.underlay = fill.underlay;
        c.compensation = fill.compensation;
        c.pattern = fill.pattern;
        c.gradientType = fill.densityData.mode;
        c.overallDensity = fill.densityData.baseDensity;
        c.markers = fill.densityData.markers.size();
        c.tile = fill.tileBitmapPoint;
        const auto& outline = fill.Shape()->outline->points;
        // An empty outline has no start point to look up; start then keeps its initial value.
        if (!outline.empty()) {
            const auto scaled = fill.Shape()->outline->GetScaledPoints(ctx.GetSx(), ctx.GetSy());
            // The start index refers to the unscaled outline, so it fits here because scaling
            // keeps the points in order.
            c.start = scaled[size_t(fill.Shape()->CheckedStartIndex())];
        }
        // Taken before the needles are added, so it counts what was sewn ahead of the fill, such
        // as an underlay.
        c.stitchesBefore = ctx.StitchesInCurrentObject();
        calls.push_back(c);
        for (const PointI& p : needles)
            ctx.Add(CEmbStitch(p, EmbStitchType::Stitch, true, true));
    }

    std::vector<FillCall> calls;
    std::vector<PointI> needles;
};

// densityData serves to check whether, and which, settings were passed. Read the values from
// densityCopy, because the pointer may outlive its target.
struct ColumnCall {
    std::vector<PointI> points;
    std::vector<int32_t> types;
    int32_t density = 0, pattern = 0;
    QorSoftware::optional<uint32_t> section;
    const Properties::FillDensityData2* densityData = nullptr;
    QorSoftware::optional<Properties::FillDensityData2> densityCopy; // *densityData, kept
};

class Columns : public IContinuousColumn {
public:
    Columns() { SetContinuousColumn(this); }
    ~Columns() override { SetContinuousColumn(nullptr); }

    void ContinuousColumn(ICreateStitchesContext& ctx, const PointI* points, const int32_t* types, int32_t count,
                          int32_t density, int32_t pattern, QorSoftware::optional<uint32_t> section,
                          const Properties::FillDensityData2* densityData) override
    {
        // The closing braces leave densityCopy empty; it is filled below when there are settings,
        // so an empty copy means a null pointer came in.
        calls.push_back({std::vector<PointI>(points, points + count), std::vector<int32_t>(types, types + count),
                         density, pattern, section, densityData, {}});
        if (densityData)
            calls.back().densityCopy = *densityData;
        for (const PointI& p : needles)
            ctx.Add(CEmbStitch(p, EmbStitchType::Stitch, true, true));
    }

    std::vector<ColumnCall> calls;
    std::vector<PointI> needles;
};

// Every satin area state made while it lives answers edge points from `edge`,
// finds `found` under a drawn line, judges layouts by `linesOK` and moves line ends
// to the drawn point; the outlines it was told about are recorded.
class SatinAreaGeometry {
public:
    SatinAreaGeometry()
    {
        CSatinArea_Impl::Install([this] { return std::make_unique<Impl>(*this); });
    }
    ~SatinAreaGeometry() { CSatinArea_Impl::Install({}); }

    // The x value encodes the question: segment 2 at fraction 0.5 gives 2 * 100 + 50 = 250, while
    // y stays 7. Fraction 1 of segment 2 equals fraction 0 of segment 3, both 300.
    std::function<PointI(int32_t, double)> edge = [](int32_t segment, double fraction) {
        return PointI{segment * 100 + int32_t(fraction * 100), 7};
    };
    QorSoftware::optional<SatinAreaDirectionLine> found;
    bool linesOK = true;
    std::vector<std::vector<PointI>> outlines;
    int setOnePointCalls = 0;

private:
    class Impl : public CSatinArea_Impl::IImpl {
    public:
        explicit Impl(SatinAreaGeometry& owner) : m_owner(owner) {}
        void MarkPixelLineAsOld(const PointI* points, const int32_t*, int32_t first, int32_t count) override
        {
            // Takes the part of the outline from first on: first 2 and count 3 store points 2, 3
            // and 4. Null points make an empty entry, so the call still shows in outlines.
            m_owner.outlines.emplace_back(points ? points + first : nullptr,
                                          points ? points + first + count : nullptr);
        }
        PointI GetEdgePoint(int32_t segment, double fraction) override { return m_owner.edge(segment, fraction); }
        QorSoftware::optional<SatinAreaDirectionLine> FindDirectionLine(const PointI&, const PointI&) override
        {
            return m_owner.found;
        }
        bool AreDirectionLinesOK(const std::vector<SatinAreaDirectionLine>&) override { return m_owner.linesOK; }
        EMoved SetOnePoint(std::vector<SatinAreaDirectionLine>& lines, int32_t line, const PointI& point,
                           int32_t end) override
        {
            // End 0 moves point1, another value moves point2. The line index is not checked, so it
            // must lie within lines.
            ++m_owner.setOnePointCalls;
            (end == 0 ? lines[size_t(line)].point1 : lines[size_t(line)].point2) = point;
            return EMoved::ToCheck;
        }
        // A clone shares the owner, so copies of an area read the same answers and record into the
        // same lists.
        std::unique_ptr<IImpl> Clone() const override { return std::make_unique<Impl>(m_owner); }

    private:
        SatinAreaGeometry& m_owner;
    };
};

struct SatinAreaCall {
    std::vector<PointI> points;
    std::vector<int32_t> types;
    std::vector<SatinAreaDirectionLine> lines;
    uint32_t pattern = 0;
    bool hasStitchManager = false;
};

// Records the satin area generator's input and answers `result`.
class SatinAreaLines : public ISatinAreaStitchShape {
public:
    SatinAreaLines() { SetSatinAreaStitchShape(this); }
    ~SatinAreaLines() override { SetSatinAreaStitchShape(nullptr); }

    void StitchShape(std::vector<std::vector<PointI>>& lines, const PointI* points, const int32_t* types,
                     int32_t count, const SSatinArea&, const std::vector<SatinAreaDirectionLine>& directionLines,
                     const CStitchManager::PatternInfo& pattern, bool) override
    {
        // The pattern's context is reduced to whether it was there, so no pointer is kept after
        // the call.
        calls.push_back({std::vector<PointI>(points, points + count), std::vector<int32_t>(types, types + count),
                         directionLines, uint32_t(pattern.pattern), pattern.context != nullptr});
        // Replaces the caller's lines; an empty result therefore means no lines at all.
        lines = result;
    }

    std::vector<SatinAreaCall> calls;
    std::vector<std::vector<PointI>> result;
};

// The automatic direction-line generator: adds `drawn` through the area and answers
// `succeed`.
class SatinAreaDLGs {
public:
    SatinAreaDLGs()
    {
        InstallSatinAreaDLG([this] { return std::make_unique<Impl>(*this); });
    }
    ~SatinAreaDLGs() { InstallSatinAreaDLG({}); }

    bool succeed = true;
    std::vector<std::pair<PointI, PointI>> drawn;
    size_t outlinePoints = 0;

private:
    class Impl : public ISatinAreaDLG {
    public:
        explicit Impl(SatinAreaDLGs& owner) : m_owner(owner) {}
        bool GenerateDirectionLines(ISatinArea& area) override
        {
            // An area without an outline counts as 0 points, the same as an empty outline.
            m_owner.outlinePoints = area.GetOutline() ? area.GetOutline()->points.size() : 0;
            // Old lines go first, so a second run does not pile the drawn lines onto those of the
            // first.
            area.ClearDirectionLines();
            for (const auto& [from, to] : m_owner.drawn)
                area.AddDirectionLine(from, to);
            // Answered after the lines were added: with succeed false the area still holds the
            // drawn lines, and the caller has to deal with them.
            return m_owner.succeed;
        }

    private:
        SatinAreaDLGs& m_owner;
    };
};

} // namespace FakeGenerators
