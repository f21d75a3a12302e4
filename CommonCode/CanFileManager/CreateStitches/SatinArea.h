#pragma once
// The satin area generators of the line and satin subsystem, which lives above the
// object core: the direction-line state with its cached outline pixel line, the
// stitch-line generator and the automatic direction-line generator. Each is backed by
// an implementation that subsystem installs here.
#include "CanFileManager/CreateStitches/CreateStitchesContext.h"
#include "CanFileManager/MyObjPts.h"
#include "CanFileManager/StitchManager.h"
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace ShapeListObjects {

class SSatinArea;
class CSatinArea_Data;

// One direction line between two outline positions (segment + fraction); stored and
// written as these 56 raw bytes.
struct SatinAreaDirectionLine {
    int32_t index1 = 0;
    int32_t index2 = 0;
    double fraction1 = 0;
    double fraction2 = 0;
    PointI point1{0, 0};
    PointI point2{0, 0};
    PointI edgePoint1{0, 0};
    PointI edgePoint2{0, 0};

    double StartPosition() const { return index1 + fraction1; }
    double EndPosition() const { return index2 + fraction2; }
};
static_assert(sizeof(SatinAreaDirectionLine) == 56, "direction lines are written as 56 raw bytes");

// The direction lines of a satin area and the generator's cache of its outline.
class CSatinArea_Impl {
public:
    // The outline pixel line and the layout rules of the generator subsystem.
    class IImpl {
    public:
        virtual ~IImpl() = default;
        virtual void MarkPixelLineAsOld(const PointI* points, const int32_t* types, int32_t first, int32_t count) = 0;
        // The pixel-line point at the outline position, (0, 0) outside the outline.
        virtual PointI GetEdgePoint(int32_t segment, double fraction) = 0;
        // The line between the outline positions under a user-drawn line, if any.
        virtual QorSoftware::optional<SatinAreaDirectionLine> FindDirectionLine(const PointI& from,
                                                                                const PointI& to) = 0;
        virtual bool AreDirectionLinesOK(const std::vector<SatinAreaDirectionLine>& lines) = 0;
        enum class EMoved {
            No,
            ToCheck,    // the layout rules decide whether the move stays
            AlongCurve, // kept between its neighbours: the move stays
        };
        // Moves one end (0 start, 1 end) of lines[line] to the outline position under
        // the point.
        virtual EMoved SetOnePoint(std::vector<SatinAreaDirectionLine>& lines, int32_t line, const PointI& point,
                                   int32_t end) = 0;
        virtual std::unique_ptr<IImpl> Clone() const = 0;
    };
    using ImplFactory = std::function<std::unique_ptr<IImpl>()>;

    // Replaces the factory (an empty one restores the built-in pixel-line geometry);
    // states made before keep theirs.
    static void Install(ImplFactory factory);

    CSatinArea_Impl();
    ~CSatinArea_Impl();
    CSatinArea_Impl(const CSatinArea_Impl&) = delete;
    CSatinArea_Impl& operator=(const CSatinArea_Impl&) = delete;

    void MarkPixelLineAsOld(const PointI* points, const int32_t* types, int32_t first, int32_t count);
    PointI GetEdgePoint(int32_t segment, double fraction);
    void RecalculateLinePos(SatinAreaDirectionLine& line);
    bool AddDirectionLine(const PointI& from, const PointI& to);
    // Between two outline positions; always added.
    bool AddDirectionLine(double from, double to);
    void RemoveLastDirectionLine();
    void ClearDirectionLines() { m_lines.clear(); }
    bool AreDirectionLinesOK();
    // With two or more lines a move the layout rules reject is undone.
    bool SetOnePoint(const PointI& point, int32_t line, int32_t end);
    // RecalculateLinePos on every line, last first.
    void RepositionAllDirectionLines();
    // After an outline change: keeps lines whose ends stayed put, re-finds the others
    // from their old points, and falls back to all old lines when fewer than two remain.
    void RecalculateAllDirectionLines();
    // The built-in geometry's outline store; null under another installed geometry.
    CSatinArea_Data* PixelLine();
    // Lines and cache of the other state.
    void Copy(const CSatinArea_Impl& other);

    std::vector<SatinAreaDirectionLine>& Lines() { return m_lines; }
    const std::vector<SatinAreaDirectionLine>& Lines() const { return m_lines; }

private:
    std::vector<SatinAreaDirectionLine> m_lines;
    std::unique_ptr<IImpl> m_impl;
};

class ISatinAreaStitchShape {
public:
    virtual ~ISatinAreaStitchShape() = default;
    virtual void StitchShape(std::vector<std::vector<PointI>>& lines, const PointI* points, const int32_t* types,
                             int32_t count, const SSatinArea& area,
                             const std::vector<SatinAreaDirectionLine>& directionLines,
                             const CStitchManager::PatternInfo& pattern, bool curveHandling) = 0;
};

// The installed stitcher, by default this library's own; not owned.
ISatinAreaStitchShape* GetSatinAreaStitchShape();
void SetSatinAreaStitchShape(ISatinAreaStitchShape* generator);

// Appends the satin area's stitch lines.
void CSatinArea_StitchShape(std::vector<std::vector<PointI>>& lines, const PointI* points, const int32_t* types,
                            int32_t count, const SSatinArea& area,
                            const std::vector<SatinAreaDirectionLine>& directionLines,
                            const CStitchManager::PatternInfo& pattern, bool curveHandling);

// The automatic direction-line generator.
class ISatinAreaDLG {
public:
    // What the generator reads and writes of a satin area.
    class ISatinArea {
    public:
        virtual ~ISatinArea() = default;
        virtual const MyObjPtsWithCorners* GetOutline() const = 0;
        virtual void ClearDirectionLines() = 0;
        virtual bool AddDirectionLine(const PointI& from, const PointI& to) = 0;
        // std::out_of_range without lines.
        virtual const SatinAreaDirectionLine& GetDirectionLine0() const = 0;
        virtual void ReplaceDirectionLine0(const SatinAreaDirectionLine& line) = 0;
    };

    virtual ~ISatinAreaDLG() = default;
    virtual bool GenerateDirectionLines(ISatinArea& area) = 0;
    // With at least 3 outline points: one line from point 0 to point n / 2.
    virtual void GenerateArbitraryDirectionLine(ISatinArea& area);
};

using SatinAreaDLGFactory = std::function<std::unique_ptr<ISatinAreaDLG>()>;
// Replaces the factory; an empty one restores this library's generator.
void InstallSatinAreaDLG(SatinAreaDLGFactory factory);
std::unique_ptr<ISatinAreaDLG> MakeSatinAreaDLG();

} // namespace ShapeListObjects
