/*
 * Stores a block's stitches in two slots, common and design, and shows the design form whenever it
 * is filled. New data replaces a slot's container as a whole, after which the static window is
 * dropped. A transform is applied by decoding each form, mapping its needle positions and encoding
 * a new chunk, which goes back in through AddStitchData. The properties are then derived from the
 * geometry of the form shown, the offset and the block's transform.
 */
#include "Seamio/DesignElements/SDE_ColourBlockDesign.h"

#include <algorithm>
#include <cstdint>
#include <deque>

#include "Seamio/DesignElements/SDE_StitchIteratorColourBlock.h"
#include "Seamio/PatternModel/SDC_DesignChunkWriter.h"
#include "Seamio/PatternModel/ifcSDStitchDataContainerFactory.h"

namespace {
using SeamioDetail::add32;
using SeamioDetail::sub32;

// Widened before the sign is changed, because the positive counterpart of the smallest int,
// 2147483648, does not fit in an int.
std::int64_t magnitude(int v) { return v < 0 ? -static_cast<std::int64_t>(v) : v; }

// The chunk of the stitches under the transform's linear part. Needle positions
// are mapped and the moves taken between them, so rounding never adds up over a
// run; side motion is folded into the needle position as the encodings do.
bool transformedChunk(SDC_StitchDataContainer const& data, AffineTransform const& transform, SD_STITCH_DATA& chunk)
{
    SDC_DesignChunkWriter* writer = SDC_DesignChunkWriter::Instance();
    if (!writer) return false;
    AffineTransform precise = transform;
    precise.SetUseQuickTransform(0);
    std::deque<SD_STITCH_UM> moves;
    bool sdc001Holds = true, s001Holds = true;
    std::int64_t largest = 0;
    Coordinate_T<int> at, before;
    SD_STITCH_UM record;
    unsigned char* p = data.GetFirstStitchData(SD_DIRECTION_FORWARD);
    while (!data.IsDone(p, SD_DIRECTION_FORWARD)) {
        // A nonzero result ends the reading, and the stitches gathered so far still make up the
        // chunk.
        if (data.GetNextStitchForward(p, record)) break;
        // Wrapping: the sums of a broken chunk stay defined.
        at.set(add32(add32(at.x, static_cast<int>(record.x)), static_cast<int>(record.z)),
            add32(at.y, static_cast<int>(record.y)));
        Coordinate_T<int> mapped;
        precise.TransformVector(at, mapped);
        // Three moves of 1 under a scale of 1.4 reach 1.4, 2.8 and 4.2. Rounded to nearest that is
        // 1, 3 and 4, so the moves are 1, 2 and 1 and end at 4; rounding each move by itself would
        // end at 3.
        const int dx = sub32(mapped.x, before.x), dy = sub32(mapped.y, before.y);
        SD_STITCH_UM move;
        move.x = VFIXED(dx);
        move.y = VFIXED(dy);
        move.z = VFIXED(0);
        move.command = record.command;
        largest = std::max({largest, magnitude(dx), magnitude(dy)});
        // One command that a format cannot hold rules that format out for the rest of the run.
        sdc001Holds = sdc001Holds && SDC_DesignChunkWriter::Holds(SD_DATA_FORMAT_SDC001, record.command);
        s001Holds = s001Holds && SDC_DesignChunkWriter::Holds(SD_DATA_FORMAT_S001, record.command);
        before = mapped;
        moves.push_back(move);
    }
    if (moves.empty()) return false;
    // SDC001 unless it would lose a command that the S001 form keeps (the trim).
    SD_DATA_FORMAT format = !sdc001Holds && s001Holds ? SD_DATA_FORMAT_S001 : SD_DATA_FORMAT_SDC001;
    // Picks the smallest whole divisor that brings the largest move, divided and cut to an
    // integer, within kWideStepMax, and caps it at that same value. If the limit were 127, a move
    // of 300 would give 1 + 300 / 128 = 3, and 300 / 3 = 100 fits.
    const int resolution = static_cast<int>(std::min<std::int64_t>(1 + largest / (SDC_DesignChunkWriter::kWideStepMax + 1),
        SDC_DesignChunkWriter::kWideStepMax));
    writer->GenerateFromStitches(moves, format, chunk, resolution);
    // On true the buffer in chunk passes to the caller, which hands it on to AddStitchData.
    return chunk.data != nullptr;
}
} // namespace

SDE_ColourBlockDesign::~SDE_ColourBlockDesign()
{
    m_stitchDataType1 = RCPtr<SDC_StitchDataContainer>();
    m_stitchDataType0 = RCPtr<SDC_StitchDataContainer>();
}

// Gives the address of the member, so callers can replace the container in place. Any other type
// gives null, which each caller has to test.
RCPtr<SDC_StitchDataContainer>* SDE_ColourBlockDesign::slot(SD_STITCH_DATA_TYPE type)
{
    if (type == SD_STITCH_DATA_COMMON) return &m_stitchDataType0;
    if (type == SD_STITCH_DATA_DESIGN) return &m_stitchDataType1;
    return nullptr;
}

// On 0 nothing was taken and data.data is still the caller's. Otherwise the slot has been replaced
// and the buffer is no longer the caller's; it must come from new[], since it may be released here
// with delete[].
unsigned int SDE_ColourBlockDesign::AddStitchData(SD_STITCH_DATA data, SD_STITCH_DATA_TYPE type)
{
    ifcSDStitchDataContainerFactory* factory = ifcSDStitchDataContainerFactory::Instance();
    RCPtr<SDC_StitchDataContainer>* target = slot(type);
    if (!factory || !target) return 0;
    *target = factory->Create(data);
    // A kind no factory knows leaves its buffer with the one it was handed to.
    if (*target == nullptr) delete[] data.data;
    // The window of the stitches that were.
    resetStaticWindow();
    setPropertiesDirty();
    sendRefresh();
    return 1;
}

