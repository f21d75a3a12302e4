#pragma once
// The public pattern operations that every pattern kind answers with the pattern
// base's own, without a notification of their own; each kind adds the rest.
#include "Seamio/Interfaces/ifcSDSewingIterator.h"
#include "Seamio/Interfaces/ifcSDStitchIterator.h"
#include "Seamio/PatternModel/SDS_BalanceFilters.h"
#include "Seamio/PatternModel/SDS_Pattern.h"
#include "Seamio/Interfaces/ServiceLayer.h"

// The forwarders without the records and scale centre, for a kind that computes them.
#define SDS_PATTERN_CORE_FORWARDERS(Base)                                                                          \
    void Attach(ifcSDPatternObserver* o) override { Base::Attach(o); }                                             \
    void Attach(ifcSDPatternObserver* o, SD_PATTERN_OBSERVER_TYPE t) override { Base::Attach(o, t); }              \
    void Detach(ifcSDPatternObserver* o) override { Base::Detach(o); }                                             \
    SL_PRODUCT_BRAND GetBrand() const override { return Base::GetBrand(); }                                        \
    void SetBrand(SL_PRODUCT_BRAND b) override { Base::SetBrand(b); }                                              \
    unsigned short GetNodeId() const override { return Base::GetNodeId(); }                                        \
    ifcSDThread* GetThread() override { return Base::GetThread(); }                                                \
    void CreateThread() override { Base::CreateThread(); }                                                         \
    SD_SETTING GetUserSettings() const override { return Base::GetUserSettings(); }                                \
    int GetUserSettings(SD_SETTING& s) const override { return Base::GetUserSettings(s); }                         \
    SD_SCALE_SETTINGS GetScaleSettings() const override { return Base::GetScaleSettings(); }                       \
    unsigned int GetMaxNumberOfRepetitions() const override { return Base::GetMaxNumberOfRepetitions(); }          \
    int IsTwinNeedleSettingAllowed() const override { return Base::IsTwinNeedleSettingAllowed(); }                 \
    SD_FABRIC GetCurrentFabric() const override { return Base::GetCurrentFabric(); }                               \
    void SetUserSettings(SD_SETTING s) override { Base::SetUserSettings(s); }                                      \
    void SetSettings(SD_SETTING s) override { Base::SetSettings(s); }                                              \
    void SetScaleSettings(SD_SCALE_SETTINGS s) override { Base::SetScaleSettings(s); }                             \
    void SetStaticParameters(SD_PATTERN_STATIC_PARAMETERS p) override { Base::SetStaticParameters(p); }            \
    void SetRecommendations(SD_SEW_RECOMMENDATIONS r) override { Base::SetRecommendations(r); }                    \
    SDS_IfcSewingIterator* CreateSewingIterator() override { return Base::CreateSewingIterator(); }                \
    SDS_IfcSewingIterator* CreateSewingIterator(unsigned int m) override { return Base::CreateSewingIterator(m); } \
    ifcSDProgrammablePattern* GetProgrammablePatternIfc() override { return Base::GetProgrammablePatternIfc(); }   \
    void ThreadTensionLimit(int& l, int& h) const override { Base::ThreadTensionLimit(l, h); }                     \
    void ThreadPortionLimit(int& l, int& h) const override { Base::ThreadPortionLimit(l, h); }                     \
    void PresserFootPressureLimit(int& l, int& h) const override { Base::PresserFootPressureLimit(l, h); }

#define SDS_PATTERN_FORWARDERS(Base)                                                                          \
    SDS_PATTERN_CORE_FORWARDERS(Base)                                                                         \
    SD_SETTING GetSettings() const override { return Base::GetSettings(); }                                   \
    SD_PATTERN_STATIC_PARAMETERS GetStaticParameters() const override { return Base::GetStaticParameters(); } \
    int GetScaleCenter() const override { return Base::GetScaleCenter(); }                                    \
    SD_SEW_RECOMMENDATIONS GetRecommendations() const override { return Base::GetRecommendations(); }         \
    void SetMachineSettingsAwareness() override { Base::SetMachineSettingsAwareness(); }

// The adjustments every stitch-data kind answers with the base's step and a
// notification of what changed; the kind supplies told(changed, status).
#define SDS_PATTERN_TOLD_ADJUSTMENTS(Base)                                                                               \
    int ThreadPortionDec() override { return told(threadPortionOperation(SDS_PATTERN_OPERATION_DEC), SDS_STATUS_THREAD); } \
    int ThreadPortionInc() override { return told(threadPortionOperation(SDS_PATTERN_OPERATION_INC), SDS_STATUS_THREAD); } \
    int ThreadPortionSet(int p) override { return told(Base::ThreadPortionSet(p), SDS_STATUS_THREAD); }                  \
    int ThreadTensionSet(unsigned char t) override { return told(Base::ThreadTensionSet(t), SDS_STATUS_THREAD); }        \
    int ThreadTensionInc() override { return told(Base::ThreadTensionInc(), SDS_STATUS_THREAD); }                        \
    int ThreadTensionDec() override { return told(Base::ThreadTensionDec(), SDS_STATUS_THREAD); }                        \
    int PresserFootPressureInc() override { return told(Base::PresserFootPressureInc(), SDS_STATUS_PRESSER_FOOT); }      \
    int PresserFootPressureDec() override { return told(Base::PresserFootPressureDec(), SDS_STATUS_PRESSER_FOOT); }      \
    int LengthBalanceInc() override { return told(Base::LengthBalanceInc(), SDS_STATUS_LENGTH_BALANCE); }                \
    int LengthBalanceDec() override { return told(Base::LengthBalanceDec(), SDS_STATUS_LENGTH_BALANCE); }                \
    int WidthBalanceInc() override { return told(Base::WidthBalanceInc(), SDS_STATUS_WIDTH_BALANCE); }                   \
    int WidthBalanceDec() override { return told(Base::WidthBalanceDec(), SDS_STATUS_WIDTH_BALANCE); }                   \
    void LengthBalanceLimit(int& low, int& high) const override { balanceLimits(this, true, low, high); }               \
    void WidthBalanceLimit(int& low, int& high) const override { balanceLimits(this, false, low, high); }               \
    void SetMaxNumberOfRepetitions(unsigned int count) override { setMaxRepetitionsAndTell(count); }

