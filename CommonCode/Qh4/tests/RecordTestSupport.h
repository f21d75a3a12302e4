/*
 * Helpers that take recreation records through the full save and load path, or through a single
 * chunk. SaveLoadSave wraps a record in a minimal design and keeps both byte images with the
 * loaded sub-design; LoadedRecord then picks the record out by type. ChunkBytes, BodyBytes and
 * ReadRecordChunk leave the container out. Records and their chunk classes must be registered
 * beforehand, as chunks are created and read by type.
 */
#pragma once
// Recreation records through the container: one sub-design carrying the record is
// saved, loaded and saved again; and single record chunks to and from bytes.
#include "Qh4/Emb/EmbIO.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/IO/Qh4Chunk.h"
#include "Qh4/IO/RecreationParameters.h"
#include "Qh4/IO/StreamArchiver.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Qh4Test {

using namespace QorSoftware;

struct RecordRoundTrip {
    // Null when the load did not give exactly one sub-design.
    std::shared_ptr<Qh4::IEmbSubDesign> loaded;
    // The bytes of the first save and of the save after loading; equal bytes mean that the load
    // lost nothing that gets written.
    std::vector<uint8_t> first, second;
};

inline RecordRoundTrip SaveLoadSave(std::shared_ptr<const libQh4::RecreationParameters> record,
                                    Qh4::EmbSubDesignType type = Qh4::EmbSubDesignType::Embroidery)
{
    auto sub = std::make_shared<Qh4::CEmbSubDesign>();
    // One colour stitch and one ordinary stitch, so the sub-design holds stitches besides the
    // record.
    sub->AddColourStitch(Qh4::MakeSoldierBlue(), CommonTypes::PointI{0, 0});
    sub->AddStitch(Qh4::CEmbStitch(CommonTypes::PointI{10, 20}, Qh4::EmbStitchType::Stitch, true, true));
    sub->SetType(type);
    sub->SetRecreationParams(std::move(record));
    Qh4::Qh4DesignData design;
    design.subDesigns.push_back(sub);
    RecordRoundTrip r;
    // Both saves use the same option, as otherwise their bytes could differ for reasons that have
    // nothing to do with the record.
    EXPECT_TRUE(bool(Qh4::EmbIO::Save(r.first, design, Qh4::EmbIO::OverwriteCountsAndBounds)));
    Qh4::Qh4DesignData back;
    EXPECT_TRUE(bool(Qh4::EmbIO::Load(r.first, back)));
    if (back.subDesigns.size() != 1) {
        // ASSERT macros need a void function, so the failure is recorded by hand and the partial
        // result returned.
        ADD_FAILURE() << "expected one sub-design";
        return r;
    }
    r.loaded = back.subDesigns[0];
    EXPECT_TRUE(bool(Qh4::EmbIO::Save(r.second, back, Qh4::EmbIO::OverwriteCountsAndBounds)));
    EXPECT_EQ(r.first, r.second);
    return r;
}

// Null either when nothing was loaded or when the record is of another type. A result shares
// ownership with the sub-design.
template <class Record>
std::shared_ptr<const Record> LoadedRecord(const RecordRoundTrip& r)
{
    if (!r.loaded)
        return nullptr;
    return std::dynamic_pointer_cast<const Record>(r.loaded->GetRecreationParams());
}

// The complete chunk of a record: tag, version, size, body.
template <class Record>
std::vector<uint8_t> ChunkBytes(const Record& record)
{
    libQh4::MemoryStream stream;
    libQh4::StreamArchiver ar(stream, true);
    auto chunk = libQh4::Qh4Chunk::CreateChunk(typeid(Record));
    EXPECT_TRUE(chunk != nullptr);
    // Handed over as the base type, the same type under which ReadRecordChunk asks for the chunk
    // and copies the record out.
    const libQh4::RecreationParameters* base = &record;
    chunk->Set(*base);
    EXPECT_TRUE(libQh4::Qh4Chunk::WriteChunk(ar, chunk.get()));
    return stream.Bytes();
}

// The body alone.
template <class Record>
std::vector<uint8_t> BodyBytes(const Record& record)
{
    auto bytes = ChunkBytes(record);
    // Drops the header: 4 bytes each for tag, version and size.
    return std::vector<uint8_t>(bytes.begin() + 12, bytes.end());
}

// The record read back from chunk bytes, or null when the chunk was refused.
inline std::unique_ptr<libQh4::RecreationParameters> ReadRecordChunk(const std::vector<uint8_t>& bytes)
{
    libQh4::BufferStreamRO stream(bytes.data(), bytes.size());
    libQh4::StreamArchiver ar(stream, false);
    // Asking for the base type lets one function read the different kinds of recreation record;
    // the tag selects the class.
    auto chunk = libQh4::Qh4Chunk::ReadChunk(ar, typeid(libQh4::RecreationParameters));
    if (!chunk)
        return nullptr;
    // The copy belongs to the caller and outlives the chunk, which ends with this function.
    return chunk->Copy<libQh4::RecreationParameters>();
}

} // namespace Qh4Test
