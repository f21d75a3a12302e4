/*
 * Declares an iterator that walks a pattern on two levels, items outside and stitches inside, and
 * that is also an observer of the pattern's changes. Both levels share the state kept here: the
 * pattern iterator for the items, a map of stitch iterators that outlives a move from one item to
 * the next, and the flag and stitch of a pending jump. Change bits and the refresh mode are kept
 * beside the navigation state. The ordinary copy operations are deleted, so a duplicate is made
 * through Clone and the pointer constructor.
 */
#pragma once
// Sews a whole pattern sequence: the items in sewing order through the sequence's
// pattern iterator (the pattern items reversed when the sequence is length
// mirrored, command items keeping their place), inside the current item its
// stitches through a stitch iterator made once per item and cached by node id,
// a jump stitch between two items whose end and start differ, indexes and
// positions over the whole sequence, and the items' merged properties.
#include <map>

#include "Seamio/Interfaces/ifcSDPatternObserver.h"
#include "Seamio/Interfaces/ifcSDStitchXyz.h"
#include "Seamio/PatternModel/SDS_BalanceFilters.h"
#include "Seamio/PatternModel/SDS_IfcPattern.h"
#include "Seamio/Sequences/SDS_IfcPatternSequence.h"
#include "Seamio/SewingIterators/SDS_SewingIteratorBase.h"
#include "Seamio/StitchIterators/RunTimeMonitor.h"
#include "Seamio/StitchIterators/SDS_PatternStitchIterator.h"

class OMOSMutex;

class SDS_SewingIteratorPatternSequence : public ifcSDPatternObserver, public SDS_SewingIteratorBase {
public:
    // Creation flags read here; the rest reach the item stitch iterators.
    static constexpr unsigned int kObserving = 0x1;
    // The flags are separate bits and can be combined: 0x5 asks for observing and width balance,
    // but not for length balance.
    static constexpr unsigned int kLengthBalance = 0x2;
    static constexpr unsigned int kWidthBalance = 0x4;

    // Takes patternIterator over.
    SDS_SewingIteratorPatternSequence(SDS_IfcPattern* pattern, SDS_IfcPatternIterator* patternIterator,
        RCPtr<SharedMutex> sharedMutex, unsigned int creationFlags);
    // Explicit, so that a plain pointer to an iterator never turns into a new iterator by implicit
    // conversion.
    explicit SDS_SewingIteratorPatternSequence(SDS_SewingIteratorPatternSequence const* src);
    ~SDS_SewingIteratorPatternSequence() override;
    // Deleted because the members include raw pointers: a member by member copy would leave two
    // iterators pointing at the same stitch iterators and the same pattern iterator.
    SDS_SewingIteratorPatternSequence(const SDS_SewingIteratorPatternSequence&) = delete;
    SDS_SewingIteratorPatternSequence& operator=(const SDS_SewingIteratorPatternSequence&) = delete;

    // Observer of the sequence
    void NotifyDelete() override;
    void NotifyPropertyStatusChanged(unsigned int status) override;

    // Drops the flag and leaves the value in jumpStitch, so that value means nothing unless
    // jumpStitchPending is set.
    void ClearJumpStitch() override { jumpStitchPending = 0; }
    // The result is a new object which the caller has to delete.
    SDS_IfcSewingIterator* Clone() const override { return new SDS_SewingIteratorPatternSequence(this); }
    int FastNextStitch(SD_DIRECTION direction) override;
    void FirstItem(SD_DIRECTION direction) override;
    void FirstStitch(SD_DIRECTION direction) override;
    ifcSDCommand* GetCurrentCommand() override;
    unsigned int GetCurrentItemIndex() const override;
    unsigned short GetCurrentNodeId() const override;
    ifcSDPattern* GetCurrentPattern() override;
    using SDS_SewingIteratorBase::GetCurrentStitch;
    // Overriding some overloads hides the others of the base; the using line above keeps those
    // callable. The same holds for GetJumpStitch and copyTo.
    void GetCurrentStitch(ifcSDStitchXyz& stitch) const override;
    void GetCurrentStitch(SD_STITCH_UM& stitch) const override;
    unsigned int GetCurrentStitchInItemIndex() const override;
    Coordinate3D_T<int> GetCurrentStitchInItemPosition() const override;
    unsigned int GetCurrentStitchInSewingIndex() const override;
    Coordinate3D_T<int> GetCurrentStitchInSewingPosition() const override;
    unsigned short GetCurrentType() const override;
    SD_DYNAMIC_PROPERTIES GetDynamicProperties() const override;
    SD_GEOMETRIC_PROPERTIES GetGeometricProperties() const override;
    using SDS_SewingIteratorBase::GetJumpStitch;
    int GetJumpStitch(ifcSDStitchXyz& stitch) const override;
    int GetJumpStitch(SD_STITCH_UM& stitch) const override;
    int GetScaleCenter() const override;
    int GoToNodeId(unsigned short nodeId) override;
    int GoToStitch(ifcSDSewingIterator* other) override;
    int GoToStitchInItem(unsigned int index) override;
    int GoToStitchInSewing(unsigned int index) override;
    int IsDoneItem(SD_DIRECTION direction) const override;
    int IsDoneStitch(SD_DIRECTION direction) const override;
    int IsFirstItem(SD_DIRECTION direction) const override;
    int IsFirstStitch(SD_DIRECTION direction) const override;
    void Lock() override;
    void NeedleIsPositioned() override;
    int NextItem(SD_DIRECTION direction) override;
    int NextStitch(SD_DIRECTION direction) override;
    void Refresh() override;
    void SetAutoRefreshMode(unsigned int mode) override;
    void SetLengthBalanceMode(SD_BALANCE_MODE mode) override;
    void SetWidthBalanceMode(SD_BALANCE_MODE mode) override;
    void Unlock() override;
    using SDS_SewingIteratorBase::copyTo;
    // One overload for each kind of target: a source of unknown kind is copied by calling its
    // copyTo with the target, which selects the code for both types.
    void copyTo(SDS_SewingIteratorPatternSequence* target) const override;

