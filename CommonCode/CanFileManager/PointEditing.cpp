#include "CanFileManager/PointEditing.h"

#include "CanFileManager/ConvertPointsTo.h"

#include <algorithm>
#include <climits>
#include <stdexcept>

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

int32_t PointIndexAt(const std::string& s, size_t from, size_t& end)
{
    size_t i = from;
    while (i < s.size() && s[i] == '.')
        ++i;
    const auto index = PointIndexFromRest(s.substr(i));
    while (i < s.size() && s[i] >= '0' && s[i] <= '9')
        ++i;
    end = i;
    return index ? *index : -1;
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

namespace {

constexpr auto kNotMine = EPointHelperResult::NotMine;
constexpr auto kDone = EPointHelperResult::Done;
constexpr auto kRefused = EPointHelperResult::Refused;

bool StartsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }


bool RefusedBezier(PointTypeView types, int32_t count, EIsQorBezierCurveAllowed allowed)
{
    return count != 0 && !types.empty() && allowed == EIsQorBezierCurveAllowed::No && IsBezierFamily(types[0]);
}

MyObjPtsWithCorners MakeList(const PointI* points, PointTypeView types, int32_t count)
{
    MyObjPtsWithCorners list;
    const size_t n = count > 0 && points ? size_t(count) : 0;
    list.points.assign(points, points + n);
    list.types.resize(n, ECurvePointType::CornerPoint);
    if (!types.empty())
        for (size_t i = 0; i < n; ++i)
            list.types[i] = ECurvePointType(types[i]);
    return list;
}

bool IsBezierList(const MyObjPtsWithCorners& list)
{
    return !list.types.empty() && IsBezierFamily(int32_t(list.types.front()));
}

} // namespace

QorSoftware::optional<int32_t> ExtractLastIndex(std::string path)
{
    if (path.empty() || path.back() < '0' || path.back() > '9')
        return {};
    size_t i = path.size();
    while (i > 0 && path[i - 1] >= '0' && path[i - 1] <= '9')
        --i;
    int64_t v = 0;
    for (size_t k = i; k < path.size(); ++k) {
        v = v * 10 + (path[k] - '0');
        if (v > INT32_MAX)
            throw std::out_of_range("ExtractLastIndex: index beyond 32 bits");
    }
    return int32_t(v);
}

EPointHelperResult ModifyPointGroup_NoSub(const std::string& path, const std::string& name, MyObjShapeWithHoles* shape,
                                          const PointI* points, PointTypeView types, int32_t count,
                                          EModifyPointGroupOperation operation, EIsQorBezierCurveAllowed allowed)
{
    if (RefusedBezier(types, count, allowed))
        return kRefused;
    if (operation != EModifyPointGroupOperation::Replace && operation != EModifyPointGroupOperation::Add)
        return kNotMine;
    if (path != name)
        return kNotMine;
    if (!shape)
        return kRefused;
    if (operation == EModifyPointGroupOperation::Replace) {
        if (!shape->outline)
            return kRefused;
        *shape->outline = MakeList(points, types, count);
        return kDone;
    }
    shape->SetOutline(MakeList(points, types, count));
    return kDone;
}

EPointHelperResult ModifyPointGroup_Hole(const std::string& path, const std::string& name, MyObjShapeWithHoles* shape,
                                         const PointI* points, PointTypeView types, int32_t count,
                                         EModifyPointGroupOperation operation, EIsQorBezierCurveAllowed allowed)
{
    if (!StartsWith(path, name))
        return kNotMine;
    if (!types.empty() && allowed == EIsQorBezierCurveAllowed::No && (count == 0 || IsBezierFamily(types[0])))
        return kRefused;
    if (!shape || count <= 0)
        return kRefused;
    MyObjPtsWithCorners list = MakeList(points, types, count);
    if (operation == EModifyPointGroupOperation::Replace) {
        const auto h = ExtractLastIndex(path);
        if (!h || *h < 0 || size_t(*h) >= shape->holes.size())
            return kRefused;
        shape->holes[size_t(*h)] = std::move(list);
        return kDone;
    }
    if (operation == EModifyPointGroupOperation::Add) {
        shape->holes.push_back(std::move(list));
        return kDone;
    }
    return kRefused;
}

EPointHelperResult DeletePoint_Hole(const std::string& path, const std::string& prefix, MyObjShapeWithHoles* shape,
                                    PtsRequiredOnLine required, bool strict)
{
    if (!StartsWith(path, prefix))
        return kNotMine;
    size_t end = 0;
    const int32_t h = PointIndexAt(path, prefix.size(), end);
    MyObjPtsWithCorners* hole = shape && h >= 0 && size_t(h) < shape->holes.size() ? &shape->holes[size_t(h)] : nullptr;
    return DeletePoint_Impl(path.substr(end), hole, required, strict).done ? kDone : kRefused;
}

