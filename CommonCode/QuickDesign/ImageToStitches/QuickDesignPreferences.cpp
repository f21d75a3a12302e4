/*
 * Copies user settings into a CITCParameters record and describes some of them as debug text.
 * Trace and Border choose by their type which fields they write, while the fabric options look
 * their values up in two fixed tables. Each SetupParameters overwrites just the fields it handles,
 * so when several run on one record the last one wins on a shared field such as satinCompensation.
 * Lengths are whole tenths of a millimetre, which the texts print with one decimal.
 */
#include "QuickDesign/ImageToStitches/QuickDesignPreferences.h"

#include "CanFileManager/ThreadColourLookup.h"

#include <array>
#include <charconv>
#include <vector>

namespace StitchParameters {

namespace {

// Indexed by preferredStitchType and read both as the satin fill bias and as the widest satin, so
// changing an entry moves both. Type 4, for example, gives 80.
constexpr std::array<int32_t, CFabricStitchOptions::kNumBiasValues> kBiases{30, 42, 55, 67, 80, 90, 100, 110, 120};

// Underlay fills off: mode 0, density 5.
constexpr int32_t kNoUnderlayMode = 0;
constexpr int32_t kNoUnderlayDensity = 5;

// The underlay mode and density count only when underlayFills is set; otherwise the kNoUnderlay
// values are written, so the 0 densities in the table never reach the record.
struct FabricRow {
    int32_t fillCompensation;
    uint32_t fillUnderlay;
    int32_t satinCompensation;
    uint32_t satinUnderlayBits; // bit 0 zig-zag, bit 1 edge walk
    bool underlayFills;
    int32_t underlayMode;
    int32_t underlayDensity;
};

// [fabric][designUnderlay]
constexpr FabricRow kFabricRows[CFabricStitchOptions::kFabricTypes][2] = {
    {{5, 1, 12, 1, false, 0, 0}, {5, 1, 12, 1, false, 0, 0}},  // sheer
    {{5, 2, 12, 2, false, 0, 0}, {5, 1, 12, 2, true, 2, 40}},  // woven
    {{8, 3, 18, 3, false, 0, 0}, {8, 1, 18, 2, true, 2, 40}},  // knit
    {{8, 3, 24, 3, false, 0, 0}, {8, 1, 24, 2, true, 2, 25}},  // fleece
    {{6, 3, 14, 3, false, 0, 0}, {6, 1, 14, 2, true, 2, 15}},  // terrycloth
    {{0, 0, 0, 0, false, 0, 0}, {0, 0, 0, 0, false, 0, 0}},    // best appearance
};

// One decimal in the C locale, as "%.1f" there.
std::string Fixed1(double value)
{
    // to_chars writes no terminating null, so the string is built up to the returned end pointer.
    // The longest text Tenths can ask for, -214748364.8, has 12 characters and fits easily.
    char text[64];
    const auto r = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 1);
    return std::string(text, r.ptr);
}

std::string Tenths(int32_t value) { return Fixed1(double(value) / 10.0); }

const char* YesNo(bool v) { return v ? "yes" : "no"; }

} // namespace

ColourData DefaultPreferenceThread()
{
    // Looked up once, on the first call, and copied out from then on.
    static const ColourData thread = QorSoftware::LookupThreadZorv(QorSoftware::ELookupThread::DefaultObject);
    return thread;
}

void Trace::SetupParameters(CITCParameters& p) const
{
    switch (type) {
    case Light:
    case Heavy:
        // A border trace takes its stitch length from borderRunLength and a plain run from
        // runLength, so both get the same value.
        p.runLength = runLength;
        p.borderRunLength = runLength;
        break;
    case ConstantWidthSatin:
        p.satinWidth = satinWidth;
        p.satinDensity = satinDensity;
        p.satinUnderlay = satinUnderlay;
        p.satinCompensation = 0;
        break;
    default:
        break;
    }
}

std::string Trace::GetDebugString() const
{
    static const char* const kNames[] = {"Light", "Heavy", "Constant Width Satin"};
    // Guards the index into kNames; a type outside it gives an empty text.
    if (type < Light || type > ConstantWidthSatin)
        return {};
    std::string s = std::string("Trace Type=") + kNames[type] + "\n";
    if (type == ConstantWidthSatin)
        s += "Satin Width=" + Tenths(satinWidth) + " mm; Density=" + std::to_string(satinDensity) + "\n";
    else
        s += "Run Length=" + Tenths(runLength) + " mm\n";
    return s;
}

void SatinBorder::SetupParameters(CITCParameters& p) const
{
    p.satinWidth = width;
    p.satinDensity = density;
    p.satinUnderlay = underlay;
    p.satinCompensation = 0;
}

void Applique::SetupParameters(CITCParameters& p) const { p.applique.Replace(enabled, prototype); }

