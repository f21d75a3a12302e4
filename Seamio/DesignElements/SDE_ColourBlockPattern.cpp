/*
 * Turns the stitches of a pattern into one encoded container and hands that out as the block's
 * common stitch data. Stitches and summary take separate paths: readers of the stitches come
 * through getPresentStitchData, which walks the pattern when the outdated flag is set, while
 * updateProperties asks the pattern for its geometry and generates nothing. PatternUpdated has to
 * be called after a change of the pattern, since nothing here notices one by itself.
 */
#include "Seamio/DesignElements/SDE_ColourBlockPattern.h"

#include <cstdint>
#include <deque>
#include <memory>

#include "Seamio/Containers/SDS_PatternProperties.h"
#include "Seamio/DesignElements/SDE_PatternDesign.h"
#include "Seamio/DesignElements/SDE_StitchIteratorColourBlock.h"
#include "Seamio/Interfaces/ifcSDPattern.h"
#include "Seamio/Interfaces/ifcSDProgrammablePattern.h"
#include "Seamio/Interfaces/ifcSDStitchIterator.h"
#include "Seamio/PatternModel/SDC_DesignChunkWriter.h"
#include "Seamio/PatternModel/ifcSDStitchDataContainerFactory.h"

SDE_ColourBlockPattern::SDE_ColourBlockPattern(SDE_PatternDesign* design, RCPtr<SharedMutex> mutex)
    : SDE_ColourBlockBase(design, mutex), itsSDE_PatternDesign(design)
{
}

SDE_ColourBlockPattern::~SDE_ColourBlockPattern()
{
    setItsSDE_PatternDesign(nullptr);
    cleanUpRelations();
    m_patternStitchData = RCPtr<SDC_StitchDataContainer>();
}

ifcSDPattern* SDE_ColourBlockPattern::getItsIfcSDPattern() const
{
    return itsSDE_PatternDesign ? itsSDE_PatternDesign->GetPattern() : nullptr;
}

// Marks the stitches and generates nothing itself, so several changes in a row cost one generation
// at the next request.
void SDE_ColourBlockPattern::PatternUpdated()
{
    m_stitchDataOutdated = true;
    // The window and the summary were those of the pattern that was.
    resetStaticWindow();
    setPropertiesDirty();
}

// Walks the pattern's static iterator from the first stitch to the last, has the collected list
// encoded and wraps the result in a container. The outdated flag is left as it is;
// getPresentStitchData clears it.
void SDE_ColourBlockPattern::generateStitchDataFromPattern()
{
    ifcSDPattern* pattern = getItsIfcSDPattern();
    SDC_DesignChunkWriter* writer = SDC_DesignChunkWriter::Instance();
    ifcSDStitchDataContainerFactory* factory = ifcSDStitchDataContainerFactory::Instance();
    // Without a pattern there are no stitches: those of the pattern that was
    // must not be shown or sewn.
    if (!pattern) m_patternStitchData = RCPtr<SDC_StitchDataContainer>();
    if (!pattern || !writer || !factory) return;
    std::unique_ptr<ifcSDStitchIterator> it(pattern->CreateStaticStitchIterator());
    if (!it) return;
    std::deque<SD_STITCH_UM> stitches;
    for (it->First(SD_DIRECTION_FORWARD); !it->IsDone(SD_DIRECTION_FORWARD); it->NextStitch(SD_DIRECTION_FORWARD)) {
        SD_STITCH_UM stitch;
        it->GetCurrentStitch(stitch);
        stitches.push_back(stitch);
    }
    SD_STITCH_DATA chunk;
    writer->GenerateFromStitches(stitches, SD_DATA_FORMAT_SDC001, chunk, 1);
    // A container that is made takes the chunk's buffer with it, so the buffer may be freed here
    // only when none was made.
    RCPtr<SDC_StitchDataContainer> made = factory->Create(chunk);
    // a buffer no container took stays with us
    if (made == nullptr) delete[] chunk.data;
    m_patternStitchData = made;
}

