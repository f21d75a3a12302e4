/*
 * Answers command, normal-pattern and font-character calls for whatever item an iterator wrapper
 * stands on. Each call runs from the item wrapper through its link to the iterator wrapper, on to
 * the sequence's own iterator and then to the item's face. If a step gives null, the call does
 * nothing or returns an empty answer.
 */
#include "Seamio/DesignIteration/SDE_PatternItemWrappers.h"

#include "Seamio/Containers/SDC_StitchDataContainer.h"
#include "Seamio/DesignIteration/SDE_PatternIteratorWrapper.h"
#include "Seamio/Interfaces/ifcSDPattern.h"
#include "Seamio/Interfaces/ifcSDPatternIterator.h"

namespace {
// Asks the sequence's own iterator, not the iterator wrapper. The wrapper's GetNormalPatternIfc()
// hands back the very item wrapper that is asking, so going through it would recurse without end.
ifcSDPattern* itemPattern(SDE_PatternIteratorWrapper* wrapper)
{
    ifcSDPatternIterator* it = wrapper ? wrapper->getItsIfcSDPatternIterator() : nullptr;
    return it ? it->GetPatternIfc() : nullptr;
}

SD_STITCH_DATA noStitches()
{
    SD_STITCH_DATA none;
    none.containerType = 0;
    return none;
}
}

ifcSDCommand* SDE_PI_ItemLink::command() const
{
    ifcSDPatternIterator* it = itsSDE_PatternIteratorWrapper ? itsSDE_PatternIteratorWrapper->getItsIfcSDPatternIterator() : nullptr;
    return it ? it->GetCommandIfc() : nullptr;
}

ifcSDNormalPattern* SDE_PI_ItemLink::normal() const
{
    ifcSDPattern* p = itemPattern(itsSDE_PatternIteratorWrapper);
    return p ? p->GetNormalPatternIfc() : nullptr;
}

ifcSDFontCharacterPattern* SDE_PI_ItemLink::fontCharacter() const
{
    ifcSDPattern* p = itemPattern(itsSDE_PatternIteratorWrapper);
    return p ? p->GetFontCharacterPatternIfc() : nullptr;
}

// Reaches the command the iterator stands on now. Detach() must therefore be called while standing
// on the same item, or it goes to another command.
void SDE_PI_CommandWrapper::Attach(ifcSDCommandObserver* observer)
{
    if (ifcSDCommand* c = command()) c->Attach(observer);
}

ifcSDStitchIterator* SDE_PI_CommandWrapper::CreateStitchIterator()
{
    ifcSDCommand* c = command();
    return c ? c->CreateStitchIterator() : nullptr;
}

void SDE_PI_CommandWrapper::Detach(ifcSDCommandObserver* observer)
{
    if (ifcSDCommand* c = command()) c->Detach(observer);
}

SD_CMD_PATTERN SDE_PI_CommandWrapper::GetCommandType() const
{
    ifcSDCommand* c = command();
    return c ? c->GetCommandType() : static_cast<SD_CMD_PATTERN>(0);
}

unsigned short SDE_PI_CommandWrapper::GetNodeId() const
{
    ifcSDCommand* c = command();
    return c ? c->GetNodeId() : 0;
}

SD_STITCH_DATA SDE_PI_NormalPatternWrapper::GetStitchdata() const
{
    ifcSDNormalPattern* n = normal();
    return n ? n->GetStitchdata() : noStitches();
}

// Without a font-character item the record is returned as its default construction leaves it.
SD_FONT_CHARACTER_PARAMETERS SDE_PI_FontCharacterPatternWrapper::GetFontCharParameters() const
{
    SD_FONT_CHARACTER_PARAMETERS parameters;
    if (ifcSDFontCharacterPattern* f = fontCharacter()) parameters = f->GetFontCharParameters();
    return parameters;
}

SD_STITCH_DATA SDE_PI_FontCharacterPatternWrapper::GetStitchdata() const
{
    ifcSDFontCharacterPattern* f = fontCharacter();
    return f ? f->GetStitchdata() : noStitches();
}
