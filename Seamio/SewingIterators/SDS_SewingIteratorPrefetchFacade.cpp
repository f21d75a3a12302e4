#include "Seamio/SewingIterators/SDS_SewingIteratorPrefetchFacade.h"

#include <string>

#include "Seamio/Framework/LogError.h"
#include "Seamio/SewingIterators/SDS_PrefetchProgrammingHandler.h"
#include "Seamio/SewingIterators/SDS_SewingIteratorPrefetchDecorator.h"

namespace {
constexpr const char* kUnit = "SDS_SewingIteratorPrefetchFacade";
constexpr SD_DIRECTION kForward = SD_DIRECTION_FORWARD;
} // namespace

SDS_SewingIteratorPrefetchFacade::~SDS_SewingIteratorPrefetchFacade() { cleanUpRelations(); }

void SDS_SewingIteratorPrefetchFacade::setItsSDS_SewingIteratorPrefetchDecorator(SDS_SewingIteratorPrefetchDecorator* d)
{
    if (d) d->_setItsSDS_SewingIteratorPrefetchFacade(this);
    _setItsSDS_SewingIteratorPrefetchDecorator(d);
}

void SDS_SewingIteratorPrefetchFacade::_setItsSDS_SewingIteratorPrefetchDecorator(SDS_SewingIteratorPrefetchDecorator* d)
{
    if (decorator && decorator != d) decorator->__setItsSDS_SewingIteratorPrefetchFacade(nullptr);
    decorator = d;
}

void SDS_SewingIteratorPrefetchFacade::cleanUpRelations()
{
    if (decorator && decorator->getItsSDS_SewingIteratorPrefetchFacade() == this)
        decorator->__setItsSDS_SewingIteratorPrefetchFacade(nullptr);
    decorator = nullptr;
}

bool SDS_SewingIteratorPrefetchFacade::getCurrent(SDS_PrefetchStitch& entry) const
{
    return decorator && decorator->getItsSDS_PrefetchHandler().GetAt(windowOffset, false, entry);
}

void SDS_SewingIteratorPrefetchFacade::notSupported(const char* name) const
{
    if (name) LogError(kUnit, __LINE__, (std::string(name) + "() not supported").c_str());
}

ifcSDProgrammableIterator* SDS_SewingIteratorPrefetchFacade::getProgrammableIterator() const
{
    return decorator ? decorator->getItsSDS_PrefetchProgrammingHandler() : nullptr;
}

void SDS_SewingIteratorPrefetchFacade::PrefetchDeletedOldest()
{
    if (windowOffset > 0) --windowOffset;
}

void SDS_SewingIteratorPrefetchFacade::PrefetchDeletedNewest() { notSupported("PrefetchDeletedNewest"); }

// Refused: these need a walk of their own.

SDS_IfcSewingIterator* SDS_SewingIteratorPrefetchFacade::Clone() const
{
    notSupported("Clone");
    return nullptr;
}

ifcSDCommand* SDS_SewingIteratorPrefetchFacade::GetCurrentCommand()
{
    notSupported("GetCurrentCommand");
    return nullptr;
}

ifcSDPattern* SDS_SewingIteratorPrefetchFacade::GetCurrentPattern()
{
    notSupported("GetCurrentPattern");
    return nullptr;
}

int SDS_SewingIteratorPrefetchFacade::GoToNodeId(unsigned short)
{
    notSupported("GoToNodeId");
    return 0;
}

int SDS_SewingIteratorPrefetchFacade::GoToStitchInItem(unsigned int)
{
    notSupported("GoToStitchInItem");
    return 0;
}

int SDS_SewingIteratorPrefetchFacade::GoToStitchInSewing(unsigned int)
{
    notSupported("GoToStitchInSewing");
    return 0;
}

int SDS_SewingIteratorPrefetchFacade::TaperingBeginActivate()
{
    notSupported("TaperingBeginActivate");
    return 0;
}

int SDS_SewingIteratorPrefetchFacade::TaperingEndActivate()
{
    notSupported("TaperingEndActivate");
    return 0;
}

int SDS_SewingIteratorPrefetchFacade::TaperingEndActivateEndOfRep(unsigned int)
{
    notSupported("TaperingEndActivateEndOfRep");
    return 0;
}

