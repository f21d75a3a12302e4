#pragma once
// The base of every closed-shape object: an outline with holes and the start (entry)
// and end (exit) points of its stitching, with the common point paths "outline",
// "hole.N" and "startEndIndex.0/1".
#include "CanFileManager/MyObjPts.h"
#include "CanFileManager/MyObject.h"

#include <memory>
#include <string>
#include <utility>

namespace ShapeListObjects {

enum class CurveClosing : int32_t { Open = 0, Closed = 1 };
enum class ECornerizeLastPoints : int32_t { No = 0, Yes = 1 };
// 0 refuses a point whose type may not carry the start or end.
enum class ESetIndexFailure : int32_t { Refuse = 0, Accept = 1 };

// Program-curve points and Bézier nodes may carry the start or end; handles may not.
inline bool MayCarryStartEnd(int32_t type) { return type >= 0 && type <= 5 && type != 2; }

// The outline (cornerizing a smooth last point when asked) or one hole, named
// base "." index, handed to the callback; false without them.
bool EnumDataOutline(const MyObject::EnumCallback& callback, MyObjShapeWithHoles* shape, const std::string& name,
                     EnumData::Type type, const MyObject* object, ECornerizeLastPoints cornerize);
bool EnumDataHole(const MyObject::EnumCallback& callback, MyObjShapeWithHoles* shape, int32_t hole,
                  const std::string& base, EnumData::Type type, const MyObject* object, ECornerizeLastPoints cornerize);

class MyObjectWithHoles : public MyObject {
public:
    enum class VerifyLevel : int32_t { None = 0, BoundingRectangle = 1, Geometric = 2 };
    enum class EFirstOrLastPoint : int32_t { First = 0, Last = 1 };

    virtual bool AddHole(const PointI* points, PointTypeView types, int32_t count, VerifyLevel level);
    virtual void RemoveHole(uint32_t index);
    virtual void RemoveHoles();
    virtual void EnumPointDataAsLine(const EnumCallback& callback, const char* path,
                                     const EnumPointParameters& parameters, CurveClosing closing);
    virtual bool InsertPoint(const StrPointIx& path, const PointI& point, const CurvePointType& type,
                             EInsertPointMode mode, bool closed) = 0;
    // Closed shapes insert as closed lines.
    bool InsertPoint(const StrPointIx& path, const PointI& point, const CurvePointType& type,
                     EInsertPointMode mode) override
    {
        return InsertPoint(path, point, type, mode, true);
    }
    using MyObject::EnumPointData;

    // Replaces the outline with the first count points and types; a point without a
    // type throws std::out_of_range.
    void SetFillPoints(const PointI* points, PointTypeView types, int32_t count);
    bool VerifyShape(VerifyLevel level) const;
    void CopyHoleData(const MyObjShapeWithHoles* source);
    void SetStartIndex(int32_t index, ESetIndexFailure failure);
    void SetEndIndex(int32_t index, ESetIndexFailure failure);
    void SetStartIndex(EFirstOrLastPoint which);
    void SetEndIndex(EFirstOrLastPoint which);
    int32_t GetStartIndex() const;
    int32_t GetEndIndex() const;
    uint32_t GetCount() const;
    const PointI* GetFirstPoint(std::string* path) const override;
    const PointI* GetLastPoint(std::string* path) const override;
    uint32_t FindNearestPointOnOutline(const PointI& point) const;

    void EnumPointDataAreaTypeCommon(const EnumCallback& callback, const char* path,
                                     const EnumPointParameters& parameters, CurveClosing closing,
                                     ECornerizeLastPoints cornerize, bool withStartEnd);
    bool SetPointAreaTypeCommon(const StrPointIx& path, const PointI* point, const CurvePointType& type,
                                bool allowStartEnd, ECornerizeLastPoints cornerize);

    MyObjShapeWithHoles* Shape() const { return m_shape; }

protected:
    // The concrete object owns the record and hands it here.
    void SetShapeRecord(MyObjShapeWithHoles* shape) { m_shape = shape; }

private:
    void SetIndex(int32_t& current, int32_t index, ESetIndexFailure failure);
    void SetIndex(int32_t& current, EFirstOrLastPoint which);

    MyObjShapeWithHoles* m_shape = nullptr;
};

// {handled, recognised}: moves the start ('0' after the prefix) or end ('1') to the
// outline point nearest to the given one that may carry it.
std::pair<bool, bool> SetPointAreaTypeCommon_StartEndIndex(const StrPointIx& path, const PointI* point,
                                                           const std::string& prefix, MyObjShapeWithHoles* shape,
                                                           MyObjectWithHoles* object);

template <ObjectTypes N, unsigned V>
class MyObjectWithHolesT : public MyObjectWithHoles {
public:
    static constexpr ObjectTypes kObjectType = N;
    static constexpr unsigned kSchema = V;
    ObjectTypes ObjectName() const override { return N; }
    unsigned ObjectSchema() const override { return V; }
};

// Handles that edit an object's angles or similar derived values.
class IAdvancedEditHandlesBase {
public:
    enum class EWhichAngle : uint16_t { First = 0, Second = 1 };
    virtual ~IAdvancedEditHandlesBase() = default;
    // 0 when the group is not this handler's, else 1 after calling back once.
    virtual int EnumPointData(const MyObject::EnumCallback& callback, const char* group) = 0;
    virtual bool SetPoint(const StrPointIx& path, const PointI* point) = 0;
};

// One or two angles shown as handle points around a centre.
class RotationNodeHandler : public IAdvancedEditHandlesBase {
public:
    using GetAngle = std::function<int(EWhichAngle)>;
    using SetAngle = std::function<void(int degrees, EWhichAngle)>;

    RotationNodeHandler(MyObjectWithHoles& object, std::string name, const float radii[2], GetAngle getAngle,
                        SetAngle setAngle, uint32_t count, PointI centre);
    std::vector<PointI> GetPoints() const;
    int EnumPointData(const MyObject::EnumCallback& callback, const char* group) override;
    bool SetPoint(const StrPointIx& path, const PointI* point) override;

private:
    MyObjectWithHoles& m_object;
    GetAngle m_getAngle;
    SetAngle m_setAngle;
    float m_radii[2];
    std::string m_name;
    uint32_t m_count;
    PointI m_centre;
};

// Counts above 2 are cut to 2: there are only two radii.
std::unique_ptr<IAdvancedEditHandlesBase> MakeRotationNodeHandler(MyObjectWithHoles& object, std::string name,
                                                                  const float radii[2],
                                                                  RotationNodeHandler::GetAngle getAngle,
                                                                  RotationNodeHandler::SetAngle setAngle,
                                                                  uint32_t count, PointI centre);

} // namespace ShapeListObjects