std::string Applique::GetDebugString() const
{
    if (!enabled)
        return "No applique\n";
    switch (prototype.GetAppliqueMethod()) {
    case 1:
        return "Standard Applique\n";
    case 2:
        return "Pre-cut Piece\n";
    case 3:
        return "Pre-placed Piece\n";
    case 4:
        return "Cut-out\n";
    default:
        return {};
    }
}

void Border::SetupParameters(CITCParameters& p) const
{
    // The appliqué settings go in for every border type, even one the switch below doesn't know.
    applique.SetupParameters(p);
    switch (type) {
    case Satin:
        // The braces follow the member order of SatinBorder: density, width, underlay.
        SatinBorder{satinDensity, satinWidth, satinUnderlay}.SetupParameters(p);
        break;
    case Running:
        p.runLength = runningLength;
        break;
    case Double:
        p.runLength = doubleLength;
        break;
    case Triple:
        p.runLength = tripleLength;
        break;
    case Motif:
        p.motifLine = motif;
        break;
    default:
        break;
    }
}

std::string Border::GetDebugString() const
{
    switch (type) {
    case Satin:
        return "BorderType='Satin'\nSatin Border - Density=" + std::to_string(satinDensity) +
               " Width=" + Tenths(satinWidth) + " mm Underlay=" + std::to_string(satinUnderlay) + "\n";
    case Running:
        return "BorderType='Running'\nStitch Length=" + Tenths(runningLength) + " mm\n";
    case Double:
        return "BorderType='Double'\nStitch Length=" + Tenths(doubleLength) + " mm\n";
    case Triple:
        return "BorderType='Triple'\nStitch Length=" + Tenths(tripleLength) + " mm\n";
    case Motif:
        return "BorderType='Motif'\nMotif #=" + std::to_string(int32_t(motif.motifId)) + "\nMin Gap=" +
               Tenths(int32_t(motif.minimumGap)) + " mm\nFitToLine=" + YesNo(motif.fitToLine) +
               "Motif Reverse=" + YesNo(motif.reverse) + "Kern=" + YesNo(motif.kern) + "\nMotif (x,y)=(" +
               Tenths(int32_t(motif.motifWidth)) + "," + Tenths(int32_t(motif.motifHeight)) +
               ")\nMotif Stitch - Type=" + (motif.motifStitchType != 0 ? "Triple" : "Run") +
               ", Length=" + Tenths(int32_t(motif.stitchLength)) + " mm";
    default:
        return {};
    }
}

void CFabricStitchOptions::SetupParameters(CITCParameters& p) const
{
    // Each half checks its own index, so an invalid stitch type still lets the fabric properties
    // through, and the other way round.
    SetupSatinFillBiases(p);
    SetupFabricBasedProperties(p);
}

void CFabricStitchOptions::SetupSatinFillBiases(CITCParameters& p) const
{
    if (preferredStitchType < 0 || preferredStitchType >= int32_t(kNumBiasValues))
        return;
    p.satinFillBias = kBiases[size_t(preferredStitchType)];
}

void CFabricStitchOptions::SetupFabricBasedProperties(CITCParameters& p) const
{
    if (fabricType < 0 || fabricType >= kFabricTypes)
        return;
    // Woven with designUnderlay takes {5, 1, 12, 2, true, 2, 40}: edge walk without zig-zag,
    // underlay mode 2 and density 40. Without designUnderlay the same fabric gets fill underlay 2,
    // mode 0 and density 5.
    const FabricRow& row = kFabricRows[fabricType][designUnderlay ? 1 : 0];
    p.fillCompensation = row.fillCompensation;
    p.fillUnderlay = row.fillUnderlay;
    p.satinCompensation = row.satinCompensation;
    p.zigZagUnderlay = (row.satinUnderlayBits & 1) != 0;
    p.edgeWalkUnderlay = (row.satinUnderlayBits & 2) != 0;
    p.underlayMode = row.underlayFills ? row.underlayMode : kNoUnderlayMode;
    p.underlayDensity = row.underlayFills ? row.underlayDensity : kNoUnderlayDensity;
}

std::string CFabricStitchOptions::GetFabricTypeName(int32_t index)
{
    // Best appearance, fabric 5, has no name here and gives an empty string, although
    // SetupFabricBasedProperties accepts it.
    static const std::vector<std::string> names{"Sheer", "Woven", "Knit", "Fleece", "Terrycloth"};
    if (index < 0 || size_t(index) >= names.size())
        return {};
    return names[size_t(index)];
}

void CFabricStitchOptions::GetBiasValues(const int32_t*& values, uint32_t& count)
{
    // Points at static storage: the caller must not free it, and it stays valid for the whole run.
    values = kBiases.data();
    count = kNumBiasValues;
}

int32_t CFabricStitchOptions::GetMaxSatinWidth() const
{
    if (preferredStitchType < 0 || preferredStitchType >= int32_t(kNumBiasValues))
        return 0;
    return kBiases[size_t(preferredStitchType)];
}

} // namespace StitchParameters
