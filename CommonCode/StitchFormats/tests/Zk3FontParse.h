#pragma once
// Reads back the head and table of a Zk3 font file field by field (the format is
// written only, so the tests are its reader).
#include "StitchFormats/Zk3/Zk3ReadWrite.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace QorSoftware::Zk3Lib::Testing {

using Bytes = std::vector<std::uint8_t>;

// The font file as written, field by field.
struct Parsed {
    std::wstring name;
    std::string charSet;
    std::uint16_t size = 0;
    std::uint8_t style = 0;
    std::size_t idAt = 0;
    std::uint16_t maxWidth = 0, maxHeight = 0;
    std::vector<std::pair<std::uint16_t, std::uint32_t>> table;
    std::size_t recordsAt = 0;
};

inline Parsed Parse(const Bytes& file)
{
    ByteReader reader{std::span<const std::uint8_t>(file)};
    Vp3Lib::CVp3Input in(reader);
    Parsed p;
    in.Skip(6);
    EXPECT_EQ(in.GetWide(), L"Produced by Qor Group AB");
    Vp3Lib::CPatternClassHeader h;
    Vp3Lib::CPatternBase::ReadClassInfo(in, h);
    EXPECT_EQ(h.classId, 29);
    EXPECT_EQ(h.end, file.size());
    p.name = in.GetWide();
    const std::uint8_t n = in.Get<std::uint8_t>();
    const std::uint8_t* cs = in.Take(n);
    p.charSet.assign(cs, cs + n);
    p.size = in.Get<std::uint16_t>();
    p.style = in.Get<std::uint8_t>();
    p.idAt = in.Pos();
    in.Skip(16);
    p.maxWidth = in.Get<std::uint16_t>();
    p.maxHeight = in.Get<std::uint16_t>();
    const unsigned count = in.Get<std::uint16_t>();
    for (unsigned i = 0; i < count; ++i) {
        const std::uint16_t code = in.Get<std::uint16_t>();
        p.table.emplace_back(code, in.Get<std::uint32_t>());
    }
    p.recordsAt = in.Pos();
    return p;
}

} // namespace QorSoftware::Zk3Lib::Testing
