#pragma once
// A design of objects in sewing order: shared entries of one object with the
// editor's group identifier and flags, their payload forms and their bounds.
#include "CanFileManager/MyObject.h"
#include "CanFileManager/MyObjectWrapper.h"
#include "CanFileManager/ObjectTypes.h"
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4Values/EmbThread.h"
#include "Qh4/IO/BaseArchiver.h"
#include "StitchList/ColourData.h"

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>

namespace ShapeListObjects {

using QorSoftware::CommonTypes::RectI;

struct CreateStitchesParams;

class CShapeList {
public:
    class IAlterer {
    public:
        virtual ~IAlterer() = default;
        virtual void operator()(PointI& point) = 0;
    };
    enum class ECloneToMode : int32_t { ObjectsOnly = 0, WithFlagsAndGroups = 1 };
    using Entries = std::list<std::shared_ptr<MyObjectWrapper>>;

    CShapeList() = default;
    CShapeList(const CShapeList&) = delete;
    CShapeList& operator=(const CShapeList&) = delete;
    virtual ~CShapeList() = default;
    virtual void push_back(MyObject* object);
    virtual void push_back(std::shared_ptr<MyObject> object);
    virtual void push_back(std::shared_ptr<MyObjectWrapper> wrapper);
    // Nothing on an empty list.
    virtual void pop_back();

    void push_back(std::unique_ptr<MyObject> object) { push_back(std::shared_ptr<MyObject>(std::move(object))); }

    Entries& entries() { return m_entries; }
    const Entries& entries() const { return m_entries; }
    size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    void clear() { m_entries.clear(); }

    void AlterPoints(const std::function<void(PointI&)>& alter, bool skipAuxiliary);
    void AlterPoints(IAlterer& alterer, bool skipAuxiliary);

    // An entry count the bytes left cannot hold throws Archivers::ReadRanOutOfBytes.
    void SerializeReadV1(QorSoftware::CBaseArchiver& ar, QorSoftware::optional<uint32_t> limit = {});
    void SerializeReadV2(QorSoftware::CBaseArchiver& ar, QorSoftware::optional<uint32_t> limit = {});
    void SerializeWriteV1(QorSoftware::CBaseArchiver& ar, SchemaWriteVersion version) const;
    // Throws std::length_error for a group identifier over 65,535 bytes, before writing.
    void SerializeWriteV2(QorSoftware::CBaseArchiver& ar, SchemaWriteVersion version) const;

    // The thread of the last colour change; the output is untouched without one.
    bool GetLastColour(QorSoftware::Qh4::CEmbThread& thread) const;
    bool GetLastColour(QorSoftware::ColourData& colour) const;
    bool ContainsCompositeTypeObject() const;
    bool ContainsNonCompositeTypeObject() const;
    void CloneTo(CShapeList& target, ECloneToMode mode) const;
    void CloneToNewStyle(CShapeList& target) const;
    // The incremental and final passes of ShapeListCreateStitches.h over the list's
    // objects; the final pass through an installed stand-in when there is one.
    void CreateStitches(const CreateStitchesParams& params, QorSoftware::Qh4::IEmbSubDesign* design);
    // The final pass of ShapeListCreateStitches.h, or an installed stand-in.
    void CreateStitchesFinal(const CreateStitchesParams& params, QorSoftware::Qh4::IEmbSubDesign& design) const;

    // The JSON form of a design (ShapeListJson.cpp), appended to the list. The stream
    // form is "CanJsonBytes=", a positive decimal line and the JSON text; false for
    // another header or line. A text the JSON reader refuses, or one without "count",
    // throws; a missing member ends the reading with the objects read so far.
    bool ReadFromJson(QorSoftware::IArchiverStream& stream);
    bool ReadFromJson(const std::string& json);

private:
    void SerializeRead(QorSoftware::CBaseArchiver& ar, QorSoftware::optional<uint32_t> limit, bool withGroups);
    void SerializeWrite(QorSoftware::CBaseArchiver& ar, SchemaWriteVersion version, bool withGroups) const;

    Entries m_entries;
};

// A new satin-like wrapper or, failing that, composite area made from the object;
// empty where neither applies. The object is not changed.
std::shared_ptr<MyObject> ConvertToCompositeType(const std::shared_ptr<MyObject>& object);

// Every entry from first to last whose object has a composite replacement holds the
// replacement afterwards; the number of entries replaced.
template <class Iterator>
int ConvertToCompositeTypes(Iterator first, Iterator last)
{
    int replaced = 0;
    for (; first != last; ++first) {
        if (!*first)
            continue;
        if (auto composite = ConvertToCompositeType((*first)->object)) {
            (*first)->object = std::move(composite);
            ++replaced;
        }
    }
    return replaced;
}

QorSoftware::optional<int32_t> DefaultFeltingNeedleLength();
// A document's stitch parameters before its user settings apply: ties on, minimum gap
// 10, redundant colours removed, the default felting needle length, no progress.
CreateStitchesParams StandardStitchParams();

namespace Helpers {
// Empty without counted points.
QorSoftware::optional<RectI> GetBoundingRect(const CShapeList& list);
// Read-only passes: no object is marked changed. A list without points is 0 wide and
// high, its minimum 0x3FFFFFFF and its maximum -0x3FFFFFFF.
int32_t GetShapeListWidth(const CShapeList& list, int32_t* minimum, int32_t* maximum);
int32_t GetShapeListHeight(const CShapeList& list, int32_t* minimum, int32_t* maximum);
} // namespace Helpers

} // namespace ShapeListObjects
