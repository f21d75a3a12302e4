#pragma once
// The schema each class writes for the older VOD write versions.
#include "CanFileManager/ObjectTypes.h"
#include "Fundamentals/Optional.h"

namespace ShapeListObjects {

// Absent: write the current schema. Speciality fills answer for every id 20 to 25.
QorSoftware::optional<unsigned> AdjustedWriteSchemaFor(ObjectTypes type, SchemaWriteVersion version);

// The current schema of a type id; absent for ids without a class.
QorSoftware::optional<unsigned> CurrentSchemaOf(ObjectTypes type);

} // namespace ShapeListObjects
