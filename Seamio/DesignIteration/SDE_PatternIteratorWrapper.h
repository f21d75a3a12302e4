/*
 * Declares one object with two roles, reached through two base interfaces: a walker over the
 * sequence and the pattern found at its position. The sequence wrapper creates and lists it, and
 * the two point at each other. Whichever goes first cuts the tie: this object's destructor takes
 * it off the list, while the sequence wrapper's destructor calls DesignGone(). Three small item
 * wrappers belong to it and read the current item through its inner iterator, so moving the
 * iterator changes what they answer.
 */
#pragma once
// An iterator over the items of a pattern design's sequence that is also the
// pattern of the item it stands on: walking goes to the sequence's iterator,
// pattern calls to the current item's pattern, and item changes are reported
// to the design through the sequence wrapper. Once the design (and with it the
// sequence wrapper) is gone, the wrapper lets go of the sequence's iterator and
// answers as done.
#include "Seamio/Interfaces/ifcSDPattern.h"
#include "Seamio/Interfaces/ifcSDPatternIterator.h"

// Declarations are enough here because only pointers are held. The destructor deletes the item
// wrappers, so it has to stay in a source file that includes their full types.
class SDE_PI_CommandWrapper;
class SDE_PI_FontCharacterPatternWrapper;
class SDE_PI_NormalPatternWrapper;
class SDE_PatternSequenceWrapper;

class SDE_PatternIteratorWrapper : public ifcSDPatternIterator, public ifcSDPattern {
public:
    // Owns the sequence's iterator, which may be null.
    SDE_PatternIteratorWrapper(SDE_PatternSequenceWrapper const* sequence, ifcSDPatternIterator* iterator);
    // Copying is off because two copies would both delete the same inner iterator and item
    // wrappers, and the second would not be on the sequence wrapper's list.
    SDE_PatternIteratorWrapper(SDE_PatternIteratorWrapper const&) = delete;
    SDE_PatternIteratorWrapper& operator=(SDE_PatternIteratorWrapper const&) = delete;
    // Deletes the inner iterator and the item wrappers, so pointers obtained from the getters for
    // them end here.
    ~SDE_PatternIteratorWrapper() override;

    void First(SD_DIRECTION direction) override;
    void FirstLengthMirrored() override;
    ifcSDCommand* GetCommandIfc() override;
    unsigned short GetCurrentNodeId() const override;
    void GetNodes(unsigned short* nodes, unsigned int capacity, int option) override;
    // Gives this object itself, or null when the current item has no pattern. Changes made through
    // the result are therefore reported like those made directly.
    ifcSDPattern* GetPatternIfc() override;
    unsigned int GetPosition() const override;
    int GoToNodeId(unsigned short nodeId) override;
    int IsCurrentCommand() const override;
    int IsCurrentPattern() const override;
    int IsDone(SD_DIRECTION direction) const override;
    int IsDoneLengthMirrored() const override;
    int IsFirst(SD_DIRECTION direction) const override;
    void Next(SD_DIRECTION direction) override;
    void NextLengthMirrored() override;

