#pragma once
// The public face of a sewing-machine stitch pattern, its kinds, its observers,
// and pattern sequences with their selections. Operations are in alphabetical
// order after the destructor; "Ifc" views return null for another kind.
#include <list>

#include "Seamio/Interfaces/SDTypes.h"
#include "Seamio/Interfaces/ifcSDValues.h"
#include "Seamio/Services/AffineTransform.h"
#include "Seamio/Services/Coordinate.h"

class ifcSDButtonHolePattern;
class ifcSD4DirPattern;
class ifcSDFontCharacterPattern;
class ifcSDNormalPattern;
class ifcSDOutlinePattern;
class ifcSDPartPattern;
class ifcSDPatternIterator;
class ifcSDPatternObserver;
class ifcSDPatternSelection;
class ifcSDPatternSequence;
class ifcSDProgrammablePattern;
class ifcSDSewButtonPattern;
class ifcSDSewingIterator;
class ifcSDStitchIterator;
class ifcSDTaperingPattern;
class ifcSDThread;

class ifcSDPatternProperty {
public:
    virtual ~ifcSDPatternProperty() = default;
    virtual SD_DYNAMIC_PROPERTIES GetDynamicProperties() const = 0;
    virtual SD_GEOMETRIC_PROPERTIES GetGeometricProperties() const = 0;
};

