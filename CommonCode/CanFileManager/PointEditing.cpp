#include "CanFileManager/PointEditing.h"

#include "CanFileManager/ConvertPointsTo.h"

#include <climits>

namespace ShapeListObjects {

QorSoftware::optional<int32_t> PointIndexFromRest(const std::string& rest)
{
    size_t i = 0;
    while (i < rest.size() && rest[i] == '.')
        ++i;
    if (i >= rest.size() || rest[i] < '0' || rest[i] > '9')
        return {};
    int64_t v = 0;
    for (; i < rest.size() && rest[i] >= '0' && rest[i] <= '9'; ++i)
        v = std::min<int64_t>(v * 10 + (rest[i] - '0'), INT32_MAX);
    return int32_t(v);
}

namespace {

void EraseAt(MyObjPtsWithCorners& store, size_t index)
{
    store.points.erase(store.points.begin() + std::ptrdiff_t(index));
    store.types.erase(store.types.begin() + std::ptrdiff_t(index));
}

void InsertAt(MyObjPtsWithCorners& store, size_t index, const PointI& point, ECurvePointType type)
{
    store.points.insert(store.points.begin() + std::ptrdiff_t(index), point);
    store.types.insert(store.types.begin() + std::ptrdiff_t(index), type);
}

} // namespace

DeletePointResult DeletePoint_Impl(const std::string& rest, MyObjPtsWithCorners* store, PtsRequiredOnLine required,
                                   bool keepEnds)
{
    const auto parsed = PointIndexFromRest(rest);
    if (!store || !parsed)
        return {};
    const int64_t n = int64_t(store->points.size());
    const int64_t index = *parsed;
    if (index >= n || store->types.size() != size_t(n))
        return {};
    const int32_t t0 = int32_t(store->TypeAt(0));
    if (IsBezierFamily(t0)) {
        const int64_t e = (index / 3) * 3;
        if (keepEnds && !(e > 0 && e + 3 < n))
            return {};
        if (n - 3 < required.bezier || e + 3 > n)
            return {};
        // A store that breaks its invariant cannot lose part of a triple.
        const MyObjPtsWithCorners backup(*store);
        try {
            for (int64_t k = 2; k >= 0; --k)
                EraseAt(*store, size_t(e + k));
        } catch (...) {
            *store = backup;
            return {};
        }
        return {true, {uint32_t(e), uint32_t(e + 1), uint32_t(e + 2)}};
    }
    if (IsProgramCurveFamily(t0) && t0 >= 0) {
        if (keepEnds && !(index > 0 && index + 1 < n))
            return {};
        if (n <= required.plain)
            return {};
        EraseAt(*store, size_t(index));
        return {true, {uint32_t(index)}};
    }
    return {};
}

bool MyObjPtsWithCorners::InsertPoint_QorBezierCurve(uint32_t index, const PointI& point, ECurvePointType type,
                                                     bool closed)
{
    if (index < 3 || index > points.size())
        return false;
    const uint32_t b = (index / 3) * 3;
    if (b > points.size())
        return false;
    InsertAt(*this, b, point, ECurvePointType::BezierHandle);
    InsertAt(*this, b + 1, point, ECurvePointType::BezierSmooth);
    InsertAt(*this, b + 2, point, ECurvePointType::BezierHandle);
    if (VBC_ConvertPointsTo(points.data(), types.data(), uint32_t(points.size()), closed, b + 1, type))
        return true;
    // A refused conversion leaves no loose triple behind.
    for (int k = 2; k >= 0; --k)
        EraseAt(*this, b + uint32_t(k));
    return false;
}

bool MyObjPtsWithCorners::InsertPoint_Checked(uint32_t index, const PointI& point, ECurvePointType type, bool closed)
{
    const size_t n = points.size();
    if (index > n)
        return false;
    if ((index < n && IsBezierFamily(int32_t(TypeAt(index)))) ||
        (index == n && index != 0 && IsBezierFamily(int32_t(TypeAt(0)))))
        return InsertPoint_QorBezierCurve(index, point, type, closed);
    if (index > types.size())
        throw std::out_of_range("Bad access in MyObjPtsWithCorners");
    InsertAt(*this, index, point, type);
    return true;
}

EInsertPointResult InsertPoint_Impl(const std::string& rest, MyObjPtsWithCorners* store, const PointI& point,
                                    const CurvePointType& type, EInsertPointMode mode, bool closed)
{
    constexpr auto kRefused = EInsertPointResult::Refused;
    if (!store)
        return kRefused;
    const int64_t n = int64_t(store->points.size());
    const auto parsed = PointIndexFromRest(rest);
    const int64_t index = parsed ? *parsed : n;
    if (index > n)
        return kRefused;
    QorSoftware::optional<ECurvePointType> requested = type.overrideType ? type.overrideType : type.type;
    const bool atBezierPoint = index < n && IsBezierFamily(int32_t(store->TypeAt(size_t(index))));
    if (!atBezierPoint && (!requested || int32_t(*requested) < 0 || int32_t(*requested) > 5))
        return kRefused;
    const ECurvePointType t = requested ? *requested : ECurvePointType(-1);
    switch (mode) {
    case EInsertPointMode::Checked:
        if (n > 0 && IsBezierFamily(int32_t(store->TypeAt(0))) && index % 3 != 0)
            return kRefused;
        return store->InsertPoint_Checked(uint32_t(index), point, t, closed) ? EInsertPointResult::Inserted
                                                                              : kRefused;
    case EInsertPointMode::Plain:
        // A point without a type would break the triples of a Bézier line.
        if (!requested)
            return kRefused;
        InsertAt(*store, size_t(index), point, t);
        return EInsertPointResult::Inserted;
    }
    return kRefused;
}

bool ModifyPointGroup_LineType(MyObjPtsWithCorners* store, const std::string& name, const PointI* points,
                               PointTypeView types, int32_t count, EModifyPointGroupOperation operation)
{
    if (!store || name != "outline" || operation != EModifyPointGroupOperation::Replace)
        return false;
    const size_t n = count > 0 && points && !types.empty() ? size_t(count) : 0;
    store->points.assign(points, points + n);
    store->types.resize(n);
    for (size_t i = 0; i < n; ++i)
        store->types[i] = ECurvePointType(types[i]);
    return true;
}

bool DeleteOutlineImpl(MyObjPtsWithCorners* store, const std::string& name)
{
    if (!store || name != "outline" || store->points.empty())
        return false;
    store->points.clear();
    store->types.clear();
    return true;
}

QorSoftware::optional<FirstLastPointIndexPath> MakeFirstLastPointIndexPath(const MyObjPtsWithCorners& store,
                                                                           EFirstLastIndexType kind,
                                                                           const StrPointIx& base)
{
    const size_t n = store.points.size();
    if (n <= 1)
        return {};
    size_t candidates[2];
    if (kind == EFirstLastIndexType::First) {
        candidates[0] = 0;
        candidates[1] = 1;
    } else if (kind == EFirstLastIndexType::Last) {
        candidates[0] = n - 1;
        candidates[1] = n - 2;
    } else {
        return {};
    }
    for (size_t i : candidates) {
        const int32_t t = int32_t(store.TypeAt(i));
        if (t >= 0 && t <= 5 && t != 2)
            return FirstLastPointIndexPath{base / int64_t(i), uint32_t(i), &store.points[i]};
    }
    return {};
}

const PointI* GetFirstLastPointIndexPath(const MyObjPtsWithCorners* store, std::string* pathOut,
                                         EFirstLastIndexType kind, const StrPointIx& base)
{
    if (!store)
        return nullptr;
    const auto r = MakeFirstLastPointIndexPath(*store, kind, base);
    if (!r)
        return nullptr;
    if (pathOut)
        *pathOut = r->path.str();
    return r->point;
}

void SetLinePointsImpl(MyObject& object, const PointI* points, PointTypeView types, int32_t count)
{
    if (count > 0 && (!points || types.empty()))
        return;
    for (int32_t i = 0; i < count; ++i) {
        CurvePointType t;
        t.overrideType = ECurvePointType(types[size_t(i)]);
        if (!object.InsertPoint("outline.-1", points[i], t, EInsertPointMode::Plain))
            return;
    }
}

} // namespace ShapeListObjects
