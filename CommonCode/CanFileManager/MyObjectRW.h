#pragma once
// Object records: type id (16 bits), schema (16 bits), body length (32 bits), body.
#include "CanFileManager/MyObject.h"

#include <memory>
#include <stdexcept>

namespace QorSoftware {
class CBaseArchiver;
}

namespace ShapeListObjects {

// Archiver state bit set when a record of an unreadable schema was skipped.
inline constexpr uint32_t kStateSkippedUnreadableSchema = 1;

// Writes one record at the archiver's position (a null object as an empty record);
// only the version of the triple is used.
void WriteObject(QorSoftware::CBaseArchiver& ar, const MyObject* object, SchemaTriple schema);

// Null for an empty record, an unknown type id (skipped by its length) or an
// unreadable schema (skipped, state bit set). A record that claims more bytes than
// are left throws Archivers::ReadRanOutOfBytes with the position at the record's
// start. The body's reads stop at the record's end; a short body passes on the
// archiver's or the store's exception. After a body the position stays where the
// body's reader stopped.
std::unique_ptr<MyObject> ReadObject(QorSoftware::CBaseArchiver& ar);

// Thrown when records that hold records (groups, the parts of composite areas) nest
// deeper than kMaxRecordNesting while reading.
class GroupNestingTooDeep : public std::runtime_error {
public:
    GroupNestingTooDeep() : std::runtime_error("_SGroup_ records nest too deep") {}
};

inline constexpr int kMaxRecordNesting = 256;

// Held by a reader while it reads the records inside its own; one count per thread
// for every kind of nesting record.
class NestedRecordGuard {
public:
    NestedRecordGuard();
    ~NestedRecordGuard();
    NestedRecordGuard(const NestedRecordGuard&) = delete;
    NestedRecordGuard& operator=(const NestedRecordGuard&) = delete;
};

} // namespace ShapeListObjects
