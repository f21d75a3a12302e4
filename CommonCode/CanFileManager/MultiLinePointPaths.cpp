/*
 * Applies point edits and enumeration to an object made of several lines, choosing the line by the
 * index written in a text path such as "outline.2". Enumeration builds such paths from a group
 * name and the line's position in the store, and the editing functions parse the index back out of
 * them. Edits of a single point pass the rest of the path on to the single-line helpers. Three of
 * the functions take a start offset and answer with a bool, while those given a group prefix can
 * also report that the path belongs to another group.
 */
#include "CanFileManager/MultiLinePointPaths.h"

#include <algorithm>

namespace ShapeListObjects {

namespace {

// Answers null for a null store, a negative index or one past the last line. The pointer leads
// into the lines vector, so adding or removing lines can invalidate it.
MyObjPtsWithCorners* LineAt(const std::string& path, size_t from, Private::MyObjMultiLines* store, size_t& end)
{
    const int32_t n = PointIndexAt(path, from, end);
    return store && n >= 0 && size_t(n) < store->lines.size() ? &store->lines[size_t(n)] : nullptr;
}

} // namespace

bool EnumDataFnWithExactSearch(const MyObject::EnumCallback& callback, Private::MyObjMultiLines* store,
                               const char* base, const std::string& search, EnumData::Type type, uint32_t flags,
                               const MyObject* owner, ECornerizeLastPoints cornerize)
{
    if (!store || store->lines.empty())
        return false;
    const std::string name = base ? base : "";
    bool changed = false;
    for (size_t i = 0; i < store->lines.size(); ++i) {
        const std::string path = name + "." + std::to_string(i);
        // The whole path must match: a search for "outline.1" does not also pick "outline.10".
        if (!search.empty() && search != path)
            continue;
        MyObjPtsWithCorners& line = store->lines[i];
        if (line.points.empty())
            continue;
        // This retypes the stored point itself, before the callback sees it. The return value
        // reflects only what the callbacks answer.
        if (cornerize == ECornerizeLastPoints::Yes && line.types.size() >= line.points.size() &&
            line.types[line.points.size() - 1] == ECurvePointType::CurvePoint)
            line.types[line.points.size() - 1] = ECurvePointType::CornerPoint;
        EnumData d;
        d.points = line.points.data();
        // A type list shorter than the points is passed as null, since count covers the points
        // alone.
        d.curveTypes = line.types.size() >= line.points.size() ? line.types.data() : nullptr;
        d.count = uint32_t(line.points.size());
        d.type = type;
        d.flags = flags;
        changed |= callback(path, d, owner);
    }
    return changed;
}

EPointHelperResult ModifyPointGroup_MultiLine(const std::string& path, const std::string& base,
                                              Private::MyObjMultiLines* store, const PointI* points,
                                              const ECurvePointType* types, int32_t count,
                                              EModifyPointGroupOperation operation, EIsQorBezierCurveAllowed allowed)
{
    return ModifyPointGroup_MultiLine(path, base, store, points, PointTypeView(types), count, operation, allowed);
}

EPointHelperResult ModifyPointGroup_MultiLine(const std::string& path, const std::string& base,
                                              Private::MyObjMultiLines* store, const PointI* points,
                                              PointTypeView view, int32_t count, EModifyPointGroupOperation operation,
                                              EIsQorBezierCurveAllowed allowed)
{
    if (path.compare(0, base.size(), base) != 0)
        return EPointHelperResult::NotMine;
    if (!store)
        return EPointHelperResult::Refused;
    bool done = false;
    if (operation == EModifyPointGroupOperation::Replace) {
        // The sign is tested before the cast, as a negative index would become a huge unsigned
        // one.
        const auto line = ExtractLastIndex(path);
        done = line && *line >= 0 && store->ReplaceLine(uint32_t(*line), points, view, count, allowed);
    } else if (operation == EModifyPointGroupOperation::Add) {
        done = store->AddLine(points, view, count, allowed);
    }
    return done ? EPointHelperResult::Done : EPointHelperResult::Refused;
}

EPointHelperResult DeletePoint_MultiLine(const std::string& path, const std::string& prefix,
                                         Private::MyObjMultiLines* store, PtsRequiredOnLine required, bool strict)
{
    if (path.compare(0, prefix.size(), prefix) != 0)
        return EPointHelperResult::NotMine;
    size_t end = 0;
    // With end at the dot of ".5" the rest is "5". The size test matters because substr throws
    // when its start lies past the end of the string.
    MyObjPtsWithCorners* line = LineAt(path, prefix.size(), store, end);
    // The rest begins one character behind the digits, whatever that character is.
    const std::string rest = end < path.size() ? path.substr(end + 1) : std::string();
    return DeletePoint_Impl(rest, line, required, strict).done ? EPointHelperResult::Done
                                                               : EPointHelperResult::Refused;
}

bool SetPoint_MultiLine(const std::string& path, size_t from, Private::MyObjMultiLines* store, const PointI* point,
                        const CurvePointType& type)
{
    size_t end = 0;
    MyObjPtsWithCorners* line = LineAt(path, from, store, end);
    // Unlike deletion and insertion, this passes the rest with its separator, ".5" rather than
    // "5".
    return line && SetPointFn_Outline(line, path.substr(end), point, type.Effective());
}

bool DeletePointGroup_MultiLine(const std::string& path, size_t from, Private::MyObjMultiLines* store)
{
    size_t end = 0;
    const int32_t n = PointIndexAt(path, from, end);
    // Only negative indexes are stopped here; RemoveLine's own result decides the others.
    return store && n >= 0 && store->RemoveLine(uint32_t(n));
}

bool InsertPoint_MultiLine(const std::string& path, size_t from, Private::MyObjMultiLines* store, const PointI& point,
                           const CurvePointType& type, EInsertPointMode mode)
{
    size_t end = 0;
    MyObjPtsWithCorners* line = LineAt(path, from, store, end);
    if (!line)
        return false;
    const std::string rest = end < path.size() ? path.substr(end + 1) : std::string();
    // Any result other than Inserted becomes false, so callers cannot tell the reasons apart.
    return InsertPoint_Impl(rest, line, point, type, mode, false) == EInsertPointResult::Inserted;
}

} // namespace ShapeListObjects
