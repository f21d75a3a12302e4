/*
 * Takes an iterator's lock on construction and gives it back on destruction, so an early return or
 * an exception inside the scope also releases it.
 */
#pragma once
// Holds the lock of one stitch or sewing iterator for a scope (nothing for null).
#include "Seamio/PatternModel/SDS_IfcSewingIterator.h"
#include "Seamio/StitchIterators/SDS_IfcStitchIterator.h"

class SDS_IteratorGuard {
public:
    // Accepts a const iterator so that read-only code can lock too; the const is cast away because
    // the stored pointer is non-const.
    explicit SDS_IteratorGuard(SDS_IfcStitchIterator const* iterator)
        : itsSDS_IfcStitchIterator(const_cast<SDS_IfcStitchIterator*>(iterator))
    {
        if (itsSDS_IfcStitchIterator) itsSDS_IfcStitchIterator->Lock();
    }
    explicit SDS_IteratorGuard(SDS_IfcSewingIterator const* iterator)
        : itsSDS_IfcSewingIterator(const_cast<SDS_IfcSewingIterator*>(iterator))
    {
        if (itsSDS_IfcSewingIterator) itsSDS_IfcSewingIterator->Lock();
    }
    ~SDS_IteratorGuard()
    {
        if (itsSDS_IfcStitchIterator) itsSDS_IfcStitchIterator->Unlock();
        if (itsSDS_IfcSewingIterator) itsSDS_IfcSewingIterator->Unlock();
        cleanUpRelations();
    }
    // A copy would unlock a second time a lock taken once.
    SDS_IteratorGuard(const SDS_IteratorGuard&) = delete;
    SDS_IteratorGuard& operator=(const SDS_IteratorGuard&) = delete;

    SDS_IfcStitchIterator* getItsSDS_IfcStitchIterator() const { return itsSDS_IfcStitchIterator; }
    // Swaps the pointer without locking or unlocking; the destructor unlocks whatever is stored
    // then.
    void setItsSDS_IfcStitchIterator(SDS_IfcStitchIterator* it) { itsSDS_IfcStitchIterator = it; }
    SDS_IfcSewingIterator* getItsSDS_IfcSewingIterator() const { return itsSDS_IfcSewingIterator; }
    void setItsSDS_IfcSewingIterator(SDS_IfcSewingIterator* it) { itsSDS_IfcSewingIterator = it; }
    // Forgets both iterators without unlocking, so a call before the destructor leaves the lock
    // held.
    void cleanUpRelations()
    {
        itsSDS_IfcStitchIterator = nullptr;
        itsSDS_IfcSewingIterator = nullptr;
    }

private:
    SDS_IfcStitchIterator* itsSDS_IfcStitchIterator = nullptr;
    SDS_IfcSewingIterator* itsSDS_IfcSewingIterator = nullptr;
};