RCPtr<SDC_StitchDataContainer> SDE_ColourBlockPattern::getPresentStitchData()
{
    if (m_stitchDataOutdated) {
        generateStitchDataFromPattern();
        // also when nothing came of it: the pattern is asked once per change
        m_stitchDataOutdated = false;
    }
    return m_patternStitchData;
}

RCPtr<SDC_StitchDataContainer> SDE_ColourBlockPattern::GetStitchData(SD_STITCH_DATA_TYPE type)
{
    return type == SD_STITCH_DATA_COMMON ? getPresentStitchData() : RCPtr<SDC_StitchDataContainer>();
}

// Type 1, and a pattern that gave no container, yield a record marked by container type none and
// version 255, so that callers can tell it from real data.
SD_STITCH_DATA SDE_ColourBlockPattern::GetStitchdata(SD_STITCH_DATA_TYPE type)
{
    if (type == SD_STITCH_DATA_COMMON) {
        RCPtr<SDC_StitchDataContainer> data = getPresentStitchData();
        if (data != nullptr) return data->GetStitchDataInfo();
    }
    SD_STITCH_DATA none;
    none.containerType = SD_STITCH_DATA_NONE;
    none.version = 255;
    return none;
}

SDE_StitchIteratorColourBlock* SDE_ColourBlockPattern::CreateStitchIterator()
{
    return new SDE_StitchIteratorColourBlock(m_mutex, this);
}

void SDE_ColourBlockPattern::updateProperties()
{
    ifcSDPattern* pattern = getItsIfcSDPattern();
    if (!pattern) {
        itsSDE_DesignProperties.SetProperties(SDE_DesignProperties().GetProperties());
        return;
    }
    const SD_GEOMETRIC_PROPERTIES g = pattern->GetGeometricProperties();
    // Starts from the stored summary, so fields not assigned below keep their values.
    SD_DESIGN_PROPERTIES p = itsSDE_DesignProperties.GetProperties();
    // The offset moves the window but not the size: a pattern from x -2000 to 3000 with an offset
    // of 500 gives a window from -1500 to 3500 and a width of 5000.
    p.BoundaryWindow.SetBounds(g.minX + m_offset.x, g.minY + m_offset.y, g.maxX + m_offset.x, g.maxY + m_offset.y);
    SizeOf(p).set(g.maxX - g.minX, g.maxY - g.minY);
    Coordinate_T<int> start(0, 0), end(g.endX + g.endZ, g.endY);
    m_transform.TransformPoint(start);
    m_transform.TransformPoint(end);
    StartPositionOf(p) = start;
    EndPositionOf(p) = end;
    p.NumberOfStitches = static_cast<std::uint32_t>(g.stitchCount);
    p.TheoreticalThreadLength = static_cast<std::uint32_t>(g.totalStitchLength);
    p.NumberOfColourBlocks = 1;
    p.NumberOfPatterns = 1;
    ifcSDProgrammablePattern* programmable = pattern->GetProgrammablePatternIfc();
    p.NumberOfPatternsButtonHole = programmable && programmable->GetButtonHolePatternIfc() ? 1 : 0;
    p.NumberOfPatternsSequence = pattern->GetPatternSequenceIfc() ? 1 : 0;
    p.NumberOfStitchesInBasting = 0;
    p.NumberOfComposites = 0;
    p.NumberOfNormals = 0;
    p.NumberOfTexts = 0;
    p.MaxTreeDepth = 0;
    itsSDE_DesignProperties.SetProperties(p);
}

// The target gets a clone, so the two blocks do not share a container. With nothing current to
// give, the target's container and flag stay as the base copy left them.
void SDE_ColourBlockPattern::Copy(SDE_ColourBlockPattern* target)
{
    if (!target) return;
    SDE_ColourBlockBase::Copy(target);
    if (m_stitchDataOutdated || m_patternStitchData == nullptr) return;
    target->m_patternStitchData = RCPtr<SDC_StitchDataContainer>(m_patternStitchData->Clone());
    target->m_stitchDataOutdated = false;
}
