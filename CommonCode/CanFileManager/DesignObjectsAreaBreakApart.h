#pragma once
// The primitives a composite area is stitched from: appliqué steps, the fill, the
// border pieces along every contour and, when asked, the jumps and ties between them.
#include "CanFileManager/DesignObjectsArea.h"
#include "Fundamentals/CommonTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ShapeListObjects {

class SArea_TmpObjs {
public:
    struct Objs {
        // 1 fabric pieces, 2 other appliqué steps, 3 the fill, 4 the border, 5 ties.
        enum T : int32_t { Fabric = 1, ApplqueStep = 2, Fill = 3, Border = 4, Tie = 5 };
        std::unique_ptr<MyObject> object;
        T kind = Fill;
        QorSoftware::CommonTypes::SizeI direction{0, 0};
    };
    // 0 running along the area's contours, 1 along the fabric pieces', 2 double.
    enum class EAddRunOrDouble : int32_t { Running = 0, RunningOnPieces = 1, Double = 2 };

    std::vector<Objs> objs;
    bool addJumps = false;

    void push_back(std::unique_ptr<MyObject> object, QorSoftware::CommonTypes::SizeI direction, Objs::T kind);
    void insertAt(size_t index, std::unique_ptr<MyObject> object, QorSoftware::CommonTypes::SizeI direction,
                  Objs::T kind);

    // Rebuilds the list; an area without a first or last point leaves it as it was.
    static void InitializeTmpObjs(const SArea& area, SArea_TmpObjs& list, const AppliqueVodData& applique,
                                  const QorSoftware::Qh4::CEmbThread* recentThread, int32_t precision);
    int32_t GetTieForDirection(const MyObject* object) const;
    // The sector 0 to 7 of the direction, counter-clockwise from -7pi/8.
    static int32_t QuadrantTest(QorSoftware::CommonTypes::SizeI direction);
    static void AddPreTies(SArea_TmpObjs& list);
    static void AddPostTies(SArea_TmpObjs& list);
};

// The vector from the run's first point to the first later point (the last one not
// counted) that differs from it; (0, 0) without one.
QorSoftware::CommonTypes::SizeI DirectionOfRun(const PointI* points, uint32_t count);

} // namespace ShapeListObjects
