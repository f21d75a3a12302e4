/*
 * Forwards work to a wrapped stitch object and handles the part that concerns its emboss lines. An
 * edit arrives with a path: one under the emboss prefix changes the line store obtained from the
 * wrapped object, another is handed to that object. Conversions swap the wrapped object through
 * ReplaceOneObj, so a pointer from GetOneObj must be fetched again afterwards. Edits that report
 * success mark the wrapper changed directly, while calls without a result are followed by a look
 * at the wrapped object's own flag. Loading restores the object before its lines, since the object
 * supplies their store.
 */
#include "CanFileManager/DesignObjectsSatinLike.h"

#include "CanFileManager/DesignObjects.h"
#include "CanFileManager/DesignObjectsLineType.h"
#include "CanFileManager/MultiLinePointPaths.h"
#include "CanFileManager/MyObjectRW.h"
#include "CanFileManager/do/adjusted_schemas.h"
#include "Qh4/IO/BaseArchiver.h"

namespace ShapeListObjects {

using QorSoftware::CBaseArchiver;

namespace {

// The lines' base name; single points and line numbers follow "emboss.".
constexpr const char* kEmboss = "emboss";
// Must stay the length of kEmboss without the dot, because some helpers get this count in place of
// the text. In "emboss.2" the remainder at offset 6 is ".2".
constexpr size_t kEmbossLength = 6;
constexpr const char* kEmbossLine = "emboss.";

// A backward search from position 0 can match only at the start, so the rest of the string is not
// scanned. "emboss.2" matches both prefixes, the bare "emboss" only the one without a dot.
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// An edit of a path under the prefix goes to the wrapped object's emboss lines, any
// other to the wrapped object; success marks the wrapper (and so the wrapped) changed.
template <class EmbossEdit, class WrappedEdit>
bool RoutedEdit(SContinuousSatinLike& self, const StrPointIx& path, const char* prefix, EmbossEdit emboss,
                WrappedEdit wrapped)
{
    MyObject* object = self.GetOneObj();
    if (!object)
        return false;
    SelfEmboss* store = object->GetSelfEmboss();
    // The && binds before the ?:, so an object without a store receives even an emboss path
    // itself. One edit runs, and a failure is not retried on the other side.
    const bool done = store && StartsWith(path.str(), prefix) ? emboss(*store) : wrapped(*object);
    if (done)
        self.SetDirty(true);
    return done;
}

} // namespace

SContinuousSatinLike::SContinuousSatinLike() = default;

SContinuousSatinLike::SContinuousSatinLike(std::unique_ptr<MyObject> wrapped) : SOneObjComposite(std::move(wrapped)) {}

SContinuousSatinLike::~SContinuousSatinLike() = default;

void SContinuousSatinLike::NoteWrappedChange()
{
    // The flag is raised here but not cleared, and a wrapped object that was already changed
    // before the call raises it too.
    if (GetOneObj() && GetOneObj()->IsDirty())
        SetDirty(true);
}

bool SContinuousSatinLike::ConvertInternalSatin(unsigned type, unsigned option)
{
    if (!GetOneObj())
        return false;
    auto converted = GetOneObj()->ConvertObject(type, option);
    // Leaving before the swap keeps the held object when the conversion gives nothing.
    if (!converted)
        return false;
    ReplaceOneObj(std::move(converted));
    SetDirty(true);
    return true;
}

bool SContinuousSatinLike::MakeSameCompositeType(const MyObject* other, unsigned option)
{
    const auto* wrapper = other ? other->GetAsContinuousSatinLike() : nullptr;
    // Both sides need a wrapped object: the other one supplies the target type, this one the
    // object to convert.
    if (!wrapper || wrapper == this || wrapper->ObjectName() != kObjectType || !wrapper->GetOneObj() || !GetOneObj())
        return false;
    auto converted = GetOneObj()->ConvertObject(unsigned(wrapper->GetOneObj()->ObjectName()), option);
    if (!converted)
        return false;
    ReplaceOneObj(std::move(converted));
    return true;
}

void SContinuousSatinLike::Apply(std::unique_ptr<MyObject> properties)
{
    if (!properties || !GetOneObj())
        return;
    // Equal types need only the copy. Otherwise the settings go into the converted replacement,
    // which is why GetOneObj is called again after ReplaceOneObj.
    if (GetOneObj()->ObjectName() == properties->ObjectName()) {
        GetOneObj()->CopyProperties(properties.get());
    } else if (auto converted = GetOneObj()->ConvertObject(unsigned(properties->ObjectName()), 0)) {
        ReplaceOneObj(std::move(converted));
        GetOneObj()->CopyProperties(properties.get());
    }
    SetDirty(true);
}

bool SContinuousSatinLike::ModifyPointGroup(const StrPointIx& path, const PointI* points, PointTypeView types,
                                            int32_t count, EModifyPointGroupOperation operation)
{
    // The prefix has no dot here, so the bare group name "emboss" reaches the line store as well
    // as a numbered line such as "emboss.2".
    return RoutedEdit(
        *this, path, kEmboss,
        [&](SelfEmboss& store) {
            return ModifyPointGroup_MultiLine(path.str(), kEmboss, &store, points, types, count, operation,
                                              EIsQorBezierCurveAllowed::No) == EPointHelperResult::Done;
        },
        [&](MyObject& wrapped) { return wrapped.ModifyPointGroup(path, points, types, count, operation); });
}

bool SContinuousSatinLike::DeletePointGroup(const StrPointIx& path)
{
    return RoutedEdit(
        *this, path, kEmboss,
        [&](SelfEmboss& store) { return DeletePointGroup_MultiLine(path.str(), kEmbossLength, &store); },
        [&](MyObject& wrapped) { return wrapped.DeletePointGroup(path); });
}

bool SContinuousSatinLike::DeletePoint(const StrPointIx& path)
{
    // A single point lies on a numbered line, so the prefix includes the dot; the bare "emboss"
    // goes to the wrapped object.
    return RoutedEdit(
        *this, path, kEmbossLine,
        [&](SelfEmboss& store) {
            return DeletePoint_MultiLine(path.str(), kEmbossLine, &store, PtsRequiredOnLine{2, 6}, true) ==
                   EPointHelperResult::Done;
        },
        [&](MyObject& wrapped) { return wrapped.DeletePoint(path); });
}

bool SContinuousSatinLike::InsertPoint(const StrPointIx& path, const PointI& point, const CurvePointType& type,
                                       EInsertPointMode mode)
{
    return RoutedEdit(
        *this, path, kEmbossLine,
        [&](SelfEmboss& store) { return InsertPoint_MultiLine(path.str(), kEmbossLength, &store, point, type, mode); },
        [&](MyObject& wrapped) { return wrapped.InsertPoint(path, point, type, mode); });
}

void SContinuousSatinLike::SetPoint(const StrPointIx& path, const PointI* point, const CurvePointType& type,
                                    const EnumPointParameters& parameters)
{
    MyObject* wrapped = GetOneObj();
    if (!wrapped)
        return;
    if (SelfEmboss* store = wrapped->GetSelfEmboss(); store && StartsWith(path.str(), kEmbossLine)) {
        if (SetPoint_MultiLine(path.str(), kEmbossLength, store, point, type))
            SetDirty(true);
        // An emboss path stops here even when the store rejects the point, so the wrapped object
        // does not see it.
        return;
    }
    wrapped->SetPoint(path, point, type, parameters);
    // SetPoint returns nothing, so the wrapped object's flag is the sign that something changed.
    NoteWrappedChange();
}

void SContinuousSatinLike::EnumPointData(const EnumCallback& callback, const char* group,
                                         const EnumPointParameters& parameters)
{
    MyObject* wrapped = GetOneObj();
    if (!wrapped)
        return;
    // An empty group name is treated as no group at all, which includes the emboss lines.
    if (group && !*group)
        group = nullptr;
    SelfEmboss* store = wrapped->GetSelfEmboss();
    if (store && (!group || StartsWith(group, kEmboss))) {
        // No group and the bare "emboss" both become an empty search, while "emboss.2" is passed
        // on whole as the name to find.
        const std::string search = !group || std::string(group) == kEmboss ? std::string() : std::string(group);
        if (EnumDataFnWithExactSearch(callback, store, kEmboss, search, EnumData::Type::OpenLine, 0, this,
                                      ECornerizeLastPoints::No))
            SetDirty(true);
    }
    const EnumCallback copy = callback;
    wrapped->EnumPointData(copy, group, parameters);
    NoteWrappedChange();
}

void SContinuousSatinLike::CopyProperties(const MyObject* other)
{
    MyObject* wrapped = GetOneObj();
    if (!wrapped || !other)
        return;
    // A plain object is the source as it stands. A wrapper is opened first, so the wrapped object
    // copies from its counterpart and not from the wrapper.
    if (other->ObjectName() != kObjectType) {
        wrapped->CopyProperties(other);
        return;
    }
    const auto* wrapper = dynamic_cast<const SOneObjComposite*>(other);
    if (wrapper && wrapper->GetOneObj())
        wrapped->CopyProperties(wrapper->GetOneObj());
}

std::unique_ptr<MyObject> SContinuousSatinLike::Clone() const
{
    const MyObject* wrapped = GetOneObj();
    return std::make_unique<SContinuousSatinLike>(wrapped ? wrapped->Clone() : nullptr);
}

QorSoftware::optional<unsigned> SContinuousSatinLike::AdjustedWriteSchema(SchemaTriple schema) const
{
    return AdjustedWriteSchemaFor(kObjectType, schema.version);
}

void SContinuousSatinLike::Serialize(CBaseArchiver& ar, SchemaTriple schema)
{
    if (ar.IsStoring()) {
        // Without a wrapped object an empty record, which reads back as no wrapper.
        WriteObject(ar, GetOneObj(), schema);
        // The lines follow the record only if the object has a store. Loading makes the same test
        // on the object it has just read, so both directions agree on whether lines are present.
        if (MyObject* wrapped = GetOneObj())
            if (SelfEmboss* store = wrapped->GetSelfEmboss())
                store->Serialize(ar, Private::MyObjMultiLines::ReadSchemaType::Schema0);
        return;
    }
    // Thrown before anything is replaced, so an unknown schema leaves the held object in place.
    if (schema.readSchema > kSchema)
        throw CBaseArchiver::BadSchema{};
    // Dropped before reading, so a load that fails from here on leaves the wrapper empty instead
    // of holding the old object.
    ReplaceOneObj(nullptr);
    std::unique_ptr<MyObject> wrapped;
    {
        // Wrappers may hold wrappers: one depth count for every record that holds records.
        NestedRecordGuard depth;
        wrapped = ReadObject(ar);
    }
    if (!wrapped)
        throw CBaseArchiver::BadSchema{};
    ReplaceOneObj(std::move(wrapped));
    if (SelfEmboss* store = GetOneObj()->GetSelfEmboss()) {
        // Read into a fresh store whose lines then replace the held ones: a wrapped
        // wrapper shares its column's store and has read these lines into it already,
        // so appending would double them at every load.
        SelfEmboss lines;
        lines.Serialize(ar, Private::MyObjMultiLines::ReadSchemaType::Schema0);
        store->lines = std::move(lines.lines);
    }
    SetDirty(true);
}

void SContinuousSatinLike::WriteKeyValue(IKeyValueTreeWriter& writer) const
{
    // The scope is opened before the null test, so an empty wrapper still appears in the tree
    // under its name.
    AutoKVTScope scope(writer, "SContinuousSatinLike");
    const MyObject* wrapped = GetOneObj();
    if (!wrapped)
        return;
    wrapped->WriteKeyValue(writer);
    WriteSelfPointData(writer, "pointData", *this, StandardSelfPointFilter);
}

} // namespace ShapeListObjects
