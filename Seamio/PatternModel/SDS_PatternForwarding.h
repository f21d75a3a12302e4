#pragma once
// The public pattern operations that every pattern kind answers with the pattern
// base's own, without a notification of their own; each kind adds the rest.
#include "Seamio/Interfaces/ifcSDSewingIterator.h"
#include "Seamio/Interfaces/ifcSDStitchIterator.h"
#include "Seamio/PatternModel/SDS_Pattern.h"
#include "Seamio/Services/ServiceLayer.h"

#define SDS_PATTERN_FORWARDERS(Base)                                                                            \
    void Attach(ifcSDPatternObserver* o) override { Base::Attach(o); }                                       \
    void Attach(ifcSDPatternObserver* o, SD_PATTERN_OBSERVER_TYPE t) override { Base::Attach(o, t); }        \
    void Detach(ifcSDPatternObserver* o) override { Base::Detach(o); }                                       \
    SL_PRODUCT_BRAND GetBrand() const override { return Base::GetBrand(); }                                   \
    void SetBrand(SL_PRODUCT_BRAND b) override { Base::SetBrand(b); }                                        \
    unsigned short GetNodeId() const override { return Base::GetNodeId(); }                                   \
    ifcSDThread* GetThread() override { return Base::GetThread(); }                                          \
    void CreateThread() override { Base::CreateThread(); }                                                   \
    SD_SETTING GetUserSettings() const override { return Base::GetUserSettings(); }                           \
    int GetUserSettings(SD_SETTING& s) const override { return Base::GetUserSettings(s); }                   \
    SD_SETTING GetSettings() const override { return Base::GetSettings(); }                                   \
    SD_PATTERN_STATIC_PARAMETERS GetStaticParameters() const override { return Base::GetStaticParameters(); } \
    SD_SCALE_SETTINGS GetScaleSettings() const override { return Base::GetScaleSettings(); }                  \
    int GetScaleCenter() const override { return Base::GetScaleCenter(); }                                    \
    SD_SEW_RECOMMENDATIONS GetRecommendations() const override { return Base::GetRecommendations(); }         \
    unsigned int GetMaxNumberOfRepetitions() const override { return Base::GetMaxNumberOfRepetitions(); }     \
    int IsTwinNeedleSettingAllowed() const override { return Base::IsTwinNeedleSettingAllowed(); }            \
    SD_FABRIC GetCurrentFabric() const override { return Base::GetCurrentFabric(); }                          \
    void SetUserSettings(SD_SETTING s) override { Base::SetUserSettings(s); }                                \
    void SetSettings(SD_SETTING s) override { Base::SetSettings(s); }                                        \
    void SetScaleSettings(SD_SCALE_SETTINGS s) override { Base::SetScaleSettings(s); }                       \
    void SetStaticParameters(SD_PATTERN_STATIC_PARAMETERS p) override { Base::SetStaticParameters(p); }      \
    void SetRecommendations(SD_SEW_RECOMMENDATIONS r) override { Base::SetRecommendations(r); }              \
    void SetMachineSettingsAwareness() override { Base::SetMachineSettingsAwareness(); }                     \
    SDS_IfcSewingIterator* CreateSewingIterator() override { return Base::CreateSewingIterator(); }           \
    SDS_IfcSewingIterator* CreateSewingIterator(unsigned int m) override { return Base::CreateSewingIterator(m); } \
    ifcSDProgrammablePattern* GetProgrammablePatternIfc() override { return Base::GetProgrammablePatternIfc(); } \
    void ThreadTensionLimit(int& l, int& h) const override { Base::ThreadTensionLimit(l, h); }               \
    void ThreadPortionLimit(int& l, int& h) const override { Base::ThreadPortionLimit(l, h); }               \
    void PresserFootPressureLimit(int& l, int& h) const override { Base::PresserFootPressureLimit(l, h); }

// Stitch iterators over a part pattern and sewing iterators over any pattern come
// from the iterators' part of the library, which installs its makers at set-up;
// until then patterns hand out none.
class SDS_PartPattern;
using SDS_PartStitchIteratorMaker = ifcSDStitchIterator* (*)(SDS_PartPattern* pattern, unsigned int mode);
using SDS_SewingIteratorMaker = SDS_IfcSewingIterator* (*)(ifcSDPattern* pattern, ifcSDStitchIterator* stitches);
void SDS_InstallIteratorMakers(SDS_PartStitchIteratorMaker partStitches, SDS_SewingIteratorMaker sewing);
SDS_PartStitchIteratorMaker SDS_GetPartStitchIteratorMaker();
SDS_SewingIteratorMaker SDS_GetSewingIteratorMaker();

// What every pattern factory does to a new pattern: the machine's brand on it.
template <class Face>
Face* SDS_WithMachineBrand(Face* face)
{
    if (ifcHWInfo* info = theHWInfo()) face->SetBrand(info->GetProductBrand());
    return face;
}