// Length and width steps of the stitch-data kinds: the base's step, then the
// kind's resized(changed, status) updates the properties and tells.
#define SDS_PATTERN_RESIZED_ADJUSTMENTS(Base)                                                              \
    int LengthInc() override { return resized(Base::LengthInc(), 0x420); }                              \
    int LengthDec() override { return resized(Base::LengthDec(), 0x420); }                              \
    int LengthScale(float f) override { return resized(Base::LengthScale(f), 0x420); }                  \
    int WidthInc() override { return resized(Base::WidthInc(), SDS_STATUS_WIDTH_CHANGE); }              \
    int WidthDec() override { return resized(Base::WidthDec(), SDS_STATUS_WIDTH_CHANGE); }              \
    int WidthDefault() override { return resized(Base::WidthDefault(), SDS_STATUS_WIDTH_CHANGE); }      \
    int WidthScale(float f) override { return resized(Base::WidthScale(f), SDS_STATUS_WIDTH_CHANGE); }  \
    void LengthLimit(int& l, int& h) const override { Base::LengthLimit(l, h); }                        \
    void WidthLimit(int& l, int& h) const override { Base::WidthLimit(l, h); }                          \
    void NeedleStartPosLimit(int& l, int& h) const override { Base::NeedleStartPosLimit(l, h); }

// Stitch iterators over a part pattern and sewing iterators over any pattern come
// from the iterators' part of the library, which installs its makers at set-up;
// until then patterns hand out none.
class SDS_PartPattern;
using SDS_PartStitchIteratorMaker = ifcSDStitchIterator* (*)(SDS_PartPattern* pattern, unsigned int mode);
using SDS_SewingIteratorMaker = SDS_IfcSewingIterator* (*)(ifcSDPattern* pattern, ifcSDStitchIterator* stitches);
void SDS_InstallIteratorMakers(SDS_PartStitchIteratorMaker partStitches, SDS_SewingIteratorMaker sewing);
SDS_PartStitchIteratorMaker SDS_GetPartStitchIteratorMaker();
SDS_SewingIteratorMaker SDS_GetSewingIteratorMaker();

// The tapering decorator comes with the sewing iterators too.
using SDS_TaperingDecoratorMaker = SDS_IfcSewingIterator* (*)(SDS_IfcSewingIterator* inner, SDS_IfcPattern* pattern,
    RCPtr<SharedMutex> mutex);
void SDS_InstallTaperingDecoratorMaker(SDS_TaperingDecoratorMaker maker);
SDS_TaperingDecoratorMaker SDS_GetTaperingDecoratorMaker();
// Refresh flag of a tapered chain.
constexpr unsigned int SDS_REFRESH_TAPERED = 0x80;

// The sewing iterator over a pattern's stitch iterator, tapered when asked, with
// its refresh mode, decorated for prefetching as the mode asks; none (and the
// stitches deleted) until the sewing iterators are installed.
inline SDS_IfcSewingIterator* SDS_MakeSewingIterator(SDS_Pattern* pattern, ifcSDPattern* face,
    ifcSDStitchIterator* stitches, unsigned int refresh, unsigned int mode, bool taper = false)
{
    SDS_SewingIteratorMaker maker = SDS_GetSewingIteratorMaker();
    SDS_IfcSewingIterator* iterator = maker ? maker(face, stitches) : nullptr;
    if (!iterator) {
        delete stitches;
        return nullptr;
    }
    SDS_TaperingDecoratorMaker tapering = SDS_GetTaperingDecoratorMaker();
    if (taper && tapering) {
        iterator = tapering(iterator, pattern, pattern->getM_mutex());
        refresh |= SDS_REFRESH_TAPERED;
    }
    iterator->SetAutoRefreshMode(refresh);
    return pattern->handleIteratorPrefetchDecoration(mode, iterator);
}

// The controllable properties of a stitch-data kind from its base mask: the balances
// its filters allow, a width range, and the needle start without side motion.
template <class Pattern>
unsigned int SDS_StitchDataControllable(const Pattern* p, unsigned int mask)
{
    if (SDS_LengthBalanceFilter::IsFilterApplicable(p)) mask |= SDS_STATUS_LENGTH_BALANCE;
    if (SDS_WidthBalanceFilter::IsFilterApplicable(p)) mask |= SDS_STATUS_WIDTH_BALANCE;
    SD_SCALE_SETTINGS scale = p->GetScaleSettings();
    if (scale.widthMax != scale.widthMin) mask |= 0x40;
    SD_GEOMETRIC_PROPERTIES g = p->GetGeometricProperties();
    if (!g.hasSideMotion && !g.hasCommand11) mask |= 0x2000;
    return mask;
}

// What every pattern factory does to a new pattern: the machine's brand on it.
template <class Face>
Face* SDS_WithMachineBrand(Face* face)
{
    if (ifcHWInfo* info = theHWInfo()) face->SetBrand(info->GetProductBrand());
    return face;
}
