#pragma once
// BWD fixtures made by the tests: a tree written as file bytes and bytes read back,
// each failing the test on an error.
#include "Brushwise/Application/BwdFormat.h"
#include "Fundamentals/ArchiverStream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace QorSoftware::Brushwise::TestSupport {

inline std::vector<std::uint8_t> BwdBytesOf(const CRoot* root,
                                            optional<CommonTypes::SizeI> documentSize = CommonTypes::SizeI{800, 600})
{
    SavePFFFSource source;
    source.root = root;
    source.documentSize = documentSize;
    Archivers::MemoryStreamRW out;
    EXPECT_FALSE(SavePFFFV1(out, source));
    return out.Bytes();
}

inline LoadPFFFResult ReadBwdBytes(const std::vector<std::uint8_t>& bytes)
{
    Archivers::BufferStreamRO in(bytes.data(), bytes.size());
    LoadPFFFResult read = LoadPFFF(in, LoadPFFFParams{});
    EXPECT_FALSE(read.error);
    return read;
}

inline std::unique_ptr<CRoot> RootOfBwdBytes(const std::vector<std::uint8_t>& bytes)
{
    return std::move(ReadBwdBytes(bytes).root);
}

} // namespace QorSoftware::Brushwise::TestSupport