    // Relations
    SDS_IfcPattern* getItsSDS_IfcPattern() const { return itsSDS_IfcPattern; }
    SDS_IfcPatternIterator* getItsSDS_IfcPatternIterator() const { return itsSDS_IfcPatternIterator; }
    SDS_IfcStitchIterator* getItsSDS_IfcStitchIterator() const { return itsSDS_IfcStitchIterator; }
    SDS_PatternStitchIterator* getItsSDS_PatternStitchIterator(unsigned short nodeId) const;
    std::size_t cacheSize() const { return itsSDS_PatternStitchIterator.size(); }
    unsigned int getPendingChanges() const { return pendingChanges; }
    unsigned int getStitchIndexBase() const { return stitchIndexBase; }
    bool isLengthMirrored() const { return lengthMirrored != 0; }
    OMOSMutex* getOwnMutex() const { return mutex; }

    // The geometry a command item takes from its neighbouring patterns.
    bool getCommandItemProperties(SD_CMD_PATTERN kind, bool mirrored, SD_DIRECTION ahead, SD_DIRECTION behind,
        int& offset, SD_GEOMETRIC_PROPERTIES& geometry);
    // Results come back through the references; stoppedAtCommand is reported apart from the return
    // value.
    bool getNeighbourPatternProperties(SD_DIRECTION ahead, SD_DIRECTION behind, bool stopAtStopOrCut, int& offset,
        SD_GEOMETRIC_PROPERTIES& geometry, bool& stoppedAtCommand, unsigned int& skipped);

    static RTMId s_rtmClass;

private:
    OMOSMutex* shared() const;
    void updateStitchIterators();
    void updateProperties();
    void createNewStitchIterator();
    bool findItem(SD_DIRECTION direction);
    bool findPatternItem(SD_DIRECTION direction);
    void getAdjustedDirections(SD_DIRECTION dir, SD_DIRECTION& w, SD_DIRECTION& b) const;
    // A loop over the map has to step to the next entry before calling this, because erasing from
    // a std::map invalidates the iterator to the erased entry.
    void deleteCacheEntry(std::map<unsigned short, SDS_PatternStitchIterator*>::iterator at);
    // Changes y and z in place; x is not passed, so the balance cannot alter it here. It can be
    // const because the two filters are mutable.
    void applyBalance(float& y, float& z) const;

    unsigned int jumpStitchPending = 0;
    unsigned int stitchIndexBase = 0;
    Coordinate3D_T<int> itemOrigin;
    SD_BALANCE_MODE lengthBalanceMode = static_cast<SD_BALANCE_MODE>(0);
    unsigned int lengthMirrored = 0;
    unsigned int widthMirrored = 0;
    unsigned int creationFlags = 0;
    int needleStartPos = 0;
    unsigned int autoRefreshMode = 0xFFFFFFFFu;
    // Starts with every bit set, so a new iterator begins with all changes pending and not with
    // none.
    unsigned int pendingChanges = 0xFFFFFFFFu;
    ifcSDStitchXyz jumpStitch;
    OMOSMutex* mutex = nullptr;
    // A counted reference, unlike the plain pointer mutex above: the shared lock lives on while
    // some holder still refers to it.
    RCPtr<SharedMutex> sharedMutex;
    SD_BALANCE_MODE widthBalanceMode = static_cast<SD_BALANCE_MODE>(0);
    SDS_IfcPattern* itsSDS_IfcPattern = nullptr;
    SDS_IfcPatternIterator* itsSDS_IfcPatternIterator = nullptr;
    SDS_IfcStitchIterator* itsSDS_IfcStitchIterator = nullptr;
    // Balance state is changed by const reads, as the filters remember a stitch.
    mutable SDS_LengthBalanceFilter itsSDS_LengthBalanceFilter;
    SDS_PatternProperties itsSDS_PatternProperties;
    // The map holds raw pointers, and erasing an entry or destroying the map does not delete the
    // iterator behind it; that has to be done explicitly.
    std::map<unsigned short, SDS_PatternStitchIterator*> itsSDS_PatternStitchIterator;
    mutable SDS_WidthBalanceFilter itsSDS_WidthBalanceFilter;
};
