#pragma once
// Walks the stitches of one colour block record by record, in place in the
// block's shared container: nothing is copied and a walk allocates nothing. The
// block refreshes it when its stitch data or placement change and tells it when
// it goes. A refresh that brings a different container moves the iterator onto
// it at the same stitch index, so it never points into a chunk it let go of.
#include "Seamio/DesignElements/SDE_StitchIteratorBase.h"
#include "Seamio/StitchIterators/SDS_StitchIteratorCommand.h"

class SDE_IfcColourBlock;

class SDE_StitchIteratorColourBlock : public SDE_StitchIteratorBase {
public:
    SDE_StitchIteratorColourBlock(RCPtr<SharedMutex> mutex, SDE_IfcColourBlock* colourBlock);
    // At the other's stitch, with auto refresh on and the calculation off.
    explicit SDE_StitchIteratorColourBlock(SDE_StitchIteratorColourBlock const* other);
    ~SDE_StitchIteratorColourBlock() override;

    SDE_IfcStitchIterator* Clone() const override { return new SDE_StitchIteratorColourBlock(this); }
    void First(SD_DIRECTION direction) override;
    void GetCurrentStitch(ifcSDStitchXy& stitch, SD_STITCH_INFO& info) override;
    void GetCurrentStitch(ifcSDStitchXy& stitch) override;
    void GetCurrentStitch(SD_STITCH_UM& stitch) override;
    unsigned int GetCurrentStitchIndex() override { return static_cast<unsigned int>(m_stitchIndex); }
    Coordinate_T<int> GetCurrentStitchPosition(int inUserSpace) override;
    void GoTo(SDE_IfcStitchIterator const*) override {}
    unsigned int GoToStitch(unsigned int index) override;
    bool IsDone(SD_DIRECTION direction) override;
    bool NextStitch(SD_DIRECTION direction) override;
    void Refresh() override;
    // The colour block is going: the iterator keeps the data it holds.
    void NotifyDelete() { itsSDE_IfcColourBlock = nullptr; }

    SDE_IfcColourBlock* getItsSDE_IfcColourBlock() const { return itsSDE_IfcColourBlock; }
    void setItsSDE_IfcColourBlock(SDE_IfcColourBlock* block) { itsSDE_IfcColourBlock = block; }
    RCPtr<SDC_StitchDataContainer> const& getStitchData() const { return m_stitchData; }

private:
    static constexpr char const* kUnit = "SDE_StitchIteratorColourBlock";

    // The current record decoded into the members below, or false when there
    // is none to read.
    bool decodeCurrent();
    // Onto the next record: the record left is counted unless it is a command
    // the index skips, and its move (negated backward) is added.
    void step(SD_COMMAND command, int dx, int dy, bool backward = false)
    {
        if (command == 0 || !IsACommandToSkipInGoTo(command)) m_stitchIndex += backward ? -1 : 1;
        m_position.set(SeamioDetail::add32(m_position.x, dx), SeamioDetail::add32(m_position.y, dy));
    }
    // The current record's move in user space into the scratch members; false,
    // reported with the lines given, when there is none.
    bool currentUserMove(int notPositionedLine, int noDataLine);
    // Notes whether the transform maps moves onto themselves (a placement by
    // translation alone), so each move need not go through it.
    void noteTransform();
    // The thread-portion window: filled from the current record on, or moved
    // on by one record (a zero vector past the end).
    void TPCPreFetch(SD_DIRECTION direction);
    void TPCNext(SD_DIRECTION direction);
    // The record's move in user space, as the window takes it.
    void pushUserVector(SD_STITCH_UM const& record);
    // Puts the iterator on the new container where it stood on the old one.
    void reanchor(SDC_StitchDataContainer const* old);

    unsigned char* m_pCurrentStitch = nullptr;
    int m_stitchIndex = 0;
    Coordinate_T<int> m_position;
    unsigned char* m_pPrefetch = nullptr;
    RCPtr<SDC_StitchDataContainer> m_stitchData;
    SD_STITCH_UM m_stitchUm;
    ifcSDStitchXy m_stitchXy;
    Coordinate_T<int> m_stitchVector;
    Coordinate_T<VFIXED> m_userVector;
    SDE_IfcColourBlock* itsSDE_IfcColourBlock = nullptr;
    // The last record read in place, where the next one starts and what it holds,
    // so stepping past a delivered stitch does not read it again. A container's
    // bytes never change; a new container clears it.
    unsigned char* m_decodedAt = nullptr;
    unsigned char* m_decodedNext = nullptr;
    SD_STITCH_UM m_decoded;
    Coordinate_T<int> m_decodedMove;
    bool m_linearIdentity = true;
};
