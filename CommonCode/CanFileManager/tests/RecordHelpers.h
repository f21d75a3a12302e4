#pragma once
// One object as a record in memory, read back, and described as text.
#include "CanFileManager/DesignObjects.h"
#include "CanFileManager/MyObjectRW.h"
#include "Qh4/IO/BaseArchiver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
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

// Bytes from hex digits; blanks between the fields are ignored.
inline Bytes FromHex(const std::string& hex)
{
    Bytes out;
    std::string digits;
    for (char c : hex)
        if (c != ' ')
            digits += c;
    for (size_t i = 0; i + 1 < digits.size(); i += 2)
        out.push_back(uint8_t(std::stoi(digits.substr(i, 2), nullptr, 16)));
    return out;
}

inline std::string Describe(const ShapeListObjects::MyObject& o)
{
    ShapeListObjects::StringKeyValueTreeWriter w;
    o.WriteKeyValue(w);
    return w.text;
}

// Read as a shape list does: an exception of the archiver ends the list.
inline bool NoObject(const Bytes& bytes)
{
    Reader r(bytes);
    try {
        return ShapeListObjects::ReadObject(r) == nullptr;
    } catch (...) {
        return true;
    }
}

// Every cut of the record's payload, its length cut with it, and a first u32 of the
// payload (a point count) far beyond the record: no object, no crash.
inline void ExpectCutsAndHugeCountGiveNoObject(const Bytes& whole)
{
    for (size_t cut = 8; cut < whole.size(); ++cut) {
        Bytes bytes(whole.begin(), whole.begin() + long(cut));
        const uint32_t length = uint32_t(cut - 8);
        std::memcpy(&bytes[4], &length, 4);
        EXPECT_TRUE(NoObject(bytes)) << "cut " << cut;
    }
    for (uint32_t count : {0x40000000u, 0xFFFFFFF0u}) {
        Bytes huge = whole;
        std::memcpy(&huge[8], &count, 4);
        Reader r(huge);
        EXPECT_THROW(ShapeListObjects::ReadObject(r), QorSoftware::Archivers::ReadRanOutOfBytes) << count;
    }
}

// For the current write version and versions 1 and 2: the record's type id, the schema
// given for that version and the payload; read back it describes and writes the same.
inline void ExpectPayloadPerWriteVersion(const ShapeListObjects::MyObject& o, const Bytes& payload,
                                         const unsigned (&schemas)[3])
{
    for (int v = 0; v < 3; ++v) {
        const Bytes bytes = Record(o, ShapeListObjects::SchemaWriteVersion(v));
        ASSERT_EQ(bytes.size(), 8 + payload.size()) << "version " << v;
        EXPECT_EQ(bytes[0] | bytes[1] << 8, int(o.ObjectName())) << "version " << v;
        EXPECT_EQ(unsigned(bytes[2] | bytes[3] << 8), schemas[v]) << "version " << v;
        EXPECT_EQ(Bytes(bytes.begin() + 8, bytes.end()), payload) << "version " << v;
        auto back = Read(bytes);
        ASSERT_NE(back, nullptr) << "version " << v;
        EXPECT_TRUE(back->IsDirty());
        EXPECT_EQ(Describe(*back), Describe(o)) << "version " << v;
        EXPECT_EQ(Record(*back, ShapeListObjects::SchemaWriteVersion(v)), bytes) << "version " << v;
    }
}

// Records of schemas the type cannot read are skipped whole, marked on the archiver.
inline void ExpectSchemasDropped(const ShapeListObjects::MyObject& o, std::initializer_list<uint16_t> schemas)
{
    for (uint16_t schema : schemas) {
        Bytes bytes = Record(o);
        bytes[2] = uint8_t(schema);
        bytes[3] = uint8_t(schema >> 8);
        Reader r(bytes);
        EXPECT_EQ(ShapeListObjects::ReadObject(r), nullptr) << schema;
        EXPECT_EQ(r.GetState() & 1u, 1u) << schema;
        EXPECT_EQ(r.GetPos(), bytes.size()) << schema;
    }
}

// The positions of the object's buffered stitches.
inline std::vector<ShapeListObjects::PointI> StitchPoints(const ShapeListObjects::MyObject& o)
{
    std::vector<ShapeListObjects::PointI> out;
    auto b = o.GetStitchBuffer();
    for (auto* s = b->BeginStitch(); s != b->EndStitch(); ++s)
        out.push_back(s->pt);
    return out;
}

} // namespace RecordHelpers
