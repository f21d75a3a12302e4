#pragma once
// What the object core asks of object classes that live above it: the area's parts
// and switches, the speciality fill's sub-type and a colour change's thread. Those
// classes implement these beside MyObject.
#include "CanFileManager/ObjectTypes.h"
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"
#include "Qh4Values/EmbThread.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ShapeListObjects {

class MyObject;
class AppliqueVodData;

// The area (type 30): a fill part and a line part, each with its switch.
class IAreaPartsView {
public:
    virtual ~IAreaPartsView() = default;
    virtual bool HasFill() const = 0;
    virtual bool HasLine() const = 0;
    virtual const MyObject* GetFillObject() const = 0;
    virtual const MyObject* GetLineObject() const = 0;
    // 0: no appliqué.
    virtual uint8_t GetAppliqueMethod() const = 0;
};

// The satin area's (type 13) direction lines.
class ISatinAreaDirectionLines {
public:
    virtual ~ISatinAreaDirectionLines() = default;
    // True when the line was added and the lines are still consistent.
    virtual bool AddDirectionLine(const QorSoftware::CommonTypes::PointI& a, const QorSoftware::CommonTypes::PointI& b) = 0;
    virtual void ClearDirectionLines() = 0;
    virtual void GenerateArbitraryDirectionLine() = 0;
    // True asks the caller for an arbitrary direction line as well.
    virtual bool GenerateDirectionLines() = 0;
};

// The speciality fill (type 20): 21 plus its sub-type.
class ISpecialityFillView {
public:
    virtual ~ISpecialityFillView() = default;
    virtual ObjectTypes ObjectNameWithSpecialitySubType() const = 0;
};

// The colour change (type 9).
class IColourChangeView {
public:
    virtual ~IColourChangeView() = default;
    virtual QorSoftware::Qh4::CEmbThread GetEmbThread() const = 0;
};

// Objects that carry threads of their own beside the design's current thread.
class IInternalThreads {
public:
    virtual ~IInternalThreads() = default;
    virtual uint32_t GetInternalThreadCount() const = 0;
    virtual QorSoftware::optional<QorSoftware::Qh4::CEmbThread> GetInternalThreadAt(uint32_t index) const = 0;
    virtual bool SetInternalThreadAt(uint32_t index, const QorSoftware::Qh4::CEmbThread& thread) = 0;
};

// The satin area (type 13): the satin pattern it is sewn with, 0 for none.
class ISatinPatternView {
public:
    virtual ~ISatinPatternView() = default;
    virtual uint32_t GetSatinPatternNumber() const = 0;
};

// The area (type 30) as the final stitch pass sews it: its primitive parts, sewn
// with the thread in force. The caller owns the parts.
class IAreaBreakApartView {
public:
    virtual ~IAreaBreakApartView() = default;
    virtual std::vector<std::unique_ptr<MyObject>> BreakApart(const QorSoftware::Qh4::CEmbThread& thread, bool first,
                                                              bool second, int controlPointPrecision) const = 0;
};

// The area, as far as the appliqué side needs it: a temporary area can be given an
// appliqué method and piece margin before it is broken apart.
class IAreaAppliqueSettingsView {
public:
    virtual ~IAreaAppliqueSettingsView() = default;
    virtual void SetAppliqueMethod(uint8_t method) = 0;
    virtual void SetAppliquePieceMargin(int16_t margin) = 0;
    virtual int16_t GetAppliquePieceMargin() const = 0;
    virtual bool GetMatchPlacementLine() const = 0;
    virtual const AppliqueVodData* GetAppliqueVodData() const = 0;
};

} // namespace ShapeListObjects
