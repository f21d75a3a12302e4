#pragma once
// Walks the stitch data of a normal, outline or font-character pattern (or of one
// part of a part pattern) in both directions and hands each stitch out with the
// pattern's current scales, mirrors, needle start, balance and kerning. The data
// stay unscaled; the iterator keeps the unscaled position of the current stitch.
// A width or needle start change while a stitch is being sewn is held back for
// the next stitch, which then runs from where the needle is to where the new
// setting wants it. A dynamic iterator (mode 0x01) has a lock of its own and
// follows its pattern's notifications; a static one keeps what it took at first.
#include <atomic>
#include <cstdint>

#include "Seamio/Containers/SDC_StitchDataContainer.h"
#include "Seamio/Interfaces/ifcSDPatternObserver.h"
#include "Seamio/PatternModel/SDS_BalanceFilters.h"
#include "Seamio/PatternModel/SDS_IfcPattern.h"
#include "Seamio/Services/Fraction.h"
#include "Seamio/Services/RCObject.h"
#include "Seamio/StitchIterators/RunTimeMonitor.h"
#include "Seamio/StitchIterators/SDS_StitchIteratorBase.h"

class ifcSDStitchXyz;
class OMOSMutex;

// Mode bits of the creating operations.
constexpr unsigned int SDS_ITERATOR_DYNAMIC = 0x01;
constexpr unsigned int SDS_ITERATOR_LENGTH_BALANCE = 0x02;
constexpr unsigned int SDS_ITERATOR_WIDTH_BALANCE = 0x04;
// Auto-refresh flags and the pattern change bits they follow.
constexpr unsigned int SDS_REFRESH_WIDTH = 0x01;
constexpr unsigned int SDS_REFRESH_LENGTH = 0x02;
constexpr unsigned int SDS_REFRESH_WIDTH_MIRROR = 0x04;
constexpr unsigned int SDS_REFRESH_LENGTH_MIRROR = 0x08;
constexpr unsigned int SDS_REFRESH_NEEDLE_START = 0x10;
constexpr unsigned int SDS_REFRESH_LENGTH_BALANCE = 0x20;
constexpr unsigned int SDS_REFRESH_WIDTH_BALANCE = 0x40;
constexpr unsigned int SDS_CHANGE_LENGTH_MIRROR = 0x02;
constexpr unsigned int SDS_CHANGE_WIDTH_MIRROR = 0x04;
constexpr unsigned int SDS_CHANGE_LENGTH = 0x20;
constexpr unsigned int SDS_CHANGE_WIDTH = 0x40;
constexpr unsigned int SDS_CHANGE_NEEDLE_START = 0x2000;
constexpr unsigned int SDS_CHANGE_LENGTH_BALANCE = 0x400000;
constexpr unsigned int SDS_CHANGE_WIDTH_BALANCE = 0x800000;
// Stitch data with command 11 follow neither width nor needle start at once.
constexpr unsigned int SDS_REFRESH_NOT_WITH_COMMAND_11 = SDS_REFRESH_WIDTH | SDS_REFRESH_NEEDLE_START;

