#pragma once
// The quick satin tracer: a working map of the caller's bitmap with a 12-pixel margin,
// the shape holding the seed kept, filled, cleaned, thinned and simplified to a
// one-pixel skeleton, which its engine turns into paths and objects. A tracer is set
// up (one trace-type setter), run once and destroyed.
#include "CanFileManager/LineObjects.h"
#include "CanFileManager/SatinTrace/StructuringElement.h"
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"
#include "Fundamentals/SubThreadProgress.h"
#include "Maths/ControlPointFitting.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ShapeListObjects {
class CShapeList;
}

namespace QorSoftware {

using CommonTypes::PointI;
using CommonTypes::RectI;
using CommonTypes::SizeI;

class CQuickSatin_Impl;

class CQuickSatin {
public:
    // The margin of background round the bitmap in the map.
    static constexpr int32_t kMargin = 12;
    // How far the shape's box is widened round it.
    static constexpr int32_t kBoxWidening = 10;
    static constexpr int32_t kElementCount = 40;
    // Elements of the table each simplification sweep tries, and the sweeps made.
    static constexpr int32_t kSimplifyElements = 36;
    static constexpr int32_t kSimplifySweeps = 4;
    // Junction pixels a skeleton may have.
    static constexpr int32_t kMaxJunctions = 5000;
    // Pixels one flood seed fills before it defers the rest.
    static constexpr int32_t kFloodBudget = 300;
    static constexpr size_t kPendingSeedReserve = 1024;

    // Map values.
    static constexpr uint8_t kBackground = 0;
    static constexpr uint8_t kInk = 128;
    static constexpr uint8_t kUnreached = 255;
    // Marks.
    static constexpr uint8_t kUnmarked = 3;
    static constexpr uint8_t kMarked = 0;

    // 0 double, 1 quadruple, 2 satin line, 3 single, 4 motif; -1 until a setter ran.
    enum TraceType : int32_t {
        kTraceUnset = -1,
        kTraceDouble = 0,
        kTraceQuadruple = 1,
        kTraceSatinLine = 2,
        kTraceSingle = 3,
        kTraceMotif = 4,
    };

    // The arguments of one run.
    struct QSThreadData {
        ShapeListObjects::CShapeList* list = nullptr;
        CQuickSatin* tracer = nullptr;
        bool flag = false;
        PointI start;
        PointI end;
    };

    CQuickSatin();
    virtual ~CQuickSatin();
    CQuickSatin(const CQuickSatin&) = delete;
    CQuickSatin& operator=(const CQuickSatin&) = delete;

    void SetDoubleTraceParams(int32_t stitchLength);
    void SetQuadTraceParams(int32_t stitchLength);
    void SetBorderParams(int32_t density, int32_t width, int32_t underlay, int32_t stitchLength);
    void SetSingleTraceParams(int32_t stitchLength);
    void SetMotifParams(const ShapeListObjects::MotifParameters::MotifLineParams& params);
    // Engaged: every path is reduced to control points at that precision; empty: every
    // pixel of a path becomes a corner point.
    void SetReduceControlPoints(optional<Maths::ReduceControlPointsPrecision> precision);
    int32_t GetTraceType() const { return m_traceType; }

    // Traces the seed's shape into objects appended to list. False, with the list as
    // it was, for a size the map cannot hold, a seed outside the bitmap, no trace type,
    // a thinning that does not settle, a refused skeleton or no path. An unset start or
    // end takes the last point of the list's last object when there is one.
    bool ProcessSilent(const int32_t* bitmap, SizeI size, PointI seed, ShapeListObjects::CShapeList& list, bool flag,
                       PointI start, PointI end);
    // The despiked pixel paths of the shape holding the first value exactly 1, in
    // bitmap coordinates; thinned with the double trace's limit.
    static std::pair<bool, std::vector<std::vector<PointI>>> ProcessPathsToPixelLinesOnly(const int32_t* bitmap,
                                                                                          SizeI size);

    // The bitmap's size and the seed the stages below work with.
    void SetInput(SizeI size, PointI seed)
    {
        m_inputSize = size;
        m_seed = seed;
    }
    // Stages, in the order BeginProcess runs them.
    bool BeginProcess(QSThreadData& data);
    // False when the size is not positive or the map would pass 32 bits; nothing is
    // allocated then.
    bool InitBWMap(const int32_t* bitmap);
    void CopyUnprocessedPath(int32_t x, int32_t y);
    void CUP_FillController(int32_t x, int32_t y);
    void CUP_FloodFill(int32_t x, int32_t y);
    void ProcessForGoodThinning();
    bool ProcessSThin();
    bool ProcessPaths(ShapeListObjects::CShapeList& list, PointI start, PointI end, const ProgressBlock* block);
    void DeleteMaps();

