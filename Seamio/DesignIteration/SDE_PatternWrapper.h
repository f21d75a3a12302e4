#pragma once
// The public face of a pattern design's pattern. It holds no pattern: every
// call asks the design for the pattern it holds now, so callers may keep the
// pointer across pattern changes. Changes are reported to the design, the
// length mirror is kept on the design, and the programmable faces go through
// a wrapper of its own so that their changes reach the design too.
#include <memory>

#include "Seamio/Interfaces/ifcSDPattern.h"
#include "Seamio/Services/RCObject.h"

class SDE_IfcPatternDesign;
class SDE_PatternButtonHoleWrapper;
class SDE_PatternSequenceWrapper;

class SDE_PatternWrapper : public ifcSDPattern {
public:
    SDE_PatternWrapper(SDE_IfcPatternDesign* design, RCPtr<SharedMutex> mutex);
    SDE_PatternWrapper(SDE_PatternWrapper const&) = delete;
    SDE_PatternWrapper& operator=(SDE_PatternWrapper const&) = delete;
    ~SDE_PatternWrapper() override;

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
    void DensityLimit(int& min, int& max) const override;
    void Detach(ifcSDPatternObserver* observer) override;
    SL_PRODUCT_BRAND GetBrand() const override;
    unsigned int GetControllableProperties() const override;
    void GetCoveredArea(AffineTransform const& transform, Rect_T<int>& area) override;
    SD_FABRIC GetCurrentFabric() const override;
    unsigned int GetCurrentFabricDataStatus() const override;
    ifcSDFontCharacterPattern* GetFontCharacterPatternIfc() override;
    unsigned int GetMaxNumberOfRepetitions() const override;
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

    // The design's pattern now, or null.
    ifcSDPattern* getItsIfcSDPattern() const;
    SDE_IfcPatternDesign* getItsSDE_IfcPatternDesign() const { return itsSDE_IfcPatternDesign; }
    void setItsSDE_IfcPatternDesign(SDE_IfcPatternDesign* design) { itsSDE_IfcPatternDesign = design; }
    SDE_PatternButtonHoleWrapper* getItsSDE_PatternButtonHoleWrapper() const { return itsSDE_PatternButtonHoleWrapper; }
    SDE_PatternSequenceWrapper* getItsSDE_PatternSequenceWrapper() const { return itsSDE_PatternSequenceWrapper; }
    void HelperButtonHoleStatusChanged(unsigned int flags);
    void HelperSequenceStatusChanged(unsigned int flags);
    // The mutex the wrapper and its sub-wrappers lock from now on.
    void SetMutex(RCPtr<SharedMutex> mutex);

    // The setting record given without a pattern.
    static SD_SETTING DefaultSetting();
    // The static parameters given without a pattern: every field zero.
    static SD_PATTERN_STATIC_PARAMETERS ZeroStaticParameters();

private:
    void initRelations();
    void cleanUpRelations();
    void notify(unsigned int flags) const;
    template <class Result, class Call>
    Result forward(Result fallback, Call&& call) const;
    template <class Call>
    int changing(unsigned int flags, Call&& call);
    template <class Call>
    int locked(unsigned int flags, Call&& call);

    RCPtr<SharedMutex> m_mutex;
    SDE_IfcPatternDesign* itsSDE_IfcPatternDesign = nullptr;
    SDE_PatternButtonHoleWrapper* itsSDE_PatternButtonHoleWrapper = nullptr;
    SDE_PatternSequenceWrapper* itsSDE_PatternSequenceWrapper = nullptr;
    // The design's thread as last handed out: callers of GetThread do not own it.
    std::unique_ptr<ifcSDThread> m_thread;
};
