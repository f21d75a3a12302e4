#pragma once
// A pattern sequence (SD type 4): an ordered, flat list of items, patterns it owns
// and FIX, STOP and CUT commands, that is itself a pattern. Inserting a sequence
// inserts copies of its items. Sequence observers (its pattern iterators) hear of
// every insert and delete at once; status flags go to the internal and external
// observers, collected while a notification bracket is held.
#include <map>
#include <vector>

#include "Seamio/Interfaces/ifcSDPatternObserver.h"
#include "Seamio/Interfaces/ifcSDPatternSequenceFactory.h"
#include "Seamio/Interfaces/ifcSDStaplingPatternFactory.h"
#include "Seamio/PatternModel/SDS_NormalPattern.h"
#include "Seamio/Sequences/SDS_IfcPatternSequence.h"
#include "Seamio/Sequences/SDS_PatternSequenceWorkSet.h"
#include "Seamio/Sequences/SDS_SequenceItem.h"

// Status flags of the sequence's own changes.
constexpr unsigned int SDS_STATUS_ITEM_PROPERTIES = 0x400;
constexpr unsigned int SDS_STATUS_ITEM_INSERTED = 0x800;
constexpr unsigned int SDS_STATUS_ITEM_DELETED = 0x1000;

class SDS_PatternSequence : public ifcSDPatternSequence,
                            public ifcSDPatternCreate,
                            public SDS_Pattern,
                            public SDS_IfcPatternSequence,
                            public ifcSDPatternObserver,
                            public SDS_IfcMachineSettingsSequenceObserver {
public:
    static constexpr unsigned char kDone = 0;
    static constexpr unsigned char kRefused = 1;

    SDS_PatternSequence();
    explicit SDS_PatternSequence(SDS_PatternSequence const* source);
    ~SDS_PatternSequence() override;

    SDS_PATTERN_CORE_FORWARDERS(SDS_Pattern)
    SDS_PATTERN_TOLD_ADJUSTMENTS(SDS_Pattern)

    // Editing: 0 when done, 1 when refused.
    void Clear() override;
    int Delete(ifcSDPatternIterator* at) override;
    int Duplicate(ifcSDPatternIterator* at, unsigned int count) override;
    int InsertCommand(SD_CMD_PATTERN command, ifcSDPatternIterator* at) override;
    int InsertCommand(SD_CMD_PATTERN command, unsigned int index) override;
    // Refused: a programmable pattern, the sequence itself, a pattern another
    // sequence (or this one) already holds.
    int InsertPattern(ifcSDPattern* pattern, ifcSDPatternIterator* at) override;
    int InsertPattern(ifcSDPattern* pattern, unsigned int index) override;
    void PushBack(ifcSDPattern* pattern) override;
    void PushBack(SD_CMD_PATTERN command) override;
    unsigned int GetNumberOfItems() const override { return static_cast<unsigned int>(itsSDS_SequenceItemPos.size()); }
    SD_RELATIVE_PROPERTIES GetRelativeProperties(ifcSDPatternIterator* at) const override;

    // Iterators over the items
    ifcSDPatternIterator* CreatePatternIterator(unsigned int mode) const override { return CreateSDS_IfcPatternIterator(mode); }
    ifcSDPatternIterator* CreatePatternIteratorSetAt(unsigned int mode, unsigned short nodeId) const override
    {
        return CreateSDS_IfcPatternIteratorSetAt(mode, nodeId);
    }
    ifcSDPatternSelection* CreatePatternSelection() const override;
    SDS_IfcPatternIterator* CreateSDS_IfcPatternIterator(unsigned int mode) const override;
    SDS_IfcPatternIterator* CreateSDS_IfcPatternIteratorSetAt(unsigned int mode, unsigned short nodeId) const override;

    // SDS_IfcPatternSequence
    void AttachSequenceObserver(SDS_IfcPatternSequenceObserver* observer) override;
    void DetachSequenceObserver(SDS_IfcPatternSequenceObserver* observer) override;
    SDS_SequenceItem* GetItemAt(unsigned int index) const override;
    SDS_SequenceItem* GetItemWith(unsigned short nodeId) const override;
    void GetItems(std::list<SDS_PATTERN_SEQUENCE_ITEM>& items) const override;
    void GetItems(std::vector<SDS_PATTERN_SEQUENCE_ITEM>& items) const override;
    unsigned int GetNumItems() const override { return GetNumberOfItems(); }
    unsigned int GetPositionFor(unsigned short nodeId) const override;

    // Notifications received
    void NotifyDelete() override;
    void NotifyPropertyStatusChanged(unsigned int status) override;
    void NotifyNotificationBegin() override { notifyLock(); }
    void NotifyNotificationEnd() override { notifyUnlock(); }

    // Pattern faces
    ifcSDPattern* Clone() override { return static_cast<ifcSDPatternCreate*>(new SDS_PatternSequence(this)); }
    int CreateFabric(SD_FABRIC fabric) override;
    int SelectFabric(SD_FABRIC fabric, int merge) override;
    ifcSDPatternCreate* GetPatternCreateIfc() override { return this; }
    ifcSDPatternSequence* GetPatternSequenceIfc() override { return this; }
    ifcSDFontCharacterPatternCreate* GetFontCharacterPatternCreateIfc() override { return nullptr; }
    ifcSDFontCharacterPattern* GetFontCharacterPatternIfc() override { return nullptr; }
    ifcSDNormalPatternCreate* GetNormalPatternCreateIfc() override { return nullptr; }
    ifcSDNormalPattern* GetNormalPatternIfc() override { return nullptr; }
    ifcSDOutlinePatternCreate* GetOutlinePatternCreateIfc() override { return nullptr; }
    ifcSDOutlinePattern* GetOutlinePatternIfc() override { return nullptr; }
    ifcSDPartPatternCreate* GetPartPatternCreateIfc() override { return nullptr; }
    ifcSDPartPattern* GetPartPatternIfc() override { return nullptr; }
    // Tapering comes with the sewing iterators' tapering helper.
    ifcSDTaperingPattern* GetTaperingPatternIfc() override { return nullptr; }
    SD_STITCH_DATA GetStitchData() const override { return SD_STITCH_DATA(); }

    // Properties: the items' merged, computed when stale.
    SD_GEOMETRIC_PROPERTIES GetGeometricProperties() const override;
    SD_DYNAMIC_PROPERTIES GetDynamicProperties() const override;
    unsigned int GetControllableProperties() const override;
    unsigned int GetCurrentFabricDataStatus() const override { return SDS_Pattern::GetCurrentFabricDataStatus(); }
    void GetCoveredArea(AffineTransform const& transform, Rect_T<int>& area) override;
    bool propertiesAreDirty() const { return propertiesDirty != 0; }
    bool recommendationsAreDirty() const { return recommendationsDirty != 0; }

    // Sewing and stitch iterators over the whole sequence.
    ifcSDStitchIterator* CreateStitchIterator() override { return CreateStitchIterator(SDS_SewingIteratorModeMask); }
    ifcSDStitchIterator* CreateStitchIterator(unsigned int mode) override;
    SDS_IfcSewingIterator* createSDS_IfcSewingIterator(unsigned int mode) { return createSewingIterator(mode); }

    // Records: the defaults and parameters follow from the items.
    SD_SETTING GetSettings() const override;
    SD_PATTERN_STATIC_PARAMETERS GetStaticParameters() const override;
    SD_SEW_RECOMMENDATIONS GetRecommendations() const override;
    int GetScaleCenter() const override;
    unsigned int GetLength() const override;
    unsigned int GetWidth() const override;
    int GetNeedleStartPos() const override;
    void updateRecommendations();

    // Settings carried to every pattern item, all or none of them changed.
    int LengthInc() override { return lengthStep(true); }
    int LengthDec() override { return lengthStep(false); }
    int LengthScale(float) override { return 0; }
    void LengthLimit(int& low, int& high) const override;
    int WidthInc() override { return widthStep(true); }
    int WidthDec() override { return widthStep(false); }
    int WidthDefault() override;
    int WidthScale(float) override { return 0; }
    void WidthLimit(int& low, int& high) const override;
    int LengthMirror() override { return mirrorOperation(SDS_PATTERN_OPERATION_MIRROR_LENGTH); }
    int WidthMirror() override { return mirrorOperation(SDS_PATTERN_OPERATION_MIRROR_WIDTH); }
    int mirrorOperation(int operation);
    int DensityInc() override { return sequenceDensity(SDS_PATTERN_OPERATION_INC); }
    int DensityDec() override { return sequenceDensity(SDS_PATTERN_OPERATION_DEC); }
    void DensityLimit(int& low, int& high) const override;
    int NeedleStartPosInc() override { return needleStartPosOperation(SDS_PATTERN_OPERATION_INC); }
    int NeedleStartPosDec() override { return needleStartPosOperation(SDS_PATTERN_OPERATION_DEC); }
    int needleStartPosOperation(int operation);
    void NeedleStartPosLimit(int& low, int& high) const override;
    void SetMachineSettingsAwareness() override;
    void NotifyTwinNeedleChanged(int distance) override;
    static constexpr int SDS_PATTERN_OPERATION_MIRROR_LENGTH = 2;
    static constexpr int SDS_PATTERN_OPERATION_MIRROR_WIDTH = 3;

    void updateProperties() override;
    void updatePropertiesCalculateKerning();
    void updatePropertiesRelative(SD_GEOMETRIC_PROPERTIES const& q, bool recompute);
    void updatePropertiesRelativeMirrorEndToEnd(SD_GEOMETRIC_PROPERTIES const& q, bool recompute);
    float getLengthScale() const { return lengthScale; }
    float getWidthScaleMax() const { return widthScaleMax; }
    float getWidthScaleMin() const { return widthScaleMin; }
    std::size_t sequenceObserverCount() const { return itsSDS_IfcPatternSequenceObserver.size(); }

protected:
    void calculateTwinNeedleStartOffset(int) override {}
    SDS_IfcSewingIterator* createSewingIterator(unsigned int mode) override;

private:
    int told(int changed, unsigned int status)
    {
        if (changed) notifyPropertyStatusChanged(status);
        return changed;
    }
    // Every pattern item takes the change or, when one refuses, the ones already
    // changed take undo and the call answers 0.
    template <class Change, class Undo>
    int forEveryPattern(Change change, Undo undo);
    int lengthStep(bool up);
    int widthStep(bool up);
    int sequenceDensity(int operation);
    int scaleItems(bool length, float n, float old);
    float twinNeedleFactor() const;
    bool widthSafety() const;
    OMOSMutex* sequenceMutex() const { return getM_mutex()->GetTheMutex(); }
    // The index an iterator names: before the first item counts as the front.
    static unsigned int indexOf(ifcSDPatternIterator* at);
    bool ownedElsewhere(ifcSDPattern* pattern) const;
    int insertItems(ifcSDPattern* sequence, unsigned int index);
    void addItem(SDS_SequenceItem* item, unsigned int index);
    void tellInsert(unsigned int index, SDS_PATTERN_SEQUENCE_ITEM record);
    void tellDelete(unsigned int index, unsigned short nodeId);
    static SDS_PATTERN_SEQUENCE_ITEM recordOf(SDS_SequenceItem const* item);
    void removeItsSDS_SequenceItemNode(SDS_SequenceItem* item);

    struct Walk;
    template <class It>
    ifcSDPattern* updatePropertiesFindFirstPattern(It& at, It end, Walk& walk);
    template <class It>
    void updatePropertiesMergeWithPatterns(It at, It end, Walk& walk);
    void relativeOf(SDS_SequenceItem* item, SD_GEOMETRIC_PROPERTIES const& q, bool recompute, int& c, int& ay, int& az);
    void takeDensity(ifcSDPattern* p, Walk& walk);
    void updateIfDirty() const
    {
        if (propertiesDirty) const_cast<SDS_PatternSequence*>(this)->updateProperties();
    }

    // Marks of the factor ranges: a fixed size, and no size at all.
    const Fraction scaleFactorMarkLow {2147483646, 1};
    const Fraction scaleFactorMarkHigh {2147483647, 1};
    unsigned int propertiesDirty = 1;
    unsigned int recommendationsDirty = 1;
    std::vector<SDS_IfcPatternSequenceObserver*> itsSDS_IfcPatternSequenceObserver;
    std::map<unsigned short, SDS_SequenceItem*> itsSDS_SequenceItemNode;
    std::vector<SDS_SequenceItem*> itsSDS_SequenceItemPos;
    // The sequence's size factors start neutral: a sequence that never held a
    // pattern compares as unscaled.
    float lengthScaleMin = 1.0f;
    float lengthScale = 1.0f;
    float lengthScaleMax = 1.0f;
    float widthScaleMin = 1.0f;
    float widthScale = 1.0f;
    float widthScaleMax = 1.0f;
};

// The sewing iterator over a sequence (it takes the pattern iterator over) and the
// stitch iterator over a sewing iterator (which it takes over) come from the iterators' part of the
// library, which installs them at set-up; until then a sequence hands out none.
using SDS_SequenceSewingIteratorMaker = SDS_IfcSewingIterator* (*)(SDS_IfcPattern* sequence,
    SDS_IfcPatternIterator* items, RCPtr<SharedMutex> mutex, unsigned int mode);
using SDS_SequenceStitchIteratorMaker = ifcSDStitchIterator* (*)(SDS_IfcSewingIterator* sewing);
void SDS_InstallSequenceIteratorMakers(SDS_SequenceSewingIteratorMaker sewing, SDS_SequenceStitchIteratorMaker stitches);

class SDS_PatternSequenceFactory : public ifcSDPatternSequenceFactory {
public:
    SDS_PatternSequenceFactory() = default;
    ifcSDPatternCreate* Create() override;
};

class SDS_StaplingPatternFactory : public ifcSDStaplingPatternFactory {
public:
    SDS_StaplingPatternFactory() = default;
    ifcSDNormalPatternCreate* Create() override;
};
