#pragma once
// Registration of the container's own chunk classes, in registry order. Called once
// from the start-up table.
#include "Qh4/IO/Qh4Chunk.h"

namespace QorSoftware::libQh4 {

void RegisterInfoRecordChunks(); // "info", "nttn", "hoop", "bkgd"
void RegisterSubDesignRecordChunks(); // "sbds", "sbdn"
void RegisterThreadRecordChunks(); // "thrd" and the seven colour effects
void RegisterAppliqueRecordChunk(); // "aplq"
void RegisterSplittingRecordChunks(); // "splt", "muhp", "cut_", "cuts"

// A chunk whose data type is a polymorphic base of its record: GetDataForPtr hands
// out a pointer to that base, so readers that asked for the base can take it.
template <class Derived, class Record, class Base>
class Qh4PolyChunkOf : public Qh4ChunkOf<Derived, Record> {
protected:
    void GetDataForPtr(void*& record) const override
    {
        Base* base = new Record(this->m_record);
        record = base;
    }
};

// Count fields of the container are narrower than the lists they describe: a list
// that does not fit is refused rather than written with a wrapped count.
template <class Limit, class Size>
Limit CheckedCount(Size size)
{
    if (size > Size(static_cast<Limit>(~Limit(0))))
        throw Qh4Exception{-4};
    return static_cast<Limit>(size);
}

} // namespace QorSoftware::libQh4