int SDS_SewingIteratorPrefetchFacade::GoToStitch(ifcSDSewingIterator* other)
{
    if (other && other == static_cast<ifcSDSewingIterator*>(decorator)) windowOffset = 0;
    else LogError(kUnit, __LINE__, "GoToStitch() called with incorrect argument");
    return static_cast<int>(GetCurrentStitchInSewingIndex());
}

// Cursor moves

int SDS_SewingIteratorPrefetchFacade::NextStitch(SD_DIRECTION direction)
{
    if (direction == SD_DIRECTION_BACKWARD) {
        if (windowOffset > 0) --windowOffset;
    } else {
        ++windowOffset;
    }
    SDS_PrefetchStitch e;
    return getCurrent(e) ? e.IsDoneStitch() : 1;
}

int SDS_SewingIteratorPrefetchFacade::FastNextStitch(SD_DIRECTION direction)
{
    if (direction != kForward) return 0;
    ++windowOffset;
    return 1;
}

int SDS_SewingIteratorPrefetchFacade::NextItem(SD_DIRECTION direction)
{
    SDS_PrefetchStitch e;
    if (direction != kForward || !getCurrent(e)) return 1;
    if (e.IsDoneItem()) return 0;
    ++windowOffset;
    return 1;
}

void SDS_SewingIteratorPrefetchFacade::FirstStitch(SD_DIRECTION direction)
{
    if (direction == kForward && !IsDoneStitch(kForward)) windowOffset = 0;
}

void SDS_SewingIteratorPrefetchFacade::FirstItem(SD_DIRECTION direction)
{
    if (direction != kForward) return;
    if (IsDoneItem(kForward)) ++windowOffset;
    else windowOffset = 0;
}

// Queries of the entry at the cursor

SD_DYNAMIC_PROPERTIES SDS_SewingIteratorPrefetchFacade::GetDynamicProperties() const
{
    return decorator ? decorator->GetDynamicProperties() : SD_DYNAMIC_PROPERTIES();
}

SD_GEOMETRIC_PROPERTIES SDS_SewingIteratorPrefetchFacade::GetGeometricProperties() const
{
    return decorator ? decorator->GetGeometricProperties() : SD_GEOMETRIC_PROPERTIES();
}

int SDS_SewingIteratorPrefetchFacade::GetCurrentStitchNeedlePosition() const
{
    return decorator ? decorator->GetCurrentStitchNeedlePosition() : 0;
}

unsigned int SDS_SewingIteratorPrefetchFacade::GetCurrentItemIndex() const
{
    SDS_PrefetchStitch e;
    return getCurrent(e) ? e.GetCurrentItemIndex() : 0;
}

unsigned short SDS_SewingIteratorPrefetchFacade::GetCurrentNodeId() const
{
    SDS_PrefetchStitch e;
    return getCurrent(e) ? e.GetCurrentNodeId() : 0;
}

unsigned short SDS_SewingIteratorPrefetchFacade::GetCurrentType() const
{
    SDS_PrefetchStitch e;
    return getCurrent(e) ? e.GetCurrentType() : 0;
}

unsigned int SDS_SewingIteratorPrefetchFacade::GetCurrentStitchInItemIndex() const
{
    SDS_PrefetchStitch e;
    return getCurrent(e) ? e.GetCurrentStitchInItemIndex() : 0;
}

unsigned int SDS_SewingIteratorPrefetchFacade::GetCurrentStitchInSewingIndex() const
{
    SDS_PrefetchStitch e;
    return getCurrent(e) ? e.GetCurrentStitchInSewingIndex() : 0;
}

int SDS_SewingIteratorPrefetchFacade::GetScaleCenter() const
{
    SDS_PrefetchStitch e;
    return getCurrent(e) ? e.GetScaleCentre() : 0;
}

int SDS_SewingIteratorPrefetchFacade::TaperingActive() const
{
    SDS_PrefetchStitch e;
    return getCurrent(e) && e.TaperingActive() ? 1 : 0;
}

int SDS_SewingIteratorPrefetchFacade::TaperingBeginActive() const
{
    SDS_PrefetchStitch e;
    return getCurrent(e) ? e.TaperingBeginActive() : 0;
}

int SDS_SewingIteratorPrefetchFacade::TaperingEndActive() const
{
    SDS_PrefetchStitch e;
    return getCurrent(e) ? e.TaperingEndActive() : 0;
}

