/*
 * Lets code written for a walking sewing iterator look ahead over stitches that have already been
 * fetched. Its own state is one offset into the decorator's window and a pointer back to that
 * decorator. Since the window can lose entries at either end, the offset has to be corrected
 * through the two PrefetchDeleted calls whenever that happens, or it would point at another
 * stitch. Mode setters and other changing calls without a meaning here have empty bodies, so a
 * caller gets no sign that they did nothing.
 */
#pragma once
// The look-ahead iterator a prefetch decorator hands out: a cursor into the
// decorator's window that walks nothing and changes nothing. Every query answers
// from the window entry at the cursor; what would need a real walk is refused.
// The decorator owns it; its user neither owns nor deletes it.
#include "Seamio/Interfaces/ifcSDProgrammableIterator.h"
#include "Seamio/SewingIterators/SDS_PrefetchStitch.h"
#include "Seamio/SewingIterators/SDS_SewingIteratorBase.h"

// Named by pointer alone in this header, so the full class is not needed here.
class SDS_SewingIteratorPrefetchDecorator;

// Both interfaces sit on one object, so stitch queries and the programming view share the same
// cursor and decorator.
class SDS_SewingIteratorPrefetchFacade : public SDS_SewingIteratorBase, public ifcSDProgrammableIterator {
public:
    SDS_SewingIteratorPrefetchFacade() = default;
    ~SDS_SewingIteratorPrefetchFacade() override;
    // A copy would carry the same back pointer and offset, but the window's owner would not know
    // of it and could not correct its offset.
    SDS_SewingIteratorPrefetchFacade(const SDS_SewingIteratorPrefetchFacade&) = delete;
    SDS_SewingIteratorPrefetchFacade& operator=(const SDS_SewingIteratorPrefetchFacade&) = delete;

    SDS_IfcSewingIterator* Clone() const override;
    void ClearJumpStitch() override {}
    void FirstItem(SD_DIRECTION direction) override;
    void FirstStitch(SD_DIRECTION direction) override;
    ifcSDCommand* GetCurrentCommand() override;
    unsigned int GetCurrentItemIndex() const override;
    unsigned short GetCurrentNodeId() const override;
    ifcSDPattern* GetCurrentPattern() override;
    using SDS_SewingIteratorBase::GetCurrentStitch;
    // Declaring these overloads hides the base's others of that name; the using line brings them
    // back.
    void GetCurrentStitch(ifcSDStitchXyz& stitch) const override;
    void GetCurrentStitch(SD_STITCH_UM& stitch) const override;
    unsigned int GetCurrentStitchInItemIndex() const override;
    Coordinate3D_T<int> GetCurrentStitchInItemPosition() const override;
    unsigned int GetCurrentStitchInSewingIndex() const override;
    Coordinate3D_T<int> GetCurrentStitchInSewingPosition() const override;
    int GetCurrentStitchNeedlePosition() const override;
    unsigned short GetCurrentType() const override;
    SD_DYNAMIC_PROPERTIES GetDynamicProperties() const override;
    SD_GEOMETRIC_PROPERTIES GetGeometricProperties() const override;
    using SDS_SewingIteratorBase::GetJumpStitch;
    int GetJumpStitch(ifcSDStitchXyz& stitch) const override;
    int GetJumpStitch(SD_STITCH_UM& stitch) const override;
    ifcSDProgrammableIterator* GetProgrammableIteratorIfc() override;
    int GetScaleCenter() const override;
    // Tapering cannot be reached through the look-ahead, so callers have to test for null.
    ifcSDSewingIterator* GetTaperingIteratorIfc() override { return nullptr; }
    int GoToNodeId(unsigned short nodeId) override;
    int GoToStitch(ifcSDSewingIterator* other) override;
    int GoToStitchInItem(unsigned int index) override;
    int GoToStitchInSewing(unsigned int index) override;
    int IsDoneItem(SD_DIRECTION direction) const override;
    int IsDoneStitch(SD_DIRECTION direction) const override;
    int IsFirstItem(SD_DIRECTION direction) const override;
    int IsFirstStitch(SD_DIRECTION direction) const override;
    void NeedleIsPositioned() override {}
    int NextItem(SD_DIRECTION direction) override;
    int NextStitch(SD_DIRECTION direction) override;
    int FastNextStitch(SD_DIRECTION direction) override;
    void Refresh() override {}
    void SetAutoRefreshMode(unsigned int) override {}
    void SetLengthBalanceMode(SD_BALANCE_MODE) override {}
    void SetThreadPortionCalculation(unsigned int, unsigned int) override {}
    void SetWidthBalanceMode(SD_BALANCE_MODE) override {}
    int TaperingActive() const override;
    int TaperingBeginActivate() override;
    int TaperingBeginActive() const override;
    int TaperingEndActivate() override;
    int TaperingEndActivateEndOfRep(unsigned int repetitions) override;
    int TaperingEndActive() const override;

    // The programming view, read only: answered by the decorator's programming handler.
    unsigned int GetNumberOfParts() const override;
    unsigned int GetNumberOfRepetitions(unsigned int part) const override;
    int GetPartArrow() const override;
    unsigned int GetPartNr() const override;
    int GetProgrammingMode() const override;
    int IsFirstStitchInPart(SD_DIRECTION direction) const override;
    int IsPartProgrammable(unsigned int part) const override;
    void NextPart(SD_DIRECTION) override {}
    void SetNumberOfRepetitions(unsigned int, unsigned int) override {}
    // The requested mode is dropped and the answer is 0 whatever was asked for.
    int SetProgrammingMode(int) override { return 0; }

    // The decorator's window lost its oldest entry: the cursor stays on its entry.
    void PrefetchDeletedOldest();
    void PrefetchDeletedNewest();

    // Counts window entries, not stitches of the sewing, so it is not comparable with
    // GetCurrentStitchInSewingIndex.
    unsigned int getWindowOffset() const { return windowOffset; }
    SDS_SewingIteratorPrefetchDecorator* getItsSDS_SewingIteratorPrefetchDecorator() const { return decorator; }
    void setItsSDS_SewingIteratorPrefetchDecorator(SDS_SewingIteratorPrefetchDecorator* d);
    void _setItsSDS_SewingIteratorPrefetchDecorator(SDS_SewingIteratorPrefetchDecorator* d);
    // Stores the pointer and nothing else: neither the old nor the new decorator is told. The same
    // holds for the clearing call below.
    void __setItsSDS_SewingIteratorPrefetchDecorator(SDS_SewingIteratorPrefetchDecorator* d) { decorator = d; }
    void _clearItsSDS_SewingIteratorPrefetchDecorator() { decorator = nullptr; }
    void cleanUpRelations();

protected:
    // The entry at the cursor, raw window positions; false when there is none.
    virtual bool getCurrent(SDS_PrefetchStitch& entry) const;

private:
    void notSupported(const char* name) const;
    ifcSDProgrammableIterator* getProgrammableIterator() const;

    // Relative to the window's present content, so it must change when entries before the cursor
    // go.
    unsigned int windowOffset = 0;
    // Points back to the owner and is null until a decorator is set.
    SDS_SewingIteratorPrefetchDecorator* decorator = nullptr;
};
