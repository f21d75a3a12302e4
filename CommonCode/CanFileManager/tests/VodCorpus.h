#pragma once
// Byte surgery on VOD files for the damaged-file corpus: the blocks of a file (chunks,
// header sub-chunks, object records of the list), cutting a block while its enclosing
// lengths stay consistent, patching fields, and records nested without recursion.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace VodCorpus {

using Bytes = std::vector<uint8_t>;

inline uint32_t GetLe32(const Bytes& b, size_t at)
{
    return uint32_t(b.at(at)) | uint32_t(b.at(at + 1)) << 8 | uint32_t(b.at(at + 2)) << 16 |
           uint32_t(b.at(at + 3)) << 24;
}
inline uint16_t GetLe16(const Bytes& b, size_t at) { return uint16_t(b.at(at) | b.at(at + 1) << 8); }

inline void PutLe32(Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.at(at + size_t(i)) = uint8_t(v >> (8 * i));
}
inline void PutLe16(Bytes& b, size_t at, uint16_t v)
{
    b.at(at) = uint8_t(v);
    b.at(at + 1) = uint8_t(v >> 8);
}

inline void AppendLe32(Bytes& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(uint8_t(v >> (8 * i)));
}
inline void AppendLe16(Bytes& b, uint16_t v)
{
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
inline void Append(Bytes& b, const Bytes& more) { b.insert(b.end(), more.begin(), more.end()); }

// A chunk, sub-chunk or object record: u16 id, u16 version (schema), u32 length.
struct Block {
    size_t head = 0;
    uint16_t id = 0;
    uint16_t version = 0;
    uint32_t length = 0;
    size_t LengthAt() const { return head + 4; }
    size_t Start() const { return head + 8; }
    size_t End() const { return Start() + length; }
};

inline Block BlockAt(const Bytes& file, size_t head)
{
    return Block{head, GetLe16(file, head), GetLe16(file, head + 2), GetLe32(file, head + 4)};
}

// The top-level chunks of a well-formed file, in file order.
inline std::vector<Block> Chunks(const Bytes& file)
{
    std::vector<Block> chunks;
    size_t at = 10;
    for (uint32_t i = GetLe32(file, 6); i > 0; --i) {
        chunks.push_back(BlockAt(file, at));
        at = chunks.back().End();
    }
    return chunks;
}

inline Block ChunkOf(const Bytes& file, uint16_t id)
{
    for (const Block& c : Chunks(file))
        if (c.id == id)
            return c;
    ADD_FAILURE() << "no chunk " << id;
    return {};
}

inline std::vector<Block> SubChunks(const Bytes& file, const Block& header)
{
    std::vector<Block> subs;
    size_t at = header.Start() + 4;
    for (uint32_t i = GetLe32(file, header.Start()); i > 0; --i) {
        subs.push_back(BlockAt(file, at));
        at = subs.back().End();
    }
    return subs;
}

// The entries' records of an object-list chunk (version 1 without, 2 with group names).
inline std::vector<Block> ListRecords(const Bytes& file, const Block& list)
{
    std::vector<Block> records;
    size_t at = list.Start() + 4;
    for (uint32_t i = GetLe32(file, list.Start()); i > 0; --i) {
        if (list.version == 2)
            at += 2 + GetLe16(file, at);
        records.push_back(BlockAt(file, at));
        at = records.back().End();
    }
    return records;
}

// The block's payload kept to its first `keep` bytes; its length and those of the
// blocks around it (their length fields given) shrink by what went.
inline Bytes Cut(const Bytes& file, const Block& block, size_t keep, const std::vector<size_t>& enclosingLengthAts)
{
    Bytes out = file;
    const uint32_t gone = block.length - uint32_t(keep);
    out.erase(out.begin() + std::ptrdiff_t(block.Start() + keep), out.begin() + std::ptrdiff_t(block.End()));
    PutLe32(out, block.LengthAt(), uint32_t(keep));
    for (size_t at : enclosingLengthAts)
        PutLe32(out, at, GetLe32(out, at) - gone);
    return out;
}

// The one place of `needle` in `haystack` from `from` on; a test failure when it is
// missing or not unique, so a patch never lands on the wrong field.
inline size_t FindUnique(const Bytes& haystack, const Bytes& needle, size_t from = 0)
{
    const auto first =
        std::search(haystack.begin() + std::ptrdiff_t(from), haystack.end(), needle.begin(), needle.end());
    if (first == haystack.end()) {
        ADD_FAILURE() << "pattern not found";
        return 0;
    }
    const auto second = std::search(first + 1, haystack.end(), needle.begin(), needle.end());
    EXPECT_EQ(second, haystack.end()) << "pattern not unique";
    return size_t(first - haystack.begin());
}

// `depth` records of one type, each holding the next between `prefix` and `suffix`,
// the innermost holding `innermost`. Built outside in, without recursion.
inline Bytes NestedRecords(uint16_t type, uint16_t schema, const Bytes& prefix, const Bytes& suffix,
                           const Bytes& innermost, size_t depth)
{
    std::vector<uint32_t> lengths(depth);
    uint64_t inner = innermost.size();
    for (size_t level = depth; level-- > 0;) {
        inner = prefix.size() + inner + suffix.size();
        lengths[level] = uint32_t(inner);
        inner += 8;
    }
    Bytes out;
    out.reserve(size_t(inner));
    for (size_t level = 0; level < depth; ++level) {
        AppendLe16(out, type);
        AppendLe16(out, schema);
        AppendLe32(out, lengths[level]);
        Append(out, prefix);
    }
    Append(out, innermost);
    for (size_t level = 0; level < depth; ++level)
        Append(out, suffix);
    return out;
}

// The file with its object list replaced by these records (version 2, no group names).
inline Bytes WithRecords(const Bytes& file, const std::vector<Bytes>& records)
{
    const Block list = ChunkOf(file, 2);
    Bytes payload;
    AppendLe32(payload, uint32_t(records.size()));
    for (const Bytes& r : records) {
        AppendLe16(payload, 0);
        Append(payload, r);
    }
    Bytes out(file.begin(), file.begin() + std::ptrdiff_t(list.head));
    AppendLe16(out, 2);
    AppendLe16(out, 2);
    AppendLe32(out, uint32_t(payload.size()));
    Append(out, payload);
    out.insert(out.end(), file.begin() + std::ptrdiff_t(list.End()), file.end());
    return out;
}

} // namespace VodCorpus
