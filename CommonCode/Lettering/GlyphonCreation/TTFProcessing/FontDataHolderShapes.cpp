// A character's cleaned-up stitch pieces into shape-list objects in design units:
// a colour change, jumps, running lines and columns, each object starting where the
// previous one ended.
#include "Lettering/GlyphonCreation/TTFProcessing/FontDataHolder.h"

#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/DesignObjectsLegacyColumns.h"
#include "CanFileManager/LineObjects.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace QorSoftware {

using BaseMathFns::CSimpleStitchObject;
using BaseMathFns::RoundPoint;
using BaseMathFns::TaxicabDistance;
using CommonTypes::PointI;

namespace {

constexpr int kStraightPoints = 4;
constexpr int kCurvedPoints = 8;

bool Near(const PointI& a, const PointI& b, int reach)
{
    return std::abs(a.x - b.x) <= reach && std::abs(a.y - b.y) <= reach;
}

PointI LastPointOf(const ShapeListObjects::CShapeList& list)
{
    if (list.empty())
        return {0, 0};
    const PointI* p = list.entries().back()->object->GetLastPoint(nullptr);
    return p ? *p : PointI{0, 0};
}

} // namespace

void CFontDataHolder::ConvertToShapes(CSimpleObjArray* pieces, ShapeListObjects::CShapeList* list, PointI position,
                                      PointI origin, bool shiftLeft) const
{
    if (!pieces || !list || pieces->GetCount() == 0)
        return;
    if (shiftLeft) {
        double minX = origin.x;
        for (int k = 0; k < m_NumPairings; ++k) {
            const CContourPairing& pairing = m_Pairings[size_t(k)];
            for (int c = 0; c < pairing.GetContourCount(); ++c) {
                CBaseMathPoint lo, hi;
                pairing.contours[size_t(c)].GetContourBounds(lo, hi);
                minX = std::min(minX, lo.x);
            }
        }
        const int m = BaseMathFns::Round(minX);
        pieces->OffsetAll(-m, 0);
        origin.x -= m;
    }
    const double s = m_CommonData.m_Rescale;
    // The overall density: the one value a single density stands for.
    const uint32_t density = uint32_t(m_CommonData.m_SatinDensity.GetOverallDensity());
    const uint32_t pattern = uint32_t(m_CommonData.m_SatinPatternNumber);
    const uint32_t compensation = uint32_t(m_CommonData.m_SatinCompensation);

    // The last piece that made an object, as it was placed.
    CSimpleStitchObject previous;
    bool havePrevious = false;
    for (int i = 0; i < pieces->GetCount(); ++i) {
        if (i == 0) {
            const PointI at{BaseMathFns::Round(s * origin.x) + position.x,
                            BaseMathFns::Round(s * origin.y) + position.y};
            list->push_back(std::make_shared<ShapeListObjects::SColourStitch>(at, m_CommonData.m_Thread));
            pieces->ResizeScale(s);
        }
        CSimpleStitchObject c = (*pieces)[i];
        c.OffsetPoints(position.x, position.y);
        const PointI L = LastPointOf(*list);
        if (i == 0) {
            if (c.GetCount() > 0)
                list->push_back(std::make_shared<ShapeListObjects::SJumpStitch>(
                    L, RoundPoint(c.points.data[c.GetCount() > 1 ? 1 : 0])));
        } else if (c.kind == CSimpleStitchObject::kTieMarker) {
            continue;
        } else if (c.IsColumnPiece() && c.GetCount() >= 2 && havePrevious &&
                   previous.kind == CSimpleStitchObject::kRunningLine) {
            const PointI A = c.GetFirstPoint(false), B = c.GetFirstPoint(true);
            if (!Near(A, L, kRunJoinReach) &&
                (Near(B, L, kRunJoinReach) || TaxicabDistance(L, B) < TaxicabDistance(L, A)))
                c.SwapSides();
            PointI start = c.GetFirstPoint(false);
            ShapeListObjects::MyObject* last = list->entries().back()->object.get();
            if (last->ObjectName() == ShapeListObjects::ObjectTypes::RunningStitch) {
                const PointI* end = last->GetLastPoint(nullptr);
                if (end && !(*end == start))
                    last->SetPoint("outline.-1", &start, ShapeListObjects::CurvePointType{}, {});
            }
        } else if (c.IsColumnPiece() && c.GetCount() >= 2) {
            const int dA = TaxicabDistance(L, c.GetFirstPoint(false));
            const int dB = TaxicabDistance(L, c.GetFirstPoint(true));
            int d = dA;
            if (dB < dA) {
                c.SwapSides();
                d = dB;
            }
            if (d >= kConnectionReach)
                list->push_back(std::make_shared<ShapeListObjects::SNormalStitch>(L, c.GetFirstPoint(false),
                                                                                   kConnectionStitchLength));
            else if (d >= 1)
                c.points.data[0] = {double(L.x), double(L.y)};
            if (d < kConnectionReach && havePrevious && previous.GetCount() >= 2) {
                const BaseMathFns::CBaseMathPoint& q = previous.points.data[previous.points.lastIndex - 1];
                if (TaxicabDistance(RoundPoint(c.points.data[1]), RoundPoint(q)) <= kRungJoinReach)
                    c.points.data[1] = q;
            }
        } else if (c.kind == CSimpleStitchObject::kRunningLine && c.GetCount() > 0) {
            if (!(RoundPoint(c.points.data[0]) == L))
                c.points.data[0] = {double(L.x), double(L.y)};
        }

        std::unique_ptr<PointI[]> pts;
        const int count = c.GetPoints(pts);
        std::unique_ptr<ShapeListObjects::MyObject> object;
        switch (c.kind) {
        case CSimpleStitchObject::kSingleStitch:
        case CSimpleStitchObject::kJump:
            if (count >= 2)
                object = std::make_unique<ShapeListObjects::SJumpStitch>(pts[0], pts[1]);
            break;
        case CSimpleStitchObject::kRunningLine: {
            if (count < 1 || (count == 2 && pts[0] == pts[1]))
                break;
            std::vector<int32_t> types(size_t(count), 0);
            for (int k = 0; k < count; ++k) {
                if (c.cornerMode == 2)
                    types[size_t(k)] = k <= c.pointFlags.lastIndex ? c.pointFlags.data[k] : 0;
                else
                    types[size_t(k)] = c.cornerMode == 0 ? 1 : 0;
            }
            object = std::make_unique<ShapeListObjects::SRunningStitch>(
                pts.get(), ShapeListObjects::PointTypeView(types.data()), count, uint32_t(kRunningStitchLength));
            break;
        }
        case CSimpleStitchObject::kColumnPiece:
            if (count >= kStraightPoints && !c.IsNullObject()) {
                const PointI four[kStraightPoints] = {pts[0], pts[1], pts[2], pts[3]};
                object = std::make_unique<ShapeListObjects::_Legacy_SColumnStitch>(four, density, pattern,
                                                                                   compensation);
            }
            break;
        case CSimpleStitchObject::kCurvedColumnPiece:
            if (count >= kCurvedPoints && !c.IsNullObject())
                object = std::make_unique<ShapeListObjects::_Legacy_SCurvedColumn>(pts.get(), density, pattern,
                                                                                   compensation, kCurvedPoints);
            break;
        default:
            break;
        }
        if (!object)
            continue;
        list->push_back(std::move(object));
        previous = c;
        havePrevious = true;
    }
}

void CFontDataHolder::AddInitialShapes(ShapeListObjects::CShapeList* list, PointI p) const
{
    if (list)
        list->push_back(std::make_shared<ShapeListObjects::SColourStitch>(p, m_CommonData.m_Thread));
}

} // namespace QorSoftware
