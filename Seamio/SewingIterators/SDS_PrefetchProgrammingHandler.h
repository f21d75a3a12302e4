#pragma once
// The programming view of a part pattern sewn through a prefetch decorator. The
// queries pass straight to the tail's programmable face; a change first discards
// the window, then changes the tail, moves the head to it, refills the window and
// restarts the thread portions, so no entry fetched under the old settings stays.
#include "Seamio/Interfaces/ifcSDProgrammableIterator.h"
#include "Seamio/StitchIterators/RunTimeMonitor.h"

class SDS_SewingIteratorPrefetchDecorator;

class SDS_PrefetchProgrammingHandler : public ifcSDProgrammableIterator {
public:
    // iterator belongs to the decorator's tail.
    explicit SDS_PrefetchProgrammingHandler(ifcSDProgrammableIterator* iterator);
    ~SDS_PrefetchProgrammingHandler() override;
    SDS_PrefetchProgrammingHandler(const SDS_PrefetchProgrammingHandler&) = delete;
    SDS_PrefetchProgrammingHandler& operator=(const SDS_PrefetchProgrammingHandler&) = delete;

    unsigned int GetNumberOfParts() const override;
    unsigned int GetNumberOfRepetitions(unsigned int part) const override;
    int GetPartArrow() const override;
    unsigned int GetPartNr() const override;
    int GetProgrammingMode() const override;
    int IsFirstStitchInPart(SD_DIRECTION direction) const override;
    int IsPartProgrammable(unsigned int part) const override;
    void NextPart(SD_DIRECTION direction) override;
    void SetNumberOfRepetitions(unsigned int part, unsigned int count) override;
    int SetProgrammingMode(int mode) override;

    ifcSDProgrammableIterator* getItsIfcSDProgrammableIterator() const { return iterator; }
    void setItsIfcSDProgrammableIterator(ifcSDProgrammableIterator* it) { iterator = it; }
    SDS_SewingIteratorPrefetchDecorator* getItsSDS_SewingIteratorPrefetchDecorator() const { return decorator; }
    void setItsSDS_SewingIteratorPrefetchDecorator(SDS_SewingIteratorPrefetchDecorator* d);
    void _setItsSDS_SewingIteratorPrefetchDecorator(SDS_SewingIteratorPrefetchDecorator* d);
    void __setItsSDS_SewingIteratorPrefetchDecorator(SDS_SewingIteratorPrefetchDecorator* d) { decorator = d; }
    void _clearItsSDS_SewingIteratorPrefetchDecorator() { decorator = nullptr; }
    void cleanUpRelations();

    static RTMId s_rtmClass;
    static RTMId s_rtmFunction_NextPart;
    static RTMId s_rtmFunction_SetNumberOfRepetitions;
    static RTMId s_rtmFunction_SetProgrammingMode;

private:
    template <class Change>
    void change(const RTMId& function, Change step);

    ifcSDProgrammableIterator* iterator = nullptr;
    SDS_SewingIteratorPrefetchDecorator* decorator = nullptr;
};
