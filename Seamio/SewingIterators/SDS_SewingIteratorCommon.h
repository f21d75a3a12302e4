/*
 * Joins several roles in one object: a sewing iterator over one item, the pattern and command
 * faces handed out for that item, and an observer of the objects behind them. Calls about stitches
 * and properties go to the owned stitch iterator, while the two protected getters give the proxy
 * base the observed pattern and command. Because the bases overlap in names, some methods are told
 * apart by const or by a cast to one base.
 */
#pragma once
// Sews one pattern or one command item: a run of one item (0 before it, 1 on it,
// 2 behind it) whose stitches come from one owned stitch iterator. On the item it
// hands out its own pattern and command faces, which answer for that item; the
// properties and scale centre on them are the stitch iterator's.
#include "Seamio/Interfaces/ifcSDCommandObserver.h"
#include "Seamio/Interfaces/ifcSDPatternObserver.h"
#include "Seamio/Sequences/SDS_PatternCommandProxy.h"
#include "Seamio/SewingIterators/SDS_SewingIteratorBase.h"
#include "Seamio/StitchIterators/RunTimeMonitor.h"
#include "Seamio/StitchIterators/SDS_IfcStitchIterator.h"

class SDS_SewingIteratorCommon : public ifcSDCommandObserver, public ifcSDPatternObserver,
                                 public SDS_PatternCommandProxy, public SDS_SewingIteratorBase {
public:
    // Owns stitches from here on; pattern or command is observed.
    SDS_SewingIteratorCommon(ifcSDPattern* pattern, ifcSDCommand* command, SDS_IfcStitchIterator* stitches);
    // Gives a second iterator with its own stitch iterator, attached to the same pattern or
    // command; the language's copy constructor, taking a reference, is deleted below.
    explicit SDS_SewingIteratorCommon(SDS_SewingIteratorCommon const* source);
    ~SDS_SewingIteratorCommon() override;
    SDS_SewingIteratorCommon(const SDS_SewingIteratorCommon&) = delete;
    SDS_SewingIteratorCommon& operator=(const SDS_SewingIteratorCommon&) = delete;

    // Observers
    void NotifyDelete(ifcSDCommand*) override { itsIfcSDCommand = nullptr; }
    // Clearing the pointer keeps the destructor from detaching from an object that is gone, and
    // GetCurrentType then falls back to the command or to invalid.
    void NotifyDelete() override { itsIfcSDPattern = nullptr; }
    // Properties are not cached here but asked of the stitch iterator on each call, so there is
    // nothing to update.
    void NotifyPropertyStatusChanged(unsigned int) override {}

    // Both faces: the stitch iterator's answers.
    SD_DYNAMIC_PROPERTIES GetDynamicProperties() const override;
    SD_GEOMETRIC_PROPERTIES GetGeometricProperties() const override;
    int GetScaleCenter() const override;

    // The pattern face's clone is the pattern's; the sewing iterator's is below.
    ifcSDPattern* Clone() override { return SDS_PatternCommandProxy::Clone(); }
    // This and the pattern's Clone differ in const alone. A call on a non-const object of this
    // class gives the pattern's clone; the prefetch allocation in the base, being const, gives
    // this one.
    SDS_IfcSewingIterator* Clone() const override { return new SDS_SewingIteratorCommon(this); }

    // Sewing iterator
    void ClearJumpStitch() override {}
    void FirstItem(SD_DIRECTION direction) override;
    void FirstStitch(SD_DIRECTION direction) override { FirstItem(direction); }
    ifcSDCommand* GetCurrentCommand() override;
    unsigned int GetCurrentItemIndex() const override { return itemIndex; }
    unsigned short GetCurrentNodeId() const override;
    ifcSDPattern* GetCurrentPattern() override;
    using SDS_SewingIteratorBase::GetCurrentStitch;
    void GetCurrentStitch(ifcSDStitchXyz& stitch) const override;
    void GetCurrentStitch(SD_STITCH_UM& stitch) const override;
    unsigned int GetCurrentStitchInItemIndex() const override;
    // The single item starts at the origin of the sewing, so the two positions coincide.
    Coordinate3D_T<int> GetCurrentStitchInItemPosition() const override { return GetCurrentStitchInSewingPosition(); }
    unsigned int GetCurrentStitchInSewingIndex() const override;
    Coordinate3D_T<int> GetCurrentStitchInSewingPosition() const override;
    unsigned short GetCurrentType() const override;
    using SDS_SewingIteratorBase::GetJumpStitch;
    // Jumps arise between items, and there is just one.
    int GetJumpStitch(ifcSDStitchXyz&) const override { return 0; }
    int GetJumpStitch(SD_STITCH_UM&) const override { return 0; }
    ifcSDProgrammableIterator* GetProgrammableIteratorIfc() override;
    int GoToNodeId(unsigned short nodeId) override;
    int GoToStitch(ifcSDSewingIterator* other) override;
    int GoToStitchInItem(unsigned int index) override;
    int GoToStitchInSewing(unsigned int index) override;
    int IsDoneItem(SD_DIRECTION direction) const override;
    int IsDoneStitch(SD_DIRECTION direction) const override;
    // The single item is the first from either end.
    int IsFirstItem(SD_DIRECTION) const override { return itemIndex == 1 ? 1 : 0; }
    int IsFirstStitch(SD_DIRECTION direction) const override;
    void NeedleIsPositioned() override;
    int NextItem(SD_DIRECTION direction) override;
    void Refresh() override;
    void SetAutoRefreshMode(unsigned int flags) override;
    void SetLengthBalanceMode(SD_BALANCE_MODE mode) override;
    void SetWidthBalanceMode(SD_BALANCE_MODE mode) override;
    int FastNextStitch(SD_DIRECTION direction) override;
    void Lock() override;
    void Unlock() override;
    using SDS_SewingIteratorBase::copyTo;
    void copyTo(SDS_SewingIteratorCommon* target) const override;

    // Relations
    ifcSDCommand* getItsIfcSDCommand() const { return itsIfcSDCommand; }
    void setItsIfcSDCommand(ifcSDCommand* c) { itsIfcSDCommand = c; }
    ifcSDPattern* getItsIfcSDPattern() const { return itsIfcSDPattern; }
    void setItsIfcSDPattern(ifcSDPattern* p) { itsIfcSDPattern = p; }
    SDS_IfcStitchIterator* getItsSDS_IfcStitchIterator() const { return itsSDS_IfcStitchIterator; }
    // Replaces the pointer alone: the former iterator is not freed, and the new one is deleted by
    // the destructor.
    void setItsSDS_IfcStitchIterator(SDS_IfcStitchIterator* it) { itsSDS_IfcStitchIterator = it; }
    void cleanUpRelations()
    {
        // Forgets without freeing, so the destructor calls it after its own delete and detach.
        itsIfcSDCommand = nullptr;
        itsIfcSDPattern = nullptr;
        itsSDS_IfcStitchIterator = nullptr;
    }

    static RTMId s_rtmClass;

protected:
    ifcSDCommand* getCurrentCommandIfc() const override { return itsIfcSDCommand; }
    ifcSDPattern* getCurrentPatternIfc() const override { return itsIfcSDPattern; }

private:
    bool onItem() const { return itemIndex == 1; }
    void attach();

    unsigned int itemIndex = 0;
    ifcSDCommand* itsIfcSDCommand = nullptr;
    ifcSDPattern* itsIfcSDPattern = nullptr;
    // Owned, in contrast to the two pointers above, which a subject's deletion sets to null.
    SDS_IfcStitchIterator* itsSDS_IfcStitchIterator = nullptr;
};