    // From here on the calls concern the pattern of the current item, so the same call can give a
    // different answer after Next(). On a command item they mostly return zero, null or an empty
    // record.
    SD_DYNAMIC_PROPERTIES GetDynamicProperties() const override;
    SD_GEOMETRIC_PROPERTIES GetGeometricProperties() const override;
    void Attach(ifcSDPatternObserver* observer) override;
    void Attach(ifcSDPatternObserver* observer, SD_PATTERN_OBSERVER_TYPE type) override;
    ifcSDPattern* Clone() override;
    ifcSDSewingIterator* CreateSewingIterator() override;
    ifcSDSewingIterator* CreateSewingIterator(unsigned int options) override;
    ifcSDStitchIterator* CreateStaticStitchIterator() override;
    ifcSDStitchIterator* CreateStitchIterator() override;
    ifcSDStitchIterator* CreateStitchIterator(unsigned int options) override;
    int DensityDec() override;
    int DensityInc() override;
    // The limit calls write min and max only when there is an item pattern, so callers should set
    // both beforehand.
    void DensityLimit(int& min, int& max) const override;
    void Detach(ifcSDPatternObserver* observer) override;
    SL_PRODUCT_BRAND GetBrand() const override;
    unsigned int GetControllableProperties() const override;
    void GetCoveredArea(AffineTransform const& transform, Rect_T<int>& area) override;
    SD_FABRIC GetCurrentFabric() const override;
    unsigned int GetCurrentFabricDataStatus() const override;
    ifcSDFontCharacterPattern* GetFontCharacterPatternIfc() override;
    unsigned int GetMaxNumberOfRepetitions() const override;
    // Differs from GetCurrentNodeId(): this asks the item's pattern or command, the other asks the
    // inner iterator.
    unsigned short GetNodeId() const override;
    ifcSDNormalPattern* GetNormalPatternIfc() override;
    ifcSDOutlinePattern* GetOutlinePatternIfc() override;
    ifcSDPartPattern* GetPartPatternIfc() override;
    ifcSDPatternSequence* GetPatternSequenceIfc() override;
    ifcSDProgrammablePattern* GetProgrammablePatternIfc() override;
    SD_SEW_RECOMMENDATIONS GetRecommendations() const override;
    int GetScaleCenter() const override;
    SD_SCALE_SETTINGS GetScaleSettings() const override;
    SD_SETTING GetSettings() const override;
    SD_PATTERN_STATIC_PARAMETERS GetStaticParameters() const override;
    ifcSDTaperingPattern* GetTaperingPatternIfc() override;
    ifcSDThread* GetThread() override;
    SD_SETTING GetUserSettings() const override;
    int GetUserSettings(SD_SETTING& settings) const override;
    int IsTwinNeedleSettingAllowed() const override;
    int LengthBalanceDec() override;
    int LengthBalanceInc() override;
    void LengthBalanceLimit(int& min, int& max) const override;
    int LengthDec() override;
    int LengthInc() override;
    void LengthLimit(int& min, int& max) const override;
    int LengthMirror() override;
    int LengthScale(float factor) override;
    int NeedleStartPosDec() override;
    int NeedleStartPosInc() override;
    void NeedleStartPosLimit(int& min, int& max) const override;
    int PresserFootPressureDec() override;
    int PresserFootPressureInc() override;
    void PresserFootPressureLimit(int& min, int& max) const override;
    // Reports to the design only when the pattern returns a non-zero result; the adjusting calls
    // report in either case.
    int SelectFabric(SD_FABRIC fabric, int merge) override;
    void SetBrand(SL_PRODUCT_BRAND brand) override;
    void SetMachineSettingsAwareness() override;
    void SetMaxNumberOfRepetitions(unsigned int count) override;
    int ThreadPortionDec() override;
    int ThreadPortionInc() override;
    void ThreadPortionLimit(int& min, int& max) const override;
    int ThreadPortionSet(int value) override;
    int ThreadTensionDec() override;
    int ThreadTensionInc() override;
    void ThreadTensionLimit(int& min, int& max) const override;
    int ThreadTensionSet(unsigned char value) override;
    int WidthBalanceDec() override;
    int WidthBalanceInc() override;
    void WidthBalanceLimit(int& min, int& max) const override;
    int WidthDec() override;
    int WidthInc() override;
    void WidthLimit(int& min, int& max) const override;
    int WidthMirror() override;
    int WidthScale(float factor) override;

    // The item wrappers use this to get past the iterator wrapper to the real item. The pointer is
    // only lent, and it turns null after DesignGone(), so it should be fetched anew for each use.
    ifcSDPatternIterator* getItsIfcSDPatternIterator() const { return itsIfcSDPatternIterator; }
    SDE_PatternSequenceWrapper* getItsSDE_PatternSequenceWrapper() const { return itsSDE_PatternSequenceWrapper; }
    // The item wrapper getters return their object on any item, even one without that face.
    // GetCommandIfc() and its kind test the item first.
    SDE_PI_CommandWrapper* getItsSDE_PI_CommandWrapper() const { return itsSDE_PI_CommandWrapper; }
    SDE_PI_FontCharacterPatternWrapper* getItsSDE_PI_FontCharacterPatternWrapper() const { return itsSDE_PI_FontCharacterPatternWrapper; }
    SDE_PI_NormalPatternWrapper* getItsSDE_PI_NormalPatternWrapper() const { return itsSDE_PI_NormalPatternWrapper; }
    // Called by the sequence wrapper as it goes: the sequence's iterator is
    // let go, so nothing reaches the sequence of a deleted design.
    void DesignGone();

private:
    // The one place that finds the current item's pattern; the result holds only until the
    // iterator moves or the design goes.
    ifcSDPattern* item() const;
    // Sends change flags to the sequence wrapper, or drops them when there is none.
    void notify(unsigned int flags);
    template <class Call>
    int changing(unsigned int flags, Call&& call);

    // Owned, and deleted by the destructor or earlier by DesignGone(), which sets it to null so
    // that it is not deleted twice.
    ifcSDPatternIterator* itsIfcSDPatternIterator = nullptr;
    // The three item wrappers are owned and live as long as this object, even past DesignGone().
    SDE_PI_CommandWrapper* itsSDE_PI_CommandWrapper = nullptr;
    SDE_PI_FontCharacterPatternWrapper* itsSDE_PI_FontCharacterPatternWrapper = nullptr;
    SDE_PI_NormalPatternWrapper* itsSDE_PI_NormalPatternWrapper = nullptr;
    // Not owned. It is null when no sequence was given or once the design has gone, and must be
    // tested before use.
    SDE_PatternSequenceWrapper* itsSDE_PatternSequenceWrapper = nullptr;
};
