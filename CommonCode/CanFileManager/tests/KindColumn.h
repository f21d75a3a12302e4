#pragma once
// Satin columns of the four kinds for the tests of the satin-like wrapper, before the
// column classes themselves: each kind has one setting with its own default, copies
// it only from its own kind, clones with its emboss lines, converts into the other
// kinds (points and emboss lines kept, settings at their defaults) and into a
// wrapper, stores its setting before its points and sews one stitch per point.
#include "CanFileManager/DesignObjects.h"
#include "CanFileManager/DesignObjectsLineType.h"
#include "CanFileManager/DesignObjectsSatinLike.h"
#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/ObjectHelpers.h"
#include "Qh4/IO/BaseArchiver.h"

#include <memory>

namespace ShapeListObjects::Testing {

inline std::unique_ptr<SContinuousSatinBase> MakeKindColumn(unsigned type);

template <ObjectTypes N>
class KindColumn : public SContinuousSatinBase {
public:
    static constexpr uint32_t kDefaultSetting = 100 + uint32_t(N);
    uint32_t setting = kDefaultSetting;
    uint32_t stitchesPerPoint = 1;

    std::unique_ptr<MyObject> Create() const override { return std::make_unique<KindColumn>(); }
    void CopyProperties(const MyObject* other) override
    {
        if (const auto* o = Private::SameType<KindColumn>(other, N))
            setting = o->setting;
    }
    std::unique_ptr<MyObject> ConvertObject(unsigned target, unsigned) const override
    {
        if (target == unsigned(N))
            return nullptr;
        if (target == unsigned(ObjectTypes::ContinuousSatinLike)) {
            auto wrapper = std::make_unique<SContinuousSatinLike>(Clone());
            SContinuousSatinBaseImpl::CopyEmbossTo(GetSelfEmboss(), *wrapper);
            return wrapper;
        }
        auto column = MakeKindColumn(target);
        if (!column)
            return nullptr;
        column->SetSatinPoints(GetPoints(), GetCorners(), int32_t(GetCount()));
        SContinuousSatinBaseImpl::CopyEmbossTo(GetSelfEmboss(), *column);
        return column;
    }
    ObjectTypes ObjectName() const override { return N; }
    unsigned ObjectSchema() const override { return 0; }
    std::unique_ptr<MyObject> Clone() const override
    {
        auto c = std::make_unique<KindColumn>();
        c->Column() = Column();
        GetSelfEmboss()->CopyTo(*c->GetSelfEmboss());
        c->setting = setting;
        c->stitchesPerPoint = stitchesPerPoint;
        return c;
    }
    QorSoftware::optional<unsigned> AdjustedWriteSchema(SchemaTriple) const override { return {}; }
    void Serialize(QorSoftware::CBaseArchiver& ar, SchemaTriple schema) override
    {
        if (ar.IsStoring()) {
            ar << setting;
        } else {
            if (schema.readSchema != 0)
                throw QorSoftware::CBaseArchiver::BadSchema{};
            ar.ReadT(setting, true);
        }
        SContinuousSatinBase::Serialize(ar, schema);
    }
    void WriteKeyValue(IKeyValueTreeWriter& writer) const override
    {
        AutoKVTScope scope(writer, "KindColumn");
        writer.WriteKeyValue("setting", ToString(setting));
        WriteSelfPointData(writer, "pointData", *this, StandardSelfPointFilter);
    }
    void CreateStitches(ICreateStitchesContext& ctx) const override
    {
        Private::StitchFrame(*this, ctx, [&] {
            for (uint32_t i = 0; i < GetCount(); ++i)
                for (uint32_t k = 0; k < stitchesPerPoint; ++k)
                    ctx.Add(QorSoftware::Qh4::CEmbStitch(GetPoints()[i], QorSoftware::Qh4::EmbStitchType::Stitch,
                                                         true, true));
        });
    }
    void Accept(MyObjectVisitorBase& v) override { AcceptVisitor(*this, v); }
    void AcceptConst(MyObjectVisitorBase& v) const override { AcceptVisitor(*this, v); }
};

using SatinKind = KindColumn<ObjectTypes::ContinuousSatin>;
using TaperedKind = KindColumn<ObjectTypes::TaperedMotifs>;
using RichelieuKind = KindColumn<ObjectTypes::RichelieuBars>;
using FeatheredKind = KindColumn<ObjectTypes::FeatheredSatin>;
// A kind under an id no class of the program has, for records read through the factory.
inline constexpr ObjectTypes kStoredKindType = ObjectTypes(26);
using StoredKind = KindColumn<kStoredKindType>;

inline std::unique_ptr<SContinuousSatinBase> MakeKindColumn(unsigned type)
{
    switch (type) {
    case 29: return std::make_unique<SatinKind>();
    case 31: return std::make_unique<TaperedKind>();
    case 32: return std::make_unique<RichelieuKind>();
    case 35: return std::make_unique<FeatheredKind>();
    case uint32_t(kStoredKindType): return std::make_unique<StoredKind>();
    default: return nullptr;
    }
}

// Rungs across two rails 100 apart, every 100 down, all corners.
template <class T>
std::unique_ptr<T> Ladder(int rungs)
{
    auto c = std::make_unique<T>();
    std::vector<PointI> pts;
    for (int k = 0; k < rungs; ++k) {
        pts.push_back({0, 100 * k});
        pts.push_back({100, 100 * k});
    }
    c->SetSatinPoints(pts.data(), std::vector<ECurvePointType>(pts.size(), ECurvePointType::CornerPoint).data(),
                      int32_t(pts.size()));
    return c;
}

// An emboss line of n corner points along y = y0.
inline void AddEmbossLine(MyObject& column, int n, int y0)
{
    std::vector<PointI> pts;
    for (int i = 0; i < n; ++i)
        pts.push_back({10 * i, y0});
    const std::vector<int32_t> types(size_t(n), 1);
    column.GetSelfEmboss()->AddLine(pts.data(), types.data(), n, EIsQorBezierCurveAllowed::No);
}

using LineValues = std::vector<std::pair<std::vector<PointI>, std::vector<ECurvePointType>>>;

// The emboss lines as comparable values; none without lines.
inline LineValues LinesOf(const SelfEmboss* emboss)
{
    LineValues out;
    if (emboss)
        for (const auto& line : emboss->lines)
            out.emplace_back(line.points, line.types);
    return out;
}

} // namespace ShapeListObjects::Testing
