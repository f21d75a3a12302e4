#include "Seamio/DesignElements/SDE_StitchIteratorColourBlock.h"

#include "Seamio/DesignElements/SDE_IfcColourBlock.h"
#include "Seamio/Framework/LogError.h"
#include "Seamio/StitchIterators/SDS_StitchIteratorCommand.h"

SDE_StitchIteratorColourBlock::SDE_StitchIteratorColourBlock(RCPtr<SharedMutex> mutex, SDE_IfcColourBlock* colourBlock)
    : SDE_StitchIteratorBase(mutex), itsSDE_IfcColourBlock(colourBlock)
{
    if (itsSDE_IfcColourBlock) itsSDE_IfcColourBlock->Attach(this);
    Refresh();
}

SDE_StitchIteratorColourBlock::SDE_StitchIteratorColourBlock(SDE_StitchIteratorColourBlock const* other)
    : SDE_StitchIteratorBase(other),
      m_pCurrentStitch(other->m_pCurrentStitch),
      m_stitchIndex(other->m_stitchIndex),
      m_position(other->m_position),
      itsSDE_IfcColourBlock(other->itsSDE_IfcColourBlock)
{
    // The copied place belongs to the other's container until this one holds it.
    m_stitchData = other->m_stitchData;
    noteTransform();
    if (itsSDE_IfcColourBlock) itsSDE_IfcColourBlock->Attach(this);
    Refresh();
}

SDE_StitchIteratorColourBlock::~SDE_StitchIteratorColourBlock()
{
    QORGuard guard(modelMutex());
    if (itsSDE_IfcColourBlock) {
        itsSDE_IfcColourBlock->Detach(this);
        itsSDE_IfcColourBlock = nullptr;
    }
}

void SDE_StitchIteratorColourBlock::Refresh()
{
    QORGuard guard(modelMutex());
    if (!itsSDE_IfcColourBlock || (!m_autoRefresh && !m_refreshPending)) return;
    RCPtr<SDC_StitchDataContainer> held = m_stitchData;
    m_stitchData = itsSDE_IfcColourBlock->GetStitchData(m_stitchDataType);
    if (m_stitchData == nullptr) m_stitchData = itsSDE_IfcColourBlock->GetStitchData(SD_STITCH_DATA_COMMON);
    m_refreshPending = 0;
    if (m_stitchDataType != SD_STITCH_DATA_COMMON) itsSDE_IfcColourBlock->GetTransform(m_transform);
    else m_transform.SetToIdentity();
    AffineTransform userSpace = itsUserSpace;
    userSpace.Concatenate(m_transform);
    m_transform = userSpace;
    noteTransform();
    if (m_stitchData != held.get()) {
        m_decodedAt = nullptr;
        reanchor(held.get());
    }
}

void SDE_StitchIteratorColourBlock::noteTransform()
{
    const ATMatrix_T<float>& m = m_transform.GetMatrix();
    m_linearIdentity = m.m_00 == 1.0f && m.m_10 == 0.0f && m.m_01 == 0.0f && m.m_11 == 1.0f;
}

void SDE_StitchIteratorColourBlock::reanchor(SDC_StitchDataContainer const* old)
{
    m_pPrefetch = nullptr;
    if (!m_pCurrentStitch) return;
    SDC_StitchDataContainer* data = m_stitchData.get();
    if (!data || !old) {
        // Nothing to stand on: unpositioned rather than pointing into a chunk
        // that may be gone.
        m_pCurrentStitch = nullptr;
        return;
    }
    if (old->IsDone(m_pCurrentStitch, SD_DIRECTION_BACKWARD)) {
        m_pCurrentStitch = data->GetDoneStitchData(SD_DIRECTION_BACKWARD);
        m_position.set(0, 0);
        return;
    }
    SD_GEOMETRIC_PROPERTIES g = data->GetGeometricProperties();
    const unsigned int count = static_cast<unsigned int>(g.stitchCount);
    const unsigned int index = m_stitchIndex < 1 ? 1u : static_cast<unsigned int>(m_stitchIndex);
    if (old->IsDone(m_pCurrentStitch, SD_DIRECTION_FORWARD) || index > count) {
        m_pCurrentStitch = data->GetDoneStitchData(SD_DIRECTION_FORWARD);
        m_position.set(g.endX, g.endY);
        return;
    }
    m_pCurrentStitch = data->GoToStitch(IsACommandToSkipInGoTo, index, m_stitchUm);
    m_stitchIndex = static_cast<int>(index);
    m_position.set(static_cast<int>(m_stitchUm.x), static_cast<int>(m_stitchUm.y));
}

