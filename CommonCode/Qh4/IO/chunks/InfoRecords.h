#pragma once
// The design-level records: the info block with its notation, the hoop and the
// background picture.
#include "Qh4/IO/StreamArchiver.h"

#include <cstdint>
#include <string>
#include <vector>

namespace QorSoftware::libQh4 {

struct NotationTextBlock {
    uint8_t type = 0; // 0 notes, 1 settings, 2 tags
    std::string text;
    friend bool operator==(const NotationTextBlock&, const NotationTextBlock&) = default;
};

struct Notation {
    std::vector<NotationTextBlock> blocks;
    friend bool operator==(const Notation&, const Notation&) = default;
};

struct Info {
    Notation notation;
    uint32_t StitchCount = 0;
    uint32_t ColourCount = 0;
    uint16_t SubDesignCount = 0;
    Qh4Rect BoundingBox;
    friend bool operator==(const Info&, const Info&) = default;
};

struct Hoop {
    std::string ID;
    std::string UIHint;
    uint8_t Orientation = 0;
    uint16_t Width = 0;
    uint16_t Height = 0;
    friend bool operator==(const Hoop&, const Hoop&) = default;
};

struct Background {
    uint8_t Type = 0;
    uint8_t ImageFormat = 0; // 0 is not valid
    std::vector<uint8_t> ImageData;
    std::vector<uint8_t> MaskData;
    std::string ImageID;
    Qh4SizeF RenderingSize;
    uint8_t IsTiled = 0;
    Qh4Point ImageOffset;
    uint16_t Rotation = 0; // tenths of a degree
    uint16_t Thickness = 0;
    uint8_t Alpha = 0;
    friend bool operator==(const Background&, const Background&) = default;
};

// Writes `record` as a nested chunk of its registered class. Nested chunks stand at
// fixed places that a reader expects, so one that cannot be written refuses the
// whole record (-4) instead of leaving a file that does not read.
template <class Record>
void WriteNestedChunk(IStreamArchiver& ar, const Record& record);

// Reads one nested chunk asking for `Record`; true (and `record` filled) when one
// came back.
template <class Record>
bool ReadNestedChunk(IStreamArchiver& ar, Record& record);

} // namespace QorSoftware::libQh4

#include "Qh4/IO/Qh4Chunk.h"

namespace QorSoftware::libQh4 {

template <class Record>
void WriteNestedChunk(IStreamArchiver& ar, const Record& record)
{
    auto chunk = Qh4Chunk::CreateChunk(typeid(Record));
    if (!chunk)
        throw Qh4Exception{-4};
    if (!chunk->Lend(record))
        chunk->Set(record);
    if (!Qh4Chunk::WriteChunk(ar, chunk.get()))
        throw Qh4Exception{-4};
}

template <class Record>
bool ReadNestedChunk(IStreamArchiver& ar, Record& record)
{
    auto chunk = Qh4Chunk::ReadChunk(ar, typeid(Record));
    if (!chunk)
        return false;
    chunk->Take(record);
    return true;
}

} // namespace QorSoftware::libQh4
