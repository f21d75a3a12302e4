#include "CanFileManager/MultiLinePointPaths.h"

#include <algorithm>

namespace ShapeListObjects {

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
        if (!search.empty() && search != path)
            continue;
        MyObjPtsWithCorners& line = store->lines[i];
        if (line.points.empty())
            continue;
        if (cornerize == ECornerizeLastPoints::Yes && line.types.size() >= line.points.size() &&
            line.types[line.points.size() - 1] == ECurvePointType::CurvePoint)
            line.types[line.points.size() - 1] = ECurvePointType::CornerPoint;
        EnumData d;
        d.points = line.points.data();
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
    if (path.compare(0, base.size(), base) != 0)
        return EPointHelperResult::NotMine;
    if (!store)
        return EPointHelperResult::Refused;
    const PointTypeView view(types);
    bool done = false;
    if (operation == EModifyPointGroupOperation::Replace) {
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
    const int32_t n = PointIndexAt(path, prefix.size(), end);
    // The rest begins one character behind the digits, whatever that character is.
    const std::string rest = end < path.size() ? path.substr(end + 1) : std::string();
    MyObjPtsWithCorners* line = store && n >= 0 && size_t(n) < store->lines.size() ? &store->lines[size_t(n)] : nullptr;
    return DeletePoint_Impl(rest, line, required, strict).done ? EPointHelperResult::Done
                                                               : EPointHelperResult::Refused;
}

} // namespace ShapeListObjects
