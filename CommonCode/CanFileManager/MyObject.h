#pragma once
// The base of every stitch object: type id and schema, the stitch cache under a
// recursive lock, the dirty flag, the point-path protocol and the visitor hook.
#include "CanFileManager/CreateStitches/ObjectStitchBuffer.h"
#include "CanFileManager/MyObjPts.h"
#include "CanFileManager/ObjectTypes.h"
#include "CanFileManager/PointTypes.h"
#include "CanFileManager/StrPointIx.h"
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace QorSoftware {
class CBaseArchiver;
}

namespace ShapeListObjects {

using QorSoftware::CommonTypes::PointI;

class MyObject;
class ICreateStitchesContext;
class IKeyValueTreeWriter;
class SContinuousSatinBase;
class SContinuousSatinLike;

enum class EObjectType : int32_t { TypeId = 0, SubType = 1 };
enum class EModifyPointGroupOperation : int32_t { Add = 0, Replace = 1 };
enum class EInsertPointMode : int32_t { Plain = 0, Checked = 1 };
enum class ExposePropertiesResult : int32_t { Unchanged = 0, Changed = 1 };

// Category bits of GetCategory.
namespace Category {
inline constexpr uint32_t Running = 0x1;
inline constexpr uint32_t Satin = 0x2;
inline constexpr uint32_t SatinArea = 0x4;
inline constexpr uint32_t Fill = 0x8;
inline constexpr uint32_t Single = 0x10;
inline constexpr uint32_t StopOrColour = 0x20;
inline constexpr uint32_t Applique = 0x40;
inline constexpr uint32_t Composite = 0x80000000;
inline constexpr uint32_t Column = 0x40000000;
} // namespace Category

struct EnumPointParameters {
    // Handle distances in design units, taken by objects that place derived handles.
    float handleDistance[4] = {0, 0, 0, 0};
    bool flag = false;

    EnumPointParameters() = default;
    // s: design units per screen unit of the asking view.
    explicit EnumPointParameters(float s) : handleDistance{12 * s, 30 * s, 40 * s, 22 * s} {}
};

// One point group as an object hands it to an enumeration callback; valid only
// during the callback. At most one of the two type arrays is set.
struct EnumData {
    enum class Type : int32_t {
        ClosedOutline = 0,
        OpenLine = 1,
        SeparatePoints = 2,
        SatinColumn = 3,
        LegacyEightPoints = 4,
        LegacyRing = 5,
    };
    // The object's own geometry ("outline", "single").
    static constexpr uint32_t kFlagGeometry = 1;
    // Derived handles ("startEndIndex"); point collectors skip these.
    static constexpr uint32_t kFlagAuxiliary = 2;

    // The object's or the enumerating call's memory: a receiver that answers true
    // may have changed points and types in place.
    PointI* points = nullptr;
    int32_t* intTypes = nullptr;
    ECurvePointType* curveTypes = nullptr;
    uint32_t count = 0;
    Type type = Type::ClosedOutline;
    uint32_t flags = 0;

    PointTypeView Types() const
    {
        PointTypeView v;
        v.intTypes = intTypes;
        v.curveTypes = curveTypes;
        return v;
    }
};

struct PointAtPath {
    PointI point;
    QorSoftware::optional<ECurvePointType> type;
    const MyObject* object = nullptr;
};

struct ExposedPointGroup {
    uint32_t kind = 0; // 0 single points, 1 two points, 2 to 4 legacy columns, 7 outline, 8 holes
    const char* name = nullptr;
};

// The emboss lines of an object.
using SelfEmboss = Private::MyObjMultiLines;

class MyObjectVisitorBase {
public:
    virtual ~MyObjectVisitorBase() = default;
};

// A visitor derives from the instantiations of the classes it handles (T or const T).
template <class T>
class MyObjectVisitorBaseT : public virtual MyObjectVisitorBase {
public:
    virtual void Visit(T& object) = 0;
};

// The stitch buffer, held locked for as long as the handle lives.
class StitchBufferHandle {
public:
    StitchBufferHandle(std::recursive_mutex& lock, IMyObjectStitchBuffer* buffer) : m_lock(lock), m_buffer(buffer) {}
    IMyObjectStitchBuffer* get() const { return m_buffer; }
    IMyObjectStitchBuffer* operator->() const { return m_buffer; }
    IMyObjectStitchBuffer& operator*() const { return *m_buffer; }

private:
    std::unique_lock<std::recursive_mutex> m_lock;
    IMyObjectStitchBuffer* m_buffer;
};

class MyObject {
public:
    using EnumCallback = std::function<bool(const std::string& group, EnumData& data, const MyObject* owner)>;
    using EnumCallbackRO = std::function<void(const std::string& group, const EnumData& data, const MyObject* owner)>;
    using ExposeCallback = std::function<ExposePropertiesResult(MyObject& object, ObjectTypes type)>;
    using KeepAlive = std::vector<std::shared_ptr<const MyObject>>;

    class IEnumData {
    public:
        virtual ~IEnumData() = default;
        // True: the receiver changed the points.
        virtual bool Enum(const std::string& group, EnumData& data, const MyObject* owner) = 0;
    };

    MyObject();
    virtual ~MyObject();
    MyObject(const MyObject&) = delete;
    MyObject& operator=(const MyObject&) = delete;

