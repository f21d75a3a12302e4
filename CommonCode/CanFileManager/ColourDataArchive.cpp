#include "CanFileManager/ColourDataArchive.h"

namespace QorSoftware {

void Write(CBaseArchiver& ar, const ColourData& r)
{
    ar << r.colourCount;
    for (uint32_t c : r.colours)
        ar << c;
    ar << r.materialType << r.weightIndex << r.blended;
    for (uint32_t l : r.lengths)
        ar << l;
    ar.Write(sizeof r.code, r.code);
    ar.Write(sizeof r.name, r.name);
    ar.Write(sizeof r.manufacturer, r.manufacturer);
}

void Read(CBaseArchiver& ar, ColourData& r)
{
    if (ar.BytesRemaining() < kColourDataRecordBytes)
        throw Archivers::ReadRanOutOfBytes{};
    ColourData t;
    ar >> t.colourCount;
    for (uint32_t& c : t.colours)
        ar >> c;
    ar >> t.materialType >> t.weightIndex >> t.blended;
    for (uint32_t& l : t.lengths)
        ar >> l;
    ar.Read(sizeof t.code, t.code);
    ar.Read(sizeof t.name, t.name);
    ar.Read(sizeof t.manufacturer, t.manufacturer);
    r = t;
}

} // namespace QorSoftware
