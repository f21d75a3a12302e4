/*
 * Defines the contract through which the rest of the program reads, adjusts and walks a pattern.
 * Each adjustable setting has Inc and Dec steps with a const Limit query beside them, and some add
 * scaling, mirroring or direct setting. Stitches are reached through iterators created here,
 * kind-specific data through the Ifc getters, and changes are reported to attached observers.
 */
#pragma once
// A sewing-machine stitch pattern: properties, settings stepped within limits,
// iterators, brand and the views of its kind (null for another kind).

#include "Seamio/Services/AffineTransform.h"
#include "Seamio/Interfaces/ifcSDPatternProperty.h"

// These types are only declared, so include a view's own header before calling through the pointer
// a getter returns.
class ifcSDFontCharacterPattern;
class ifcSDNormalPattern;
class ifcSDOutlinePattern;
class ifcSDPartPattern;
class ifcSDPatternObserver;
class ifcSDPatternSequence;
class ifcSDProgrammablePattern;
class ifcSDSewingIterator;
class ifcSDStitchIterator;
class ifcSDTaperingPattern;
class ifcSDThread;

// The virtual destructor comes from ifcSDPatternProperty, so deleting through this type reaches
// the concrete destructor.
class ifcSDPattern : public ifcSDPatternProperty {
public:
    virtual void Attach(ifcSDPatternObserver* observer) = 0;
    virtual void Attach(ifcSDPatternObserver* observer, SD_PATTERN_OBSERVER_TYPE type) = 0;
    virtual ifcSDPattern* Clone() = 0;
    virtual ifcSDSewingIterator* CreateSewingIterator() = 0;
    virtual ifcSDSewingIterator* CreateSewingIterator(unsigned int options) = 0;
    // Default: the stitch iterator with option bits 0.
    virtual ifcSDStitchIterator* CreateStaticStitchIterator() { return CreateStitchIterator(0u); }
    // CreateStaticStitchIterator() calls the overload with options, not this one, so changing what
    // this one does leaves the static iterator as it was.
    virtual ifcSDStitchIterator* CreateStitchIterator() = 0;
    virtual ifcSDStitchIterator* CreateStitchIterator(unsigned int options) = 0;
    virtual int DensityDec() = 0;
    virtual int DensityInc() = 0;
    // Both limits are int references with min first; swapped arguments still compile.
    virtual void DensityLimit(int& min, int& max) const = 0;
    // Takes no observer type, so an observer attached with one is detached by its pointer alone.
    virtual void Detach(ifcSDPatternObserver* observer) = 0;
    virtual SL_PRODUCT_BRAND GetBrand() const = 0;
    virtual unsigned int GetControllableProperties() const = 0;
    // Not const, unlike the property getters, so it cannot be called on a const pattern.
    virtual void GetCoveredArea(AffineTransform const& transform, Rect_T<int>& area) = 0;
    virtual SD_FABRIC GetCurrentFabric() const = 0;
    virtual unsigned int GetCurrentFabricDataStatus() const = 0;
    // Test the result before use, since null means another kind. The normal, outline and part
    // views do not derive from ifcSDPattern, so keep the pattern pointer if both are needed.
    virtual ifcSDFontCharacterPattern* GetFontCharacterPatternIfc() = 0;
    virtual unsigned int GetMaxNumberOfRepetitions() const = 0;
    virtual unsigned short GetNodeId() const = 0;
    virtual ifcSDNormalPattern* GetNormalPatternIfc() = 0;
    virtual ifcSDOutlinePattern* GetOutlinePatternIfc() = 0;
    virtual ifcSDPartPattern* GetPartPatternIfc() = 0;
    virtual ifcSDPatternSequence* GetPatternSequenceIfc() = 0;
    virtual ifcSDProgrammablePattern* GetProgrammablePatternIfc() = 0;
    virtual SD_SEW_RECOMMENDATIONS GetRecommendations() const = 0;
    virtual int GetScaleCenter() const = 0;
    virtual SD_SCALE_SETTINGS GetScaleSettings() const = 0;
    // Returns a copy: assigning to its fields leaves the pattern as it was. Writing goes through
    // SetSettings of ifcSDPatternCreate.
    virtual SD_SETTING GetSettings() const = 0;
    virtual SD_PATTERN_STATIC_PARAMETERS GetStaticParameters() const = 0;
    virtual ifcSDTaperingPattern* GetTaperingPatternIfc() = 0;
    virtual ifcSDThread* GetThread() = 0;
    virtual SD_SETTING GetUserSettings() const = 0;
    // Fills the caller's structure and adds an int result, which the overload returning by value
    // cannot give.
    virtual int GetUserSettings(SD_SETTING& settings) const = 0;
    virtual int IsTwinNeedleSettingAllowed() const = 0;
    virtual int LengthBalanceDec() = 0;
    virtual int LengthBalanceInc() = 0;
    virtual void LengthBalanceLimit(int& min, int& max) const = 0;
    virtual int LengthDec() = 0;
    virtual int LengthInc() = 0;
    virtual void LengthLimit(int& min, int& max) const = 0;
    virtual int LengthMirror() = 0;
    virtual int LengthScale(float factor) = 0;
    virtual int NeedleStartPosDec() = 0;
    virtual int NeedleStartPosInc() = 0;
    virtual void NeedleStartPosLimit(int& min, int& max) const = 0;
    virtual int PresserFootPressureDec() = 0;
    virtual int PresserFootPressureInc() = 0;
    virtual void PresserFootPressureLimit(int& min, int& max) const = 0;
    virtual int SelectFabric(SD_FABRIC fabric, int merge) = 0;
    virtual void SetBrand(SL_PRODUCT_BRAND brand) = 0;
    virtual void SetMachineSettingsAwareness() = 0;
    virtual void SetMaxNumberOfRepetitions(unsigned int count) = 0;
    virtual int ThreadPortionDec() = 0;
    virtual int ThreadPortionInc() = 0;
    virtual void ThreadPortionLimit(int& min, int& max) const = 0;
    virtual int ThreadPortionSet(int value) = 0;
    virtual int ThreadTensionDec() = 0;
    virtual int ThreadTensionInc() = 0;
    virtual void ThreadTensionLimit(int& min, int& max) const = 0;
    // The argument narrows to unsigned char before the call: 256 arrives as 0 and -1 as 255. Check
    // the range first.
    virtual int ThreadTensionSet(unsigned char value) = 0;
    virtual int WidthBalanceDec() = 0;
    virtual int WidthBalanceInc() = 0;
    virtual void WidthBalanceLimit(int& min, int& max) const = 0;
    virtual int WidthDec() = 0;
    virtual int WidthInc() = 0;
    virtual void WidthLimit(int& min, int& max) const = 0;
    virtual int WidthMirror() = 0;
    virtual int WidthScale(float factor) = 0;
};