    virtual bool ModifyPointGroup(const StrPointIx& path, const PointI* points, PointTypeView types, int32_t count,
                                  EModifyPointGroupOperation operation);
    virtual bool DeletePointGroup(const StrPointIx& path);
    virtual bool DeletePoint(const StrPointIx& path);
    virtual bool InsertPoint(const StrPointIx& path, const PointI& point, const CurvePointType& type,
                             EInsertPointMode mode);
    virtual void SetPoint(const StrPointIx& path, const PointI* point, const CurvePointType& type,
                          const EnumPointParameters& parameters);
    // Every enumerated point named exactly by the path; absent when none.
    virtual QorSoftware::optional<std::vector<PointAtPath>> GetPoint(const StrPointIx& path,
                                                                     const EnumPointParameters& parameters) const;
    // Calls back for each group of that name, every group for a null or empty name;
    // when the callback answers true the object takes the points back, dirty.
    virtual void EnumPointData(const EnumCallback& callback, const char* group, const EnumPointParameters& parameters);
    virtual std::vector<ExposedPointGroup> ExposedPoints() const = 0;
    virtual std::unique_ptr<MyObject> Create() const = 0;
    virtual void CopyProperties(const MyObject* other) = 0;
    virtual std::unique_ptr<MyObject> ConvertObject(unsigned target, unsigned option) const = 0;
    virtual ObjectTypes ObjectName() const = 0;
    virtual ObjectTypes ObjectNameSubType() const;
    virtual MyObject* MainStitchingObject() { return this; }
    virtual const MyObject* MainStitchingObject() const { return this; }
    virtual unsigned ObjectSchema() const = 0;
    virtual std::unique_ptr<MyObject> Clone() const = 0;
    virtual QorSoftware::optional<unsigned> AdjustedWriteSchema(SchemaTriple schema) const = 0;
    virtual void Serialize(QorSoftware::CBaseArchiver& ar, SchemaTriple schema) = 0;
    virtual void WriteKeyValue(IKeyValueTreeWriter& writer) const = 0;
    virtual const SelfEmboss* GetSelfEmboss() const { return nullptr; }
    virtual SelfEmboss* GetSelfEmboss() { return nullptr; }
    // The first or last point of the stitching path; its path is stored when asked.
    virtual const PointI* GetFirstPoint(std::string* path) const = 0;
    virtual const PointI* GetLastPoint(std::string* path) const = 0;
    virtual StitchBufferHandle GetStitchBuffer() const;
    virtual void CreateStitches(ICreateStitchesContext& context) const = 0;
    virtual bool IsDirty() const { return m_dirty; }
    virtual void SetDirty(bool dirty) const { m_dirty = dirty; }
    virtual void Accept(MyObjectVisitorBase& visitor) = 0;
    virtual void AcceptConst(MyObjectVisitorBase& visitor) const = 0;
    virtual ExposePropertiesResult ExposeProperties(const ExposeCallback& callback, KeepAlive& keepAlive);
    virtual SContinuousSatinBase* GetAsContinuousSatinBase() { return nullptr; }
    virtual SContinuousSatinLike* GetAsContinuousSatinLike() { return nullptr; }
    virtual const SContinuousSatinBase* GetAsContinuousSatinBase() const { return nullptr; }
    virtual const SContinuousSatinLike* GetAsContinuousSatinLike() const { return nullptr; }

    void EnumPointData(IEnumData& receiver, const char* group, const EnumPointParameters& parameters);
    // Read-only: the object never takes points back.
    void EnumPointDataRO(const EnumCallbackRO& callback, const char* group,
                         const EnumPointParameters& parameters) const;

    // Unique for the life of the process: tells objects apart that reuse an address.
    uint64_t ObjectSerial() const { return m_serial; }

    static ExposePropertiesResult SelfExpose(MyObject& object, const ExposeCallback& callback);
    static ExposePropertiesResult SelfExposeAsSubType(MyObject& object, const ExposeCallback& callback);
    // The display name of the type; "???" outside the table.
    static std::string GetFilmstripName(ObjectTypes type, bool stripAmpersand);

private:
    std::unique_ptr<IMyObjectStitchBuffer> m_stitchBuffer;
    mutable std::recursive_mutex m_bufferLock;
    mutable bool m_dirty = true;
    uint64_t m_serial;
};

template <ObjectTypes N, unsigned V>
class MyObjectT : public MyObject {
public:
    static constexpr ObjectTypes kObjectType = N;
    static constexpr unsigned kSchema = V;
    ObjectTypes ObjectName() const override { return N; }
    unsigned ObjectSchema() const override { return V; }
};

// The visitor hook of a concrete class T: Accept calls AcceptVisitor(*this, v).
template <class T>
void AcceptVisitor(T& object, MyObjectVisitorBase& visitor)
{
    if (auto* v = dynamic_cast<MyObjectVisitorBaseT<T>*>(&visitor))
        v->Visit(object);
}
template <class T>
void AcceptVisitor(const T& object, MyObjectVisitorBase& visitor)
{
    if (auto* v = dynamic_cast<MyObjectVisitorBaseT<const T>*>(&visitor))
        v->Visit(object);
}

namespace Helpers {
// The point, with its path stored when a string is given.
const PointI* GetOnePoint(const PointI& point, std::string* pathOut, const char* path);
} // namespace Helpers

ObjectTypes ObjectType(const MyObject& object, EObjectType kind);
// The object that ObjectType's SubType describes: the wrapped object of a wrapper, the
// used fill (else line) part of an area, else the object itself; null for an area that
// uses neither part.
const MyObject* EffectiveObject(const MyObject& object);
MyObject* EffectiveObject(MyObject& object);
uint32_t GetCategory(const MyObject& object, bool deep);
// Splits normal stitches longer than twice the length into steps of that length;
// nothing for a length of 0 or less.
void ApplyFeltingNeedleProcessing(const MyObject& object, int32_t feltingNeedleLength);

} // namespace ShapeListObjects
