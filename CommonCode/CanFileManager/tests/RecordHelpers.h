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

} // namespace RecordHelpers