Coordinate3D_T<int> SDS_SewingIteratorPrefetchFacade::GetCurrentStitchInItemPosition() const
{
    SDS_PrefetchStitch e;
    Coordinate3D_T<int> p;
    if (getCurrent(e)) e.GetCurrentStitchInItemPosition(p);
    return p;
}

Coordinate3D_T<int> SDS_SewingIteratorPrefetchFacade::GetCurrentStitchInSewingPosition() const
{
    SDS_PrefetchStitch e;
    Coordinate3D_T<int> p;
    if (getCurrent(e)) e.GetCurrentStitchInSewingPosition(p);
    return p;
}

void SDS_SewingIteratorPrefetchFacade::GetCurrentStitch(ifcSDStitchXyz& stitch) const
{
    SDS_PrefetchStitch e;
    if (getCurrent(e)) e.GetCurrentStitch(stitch);
}

void SDS_SewingIteratorPrefetchFacade::GetCurrentStitch(SD_STITCH_UM& stitch) const
{
    SDS_PrefetchStitch e;
    if (getCurrent(e)) e.GetCurrentStitch(stitch);
}

int SDS_SewingIteratorPrefetchFacade::GetJumpStitch(ifcSDStitchXyz& stitch) const
{
    SDS_PrefetchStitch e;
    return getCurrent(e) ? e.GetJumpStitch(stitch) : 0;
}

int SDS_SewingIteratorPrefetchFacade::GetJumpStitch(SD_STITCH_UM& stitch) const
{
    SDS_PrefetchStitch e;
    return getCurrent(e) ? e.GetJumpStitch(stitch) : 0;
}

int SDS_SewingIteratorPrefetchFacade::IsDoneStitch(SD_DIRECTION direction) const
{
    SDS_PrefetchStitch e;
    if (direction != kForward || !getCurrent(e)) return 1;
    return e.IsDoneStitch();
}

int SDS_SewingIteratorPrefetchFacade::IsDoneItem(SD_DIRECTION direction) const
{
    SDS_PrefetchStitch e;
    if (direction != kForward || !getCurrent(e)) return 1;
    return e.IsDoneItem();
}

int SDS_SewingIteratorPrefetchFacade::IsFirstStitch(SD_DIRECTION direction) const
{
    SDS_PrefetchStitch e;
    if (direction != kForward || !getCurrent(e)) return 0;
    return e.IsFirstStitch();
}

int SDS_SewingIteratorPrefetchFacade::IsFirstItem(SD_DIRECTION direction) const
{
    SDS_PrefetchStitch e;
    if (direction != kForward || !getCurrent(e)) return 0;
    return e.IsFirstItem();
}

// The programming view

ifcSDProgrammableIterator* SDS_SewingIteratorPrefetchFacade::GetProgrammableIteratorIfc()
{
    return getProgrammableIterator() ? this : nullptr;
}

unsigned int SDS_SewingIteratorPrefetchFacade::GetNumberOfParts() const
{
    ifcSDProgrammableIterator* p = getProgrammableIterator();
    return p ? p->GetNumberOfParts() : 0;
}

unsigned int SDS_SewingIteratorPrefetchFacade::GetNumberOfRepetitions(unsigned int part) const
{
    ifcSDProgrammableIterator* p = getProgrammableIterator();
    return p ? p->GetNumberOfRepetitions(part) : 0;
}

int SDS_SewingIteratorPrefetchFacade::GetPartArrow() const
{
    ifcSDProgrammableIterator* p = getProgrammableIterator();
    return p ? p->GetPartArrow() : 0;
}

unsigned int SDS_SewingIteratorPrefetchFacade::GetPartNr() const
{
    ifcSDProgrammableIterator* p = getProgrammableIterator();
    return p ? p->GetPartNr() : 0;
}

int SDS_SewingIteratorPrefetchFacade::GetProgrammingMode() const
{
    ifcSDProgrammableIterator* p = getProgrammableIterator();
    return p ? p->GetProgrammingMode() : 0;
}

int SDS_SewingIteratorPrefetchFacade::IsFirstStitchInPart(SD_DIRECTION direction) const
{
    ifcSDProgrammableIterator* p = getProgrammableIterator();
    return direction == kForward && p ? p->IsFirstStitchInPart(direction) : 0;
}

int SDS_SewingIteratorPrefetchFacade::IsPartProgrammable(unsigned int part) const
{
    ifcSDProgrammableIterator* p = getProgrammableIterator();
    return p ? p->IsPartProgrammable(part) : 0;
}
