#pragma once
// One object as a record in memory, read back, and described as text.
#include "CanFileManager/DesignObjects.h"
#include "CanFileManager/MyObjectRW.h"
#include "Qh4/IO/BaseArchiver.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace RecordHelpers {

using Bytes = std::vector<uint8_t>;
using Reader = QorSoftware::MemoryReadArchiverT<QorSoftware::CBaseArchiver>;
using Writer = QorSoftware::MemoryWriteArchiverT<QorSoftware::CBaseArchiver>;

inline Bytes Record(const ShapeListObjects::MyObject& o,
                    ShapeListObjects::SchemaWriteVersion v = ShapeListObjects::SchemaWriteVersion::Current)
{
    Writer w;
    ShapeListObjects::WriteObject(w, &o, ShapeListObjects::SchemaTriple{0, 0, v});
    return w.GetBytes();
}

// The whole record must be consumed.
inline std::unique_ptr<ShapeListObjects::MyObject> Read(const Bytes& bytes)
{
    Reader r(bytes);
    auto o = ShapeListObjects::ReadObject(r);
    EXPECT_EQ(r.GetPos(), bytes.size());
    return o;
}

inline std::string Describe(const ShapeListObjects::MyObject& o)
{
    ShapeListObjects::StringKeyValueTreeWriter w;
    o.WriteKeyValue(w);
    return w.text;
}

} // namespace RecordHelpers