class ifcSDPattern : public ifcSDPatternProperty {
public:
    virtual void Attach(ifcSDPatternObserver* observer) = 0;
    virtual void Attach(ifcSDPatternObserver* observer, SD_PATTERN_OBSERVER_TYPE type) = 0;
    virtual ifcSDPattern* Clone() = 0;
    virtual ifcSDSewingIterator* CreateSewingIterator() = 0;
    virtual ifcSDSewingIterator* CreateSewingIterator(unsigned int options) = 0;
    // Default: the stitch iterator with option bits 0.
    virtual ifcSDStitchIterator* CreateStaticStitchIterator() { return CreateStitchIterator(0u); }
    virtual ifcSDStitchIterator* CreateStitchIterator() = 0;
    virtual ifcSDStitchIterator* CreateStitchIterator(unsigned int options) = 0;
    virtual int DensityDec() = 0;
    virtual int DensityInc() = 0;
    virtual void DensityLimit(int& min, int& max) const = 0;
    virtual void Detach(ifcSDPatternObserver* observer) = 0;
    virtual SL_PRODUCT_BRAND GetBrand() const = 0;
    virtual unsigned int GetControllableProperties() const = 0;
    virtual void GetCoveredArea(AffineTransform const& transform, Rect_T<int>& area) = 0;
    virtual SD_FABRIC GetCurrentFabric() const = 0;
    virtual unsigned int GetCurrentFabricDataStatus() const = 0;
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
    virtual SD_SETTING GetSettings() const = 0;
    virtual SD_PATTERN_STATIC_PARAMETERS GetStaticParameters() const = 0;
    virtual ifcSDTaperingPattern* GetTaperingPatternIfc() = 0;
    virtual ifcSDThread* GetThread() = 0;
    virtual SD_SETTING GetUserSettings() const = 0;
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

class ifcSDNormalPattern {
public:
    virtual ~ifcSDNormalPattern() = default;
    virtual SD_STITCH_DATA GetStitchdata() const = 0;
};

class ifcSDOutlinePattern {
public:
    virtual ~ifcSDOutlinePattern() = default;
    virtual std::list<SD_OUTLINE_DATA> GetObjectdata() = 0;
};

class ifcSDPartPattern {
public:
    virtual ~ifcSDPartPattern() = default;
    virtual int GetPartRepetitionSizeY(unsigned int part) const = 0;
    virtual std::list<SD_PART_STITCH_DATA> GetPartStitchdata() = 0;
    virtual std::list<SD_PART_DATA> GetPartdata() = 0;
};

class ifcSDProgrammablePattern {
public:
    virtual ~ifcSDProgrammablePattern() = default;
    virtual ifcSD4DirPattern* Get4DirPatternIfc() = 0;
    virtual ifcSDButtonHolePattern* GetButtonHolePatternIfc() = 0;
    virtual SD_DYNAMIC_PROPERTIES GetDynamicProperties(unsigned int part) const = 0;
    virtual SD_GEOMETRIC_PROPERTIES GetGeometricProperties(unsigned int part) const = 0;
    virtual unsigned int GetNumberOfParts() const = 0;
    virtual unsigned int GetNumberOfRepetitions(unsigned int part) const = 0;
    virtual int GetPartArrow(unsigned int part) const = 0;
    virtual ifcSDSewButtonPattern* GetSewButtonPatternIfc() = 0;
    virtual void SetNumberOfRepetitions(unsigned int part, unsigned int count) = 0;
};

class ifcSDButtonHolePattern {
public:
    virtual ~ifcSDButtonHolePattern() = default;
    virtual int GetPartSize(unsigned int part) const = 0;
    virtual unsigned int GetSlitLowerSizeFactor() const = 0;
    virtual int GetSlitSize() const = 0;
    virtual unsigned int GetSlitUpperSizeFactor() const = 0;
    virtual int GetUserSetColumnLength() const = 0;
    virtual int SlitSizeDec(unsigned int step) = 0;
    virtual int SlitSizeInc(unsigned int step) = 0;
    virtual void SlitSizeLimit(unsigned int step, int& min, int& max) = 0;
    virtual int SlitSizeSet(unsigned int step, int size) = 0;
};

class ifcSD4DirPattern {
public:
    virtual ~ifcSD4DirPattern() = default;
    virtual unsigned int GetSelectedPart() = 0;
    // 1 when the part exists (1 .. number of parts).
    virtual int SelectPart(unsigned int part) = 0;
};

class ifcSDSewButtonPattern {
public:
    virtual ~ifcSDSewButtonPattern() = default;
    virtual unsigned int GetNumberOfRepetitions() = 0;
    virtual void SetNumberOfRepetitions(unsigned int count) = 0;
};

class ifcSDTaperingPattern {
public:
    virtual ~ifcSDTaperingPattern() = default;
    virtual void GetTaperingBeginSettings(SD_TAPERING_SHAPE_TYPE& shape, unsigned short& angle, unsigned int& value) = 0;
    virtual void GetTaperingEndSettings(SD_TAPERING_SHAPE_TYPE& shape, unsigned short& angle, unsigned int& value) = 0;
    virtual int SetTaperingBegin(SD_TAPERING_SHAPE_TYPE shape, unsigned short angle) = 0;
    virtual int SetTaperingEnd(SD_TAPERING_SHAPE_TYPE shape, unsigned short angle) = 0;
};

class ifcSDFontCharacterPattern {
public:
    virtual ~ifcSDFontCharacterPattern() = default;
    virtual SD_FONT_CHARACTER_PARAMETERS GetFontCharParameters() const = 0;
    virtual SD_STITCH_DATA GetStitchdata() const = 0;
};

class ifcSDPatternObserver {
public:
    virtual ~ifcSDPatternObserver() = default;
    virtual void NotifyDelete() = 0;
    virtual void NotifyPropertyStatusChanged(unsigned int changed) = 0;
};

class ifcSDPatternSequence {
public:
    virtual ~ifcSDPatternSequence() = default;
    virtual void Clear() = 0;
    virtual ifcSDPatternIterator* CreatePatternIterator(unsigned int options) const = 0;
    virtual ifcSDPatternIterator* CreatePatternIteratorSetAt(unsigned int options, unsigned short nodeId) const = 0;
    virtual ifcSDPatternSelection* CreatePatternSelection() const = 0;
    // The editing operations return 0 when done and 1 when refused.
    virtual int Delete(ifcSDPatternIterator* at) = 0;
    virtual int Duplicate(ifcSDPatternIterator* at, unsigned int count) = 0;
    virtual unsigned int GetNumberOfItems() const = 0;
    virtual SD_RELATIVE_PROPERTIES GetRelativeProperties(ifcSDPatternIterator* at) const = 0;
    virtual int InsertCommand(SD_CMD_PATTERN command, ifcSDPatternIterator* at) = 0;
    virtual int InsertCommand(SD_CMD_PATTERN command, unsigned int index) = 0;
    virtual int InsertPattern(ifcSDPattern* pattern, ifcSDPatternIterator* at) = 0;
    virtual int InsertPattern(ifcSDPattern* pattern, unsigned int index) = 0;
    virtual void PushBack(ifcSDPattern* pattern) = 0;
    virtual void PushBack(SD_CMD_PATTERN command) = 0;
};

class ifcSDPatternSelection {
public:
    virtual ~ifcSDPatternSelection() = default;
    virtual int DeleteSelected() = 0;
    virtual int DensityDec() = 0;
    virtual int DensityInc() = 0;
    virtual void DensityLimit(int& min, int& max) const = 0;
    virtual void DeselectAll() = 0;
    virtual int DeselectNodeId(unsigned short nodeId) = 0;
    virtual int DuplicateSelected(unsigned int count) = 0;
    virtual unsigned int GetNumSelected() const = 0;
    virtual int IsSelected(unsigned short nodeId) const = 0;
    virtual int LengthBalanceDec() = 0;
    virtual int LengthBalanceInc() = 0;
    virtual void LengthBalanceLimit(int& min, int& max) const = 0;
    virtual int LengthDec() = 0;
    virtual int LengthInc() = 0;
    virtual void LengthLimit(int& min, int& max) const = 0;
    virtual int LengthMirror() = 0;
    virtual int LengthScale(float factor) = 0;
    virtual void SelectAll() = 0;
    virtual int SelectNodeId(unsigned short nodeId) = 0;
    virtual int WidthBalanceDec() = 0;
    virtual int WidthBalanceInc() = 0;
    virtual void WidthBalanceLimit(int& min, int& max) const = 0;
    virtual int WidthDec() = 0;
    virtual int WidthInc() = 0;
    virtual void WidthLimit(int& min, int& max) const = 0;
    virtual int WidthMirror() = 0;
    virtual int WidthScale(float factor) = 0;
};
