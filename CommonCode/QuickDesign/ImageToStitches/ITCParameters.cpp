/*
 * Stores and reads back one digitizing parameter record as a fixed sequence of fields. One method
 * does both directions: storing writes from the members, while reading fills a copy through a
 * helper and takes it over only once the last field has arrived. Writer and reader must name the
 * fields in the same order and with the same stored widths, because nothing in the stream labels
 * them.
 */
#include "QuickDesign/ImageToStitches/ITCParameters.h"

#include <exception>

namespace QorSoftware {

namespace {

constexpr char kMark[5] = {'I', 'T', 'C', 'P', 0};

uint32_t Low32(uint64_t v) { return uint32_t(v & 0xFFFFFFFFu); }

// Throws when the bytes run out, leaving p half filled, so the caller must pass an object it can
// discard.
void ReadInto(CBaseArchiver& ar, CITCParameters& p)
{
    // The mark and the version are read and not checked: every field is a bounded read
    // whatever they hold, so a foreign record gives only values a marked one could hold.
    char mark[sizeof kMark];
    if (ar.BytesRemaining() < sizeof mark)
        throw Archivers::ReadRanOutOfBytes{};
    ar.Read(sizeof mark, mark);
    uint32_t version = 0, width = 0, height = 0;
    uint64_t fillUnderlay = 0, quickType = 0;
    int32_t curvePrecision = 0;
    uint8_t presence = 0;
    ar.ReadT(version, true);
    ar.ReadT(p.mmPerPixel, true);
    ar.ReadT(width, true);
    ar.ReadT(height, true);
    // An unset size is stored as 0 and comes back as a set 0, not as unset.
    p.designWidth = width;
    p.designHeight = height;
    ar.Rbool(p.sizeByWidth, true);
    ar.ReadT(fillUnderlay, true);
    p.fillUnderlay = Low32(fillUnderlay);
    ar.ReadT(p.satinCompensation, true);
    ar.ReadT(p.fillCompensation, true);
    ar.ReadT(curvePrecision, true);
    // The low 8 bits are kept, so a stored 258 becomes 2.
    p.curvePrecision = uint8_t(curvePrecision);
    ar.ReadT(p.fillPattern, true);
    ar.ReadT(p.fillDensity, true);
    ar.ReadT(p.satinDensity, true);
    ar.ReadT(p.runLength, true);
    ar.ReadT(p.borderRunLength, true);
    ar.Rbool(p.zigZagUnderlay, true);
    ar.Rbool(p.edgeWalkUnderlay, true);
    ar.ReadT(p.underlayDensity, true);
    ar.ReadT(p.underlayMode, true);
    ar.ReadT(p.satinFillBias, true);
    ar.ReadT(presence, true);
    // A zero presence byte keeps the motif line p came with.
    if (presence != 0) {
        p.motifLine = {};
        p.motifLine.Serialize(ar);
    }
    ar.ReadT(p.satinWidth, true);
    ar.ReadT(p.satinUnderlay, true);
    ar.ReadT(quickType, true);
    p.quickType = Low32(quickType);
}

} // namespace

void CITCParameters::SetITCDefaults(CITCParameters& p)
{
    // A fresh object supplies the defaults, so a newly added field is reset without a change here.
    CITCParameters defaults;
    defaults.applique = p.applique;
    defaults.underlayColour = p.underlayColour;
    p = defaults;
}

bool CITCParameters::Serialize(CBaseArchiver& ar)
{
    if (ar.IsStoring()) {
        ar.Write(sizeof kMark, kMark);
        ar << kVersion << mmPerPixel << designWidth.value_or(0u) << designHeight.value_or(0u);
        ar.Wbool(sizeByWidth);
        ar << uint64_t(fillUnderlay) << satinCompensation << fillCompensation << int32_t(curvePrecision)
           << fillPattern << fillDensity << satinDensity << runLength << borderRunLength;
        ar.Wbool(zigZagUnderlay);
        ar.Wbool(edgeWalkUnderlay);
        ar << underlayDensity << underlayMode << satinFillBias << uint8_t(1);
        motifLine.Serialize(ar);
        ar << satinWidth << satinUnderlay << uint64_t(quickType);
        return true;
    }
    // resizeOutput, applique and underlayColour are not stored, so the copy carries them over from
    // this object.
    CITCParameters read(*this);
    try {
        ReadInto(ar, read);
    } catch (const Archivers::ReadRanOutOfBytes&) {
        return false;
    }
    *this = read;
    return true;
}

} // namespace QorSoftware
