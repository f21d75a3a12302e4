#pragma once
// The point stores of stitch objects, in design units, with their binary records,
// and the functions through which objects move one point or change its type.
#include "CanFileManager/PointTypes.h"
#include "Fundamentals/CommonTypes.h"
#include "Qh4/IO/BaseArchiver.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ShapeListObjects {

using QorSoftware::CommonTypes::PointI;

class MyObjPts {
public:
    std::vector<PointI> points;

    // Each coordinate scaled and rounded half away from zero.
    std::vector<PointI> GetScaledPoints(double sx, double sy) const;
    // u32 count, then the points.
    void Serialize(QorSoftware::CBaseArchiver& ar);
};

class MyObjPtsWithCorners : public MyObjPts {
public:
    std::vector<ECurvePointType> types; // one per point

    // Checked access: std::out_of_range "Bad access in MyObjPtsWithCorners".
    ECurvePointType TypeAt(size_t index) const;
    void SetTypeAt(size_t index, ECurvePointType type);

    // The line's normal at the point, read as a closed line, of the given length.
    PointI PerpendicularAt(uint32_t index, double length) const;
    // u32 count, then each point followed by the low byte of its type.
    void Serialize(QorSoftware::CBaseArchiver& ar);

    // Point editing (PointEditing.cpp). Inside a Bézier line, or appended to one, a
    // whole triple goes in; false when refused, with the store unchanged.
    bool InsertPoint_Checked(uint32_t index, const PointI& point, ECurvePointType type, bool closed);
    bool InsertPoint_QorBezierCurve(uint32_t index, const PointI& point, ECurvePointType type, bool closed);
};

class MyObjShapeWithHoles {
public:
    MyObjShapeWithHoles() = default;
    MyObjShapeWithHoles(const MyObjShapeWithHoles& other);
    MyObjShapeWithHoles& operator=(const MyObjShapeWithHoles& other);
    MyObjShapeWithHoles(MyObjShapeWithHoles&&) noexcept = default;
    MyObjShapeWithHoles& operator=(MyObjShapeWithHoles&&) noexcept = default;

    std::unique_ptr<MyObjPtsWithCorners> outline;
    std::vector<MyObjPtsWithCorners> holes;
    int32_t startIndex = 0;
    int32_t endIndex = 0;

    void SetOutline(const MyObjPtsWithCorners& store);
    // The index for reading outline points: the stored one when it addresses a point
    // of the outline, else 0. Indices read from a file are kept as stored, unchecked.
    int32_t CheckedStartIndex() const { return CheckedIndex(startIndex); }
    int32_t CheckedEndIndex() const { return CheckedIndex(endIndex); }
    // False for an index without a hole.
    bool RemoveHole(uint32_t index);
    // The outline first when there is one, then every hole in order.
    std::vector<const MyObjPtsWithCorners*> OutlineAndHoles() const;
    bool SetHole(int32_t index, const MyObjPtsWithCorners& store);
    // Outline and holes of the source; the start and end indices stay.
    void CopyHoleData(const MyObjShapeWithHoles* source);
    void Serialize(QorSoftware::CBaseArchiver& ar);

private:
    int32_t CheckedIndex(int32_t index) const
    {
        return outline && index > 0 && size_t(index) < outline->points.size() ? index : 0;
    }
};

enum class EIsQorBezierCurveAllowed : int32_t { No = 0, Yes = 1 };

namespace Private {

class MyObjMultiLines {
public:
    enum class ReadSchemaType : int32_t { Schema0 = 0 };

    std::vector<MyObjPtsWithCorners> lines;

    void CopyTo(MyObjMultiLines& target) const;
    // Refused when Bézier lines are not allowed and there are no types, no points or
    // the first type is of the Bézier family; missing types become CurvePoint.
    bool AddLine(const PointI* points, PointTypeView types, int32_t count, EIsQorBezierCurveAllowed allowed);
    bool ReplaceLine(uint32_t index, const PointI* points, PointTypeView types, int32_t count,
                     EIsQorBezierCurveAllowed allowed);
    // Keeps the order of the others; false for an index without a line.
    bool RemoveLine(uint32_t index);
    // Reading keeps the lines held and drops read lines without points.
    void Serialize(QorSoftware::CBaseArchiver& ar, ReadSchemaType schema);
};

} // namespace Private

// Move the point that `rest` (the path after the group name, ".3") names, or change
// its type (kKeepPointType keeps it); true asks the caller to mark the object dirty.
bool SetPointFn_Outline(MyObjPtsWithCorners* store, const std::string& rest, const PointI* newPoint,
                        int32_t newType);
// The same for a satin column, whose Bézier triples alternate between the rails.
bool SetPointFn_Column(MyObjPtsWithCorners* store, const std::string& rest, const PointI* newPoint,
                       int32_t newType);

} // namespace ShapeListObjects