// Shares the given container instead of copying its stitches. Unlike AddStitchData it neither
// marks the design's properties dirty nor refreshes iterators, so a caller that needs either has
// to do it.
bool SDE_ColourBlockDesign::SetStitchData(RCPtr<SDC_StitchDataContainer>& data, SD_STITCH_DATA_TYPE type)
{
    RCPtr<SDC_StitchDataContainer>* target = slot(type);
    if (!target) return false;
    *target = data;
    resetStaticWindow();
    return true;
}

RCPtr<SDC_StitchDataContainer> SDE_ColourBlockDesign::GetStitchData(SD_STITCH_DATA_TYPE type)
{
    RCPtr<SDC_StitchDataContainer>* held = slot(type);
    return held ? *held : RCPtr<SDC_StitchDataContainer>();
}

RCPtr<SDC_StitchDataContainer> SDE_ColourBlockDesign::getPresentStitchData()
{
    // The properties, lengths and areas of the base class all follow this choice, so filling or
    // emptying the design slot changes them.
    return m_stitchDataType1 != nullptr ? m_stitchDataType1 : m_stitchDataType0;
}

SD_STITCH_DATA SDE_ColourBlockDesign::GetStitchdata(SD_STITCH_DATA_TYPE type)
{
    RCPtr<SDC_StitchDataContainer>* held = slot(type);
    if (held && *held != nullptr) return (*held)->GetStitchDataInfo();
    // An empty slot and an unknown type get the same answer, recognisable by its container type of
    // none.
    SD_STITCH_DATA none;
    none.containerType = SD_STITCH_DATA_NONE;
    none.version = 255;
    return none;
}

void SDE_ColourBlockDesign::ApplyTransform(AffineTransform const& transform)
{
    // A block without stitches keeps its offset too, as the return comes before the offset is
    // transformed.
    if (m_stitchDataType0 == nullptr && m_stitchDataType1 == nullptr) return;
    // Both forms move: type 1 is the one shown, type 0 the one saved.
    for (SD_STITCH_DATA_TYPE type : {SD_STITCH_DATA_COMMON, SD_STITCH_DATA_DESIGN}) {
        // This reference keeps the old container alive while AddStitchData puts the new one in its
        // slot. If no chunk can be made, the slot keeps its earlier stitches.
        RCPtr<SDC_StitchDataContainer> data = GetStitchData(type);
        SD_STITCH_DATA chunk;
        if (data != nullptr && transformedChunk(*data, transform, chunk)) AddStitchData(chunk, type);
    }
    AffineTransform precise = transform;
    precise.SetUseQuickTransform(0);
    Coordinate_T<int> offset = m_offset;
    // Transformed as a vector, so a move contained in the transform does not count: under a scale
    // of 2 an offset of (10, 4) becomes (20, 8). SetOffset then rebuilds the block's transform and
    // refreshes the iterators.
    precise.TransformVector(offset);
    SetOffset(offset);
}

SDE_StitchIteratorColourBlock* SDE_ColourBlockDesign::CreateStitchIterator()
{
    return new SDE_StitchIteratorColourBlock(m_mutex, this);
}

void SDE_ColourBlockDesign::Copy(SDE_ColourBlockDesign* target)
{
    if (!target) return;
    SDE_ColourBlockBase::Copy(target);
    // Both blocks now share the same containers. ApplyTransform on one of them leaves the other
    // alone, because it puts a new container in the slot instead of editing the old one.
    target->SetStitchData(m_stitchDataType0, SD_STITCH_DATA_COMMON);
    target->SetStitchData(m_stitchDataType1, SD_STITCH_DATA_DESIGN);
}

void SDE_ColourBlockDesign::updateProperties()
{
    RCPtr<SDC_StitchDataContainer> data = getPresentStitchData();
    SD_GEOMETRIC_PROPERTIES g;
    if (data != nullptr) g = data->GetGeometricProperties();
    // Starts from the stored properties, so the static window and its valid flag survive the
    // update.
    SD_DESIGN_PROPERTIES p = itsSDE_DesignProperties.GetProperties();
    p.NumberOfStitches = static_cast<std::uint32_t>(g.stitchCount);
    p.NumberOfStitchesInBasting = 0;
    // The block is a leaf and counts as exactly one colour block with no designs beneath it.
    p.NumberOfColourBlocks = 1;
    p.NumberOfComposites = 0;
    p.NumberOfNormals = 0;
    p.NumberOfTexts = 0;
    p.NumberOfPatterns = 0;
    p.NumberOfPatternsButtonHole = 0;
    p.NumberOfPatternsSequence = 0;
    p.TheoreticalThreadLength = static_cast<std::uint32_t>(g.totalStitchLength);
    p.MaxTreeDepth = 0;
    // The boundary is shifted by the offset, so minX = -20 with an offset of 50 gives 30. The size
    // below is a difference and needs no shift.
    p.BoundaryWindow.SetBounds(g.minX + m_offset.x, g.minY + m_offset.y, g.maxX + m_offset.x, g.maxY + m_offset.y);
    SizeOf(p).set(g.maxX - g.minX, g.maxY - g.minY);
    // Stitches are moves from the block's own origin, so the start is (0, 0) before placement.
    // With a transform that only moves by (50, 0) and an end at (30, 0), the positions become (50,
    // 0) and (80, 0).
    Coordinate_T<int> start(0, 0), end(g.endX, g.endY);
    m_transform.TransformPoint(start);
    m_transform.TransformPoint(end);
    StartPositionOf(p) = start;
    EndPositionOf(p) = end;
    itsSDE_DesignProperties.SetProperties(p);
}