void SDE_StitchIteratorColourBlock::First(SD_DIRECTION direction)
{
    if (m_stitchData == nullptr) {
        LogError(kUnit, 97, "no stitch data");
        m_pCurrentStitch = nullptr;
        return;
    }
    m_pCurrentStitch = m_stitchData->GetFirstStitchData(direction);
    if (direction == SD_DIRECTION_BACKWARD) {
        SD_GEOMETRIC_PROPERTIES g = m_stitchData->GetGeometricProperties();
        m_stitchIndex = g.stitchCount;
        m_position.set(g.endX, g.endY);
        // Where the last record starts, as a forward walk would stand there, so
        // the walk arrives at the origin on the first record.
        if (decodeCurrent())
            m_position.set(SeamioDetail::sub32(m_position.x, m_decodedMove.x), SeamioDetail::sub32(m_position.y, m_decodedMove.y));
        return;
    }
    m_stitchIndex = 1;
    m_position.set(0, 0);
    if (isTPCEnabled()) {
        TPCPreFetch(direction);
        TPCCalculate(true, m_stitchIndex);
    }
}

bool SDE_StitchIteratorColourBlock::IsDone(SD_DIRECTION direction)
{
    if (!m_pCurrentStitch) {
        LogError(kUnit, 297, "current position not initialized");
        return true;
    }
    if (m_stitchData == nullptr) {
        LogError(kUnit, 298, "no stitch data");
        return true;
    }
    return m_stitchData->IsDone(m_pCurrentStitch, direction);
}

bool SDE_StitchIteratorColourBlock::NextStitch(SD_DIRECTION direction)
{
    if (!m_pCurrentStitch) {
        LogError(kUnit, 315, "current position not initialized");
        return false;
    }
    SDC_StitchDataContainer* data = m_stitchData.get();
    if (!data) {
        LogError(kUnit, 316, "no stitch data");
        return false;
    }
    if (!data->IsDone(m_pCurrentStitch, direction)) {
        const bool backward = direction == SD_DIRECTION_BACKWARD;
        if (!backward && m_pCurrentStitch == m_decodedAt) {
            // The record was read for the stitch just delivered.
            m_pCurrentStitch = m_decodedNext;
            step(m_decoded.command, m_decodedMove.x, m_decodedMove.y);
        } else {
            const bool failed = backward ? data->GetNextStitch(m_pCurrentStitch, direction, m_stitchUm)
                                         : data->GetNextStitchForward(m_pCurrentStitch, m_stitchUm);
            const int dx = static_cast<int>(m_stitchUm.x), dy = static_cast<int>(m_stitchUm.y);
            if (failed) return !data->IsDone(m_pCurrentStitch, direction);
            step(m_stitchUm.command, backward ? SeamioDetail::sub32(0, dx) : dx, backward ? SeamioDetail::sub32(0, dy) : dy,
                backward);
        }
        if (isTPCEnabled()) {
            TPCNext(direction);
            TPCCalculate(false, m_stitchIndex);
        }
    }
    return !data->IsDone(m_pCurrentStitch, direction);
}

unsigned int SDE_StitchIteratorColourBlock::GoToStitch(unsigned int index)
{
    if (m_stitchData == nullptr) {
        LogError(kUnit, 254, "stitch data == NULL");
        return 0;
    }
    if (index == 0) return 0;
    unsigned int target = 1;
    if (index >= 2) {
        const unsigned int count = static_cast<unsigned int>(m_stitchData->GetGeometricProperties().stitchCount);
        target = index < count ? index : count;
    }
    m_pCurrentStitch = m_stitchData->GoToStitch(IsACommandToSkipInGoTo, target, m_stitchUm);
    m_stitchIndex = static_cast<int>(target);
    m_position.set(static_cast<int>(m_stitchUm.x), static_cast<int>(m_stitchUm.y));
    if (isTPCEnabled()) {
        TPCPreFetch(SD_DIRECTION_FORWARD);
        TPCCalculate(true, m_stitchIndex);
    }
    return static_cast<unsigned int>(m_stitchIndex);
}

void SDE_StitchIteratorColourBlock::pushUserVector(SD_STITCH_UM const& record)
{
    m_stitchVector.set(static_cast<int>(record.x), static_cast<int>(record.y));
    m_transform.TransformVector(m_stitchVector, m_userVector);
    itsThreadPortionCalculatorInputParams->AddStitch(static_cast<int>(m_userVector.x), static_cast<int>(m_userVector.y));
}

