#include "Seamio/Sequences/SDS_SequenceItem.h"

#include <algorithm>

#include "Seamio/Interfaces/ifcSDCommandObserver.h"
#include "Seamio/Interfaces/ifcSDFontCharacterPattern.h"
#include "Seamio/Interfaces/ifcSDPattern.h"
#include "Seamio/Interfaces/ifcSDStitchIterator.h"
#include "Seamio/PatternModel/SDLibraryLimits.h"
#include "Seamio/PatternModel/SDS_UniqueIDGenerator.h"
#include "Seamio/Sequences/SDS_FontCharacterPattern.h"
#include "Seamio/Interfaces/ServiceLayer.h"


namespace {
SDS_CommandStitchIteratorMaker gCommandStitches = nullptr;
SDS_CommandSewingIteratorMaker gCommandSewing = nullptr;

unsigned short newNodeId() { return SDS_UniqueIDGenerator::Instance()->getItsUniqueId()->GetUnique(); }
} // namespace

void SDS_InstallCommandIteratorMakers(SDS_CommandStitchIteratorMaker stitches, SDS_CommandSewingIteratorMaker sewing)
{
    gCommandStitches = stitches;
    gCommandSewing = sewing;
}

SDS_SequenceItem::SDS_SequenceItem(ifcSDPattern* pattern) : itsIfcSDPattern(pattern)
{
    if (!pattern) return;
    nodeId = pattern->GetNodeId();
    sdType = pattern->GetStaticParameters().sdType;
}

SDS_SequenceItem::SDS_SequenceItem(SD_CMD_PATTERN command) : nodeId(newNodeId()), sdType(SDTypeOfCommand(command)) {}

SDS_SequenceItem::SDS_SequenceItem(SDS_SequenceItem* source)
{
    if (!source) return;
    sdType = source->sdType;
    if (source->itsIfcSDPattern) {
        itsIfcSDPattern = source->itsIfcSDPattern->Clone();
        if (itsIfcSDPattern) nodeId = itsIfcSDPattern->GetNodeId();
    } else {
        nodeId = newNodeId();
    }
}

SDS_SequenceItem::~SDS_SequenceItem()
{
    if (!itsIfcSDPattern) {
        // Walked over a copy: an observer detaches itself as it hears of the end.
        std::vector<ifcSDCommandObserver*> observers = itsIfcSDCommandObserver;
        for (ifcSDCommandObserver* o : observers) o->NotifyDelete(this);
        SDS_UniqueIDGenerator::Instance()->getItsUniqueId()->DeleteUnique(nodeId);
    }
    itsIfcSDCommandObserver.clear();
    itsIfcSDPattern = nullptr;
}

void SDS_SequenceItem::Detach(ifcSDCommandObserver* observer)
{
    auto at = std::find(itsIfcSDCommandObserver.begin(), itsIfcSDCommandObserver.end(), observer);
    if (at != itsIfcSDCommandObserver.end()) itsIfcSDCommandObserver.erase(at);
}

ifcSDStitchIterator* SDS_SequenceItem::CreateStitchIterator()
{
    if (itsIfcSDPattern || !gCommandStitches) return nullptr;
    return gCommandStitches(GetCommandType());
}

ifcSDSewingIterator* SDS_SequenceItem::CreateSewingIterator()
{
    ifcSDStitchIterator* stitches = CreateStitchIterator();
    ifcSDSewingIterator* sewing = gCommandSewing ? gCommandSewing(this, stitches) : nullptr;
    if (!sewing) delete stitches;
    return sewing;
}

void SDS_SequenceItem::GetPatternProperties(SD_GEOMETRIC_PROPERTIES& g, SD_DYNAMIC_PROPERTIES& d) const
{
    if (!itsIfcSDPattern) return;
    if (kerning != 0 && itsIfcSDPattern->GetFontCharacterPatternIfc()) {
        if (auto* character = dynamic_cast<SDS_FontCharacterPattern*>(itsIfcSDPattern)) {
            character->GetPropertiesWithKerning(kerning, g, d);
            return;
        }
    }
    g = itsIfcSDPattern->GetGeometricProperties();
    d = itsIfcSDPattern->GetDynamicProperties();
}

unsigned int SDS_SequenceItem::GetMaxWidth() const
{
    if (!itsIfcSDPattern) return 0;
    SD_GEOMETRIC_PROPERTIES g = itsIfcSDPattern->GetGeometricProperties();
    unsigned int b = itsIfcSDPattern->GetStaticParameters().widthBaseline;
    unsigned int m = itsIfcSDPattern->GetScaleSettings().widthMax;
    if (g.hasSideMotion) return m;
    if (itsIfcSDPattern->GetUserSettings().widthMirrored) {
        if (b == 1) b = 2;
        else if (b == 2) b = 1;
    }
    // Signed: a pattern already beyond a needle limit has no room there.
    long long w = static_cast<long long>(g.maxX) - g.minX;
    long long roomLow = static_cast<long long>(g.startPosition) + g.minNeedleX - SD_NEEDLE_POS_MIN;
    long long roomHigh = static_cast<long long>(SD_NEEDLE_POS_MAX) - (static_cast<long long>(g.startPosition) + g.maxNeedleX);
    if (b == 2) w += roomLow;
    else if (b == 1) w += roomHigh;
    else w += 2 * std::min(roomLow, roomHigh);
    if (w <= 0) return 0;
    return static_cast<unsigned int>(std::min<long long>(m, w));
}

bool SDS_SequenceItem::isThreadPortionCalculationSupported() const
{
    ifcServiceLayerLib* lib = ifcServiceLayerLib::Instance();
    return lib && lib->GetConfiguration().threadPortionCalculation != 0;
}