    // The thinning chain.
    void clean();
    void acuteAngleEmphasis();
    bool ZSThinning();
    // The thinning scanning the whole box in every sub-pass: the oracle of ZSThinning.
    bool ZSThinningPlain();
    void Simplify(std::vector<uint8_t>& map, int32_t elements);
    // The iteration limit of the thinning for this map and trace type.
    int32_t ThinningLimit() const;

    // Pixel tests on the map (map coordinates).
    int32_t Neighbours(int32_t x, int32_t y) const;
    int32_t SSConectivity(int32_t x, int32_t y) const;
    bool ZSCondition1(int32_t x, int32_t y) const;
    bool ZSCondition2(int32_t x, int32_t y) const;
    bool ZSCondition3(int32_t x, int32_t y) const;
    bool ZSCondition4(int32_t x, int32_t y) const;
    bool ZSPurge();
    // A width × height pattern (1 ink, 2 or 3 background, 0 either) with its top-left at
    // (x - width / 2, y - height / 2); true for an empty pattern.
    bool elMatch(const int32_t* values, int32_t width, int32_t height, int32_t x, int32_t y) const;
    // The nine-bit neighbourhood code: bit 8 NW ... bit 0 SE, centre bit 4.
    int32_t NeighbourhoodCode(int32_t x, int32_t y) const;

    // Progress through the sink (null in this system: nothing happens).
    void AssignProgressPosition(const ProgressBlock* block, double position);
    void ReportProgress(int percent);
    bool ToStop();
    void SetProgress(ISubThreadProgress* progress) { m_reporter.SetReceiver(progress); }

    // Acute-angle element i (0 to 9) as 5×5 values; null otherwise.
    static const int32_t* GetAcuteElement(int32_t i);
    static constexpr int32_t kAcuteElementSide = 5;
    // Row i (0 to 39) of the simplification table; null otherwise.
    static const int32_t* GetSimpInitInfoList(int32_t i);
    // The fifteen neighbourhood codes of the notches and pinholes filled before thinning.
    static void GetPreProcess3x3Filter(const int32_t*& begin, const int32_t*& end);
    // '1' is a one bit, anything else a zero bit, most significant first.
    static int32_t ToBinary(const std::string& text);
    // Swaps bits i and j (counted from 1).
    static void SwapBits(int32_t& value, int32_t i, int32_t j);

    // State, for the engine and tests.
    const std::vector<uint8_t>& Map() const { return m_map; }
    std::vector<uint8_t>& Map() { return m_map; }
    int32_t MapWidth() const { return m_mapWidth; }
    int32_t MapHeight() const { return m_mapHeight; }
    // left, top, right, bottom in map coordinates.
    RectI Box() const { return {m_left, m_top, m_right, m_bottom}; }
    void SetBox(RectI box);
    CQuickSatin_Impl& Engine() { return *m_engine; }
    uint8_t At(int32_t x, int32_t y) const { return m_map[size_t(y) * size_t(m_mapWidth) + size_t(x)]; }
    bool IsInk(int32_t x, int32_t y) const { return At(x, y) == kInk; }

private:
    uint8_t& MapAt(int32_t x, int32_t y) { return m_map[size_t(y) * size_t(m_mapWidth) + size_t(x)]; }
    uint8_t& MarkAt(int32_t x, int32_t y) { return m_marks[size_t(y) * size_t(m_mapWidth) + size_t(x)]; }
    // One sub-pass of the plain thinning: marks, then purges; true when it deleted something.
    bool ZSSubPass(bool first);
    bool ZSDeletable(int32_t x, int32_t y, bool first) const;

    int32_t m_traceType = kTraceUnset;
    std::vector<uint8_t> m_map;
    std::vector<uint8_t> m_marks;
    std::array<CStructuringElement, kElementCount> m_elements;
    SizeI m_inputSize;
    int32_t m_mapWidth = 0;
    int32_t m_mapHeight = 0;
    int32_t m_pixelCount = 0;
    int32_t m_right = 0;
    int32_t m_left = 0;
    int32_t m_bottom = 0;
    int32_t m_top = 0;
    int32_t m_floodBudget = 0;
    PointI m_seed;
    std::unique_ptr<CQuickSatin_Impl> m_engine;
    std::vector<PointI> m_pendingSeeds;
    ProgressReporter m_reporter;
};

} // namespace QorSoftware