void SDE_StitchIteratorColourBlock::TPCPreFetch(SD_DIRECTION direction)
{
    m_pPrefetch = m_pCurrentStitch;
    SDC_StitchDataContainer* data = m_stitchData.get();
    if (!data || !m_pPrefetch) return;
    SD_STITCH_UM record;
    for (int i = 0; i < 3 && !data->IsDone(m_pPrefetch, direction); ++i) {
        if (data->GetNextStitch(m_pPrefetch, direction, record)) {
            LogError(kUnit, 516, "prefetch error: get current error");
            return;
        }
        pushUserVector(record);
    }
}

void SDE_StitchIteratorColourBlock::TPCNext(SD_DIRECTION direction)
{
    SDC_StitchDataContainer* data = m_stitchData.get();
    // Never decoded through a window that was not filled.
    if (data && m_pPrefetch && !data->IsDone(m_pPrefetch, direction)) {
        SD_STITCH_UM record;
        if (data->GetNextStitch(m_pPrefetch, direction, record)) {
            LogError(kUnit, 475, "prefetch error: get current error");
            return;
        }
        pushUserVector(record);
        return;
    }
    itsThreadPortionCalculatorInputParams->AddStitch(0, 0);
}

bool SDE_StitchIteratorColourBlock::decodeCurrent()
{
    if (m_pCurrentStitch && m_pCurrentStitch == m_decodedAt) return true;
    SDC_StitchDataContainer* data = m_stitchData.get();
    // Once a walk has left the records in either direction there is no stitch:
    // the decoder is never asked to read past the chunk.
    if (data->IsDone(m_pCurrentStitch, SD_DIRECTION_FORWARD) || data->IsDone(m_pCurrentStitch, SD_DIRECTION_BACKWARD))
        return false;
    unsigned char* p = m_pCurrentStitch;
    if (data->GetNextStitchForward(p, m_decoded)) return false;
    m_decodedAt = m_pCurrentStitch;
    m_decodedNext = p;
    m_decodedMove.set(static_cast<int>(m_decoded.x), static_cast<int>(m_decoded.y));
    return true;
}

bool SDE_StitchIteratorColourBlock::currentUserMove(int notPositionedLine, int noDataLine)
{
    if (!m_pCurrentStitch) {
        LogError(kUnit, notPositionedLine, "current position not initialized");
        return false;
    }
    if (m_stitchData == nullptr) {
        LogError(kUnit, noDataLine, "no stitch data");
        return false;
    }
    if (!decodeCurrent()) return false;
    m_stitchVector = m_decodedMove;
    // Without a linear part to apply, both mappings give the move itself, exactly
    // while it fits the fixed-point range.
    constexpr int kExact = 1 << 19;
    if (m_linearIdentity && m_stitchVector.x > -kExact && m_stitchVector.x < kExact && m_stitchVector.y > -kExact
        && m_stitchVector.y < kExact)
        m_userVector.set(VFIXED(m_stitchVector.x), VFIXED(m_stitchVector.y));
    else
        m_transform.TransformVector(m_stitchVector, m_userVector);
    return true;
}

void SDE_StitchIteratorColourBlock::GetCurrentStitch(ifcSDStitchXy& stitch)
{
    if (!currentUserMove(159, 160)) return;
    stitch.setM_command(m_decoded.command);
    stitch.setM_x(m_userVector.x);
    stitch.setM_y(m_userVector.y);
}

void SDE_StitchIteratorColourBlock::GetCurrentStitch(SD_STITCH_UM& stitch)
{
    if (!currentUserMove(182, 183)) return;
    stitch.x = m_userVector.x;
    stitch.y = m_userVector.y;
    stitch.z = VFIXED(0);
    stitch.command = m_decoded.command;
}

void SDE_StitchIteratorColourBlock::GetCurrentStitch(ifcSDStitchXy& stitch, SD_STITCH_INFO& info)
{
    if (!isTPCEnabled()) return;
    GetCurrentStitch(stitch);
    info = m_stitchInfo;
}

Coordinate_T<int> SDE_StitchIteratorColourBlock::GetCurrentStitchPosition(int inUserSpace)
{
    Coordinate_T<int> out;
    if (inUserSpace) {
        m_transform.TransformPoint(m_position, out);
        return out;
    }
    if (!itsSDE_IfcColourBlock) return m_position;
    AffineTransform block;
    itsSDE_IfcColourBlock->GetTransform(block);
    block.TransformPoint(m_position, out);
    return out;
}
