/*
 * Implements the shared part-pattern behaviour and the four-direction pattern built on it.
 * Settings live in a work set per fabric; selecting a fabric switches the work set, marks the
 * computed properties outdated and notifies. Iterators come from two maker functions that must be
 * installed first, since without them the create methods return null. The four-direction pattern
 * computes properties for its parts in one pass and then reports those of the selected part.
 */
#include "Seamio/PatternModel/SDS_4DirPattern.h"

#include "Seamio/PatternModel/SDS_BalanceFilters.h"
#include "Seamio/Interfaces/ServiceLayer.h"

SEAMIO_FACTORY_REGISTRATION_BODY(ifcSD4DirPatternFactory)

namespace {
SDS_PartStitchIteratorMaker gPartStitchIteratorMaker = nullptr;
SDS_SewingIteratorMaker gSewingIteratorMaker = nullptr;
} // namespace

// Replaces both makers at once for every pattern in the process. Passing null for one removes it,
// and the matching iterators can then no longer be created.
void SDS_InstallIteratorMakers(SDS_PartStitchIteratorMaker partStitches, SDS_SewingIteratorMaker sewing)
{
    gPartStitchIteratorMaker = partStitches;
    gSewingIteratorMaker = sewing;
}
SDS_PartStitchIteratorMaker SDS_GetPartStitchIteratorMaker() { return gPartStitchIteratorMaker; }
SDS_SewingIteratorMaker SDS_GetSewingIteratorMaker() { return gSewingIteratorMaker; }

template <class F>
SDS_PartPatternKindOf<F>::SDS_PartPatternKindOf(unsigned short sdType)
{
    // Starts with an empty root work set, made here and handed to installRootWorkSet together with
    // the SD type.
    installRootWorkSet(new SDS_PartPatternWorkSet(0u, nullptr), sdType);
}

template <class F>
SDS_PartPatternKindOf<F>::SDS_PartPatternKindOf(unsigned short sdType, SDS_PartPatternWorkSet* root)
{
    installRootWorkSet(root, sdType);
}

template <class F>
int SDS_PartPatternKindOf<F>::SelectFabric(SD_FABRIC fabric, int merge)
{
    unsigned int previous = 0;
    int result = 0;
    // When the switch is refused, the result it filled in goes straight back, and nothing is
    // merged, marked or notified.
    if (!switchFabric(fabric, previous, result)) return result;
    // Read after the switch, so key names the new work set while previous still names the old one;
    // the merge needs both.
    unsigned int key = getItsCurrentWorkSet()->GetId();
    if (merge) mergeFabricSettings(previous, key);
    markOutdated();
    // The hook runs before the notification, so a listener that asks for the selected part already
    // gets the reset value.
    fabricSelected();
    notifyPropertyStatusChanged(SDS_STATUS_EVERYTHING);
    return 1;
}

template <class F>
unsigned int SDS_PartPatternKindOf<F>::balanceControls(unsigned int mask) const
{
    const ifcSDPattern* face = this;
    // A balance bit is added only when its filter applies to this pattern, so the result can
    // change with the pattern's content.
    if (SDS_LengthBalanceFilter::IsFilterApplicable(face)) mask |= SDS_STATUS_LENGTH_BALANCE;
    if (SDS_WidthBalanceFilter::IsFilterApplicable(face)) mask |= SDS_STATUS_WIDTH_BALANCE;
    return mask;
}

template <class F>
void SDS_PartPatternKindOf<F>::LengthBalanceLimit(int& low, int& high) const { balanceLimits(this, true, low, high); }

template <class F>
void SDS_PartPatternKindOf<F>::WidthBalanceLimit(int& low, int& high) const { balanceLimits(this, false, low, high); }

template <class F>
void SDS_PartPatternKindOf<F>::SetMaxNumberOfRepetitions(unsigned int count) { setMaxRepetitionsAndTell(count); }

template <class F>
ifcSDStitchIterator* SDS_PartPatternKindOf<F>::CreateStitchIterator(unsigned int mode)
{
    SDS_PartStitchIteratorMaker maker = SDS_GetPartStitchIteratorMaker();
    return maker ? maker(this, mode) : nullptr;
}