EPointHelperResult DeletePoint_Outline(const std::string& path, const std::string& prefix, MyObjShapeWithHoles* shape,
                                       PtsRequiredOnLine required, bool strict)
{
    if (!StartsWith(path, prefix))
        return kNotMine;
    MyObjPtsWithCorners* outline = shape ? shape->outline.get() : nullptr;
    const auto r = DeletePoint_Impl(path.substr(prefix.size()), outline, required, strict);
    if (!r.done)
        return kRefused;
    const int64_t n = int64_t(outline->points.size());
    int64_t s = shape->startIndex;
    int64_t e = shape->endIndex;
    for (uint32_t u : r.deleted) {
        if (u < s || s == n)
            --s;
        if (u < e || e == n)
            --e;
    }
    if (IsBezierList(*outline)) {
        s = (s / 3) * 3 + 1;
        e = (e / 3) * 3 + 1;
    }
    auto store = [n](int32_t& stored, int64_t v) {
        if ((v == 0 || (v >= 0 && v < n)) && v != stored)
            stored = int32_t(v);
    };
    store(shape->startIndex, s);
    store(shape->endIndex, e);
    return kDone;
}

EPointHelperResult InsertPoint_Outline(const std::string& path, const std::string& prefix, MyObjShapeWithHoles* shape,
                                       const PointI& point, const CurvePointType& type, EInsertPointMode mode,
                                       bool closed)
{
    if (!StartsWith(path, prefix))
        return kNotMine;
    if (!shape)
        return kRefused;
    if (!shape->outline)
        shape->outline = std::make_unique<MyObjPtsWithCorners>();
    const std::string rest = path.substr(prefix.size());
    if (InsertPoint_Impl(rest, shape->outline.get(), point, type, mode, closed) != EInsertPointResult::Inserted)
        return kRefused;
    const auto i = PointIndexFromRest(rest);
    if (!i)
        return kDone;
    const auto& outline = *shape->outline;
    const int64_t n = int64_t(outline.points.size());
    const int64_t g = mode == EInsertPointMode::Checked && IsBezierList(outline) ? 3 : 1;
    auto move = [&](int32_t& index) {
        if (index < *i)
            return;
        const int64_t t = index + g;
        if (t < n) {
            const int32_t type = int32_t(outline.types[size_t(t)]);
            if (type != 2 && type <= 5)
                index = int32_t(t);
        }
    };
    move(shape->startIndex);
    move(shape->endIndex);
    return kDone;
}

EPointHelperResult DeletePoint_Column(const std::string& path, const std::string& prefix, MyObjPtsWithCorners* column,
                                      PtsRequiredOnLine required, bool strict)
{
    if (!StartsWith(path, prefix))
        return kNotMine;
    if (!column || column->points.empty() || column->types.size() != column->points.size())
        return kRefused;
    const int32_t t0 = int32_t(column->types.front());
    const auto parsed = PointIndexFromRest(path.substr(prefix.size()));
    const int64_t n = int64_t(column->points.size());
    if (t0 == 0 || t0 == 1) {
        if (!parsed || *parsed >= n || n - 2 < required.plain)
            return kRefused;
        const int64_t k = *parsed / 2;
        if (strict && (*parsed < 2 || 2 * k + 2 >= n))
            return kRefused;
        if (2 * k + 1 >= n)
            return kRefused;
        EraseAt(*column, size_t(2 * k + 1));
        EraseAt(*column, size_t(2 * k));
        return kDone;
    }
    if (!IsBezierFamily(t0))
        return kRefused;
    if (!parsed || n - 6 < required.bezier || (strict && (*parsed <= 5 || n - *parsed - 1 <= 5)))
        return kRefused;
    const int64_t t = *parsed / 3;
    const int64_t partner = t % 2 == 0 ? t + 1 : t - 1;
    std::vector<int64_t> indices;
    for (int64_t triple : {t, partner})
        for (int64_t k = 0; k < 3; ++k)
            indices.push_back(3 * triple + k);
    std::sort(indices.rbegin(), indices.rend());
    const MyObjPtsWithCorners backup(*column);
    for (int64_t index : indices) {
        if (index < 0 || index >= int64_t(column->points.size())) {
            *column = backup;
            return kRefused;
        }
        EraseAt(*column, size_t(index));
    }
    return kDone;
}

} // namespace ShapeListObjects
