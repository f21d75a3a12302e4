/*
 * Lets code written against SDS_IfcPattern treat a single part like a whole pattern. Getters
 * answer from the part's own fields or with fixed values, and the scale and needle setters change
 * those fields after construction. Changes travel outward through notifyPropertyStatusChanged,
 * with a kStatus code telling which value moved. The part owns its iterator but not its observers.
 */
#pragma once
// One part of a part pattern as a pattern of its own: its stitch data with the
// part's own width, length and needle start, walked by its own normal-pattern
// stitch iterator. Everything pattern-wide (balances, mirrors, fabrics, tapering)
// reads as neutral; the part keeps no link to its part pattern.
#include <vector>

#include "Seamio/PatternModel/SDS_IfcPattern.h"
#include "Seamio/PatternModel/SDS_PartPatternWorkSet.h"
#include "Seamio/Services/Fraction.h"
#include "Seamio/StitchIterators/SDS_IfcStitchIterator.h"

class SDS_Part : public SDS_IfcPattern {
public:
    static constexpr int kMutexPriority = 101;
    static constexpr unsigned int kStatusNeedleStart = 0x6008;
    // Width and length share the bit 0x400 and differ in 0x40 and 0x20, so an observer needs the
    // lower bits to tell them apart.
    static constexpr unsigned int kStatusWidth = 0x440;
    static constexpr unsigned int kStatusLength = 0x420;

    // flags bit 0: the part's stitch iterator is dynamic.
    SDS_Part(unsigned int partNumber, SD_PART_DATA part, RCPtr<SDC_StitchDataContainer> data, unsigned int flags);
    ~SDS_Part() override;
    SDS_Part(const SDS_Part&) = delete;
    SDS_Part& operator=(const SDS_Part&) = delete;

    void AttachInternalObserver(ifcSDPatternObserver* observer) override;
    void DetachInternalObserver(ifcSDPatternObserver* observer) override;
    // The output arguments are left as they came, so a caller cannot take settings from them after
    // this call.
    int GetFabricSettings(SD_FABRIC, SD_SETTING&, SD_SETTING&, SD_SEW_RECOMMENDATIONS&, SD_SCALE_SETTINGS&,
        SD_PATTERN_STATIC_PARAMETERS&) const override
    {
        return 0;
    }
    unsigned int GetLength() const override { return static_cast<unsigned int>(length); }
    int GetLengthBalance() const override { return 0; }
    int GetMachineSettingsAwareness() const override { return 1; }
    int GetMirrorLength() const override { return 0; }
    int GetMirrorWidth() const override { return 0; }
    int GetNeedleStartPos() const override { return needleStartPosition; }
    ifcSDPatternCreate* GetPatternCreateIfc() override { return nullptr; }
    // A default value; the part's real stitches are reached through GetStitchDataContainer.
    SD_STITCH_DATA GetStitchData() const override { return SD_STITCH_DATA(); }
    RCPtr<SDC_StitchDataContainer> GetStitchDataContainer() const override { return stitchData; }
    // Writes all six outputs, so uninitialized variables may be passed in.
    void GetTaperingSettings(SD_GEOMETRIC_PROPERTIES const&, SD_TAPERING_SHAPE_TYPE& bs, SD_TAPERING_SHAPE_TYPE& es,
        unsigned short& ba, unsigned short& ea, unsigned int& bl, unsigned int& el) const override
    {
        bs = es = static_cast<SD_TAPERING_SHAPE_TYPE>(0);
        ba = ea = 0;
        bl = el = 0;
    }
    unsigned int GetWidth() const override { return static_cast<unsigned int>(width); }
    int GetWidthBalance() const override { return 0; }
    unsigned int GetWidthBaseline() const override { return 0; }
    void notifyPropertyStatusChanged(unsigned int status) override;
    SDS_IfcStitchIterator* GetStitchIterator() const { return itsSDS_IfcStitchIterator; }

    // Each tells its observers only when the value changed.
    void SetNeedleStartPos(int position);
    void SetScaleWidth(Fraction scale);
    void SetScaleLength(Fraction scale);

    unsigned int getPartNumber() const { return partNumber; }
    SD_PART_DATA const& getPartData() const { return partData; }
    SDS_IfcStitchIterator* getItsSDS_IfcStitchIterator() const { return itsSDS_IfcStitchIterator; }
    // Stores the pointer only: the iterator it replaces is not deleted, and the destructor deletes
    // the one set last.
    void setItsSDS_IfcStitchIterator(SDS_IfcStitchIterator* it) { itsSDS_IfcStitchIterator = it; }
    std::size_t observerCount() const { return itsIfcSDPatternObserver.size(); }
    // Forgets the links without deleting the iterator or telling the observers, so the destructor
    // does both before calling it.
    void cleanUpRelations()
    {
        itsIfcSDPatternObserver.clear();
        itsSDS_IfcStitchIterator = nullptr;
    }

private:
    int length = 0;
    int needleStartPosition = 0;
    SD_PART_DATA partData;
    unsigned int partNumber = 0;
    // May be null; the size is then taken from default geometric properties.
    RCPtr<SDC_StitchDataContainer> stitchData;
    RCPtr<SharedMutex> mutex;
    int width = 0;
    // Notified in the order of attaching; an observer attached twice is told twice.
    std::vector<ifcSDPatternObserver*> itsIfcSDPatternObserver;
    SDS_IfcStitchIterator* itsSDS_IfcStitchIterator = nullptr;
};
