#pragma once
// The satin column base with nothing of its own, for tests, benchmarks and the fuzz
// entry point: the column types that give it settings come later.
#include "CanFileManager/DesignObjectsSatinType.h"

#include <vector>

namespace ShapeListObjects::Testing {

class PlainColumn : public SContinuousSatinBase {
public:
    std::unique_ptr<MyObject> Create() const override { return std::make_unique<PlainColumn>(); }
    void CopyProperties(const MyObject*) override {}
    std::unique_ptr<MyObject> ConvertObject(unsigned, unsigned) const override { return nullptr; }
    ObjectTypes ObjectName() const override { return ObjectTypes(28); }
    unsigned ObjectSchema() const override { return 0; }
    std::unique_ptr<MyObject> Clone() const override { return nullptr; }
    QorSoftware::optional<unsigned> AdjustedWriteSchema(SchemaTriple) const override { return {}; }
    void WriteKeyValue(IKeyValueTreeWriter&) const override {}
    void CreateStitches(ICreateStitchesContext&) const override {}
    void Accept(MyObjectVisitorBase&) override {}
    void AcceptConst(MyObjectVisitorBase&) const override {}
};

// Rungs across two vertical rails, left at x 0 and right at x 100, every 100 down.
inline void Ladder(SContinuousSatinBase& c, int rungs, ECurvePointType type = ECurvePointType::CornerPoint)
{
    std::vector<PointI> pts;
    for (int k = 0; k < rungs; ++k) {
        pts.push_back({0, 100 * k});
        pts.push_back({100, 100 * k});
    }
    c.SetSatinPoints(pts.data(), std::vector<ECurvePointType>(pts.size(), type).data(), int32_t(pts.size()));
}

// The same in Bézier form: each node with handles 30 above and below it.
inline void BezierLadder(SContinuousSatinBase& c, int rungs)
{
    std::vector<PointI> pts;
    std::vector<ECurvePointType> types;
    for (int k = 0; k < rungs; ++k)
        for (int x : {0, 100}) {
            pts.insert(pts.end(), {{x, 100 * k - 30}, {x, 100 * k}, {x, 100 * k + 30}});
            types.insert(types.end(), {ECurvePointType::BezierHandle, ECurvePointType::BezierSmooth,
                                       ECurvePointType::BezierHandle});
        }
    c.SetSatinPoints(pts.data(), types.data(), int32_t(pts.size()));
}

} // namespace ShapeListObjects::Testing
