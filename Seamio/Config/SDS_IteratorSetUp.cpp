#include "Seamio/Config/SDS_IteratorSetUp.h"

#include "Seamio/OutlinePatterns/SDS_OutlinePattern.h"
#include "Seamio/PatternModel/SDS_NormalPattern.h"
#include "Seamio/Sequences/SDS_FontCharacterPattern.h"
#include "Seamio/Sequences/SDS_SequenceItem.h"
#include "Seamio/PatternModel/SDS_PartPattern.h"
#include "Seamio/StitchIterators/SDS_PartIterator.h"
#include "Seamio/Sequences/SDS_PatternSequence.h"
#include "Seamio/SewingIterators/SDS_SewingIteratorCommon.h"
#include "Seamio/SewingIterators/SDS_SewingIteratorPatternSequence.h"
#include "Seamio/SewingIterators/SDS_SewingIteratorPrefetchDecorator.h"
#include "Seamio/SewingIterators/SDS_SewingIteratorTaperingDecorator.h"
#include "Seamio/StitchIterators/SDS_StitchIteratorCommand.h"
#include "Seamio/StitchIterators/SDS_StitchIteratorNormalPattern.h"
#include "Seamio/StitchIterators/SDS_StitchIteratorPartPattern.h"
#include "Seamio/StitchIterators/SDS_StitchIteratorPatternSequence.h"

namespace {
ifcSDStitchIterator* face(SDS_IfcStitchIterator* it) { return it; }

// With a mode, the iterator follows the pattern's own refresh flags.
template <class Pattern>
ifcSDStitchIterator* stitchDataIterator(Pattern* pattern, unsigned int mode)
{
    auto* it = new SDS_StitchIteratorNormalPattern(pattern, pattern->getM_mutex(),
        pattern->GetStaticParameters().widthBaseline, mode);
    if (mode != 0) it->SetAutoRefreshMode(pattern->getAutoRefreshMode());
    return face(it);
}

ifcSDStitchIterator* normalStitches(SDS_NormalPattern* p, unsigned int mode) { return stitchDataIterator(p, mode); }
ifcSDStitchIterator* outlineStitches(SDS_OutlinePattern* p, unsigned int mode) { return stitchDataIterator(p, mode); }
ifcSDStitchIterator* characterStitches(SDS_FontCharacterPattern* p, unsigned int mode)
{
    return stitchDataIterator(p, mode);
}

// Part patterns walk their parts through a part iterator; they follow only their
// balances at once.
constexpr unsigned int kPartRefresh = 0x60;
ifcSDStitchIterator* partStitches(SDS_PartPattern* p, unsigned int mode)
{
    unsigned int adjust = p->GetStaticParameters().widthBaseline;
    auto* parts = new SDS_PartIterator(p, p->getM_mutex(), adjust, mode);
    auto* it = new SDS_StitchIteratorPartPattern(p, parts, p->getM_mutex(), adjust, mode);
    it->SetAutoRefreshMode(kPartRefresh);
    return face(it);
}

ifcSDStitchIterator* commandStitches(SD_CMD_PATTERN kind) { return face(new SDS_StitchIteratorCommand(kind)); }

// Without a stitch iterator of this library there is nothing to sew; the caller
// keeps what it passed.
SDS_IfcSewingIterator* common(ifcSDPattern* pattern, ifcSDCommand* command, ifcSDStitchIterator* stitches)
{
    SDS_IfcStitchIterator* own = SDS_StitchIteratorOf(stitches);
    return own ? new SDS_SewingIteratorCommon(pattern, command, own) : nullptr;
}
SDS_IfcSewingIterator* patternSewing(ifcSDPattern* pattern, ifcSDStitchIterator* stitches)
{
    return common(pattern, nullptr, stitches);
}
ifcSDSewingIterator* commandSewing(ifcSDCommand* command, ifcSDStitchIterator* stitches)
{
    return common(nullptr, command, stitches);
}
SDS_IfcSewingIterator* tapered(SDS_IfcSewingIterator* inner, SDS_IfcPattern* pattern, RCPtr<SharedMutex> mutex)
{
    return new SDS_SewingIteratorTaperingDecorator(inner, pattern, mutex);
}
SDS_IfcSewingIterator* prefetched(SDS_IfcSewingIterator* inner, SDS_IfcPattern* pattern, RCPtr<SharedMutex> mutex)
{
    return new SDS_SewingIteratorPrefetchDecorator(inner, pattern, mutex);
}
SDS_IfcSewingIterator* sequenceSewing(SDS_IfcPattern* sequence, SDS_IfcPatternIterator* items, RCPtr<SharedMutex> mutex,
    unsigned int mode)
{
    return new SDS_SewingIteratorPatternSequence(sequence, items, mutex, mode);
}
ifcSDStitchIterator* sequenceStitches(SDS_IfcSewingIterator* sewing)
{
    return face(new SDS_StitchIteratorPatternSequence(sewing));
}
} // namespace

void SDS_InstallIterators()
{
    SDS_InstallNormalStitchIteratorMaker(normalStitches);
    SDS_InstallOutlineStitchIteratorMaker(outlineStitches);
    SDS_InstallFontCharacterStitchIteratorMaker(characterStitches);
    SDS_InstallIteratorMakers(partStitches, patternSewing);
    SDS_InstallCommandIteratorMakers(commandStitches, commandSewing);
    SDS_InstallTaperingDecoratorMaker(tapered);
    SDS_InstallPrefetchDecoratorMaker(prefetched);
    SDS_InstallSequenceIteratorMakers(sequenceSewing, sequenceStitches);
}

void SDS_UninstallIterators()
{
    SDS_InstallNormalStitchIteratorMaker(nullptr);
    SDS_InstallOutlineStitchIteratorMaker(nullptr);
    SDS_InstallFontCharacterStitchIteratorMaker(nullptr);
    SDS_InstallIteratorMakers(nullptr, nullptr);
    SDS_InstallCommandIteratorMakers(nullptr, nullptr);
    SDS_InstallTaperingDecoratorMaker(nullptr);
    SDS_InstallPrefetchDecoratorMaker(nullptr);
    SDS_InstallSequenceIteratorMakers(nullptr, nullptr);
}
