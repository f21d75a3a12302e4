/*
 * Forwards programming queries directly to the tail's iterator and sends the three changes through
 * one helper, change(), which has the decorator run them inside resyncLocked. The remaining code
 * keeps the two-way link between handler and decorator consistent when it is changed or the
 * handler is destroyed. Without an iterator the queries return 0; a change needs both the iterator
 * and the decorator.
 */
#include "Seamio/SewingIterators/SDS_PrefetchProgrammingHandler.h"

#include "Seamio/SewingIterators/SDS_SewingIteratorPrefetchDecorator.h"

// The ids are shared by all handlers, and each constructor passes them to RTMRegister.
RTMId SDS_PrefetchProgrammingHandler::s_rtmClass {-1};
RTMId SDS_PrefetchProgrammingHandler::s_rtmFunction_NextPart {-1};
RTMId SDS_PrefetchProgrammingHandler::s_rtmFunction_SetNumberOfRepetitions {-1};
RTMId SDS_PrefetchProgrammingHandler::s_rtmFunction_SetProgrammingMode {-1};

SDS_PrefetchProgrammingHandler::SDS_PrefetchProgrammingHandler(ifcSDProgrammableIterator* it) : iterator(it)
{
    RTMRegister(s_rtmClass, "SDS_PrefetchProgrammingHandler",
        {{&s_rtmFunction_NextPart, "NextPart"}, {&s_rtmFunction_SetNumberOfRepetitions, "SetNumberOfRepetitions"},
            {&s_rtmFunction_SetProgrammingMode, "SetProgrammingMode"}});
}

SDS_PrefetchProgrammingHandler::~SDS_PrefetchProgrammingHandler() { cleanUpRelations(); }

void SDS_PrefetchProgrammingHandler::setItsSDS_SewingIteratorPrefetchDecorator(SDS_SewingIteratorPrefetchDecorator* d)
{
    // The decorator is told first; then this side records it and lets go of a former decorator.
    if (d) d->_setItsSDS_PrefetchProgrammingHandler(this);
    _setItsSDS_SewingIteratorPrefetchDecorator(d);
}

void SDS_PrefetchProgrammingHandler::_setItsSDS_SewingIteratorPrefetchDecorator(SDS_SewingIteratorPrefetchDecorator* d)
{
    // A former decorator must not keep pointing at this handler once the handler has moved on.
    if (decorator && decorator != d) decorator->__setItsSDS_PrefetchProgrammingHandler(nullptr);
    decorator = d;
}

void SDS_PrefetchProgrammingHandler::cleanUpRelations()
{
    iterator = nullptr;
    // The check leaves alone a decorator that has already been given another handler.
    if (decorator && decorator->getItsSDS_PrefetchProgrammingHandler() == this)
        decorator->__setItsSDS_PrefetchProgrammingHandler(nullptr);
    decorator = nullptr;
}

unsigned int SDS_PrefetchProgrammingHandler::GetNumberOfParts() const
{
    return iterator ? iterator->GetNumberOfParts() : 0;
}

unsigned int SDS_PrefetchProgrammingHandler::GetNumberOfRepetitions(unsigned int part) const
{
    return iterator ? iterator->GetNumberOfRepetitions(part) : 0;
}

int SDS_PrefetchProgrammingHandler::GetPartArrow() const { return iterator ? iterator->GetPartArrow() : 0; }

unsigned int SDS_PrefetchProgrammingHandler::GetPartNr() const { return iterator ? iterator->GetPartNr() : 0; }

int SDS_PrefetchProgrammingHandler::GetProgrammingMode() const
{
    return iterator ? iterator->GetProgrammingMode() : 0;
}

int SDS_PrefetchProgrammingHandler::IsFirstStitchInPart(SD_DIRECTION direction) const
{
    return iterator ? iterator->IsFirstStitchInPart(direction) : 0;
}

int SDS_PrefetchProgrammingHandler::IsPartProgrammable(unsigned int part) const
{
    return iterator ? iterator->IsPartProgrammable(part) : 0;
}

// The model's shared mutex before the iterators' own, as everywhere: a pattern
// notification holds the first and takes the second.
template <class Change>
void SDS_PrefetchProgrammingHandler::change(const RTMId& function, Change step)
{
    if (!iterator || !decorator) return;
    // The step is handed over instead of being run here, so that it takes place within the
    // decorator's resync; the monitor scope lasts just as long as the step.
    decorator->resyncLocked(this, RTMIdOf(s_rtmClass), RTMIdOf(function), [&] {
        RunTimeMonitor::Function scope(RTMIdOf(function));
        step();
    });
}

void SDS_PrefetchProgrammingHandler::NextPart(SD_DIRECTION direction)
{
    change(s_rtmFunction_NextPart, [&] { iterator->NextPart(direction); });
}

void SDS_PrefetchProgrammingHandler::SetNumberOfRepetitions(unsigned int part, unsigned int count)
{
    change(s_rtmFunction_SetNumberOfRepetitions, [&] { iterator->SetNumberOfRepetitions(part, count); });
}

int SDS_PrefetchProgrammingHandler::SetProgrammingMode(int mode)
{
    // Stays 0 when the change is skipped for want of an iterator or decorator. The lambdas capture
    // by reference, so resyncLocked has to run the step before it returns.
    int result = 0;
    change(s_rtmFunction_SetProgrammingMode, [&] { result = iterator->SetProgrammingMode(mode); });
    return result;
}
