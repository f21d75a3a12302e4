#pragma once
// One entry of a sequence walk's cache: the stitch iterator of the item with a
// node id, owned by the entry.
#include "Seamio/StitchIterators/SDS_IfcStitchIterator.h"

class SDS_PatternStitchIterator {
public:
    SDS_PatternStitchIterator(unsigned short nodeId, SDS_IfcStitchIterator* iterator)
        : nodeId(nodeId), itsSDS_IfcStitchIterator(iterator)
    {
    }
    ~SDS_PatternStitchIterator()
    {
        delete itsSDS_IfcStitchIterator;
        cleanUpRelations();
    }
    SDS_PatternStitchIterator(const SDS_PatternStitchIterator&) = delete;
    SDS_PatternStitchIterator& operator=(const SDS_PatternStitchIterator&) = delete;

    unsigned short GetNodeId() const { return nodeId; }
    // Iterators without kerning ignore it.
    void SetKerningValue(int kerning)
    {
        if (!itsSDS_IfcStitchIterator) return;
        if (SDS_IfcKerningIterator* k = itsSDS_IfcStitchIterator->GetSDS_IfcKerningIterator()) k->SetKerning(kerning);
    }
    SDS_IfcStitchIterator* getItsSDS_IfcStitchIterator() const { return itsSDS_IfcStitchIterator; }
    // The old iterator is not deleted.
    void setItsSDS_IfcStitchIterator(SDS_IfcStitchIterator* iterator) { itsSDS_IfcStitchIterator = iterator; }
    void cleanUpRelations() { itsSDS_IfcStitchIterator = nullptr; }

private:
    unsigned short nodeId;
    SDS_IfcStitchIterator* itsSDS_IfcStitchIterator;
};
