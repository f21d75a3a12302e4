#include "Seamio/DesignIteration/SDE_PatternButtonHoleWrapper.h"

#include "Seamio/Containers/SDS_PatternProperties.h"
#include "Seamio/DesignIteration/SDE_PatternWrapper.h"
#include "Seamio/Interfaces/ifcSDPattern.h"
#include "Seamio/PatternModel/SDS_PartPatternWorkSet.h"

namespace {
constexpr unsigned int kButtonHoleChanged = 0x400;
}

SDE_PatternButtonHoleWrapper::SDE_PatternButtonHoleWrapper(RCPtr<SharedMutex> mutex) { m_mutex = mutex; }

SDE_PatternButtonHoleWrapper::~SDE_PatternButtonHoleWrapper() { itsSDE_PatternWrapper = nullptr; }

ifcSDProgrammablePattern* SDE_PatternButtonHoleWrapper::programmable() const
{
    ifcSDPattern* pattern = itsSDE_PatternWrapper ? itsSDE_PatternWrapper->getItsIfcSDPattern() : nullptr;
    return pattern ? pattern->GetProgrammablePatternIfc() : nullptr;
}

ifcSDPartPattern* SDE_PatternButtonHoleWrapper::part() const
{
    ifcSDPattern* pattern = itsSDE_PatternWrapper ? itsSDE_PatternWrapper->getItsIfcSDPattern() : nullptr;
    return pattern ? pattern->GetPartPatternIfc() : nullptr;
}

ifcSDButtonHolePattern* SDE_PatternButtonHoleWrapper::getActualButtonHolePatternIfc() const
{
    ifcSDProgrammablePattern* p = programmable();
    return p ? p->GetButtonHolePatternIfc() : nullptr;
}

void SDE_PatternButtonHoleWrapper::notify()
{
    if (itsSDE_PatternWrapper) itsSDE_PatternWrapper->HelperButtonHoleStatusChanged(kButtonHoleChanged);
}

ifcSDButtonHolePattern* SDE_PatternButtonHoleWrapper::GetButtonHolePatternIfc()
{
    return getActualButtonHolePatternIfc() ? static_cast<ifcSDButtonHolePattern*>(this) : nullptr;
}

SD_DYNAMIC_PROPERTIES SDE_PatternButtonHoleWrapper::GetDynamicProperties(unsigned int n) const
{
    ifcSDProgrammablePattern* p = programmable();
    return p ? p->GetDynamicProperties(n) : SD_DYNAMIC_PROPERTIES{};
}

SD_GEOMETRIC_PROPERTIES SDE_PatternButtonHoleWrapper::GetGeometricProperties(unsigned int n) const
{
    ifcSDProgrammablePattern* p = programmable();
    return p ? p->GetGeometricProperties(n) : SD_GEOMETRIC_PROPERTIES{};
}

unsigned int SDE_PatternButtonHoleWrapper::GetNumberOfParts() const
{
    ifcSDProgrammablePattern* p = programmable();
    return p ? p->GetNumberOfParts() : 0u;
}

unsigned int SDE_PatternButtonHoleWrapper::GetNumberOfRepetitions(unsigned int n) const
{
    ifcSDProgrammablePattern* p = programmable();
    return p ? p->GetNumberOfRepetitions(n) : 0u;
}

int SDE_PatternButtonHoleWrapper::GetPartArrow(unsigned int n) const
{
    ifcSDProgrammablePattern* p = programmable();
    return p ? p->GetPartArrow(n) : 0;
}

void SDE_PatternButtonHoleWrapper::SetNumberOfRepetitions(unsigned int n, unsigned int count)
{
    ifcSDProgrammablePattern* p = programmable();
    if (!p) return;
    p->SetNumberOfRepetitions(n, count);
    notify();
}

int SDE_PatternButtonHoleWrapper::GetPartRepetitionSizeY(unsigned int n) const
{
    ifcSDPartPattern* p = part();
    return p ? p->GetPartRepetitionSizeY(n) : 0;
}

std::list<SD_PART_STITCH_DATA> SDE_PatternButtonHoleWrapper::GetPartStitchdata()
{
    ifcSDPartPattern* p = part();
    return p ? p->GetPartStitchdata() : std::list<SD_PART_STITCH_DATA>();
}

std::list<SD_PART_DATA> SDE_PatternButtonHoleWrapper::GetPartdata()
{
    ifcSDPartPattern* p = part();
    return p ? p->GetPartdata() : std::list<SD_PART_DATA>();
}

int SDE_PatternButtonHoleWrapper::GetPartSize(unsigned int n) const
{
    ifcSDButtonHolePattern* b = getActualButtonHolePatternIfc();
    return b ? b->GetPartSize(n) : 0;
}

unsigned int SDE_PatternButtonHoleWrapper::GetSlitLowerSizeFactor() const
{
    ifcSDButtonHolePattern* b = getActualButtonHolePatternIfc();
    return b ? b->GetSlitLowerSizeFactor() : 0u;
}

int SDE_PatternButtonHoleWrapper::GetSlitSize() const
{
    ifcSDButtonHolePattern* b = getActualButtonHolePatternIfc();
    return b ? b->GetSlitSize() : 0;
}

unsigned int SDE_PatternButtonHoleWrapper::GetSlitUpperSizeFactor() const
{
    ifcSDButtonHolePattern* b = getActualButtonHolePatternIfc();
    return b ? b->GetSlitUpperSizeFactor() : 0u;
}

int SDE_PatternButtonHoleWrapper::GetUserSetColumnLength() const
{
    ifcSDButtonHolePattern* b = getActualButtonHolePatternIfc();
    return b ? b->GetUserSetColumnLength() : 0;
}

int SDE_PatternButtonHoleWrapper::SlitSizeDec(unsigned int n)
{
    ifcSDButtonHolePattern* b = getActualButtonHolePatternIfc();
    if (!b) return 0;
    const int result = b->SlitSizeDec(n);
    notify();
    return result;
}

int SDE_PatternButtonHoleWrapper::SlitSizeInc(unsigned int n)
{
    ifcSDButtonHolePattern* b = getActualButtonHolePatternIfc();
    if (!b) return 0;
    const int result = b->SlitSizeInc(n);
    notify();
    return result;
}

void SDE_PatternButtonHoleWrapper::SlitSizeLimit(unsigned int n, int& min, int& max)
{
    if (ifcSDButtonHolePattern* b = getActualButtonHolePatternIfc()) b->SlitSizeLimit(n, min, max);
}

int SDE_PatternButtonHoleWrapper::SlitSizeSet(unsigned int n, int size)
{
    ifcSDButtonHolePattern* b = getActualButtonHolePatternIfc();
    if (!b) return 0;
    const int result = b->SlitSizeSet(n, size);
    notify();
    return result;
}
