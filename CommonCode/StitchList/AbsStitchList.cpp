/*
 * Fills the list from a design or from a reader, copying the stitches so that later edits leave
 * the source alone.
 */
#include "StitchList/AbsStitchList.h"

namespace QorSoftware {

CAbsStitchList::CAbsStitchList(const IDesign& design)
{
    // A plain design exposes its vector, which spares a virtual reader call per stitch.
    if (const CSimpleDesign* plain = CSimpleDesign::AsPlain(design)) {
        assign(plain->GetStitches().begin(), plain->GetStitches().end());
        return;
    }
    StitchReader reader = design.GetStitchReader();
    for (reader->First(); !reader->IsDone(); reader->Next())
        push_back(reader->GetCurrentItem());
}

IIterator<CAbsStitch>* CAbsStitchList::Assign(IIterator<CAbsStitch>* reader, bool release)
{
    clear();
    // Reset before the null test, so a null reader leaves an empty list and a zero counter.
    m_counter = 0;
    if (reader == nullptr)
        return nullptr;
    for (reader->First(); !reader->IsDone(); reader->Next()) {
        push_back(reader->GetCurrentItem());
        if (m_counter < kCounterLimit)
            ++m_counter;
    }
    if (release) {
        reader->Release();
        return nullptr;
    }
    return reader;
}

} // namespace QorSoftware