template <class F>
SDS_IfcSewingIterator* SDS_PartPatternKindOf<F>::createSewingIterator(unsigned int mode)
{
    SDS_SewingIteratorMaker maker = SDS_GetSewingIteratorMaker();
    ifcSDStitchIterator* stitches = CreateStitchIterator();
    SDS_IfcSewingIterator* iterator = maker ? maker(static_cast<ifcSDPartPatternCreate*>(this), stitches) : nullptr;
    // Without a sewing iterator nobody has taken the stitch iterator, so it is freed here. A maker
    // that returns null must therefore not delete it itself.
    if (!iterator) {
        delete stitches;
        return nullptr;
    }
    // The refresh mode is set on the bare iterator before decoration, and the caller receives
    // whatever the decoration step returns.
    iterator->SetAutoRefreshMode(autoRefreshMode());
    return handleIteratorPrefetchDecoration(mode, iterator);
}

// The member bodies are visible only in this source, so each interface type in use needs its
// instantiation here.
template class SDS_PartPatternKindOf<ifcSDPartPatternCreate>;
template class SDS_PartPatternKindOf<ifcSDButtonHolePatternCreate>;

SDS_4DirPattern::SDS_4DirPattern() : SDS_PartPatternKind(SD_TYPE_4DIR) {}

// A copy keeps the source's selected part; a null source selects part 1.
SDS_4DirPattern::SDS_4DirPattern(SDS_4DirPattern const* source)
    : SDS_PartPatternKind(source), m_selectedPart(source ? source->m_selectedPart : 1)
{
}

ifcSDPattern* SDS_4DirPattern::Clone()
{
    return static_cast<ifcSDPartPatternCreate*>(new SDS_4DirPattern(this));
}

int SDS_4DirPattern::SelectPart(unsigned int part)
{
    // Parts count from 1. With four parts, 1 to 4 are accepted, while 0 and 5 return 0 and leave
    // the selection alone. Choosing the current part again returns 1 without a notification.
    if (part == 0 || part > GetNumberOfParts()) return 0;
    if (part != m_selectedPart) {
        m_selectedPart = part;
        notifyPropertyStatusChanged(SDS_STATUS_SELECTED_PART);
    }
    return 1;
}

SD_GEOMETRIC_PROPERTIES SDS_4DirPattern::GetGeometricProperties() const
{
    return SDS_PartPattern::GetGeometricProperties(m_selectedPart);
}

SD_DYNAMIC_PROPERTIES SDS_4DirPattern::GetDynamicProperties() const
{
    return SDS_PartPattern::GetDynamicProperties(m_selectedPart);
}

unsigned int SDS_4DirPattern::GetLength() const
{
    SD_GEOMETRIC_PROPERTIES g = GetGeometricProperties();
    // The extent of the selected part: a minY of -2000 and a maxY of 3000 give a length of 5000.
    return static_cast<unsigned int>(SeamioDetail::sub32(g.maxY, g.minY));
}

unsigned int SDS_4DirPattern::GetWidth() const
{
    SD_GEOMETRIC_PROPERTIES g = GetGeometricProperties();
    return static_cast<unsigned int>(SeamioDetail::sub32(g.maxX, g.minX));
}

unsigned int SDS_4DirPattern::GetControllableProperties() const
{
    return balanceControls(SDS_STATUS_4DIR_CONTROLLABLE);
}

void SDS_4DirPattern::updateProperties()
{
    SDS_PartPatternWorkSet* w = currentPartWorkSet();
    const SDS_PartDataList* L = w ? w->GetPartData() : nullptr;
    const SDS_StitchDataList* S = w ? w->GetStitchData() : nullptr;
    // Leaves both outdated flags as they are, so the properties still count as not computed.
    if (!L || !S) return;
    // Every part at its own size: the pattern is what its selected part is.
    int needleStart = GetNeedleStartPos();
    // The shorter of the two lists bounds the loop, because each part writes to the property slot
    // with the same index. Scale 1/1 in both directions matches the fixed geometry.
    for (std::size_t i = 0; i < L->size() && i < itsSDS_PatternPropertiesPart.size(); ++i) {
        RCPtr<SDC_StitchDataContainer> container;
        if (!itsSDS_PartPatternHelper->GetStitchData(*S, (*L)[i]->stitchDataNumber, container)) break;
        itsSDS_PartPatternHelper->UpdatePropertiesPart(*(*L)[i], container, *itsSDS_PatternPropertiesPart[i],
            needleStart, Fraction(1, 1), Fraction(1, 1), itsSDS_PartPatternHelper->GetNumberOfRepetitions(*L, i));
    }
    m_rawPropertiesOutdated = 0;
    m_propertiesOutdated = 0;
}

ifcSDPartPatternCreate* SDS_4DirPatternFactory::Create()
{
    return SDS_WithMachineBrand<ifcSDPartPatternCreate>(new SDS_4DirPattern());
}