class SDS_StitchIteratorNormalPattern : public ifcSDPatternObserver, public SDS_IfcKerningIterator,
                                        public SDS_StitchIteratorBase {
public:
    SDS_StitchIteratorNormalPattern(SDS_IfcPattern* pattern, RCPtr<SharedMutex> sharedMutex,
        unsigned int widthAdjustType, unsigned int flags);
    explicit SDS_StitchIteratorNormalPattern(SDS_StitchIteratorNormalPattern const* source);
    ~SDS_StitchIteratorNormalPattern() override;
    SDS_StitchIteratorNormalPattern(const SDS_StitchIteratorNormalPattern&) = delete;
    SDS_StitchIteratorNormalPattern& operator=(const SDS_StitchIteratorNormalPattern&) = delete;

    // ifcSDPatternObserver
    void NotifyDelete() override;
    void NotifyPropertyStatusChanged(unsigned int status) override;

    // ifcSDStitchIterator
    SD_DYNAMIC_PROPERTIES GetDynamicProperties() const override;
    SD_GEOMETRIC_PROPERTIES GetGeometricProperties() const override;
    void First(SD_DIRECTION direction) override;
    void GetCurrentStitch(ifcSDStitchXyz& stitch) const override;
    void GetCurrentStitch(SD_STITCH_UM& stitch) const override;
    unsigned int GetCurrentStitchIndex() const override { return stitchIndex.load(std::memory_order_relaxed); }
    Coordinate3D_T<int> GetCurrentStitchPosition() const override;
    int GetScaleCenter() const override;
    unsigned int GoToStitch(unsigned int index) override;
    unsigned int GoToStitch(ifcSDStitchIterator* other) override;
    int IsDone(SD_DIRECTION direction) const override;
    int IsFirstStitch(SD_DIRECTION direction) const override;
    void NeedleIsPositioned() override;
    int NextStitch(SD_DIRECTION direction) override;
    void Refresh() override;
    void SetAutoRefreshMode(unsigned int mode) override;
    void SetLengthBalanceMode(SD_BALANCE_MODE mode) override { itsSDS_LengthBalanceFilter.SetMode(mode); }
    void SetWidthBalanceMode(SD_BALANCE_MODE mode) override { itsSDS_WidthBalanceFilter.SetMode(mode); }

    // SDS_IfcStitchIterator
    SDS_IfcStitchIterator* Clone() const override { return new SDS_StitchIteratorNormalPattern(this); }
    bool FastNextStitch(SD_DIRECTION direction) override;
    SD_GEOMETRIC_PROPERTIES GetGeometricProperties(int& offset) const override;
    SDS_IfcKerningIterator* GetSDS_IfcKerningIterator() override { return this; }
    void Lock() override;
    void Unlock() override;
    using SDS_StitchIteratorBase::copyTo;
    void copyTo(SDS_StitchIteratorNormalPattern* target) const override;

    // SDS_IfcKerningIterator
    void SetKerning(int kerning) override;

    // State, for the iterators that drive this one and for tests.
    unsigned int getAutoRefreshMode() const { return autoRefreshMode; }
    unsigned int getPendingStatus() const { return pendingStatus; }
    Fraction getWidthScale() const { return widthScale; }
    Fraction getLengthScale() const { return lengthScale; }
    Coordinate3D_T<int> getPosition() const { return position; }
    bool isPositioned() const { return positioned; }
    SDS_IfcPattern* getItsSDS_IfcPattern() const { return itsSDS_IfcPattern; }
    RCPtr<SDC_StitchDataContainer> getStitchData() const { return stitchData; }
    // Links a static iterator to a pattern again and attaches it, so that the
    // pattern's notifications reach it (the parts of a part pattern do this).
    void relink(SDS_IfcPattern* pattern)
    {
        OwnGuard own(this);
        itsSDS_IfcPattern = pattern;
        if (pattern) pattern->AttachInternalObserver(this);
    }

    static RTMId s_rtmClass;
    static RTMId s_rtmFunction_Refresh;

private:
    // Locks this iterator's own mutex, when it has one, for a scope.
    class OwnGuard {
    public:
        explicit OwnGuard(const SDS_StitchIteratorNormalPattern* it) : m(it->ownMutex) { if (m) m->lock(); }
        ~OwnGuard() { if (m) m->unlock(); }
        OwnGuard(const OwnGuard&) = delete;
        OwnGuard& operator=(const OwnGuard&) = delete;

    private:
        OMOSMutex* m;
    };

    bool hasData() const { return stitchData.get() && stitchData->getSize() != 0; }
    int isDone(SD_DIRECTION direction) const;
    bool fastNext(SD_DIRECTION direction);
    void setStitchData(RCPtr<SDC_StitchDataContainer> const& data)
    {
        stitchData = data;
        decodedAt = nullptr;
    }
    void clearScaleMemories()
    {
        startScale = nextStartScale = fetchedScale = SDS_SCALE_FACTOR_UNDEFINED;
        scaleMemories = false;
    }
    bool notPositioned(int line) const;
    SD_DIRECTION containerDirection(SD_DIRECTION direction) const
    {
        bool backward = (mirrorLength != 0) != (direction != SD_DIRECTION_FORWARD);
        return backward ? SD_DIRECTION_BACKWARD : SD_DIRECTION_FORWARD;
    }
    bool mirrored() const { return (mirrorWidth != 0) != (mirrorLength != 0); }
    // The container's own end tests, inline: they run several times per stitch.
    bool containerDone(const unsigned char* p, SD_DIRECTION containerDir) const
    {
        if (!hasData()) return true;
        auto at = reinterpret_cast<std::uintptr_t>(p);
        auto start = reinterpret_cast<std::uintptr_t>(stitchData->getData());
        if (containerDir == SD_DIRECTION_FORWARD) return at >= start + stitchData->getSize();
        return at < start;
    }
    // Decodes the record at p in container-forward direction; false when it does not decode.
    bool decodeAt(unsigned char* p, SD_STITCH_UM& stitch, bool* last = nullptr, unsigned char** next = nullptr) const;
    bool isLastRecord(unsigned char* recordStart) const;
    void applyKerning(SD_STITCH_UM& stitch, unsigned char* recordStart, bool lastTest) const;
    bool presentedStitch(SD_STITCH_UM& out) const;
    void rememberOldWidthScale(Fraction const& old);
    void needleStartChange(int oldValue, int newValue);
    void lengthMirrorChange(SDC_StitchDataContainer* container, SD_GEOMETRIC_PROPERTIES const& g, bool wasMirrored);
    void refreshAll();
    void recomputeProperties();
    void stepFiltersAndPosition(SD_STITCH_UM& s, SD_DIRECTION direction, SD_DIRECTION containerDir,
        unsigned char* recordStart);
    static bool defined(Fraction const& f) { return f != SDS_SCALE_FACTOR_UNDEFINED; }
    // f times v as Fraction does it, with the factor of the last fraction kept:
    // the scales change seldom, the stitches they scale often.
    VFIXED times(Fraction const& f, VFIXED v, int slot) const;
    static Fraction scaleOf(unsigned int size, int low, int high);

    unsigned char* currentStitchData = nullptr;
    bool positioned = false;
    std::atomic<unsigned int> stitchIndex {0};
    Coordinate3D_T<int> position;
    mutable int stitchFetched = 0;
    bool blankCharacter = false;
    int kerning = 0;
    int mirrorLength = 0;
    int mirrorWidth = 0;
    unsigned int flags = 0;
    int needleOffset = 0;
    int nextNeedleOffset = 0;
    int needleStartPosition = 0;
    Fraction fetchedScale;
    Fraction startScale;
    Fraction nextStartScale;
    // Whether any of the three memories holds a scale.
    bool scaleMemories = false;
    // The last record decoded, kept: a walk reads each record when it hands the
    // stitch out and again when it steps past it. The data never change.
    mutable unsigned char* decodedAt = nullptr;
    mutable unsigned char* decodedNext = nullptr;
    mutable SD_STITCH_UM decoded;
    // Slot 0 for the length, 1 across.
    struct Factor {
        int num = 1;
        int den = 1;
        VFIXED value {1};
    };
    mutable Factor factors[2];
    unsigned int autoRefreshMode = 0xFFFFFFFFu;
    unsigned int pendingStatus = 0xFFFFFFFFu;
    int baselineX = 0;
    Fraction lengthScale {1, 1};
    Fraction widthScale {1, 1};
    OMOSMutex* ownMutex = nullptr;
    RCPtr<SharedMutex> sharedMutex;
    RCPtr<SDC_StitchDataContainer> stitchData;
    unsigned int widthAdjustType = 0;
    int widthSafetyActive = 0;
    SDS_IfcPattern* itsSDS_IfcPattern = nullptr;
    mutable SDS_LengthBalanceFilter itsSDS_LengthBalanceFilter;
    SDS_PatternProperties* itsSDS_PatternProperties = nullptr;
    mutable SDS_WidthBalanceFilter itsSDS_WidthBalanceFilter;
};
