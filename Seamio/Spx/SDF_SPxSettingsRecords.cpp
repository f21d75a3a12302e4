// The user-settings classes US001 to US003 and the optional-parameter classes
// OP001 to OP003 of pattern files.
#include <algorithm>
#include <utility>

#include "Seamio/Interfaces/ifcSDButtonHolePattern.h"
#include "Seamio/Interfaces/ifcSDButtonHolePatternCreate.h"
#include "Seamio/Interfaces/ifcSDPartPatternCreate.h"
#include "Seamio/Interfaces/ifcSDPatternCreate.h"
#include "Seamio/Interfaces/ifcSDProgrammablePattern.h"
#include "Seamio/Services/SDBigEndianBytes.h"
#include "Seamio/Spx/SDF_SPxFormat.h"
#include "Seamio/Spx/SDF_SPxParser.h"

namespace {
constexpr int kFootCodes = 12;      // SPx codes 1 to 12 are the feet 0 to 11
constexpr int kNoFoot = kFootCodes; // the model's foot for code 0 and unknown codes
constexpr unsigned int kWingNeedle = 4;
// Slit size factors are a thousand times larger in the model than in the record: 250000 is written
// as 250 and read back as 250000. The division drops the rest, so 250900 also comes back as
// 250000.
constexpr unsigned int kSlitFactorScale = 1000;

// Picks what a user-settings record has beyond the shared US001 fields: Density adds one density
// byte, while ButtonHole adds no bytes but demands a button-hole pattern on both writing and
// reading.
enum class UsKind { Plain, ButtonHole, Density };
// Picks the fields after the two scaling tables: Density has three density bytes in each version,
// ButtonHole has the inlay flag and two slit factors and gains the density bytes from version 2
// on, Plain has neither.
enum class OpKind { Plain, ButtonHole, Density };

// Keeps 0 and 1 and folds the rest into 2, so a byte of 7 in a file reaches the model as 2. Both
// readers use it; the writers store the baseline as it is.
std::uint8_t widthBaselineOf(std::uint8_t b) { return b <= 1 ? b : 2; }

// Gives null as soon as one interface on the way is missing, so callers use the result as the test
// for a wrong pattern kind.
ifcSDButtonHolePattern* buttonHoleOf(ifcSDPattern* pattern)
{
    ifcSDProgrammablePattern* programmable = pattern ? pattern->GetProgrammablePatternIfc() : nullptr;
    return programmable ? programmable->GetButtonHolePatternIfc() : nullptr;
}

ifcSDButtonHolePatternCreate* buttonHoleCreateOf(ifcSDPatternCreate* pattern)
{
    ifcSDPartPatternCreate* part = pattern ? pattern->GetPartPatternCreateIfc() : nullptr;
    return part ? part->GetButtonHolePatternCreateIfc() : nullptr;
}

// Order and widths have to match readUS001 exactly: three 4-byte values, five bytes, two 4-byte
// values and five bytes, 30 in all. Signed bytes are cast, so -1 is stored as 255 and comes back
// through s8 as -1.
void writeUS001(SDByteWriter& w, SDF_SPxParser::SDF_SPX_US001_V1 const& r)
{
    w.u32(r.maxNumberOfRepetitions);
    w.i32(r.needleStartPos);
    w.i32(r.startOffsetY);
    for (std::uint8_t b : {r.taperingBeginShape, r.taperingEndShape, r.taperingBeginAngle, r.taperingEndAngle,
                           static_cast<std::uint8_t>(r.threadTension)})
        w.u8(b);
    w.u32(r.length);
    w.u32(r.width);
    for (std::uint8_t b : {r.widthBaseline, r.lengthMirrored, r.widthMirrored, static_cast<std::uint8_t>(r.lengthBalance),
                           static_cast<std::uint8_t>(r.widthBalance)})
        w.u8(b);
}

bool readUS001(SDByteReader& r, SDF_SPxParser::SDF_SPX_US001_V1& v)
{
    return r.u32(v.maxNumberOfRepetitions) && r.i32(v.needleStartPos) && r.i32(v.startOffsetY) &&
           r.u8(v.taperingBeginShape) && r.u8(v.taperingEndShape) && r.u8(v.taperingBeginAngle) &&
           r.u8(v.taperingEndAngle) && r.s8(v.threadTension) && r.u32(v.length) && r.u32(v.width) &&
           r.u8(v.widthBaseline) && r.u8(v.lengthMirrored) && r.u8(v.widthMirrored) && r.s8(v.lengthBalance) &&
           r.s8(v.widthBalance);
}

// Writes header and body; on a refusal nothing reaches the file.
bool serializeUS(ifcSDPattern* pattern, ifcVFile* file, UsKind kind, std::uint16_t classId, std::uint8_t version)
{
    SDF_SPxParser::SDF_SPX_US001_V1 record;
    if (!file || !SDF_SPxParser::setUS001(pattern, record)) return false;
    if (kind == UsKind::ButtonHole && !buttonHoleOf(pattern)) return false;
    const SD_SETTING user = pattern->GetUserSettings();
    std::vector<unsigned char> bytes;
    SDByteWriter w(bytes);
    // The body length is not known yet. The position returned here is handed to patch after the
    // last field, so patch has to stay behind all the version-dependent writes.
    const std::size_t header = w.header(classId, version);
    writeUS001(w, record);
    // Sits between the US001 fields and the version 2 bytes. A Density body is therefore 31 bytes
    // in version 1, 33 in version 2 and 37 in version 3.
    if (kind == UsKind::Density) w.u8(user.density);
    if (version >= 2) {
        w.u8(user.presserFootPressure);
        w.u8(static_cast<std::uint8_t>(user.feedTeethLowered));
    }
    if (version >= 3) w.i32(user.threadPortion);
    w.patch(header);
    return SDF_SPxParser::writeBytes(file, bytes);
}

// Parses the whole record into locals and changes the pattern only after the last read has
// succeeded, so a truncated record leaves it as it was. Bytes beyond the known fields are not
// looked at, so a version above 3 is read like version 3.
bool deserializeUS(ifcVFile* file, std::uint8_t version, std::uint32_t size, ifcSDPatternCreate* pattern, UsKind kind)
{
    std::vector<unsigned char> body;
    if (!SDF_SPxParser::readRecordBody(file, size, body)) return false;
    if (!pattern || (kind == UsKind::ButtonHole && !buttonHoleOf(pattern))) return false;
    SDByteReader r(body.data(), body.size());
    SDF_SPxParser::SDF_SPX_US001_V1 v;
    std::uint8_t density = 0, pressure = 0, feedTeeth = 0;
    int threadPortion = 0;
    if (!readUS001(r, v)) return false;
    if (kind == UsKind::Density && !r.u8(density)) return false;
    if (version >= 2 && (!r.u8(pressure) || !r.u8(feedTeeth))) return false;
    if (version >= 3 && !r.i32(threadPortion)) return false;

    SD_SETTING user = pattern->GetUserSettings();
    SD_PATTERN_STATIC_PARAMETERS parameters = pattern->GetStaticParameters();
    user.maxNumberOfRepetitions = v.maxNumberOfRepetitions;
    user.needleStartPos = v.needleStartPos;
    user.startOffsetY = v.startOffsetY;
    user.taperingBeginShape = static_cast<SD_TAPERING_SHAPE_TYPE>(v.taperingBeginShape);
    user.taperingEndShape = static_cast<SD_TAPERING_SHAPE_TYPE>(v.taperingEndShape);
    user.taperingBeginAngle = v.taperingBeginAngle;
    user.taperingEndAngle = v.taperingEndAngle;
    // The record types the tension as signed and the model as unsigned, but the byte is the same:
    // 200 is held as -56 in the record and becomes 200 again here.
    user.threadTension = static_cast<unsigned char>(v.threadTension);
    user.length = v.length;
    user.width = v.width;
    // The baseline is the one field of this record that lives in the static parameters, which is
    // why both structures are fetched and stored.
    parameters.widthBaseline = widthBaselineOf(v.widthBaseline);
    user.lengthMirrored = v.lengthMirrored;
    user.widthMirrored = v.widthMirrored;
    user.lengthBalance = v.lengthBalance;
    user.widthBalance = v.widthBalance;
    if (kind == UsKind::Density) user.density = density;
    if (version >= 2) {
        user.presserFootPressure = pressure;
        user.feedTeethLowered = feedTeeth;
        // From version 2 on, a record without a density byte resets the user density; a version 1
        // record leaves the pattern's density alone.
        if (kind != UsKind::Density) user.density = SD_DENSITY_NOT_SET;
    }
    if (version >= 3) user.threadPortion = threadPortion;
    pattern->SetUserSettings(user);
    pattern->SetStaticParameters(parameters);
    return true;
}

// Stores three limits, a count byte n, then n + 1 bounds and n steps. Only the number of steps is
// written, since the number of bounds follows from it. Three steps give 13 + 28 = 41 bytes.
void writeScaling(SDByteWriter& w, SDF_SPxParser::SDF_SPX_SCALING_PARAMETERS const& s)
{
    w.u32(s.minimum);
    w.u32(s.defaultValue);
    w.u32(s.maximum);
    w.u8(static_cast<unsigned>(s.steps.size()));
    for (std::uint32_t b : s.bounds) w.u32(b);
    for (std::uint32_t b : s.steps) w.u32(b);
}

bool readScaling(SDByteReader& r, SDF_SPxParser::SDF_SPX_SCALING_PARAMETERS& s)
{
    std::uint8_t n = 0;
    if (!r.u32(s.minimum) || !r.u32(s.defaultValue) || !r.u32(s.maximum) || !r.u8(n)) return false;
    // the tables hold 13 bounds and 12 steps
    if (n > SD_SCALE_STEPS_MAX || !r.fits(2u * n + 1, 4)) return false;
    // The fits call has made sure that all 2n + 1 values of four bytes are there, 100 bytes for
    // the maximum of 12 steps, so the reads below need no check of their own.
    s.bounds.assign(n + 1u, 0);
    s.steps.assign(n, 0);
    for (std::uint32_t& b : s.bounds) r.u32(b);
    for (std::uint32_t& b : s.steps) r.u32(b);
    return true;
}

// Copies one table from the model's arrays. The count is checked first because n + 1 bounds and n
// steps are read through bare pointers; n = 0 is valid and yields one bound and no step.
bool fillScaling(SDF_SPxParser::SDF_SPX_SCALING_PARAMETERS& s, unsigned n, const unsigned int* bounds,
                 const unsigned int* steps, unsigned int minimum, unsigned int defaultValue, unsigned int maximum)
{
    if (n > SD_SCALE_STEPS_MAX) return false;
    s.minimum = minimum;
    s.defaultValue = defaultValue;
    s.maximum = maximum;
    s.bounds.assign(bounds, bounds + n + 1);
    s.steps.assign(steps, steps + n);
    return true;
}

// Changes one bit and keeps the others, so flags that the record does not carry survive loading.
// With flags 6 and bit 2, on leaves 6 and off gives 4.
void setFlag(unsigned short& flags, unsigned short bit, bool on)
{
    flags = static_cast<unsigned short>(on ? (flags | bit) : (flags & ~bit));
}

// Builds the record in memory in the order deserializeOP reads it: 27 bytes of fixed fields, the
// length and width tables, the extras of the kind, then those of versions 2 and 3. A refusal by
// setOP001 or a missing button-hole interface ends it before anything is written.
bool serializeOP(ifcSDPattern* pattern, ifcVFile* file, OpKind kind, std::uint16_t classId, std::uint8_t version)
{
    SDF_SPxParser::SDF_SPX_OP001_V1 record;
    if (!file || !SDF_SPxParser::setOP001(pattern, record)) return false;
    ifcSDButtonHolePattern* buttonHole = kind == OpKind::ButtonHole ? buttonHoleOf(pattern) : nullptr;
    if (kind == OpKind::ButtonHole && !buttonHole) return false;
    // These are the current settings, not the user settings that the US records store.
    const SD_SETTING settings = pattern->GetSettings();
    const SD_PATTERN_STATIC_PARAMETERS parameters = pattern->GetStaticParameters();
    std::vector<unsigned char> bytes;
    SDByteWriter w(bytes);
    const std::size_t header = w.header(classId, version);
    w.u8(record.lockAllowed);
    w.u16(record.maxSpeed);
    for (std::uint8_t b : {record.needlePositioningAllowed, record.glidePlate, record.presserFoot, record.topFeeder,
                           record.stabilizer, record.wingNeedle, record.lockBegin, record.lockEnd})
        w.u8(b);
    w.u32(record.numberOfRepetitions);
    w.u8(record.threadTension);
    w.u8(static_cast<std::uint8_t>(record.lengthBalance));
    w.i32(record.startOffsetY);
    for (std::uint8_t b : {record.taperingBeginShape, record.taperingEndShape, record.taperingBeginAngle,
                           record.taperingEndAngle, static_cast<std::uint8_t>(record.widthBalance), record.widthBaseline})
        w.u8(b);
    writeScaling(w, record.length);
    writeScaling(w, record.width);
    if (kind == OpKind::ButtonHole) {
        w.u8((pattern->GetRecommendations().flags & SD_RECOMMEND_INLAY_THREAD) ? 1 : 0);
        w.u16(buttonHole->GetSlitLowerSizeFactor() / kSlitFactorScale);
        w.u16(buttonHole->GetSlitUpperSizeFactor() / kSlitFactorScale);
    }
    // A version 1 button-hole record has no density bytes. deserializeOP computes the same
    // condition, and the two must stay alike or the later fields shift by three bytes.
    const bool densityNow = kind == OpKind::Density || (kind == OpKind::ButtonHole && version >= 2);
    if (densityNow) {
        w.u8(parameters.densityMin);
        w.u8(settings.density);
        w.u8(parameters.densityMax);
    }
    if (version >= 2) {
        w.u8(settings.presserFootPressure);
        w.u8(static_cast<std::uint8_t>(settings.feedTeethLowered));
    }
    if (version >= 3) {
        w.u16(parameters.trailing);
        w.i32(settings.threadPortion);
    }
    w.patch(header);
    return SDF_SPxParser::writeBytes(file, bytes);
}

bool deserializeOP(ifcVFile* file, std::uint8_t version, std::uint32_t size, ifcSDPatternCreate* pattern, OpKind kind)
{
    std::vector<unsigned char> body;
    if (!SDF_SPxParser::readRecordBody(file, size, body)) return false;
    ifcSDButtonHolePatternCreate* buttonHole = kind == OpKind::ButtonHole ? buttonHoleCreateOf(pattern) : nullptr;
    if (!pattern || (kind == OpKind::ButtonHole && !buttonHole)) return false;
    SDByteReader r(body.data(), body.size());
    SDF_SPxParser::SDF_SPX_OP001_V1 record;
    std::uint8_t inlay = 0, densityMin = 0, density = 0, densityMax = 0, pressure = 0, feedTeeth = 0;
    std::uint16_t lower = 0, upper = 0, trailing = 0;
    int threadPortion = 0;
    if (!SDF_SPxParser::deserializeOP001v01(r, record)) return false;
    if (kind == OpKind::ButtonHole && (!r.u8(inlay) || !r.u16(lower) || !r.u16(upper))) return false;
    const bool densityNow = kind == OpKind::Density || (kind == OpKind::ButtonHole && version >= 2);
    if (densityNow && (!r.u8(densityMin) || !r.u8(density) || !r.u8(densityMax))) return false;
    if (version >= 2 && (!r.u8(pressure) || !r.u8(feedTeeth))) return false;
    if (version >= 3 && (!r.u16(trailing) || !r.i32(threadPortion))) return false;

    // Comes after all the reads, so a short record changes nothing, and before the getters below:
    // it stores changed settings, parameters and recommendations, and copies fetched earlier would
    // overwrite them with the old values.
    if (!SDF_SPxParser::setPattern(record, pattern)) return false;
    if (kind == OpKind::ButtonHole) {
        SD_SEW_RECOMMENDATIONS recommendations = pattern->GetRecommendations();
        setFlag(recommendations.flags, SD_RECOMMEND_INLAY_THREAD, inlay != 0);
        pattern->SetRecommendations(recommendations);
        buttonHole->SetSlitLowerSizeFactor(lower * kSlitFactorScale);
        buttonHole->SetSlitUpperSizeFactor(upper * kSlitFactorScale);
    }
    SD_SETTING settings = pattern->GetSettings();
    SD_PATTERN_STATIC_PARAMETERS parameters = pattern->GetStaticParameters();
    if (densityNow) {
        parameters.densityMin = densityMin;
        settings.density = density;
        parameters.densityMax = densityMax;
    }
    if (version >= 2) {
        settings.presserFootPressure = pressure;
        settings.feedTeethLowered = feedTeeth;
    }
    if (version >= 3) {
        parameters.trailing = trailing;
        settings.threadPortion = threadPortion;
    }
    pattern->SetStaticParameters(parameters);
    pattern->SetSettings(settings);
    return true;
}
} // namespace

// Code 1 gives foot 0 and code 12 gives foot 11; 0, 13 and other codes outside the range give
// kNoFoot, so an unknown foot loads without an error.
SD_P_FOOT_TYPE SDF_SPxParser::getSDPresserfoot(SDF_SPX_PRESSERFOOT_TYPE code)
{
    const int c = static_cast<int>(code);
    return static_cast<SD_P_FOOT_TYPE>(c >= 1 && c <= kFootCodes ? c - 1 : kNoFoot);
}

// The inverse: foot 0 is written as 1 and foot 11 as 12. kNoFoot and values out of range become 0,
// so an unknown code from a file is not preserved on saving.
SDF_SPxParser::SDF_SPX_PRESSERFOOT_TYPE SDF_SPxParser::getSPxPresserfoot(SD_P_FOOT_TYPE foot)
{
    const int f = static_cast<int>(foot);
    return static_cast<SDF_SPX_PRESSERFOOT_TYPE>(f >= 0 && f < kNoFoot ? f + 1 : 0);
}

bool SDF_SPxParser::setUS001(ifcSDPattern* pattern, SDF_SPX_US001_V1& r)
{
    if (!pattern) return false;
    const SD_SETTING user = pattern->GetUserSettings();
    r.maxNumberOfRepetitions = user.maxNumberOfRepetitions;
    r.needleStartPos = user.needleStartPos;
    r.startOffsetY = user.startOffsetY;
    r.taperingBeginShape = static_cast<std::uint8_t>(user.taperingBeginShape);
    r.taperingEndShape = static_cast<std::uint8_t>(user.taperingEndShape);
    r.taperingBeginAngle = user.taperingBeginAngle;
    r.taperingEndAngle = user.taperingEndAngle;
    r.threadTension = static_cast<std::int8_t>(user.threadTension);
    r.length = user.length;
    r.width = user.width;
    r.widthBaseline = static_cast<std::uint8_t>(pattern->GetStaticParameters().widthBaseline);
    r.lengthMirrored = static_cast<std::uint8_t>(user.lengthMirrored);
    r.widthMirrored = static_cast<std::uint8_t>(user.widthMirrored);
    r.lengthBalance = user.lengthBalance;
    r.widthBalance = user.widthBalance;
    return true;
}

// The version is a global read at the time of the call. It decides which optional fields
// serializeUS adds, so it must not change while a file is being written.
bool SDF_SPxParser::serializeUS001(ifcSDPattern* p, ifcVFile* f)
{
    return serializeUS(p, f, UsKind::Plain, SDF_SPX_CLASS_ID_US001, SDF_SPX_VERSION_US001);
}
bool SDF_SPxParser::serializeUS002(ifcSDPattern* p, ifcVFile* f)
{
    return serializeUS(p, f, UsKind::ButtonHole, SDF_SPX_CLASS_ID_US002, SDF_SPX_VERSION_US002);
}
bool SDF_SPxParser::serializeUS003(ifcSDPattern* p, ifcVFile* f)
{
    return serializeUS(p, f, UsKind::Density, SDF_SPX_CLASS_ID_US003, SDF_SPX_VERSION_US003);
}
// Reading goes by the version the caller passes in, not by the global used for writing, so the
// fields expected do not depend on the current save settings.
bool SDF_SPxParser::deserializeUS001(ifcVFile* f, std::uint8_t v, std::uint32_t s, ifcSDPatternCreate* p)
{
    return deserializeUS(f, v, s, p, UsKind::Plain);
}
bool SDF_SPxParser::deserializeUS002(ifcVFile* f, std::uint8_t v, std::uint32_t s, ifcSDPatternCreate* p)
{
    return deserializeUS(f, v, s, p, UsKind::ButtonHole);
}
bool SDF_SPxParser::deserializeUS003(ifcVFile* f, std::uint8_t v, std::uint32_t s, ifcSDPatternCreate* p)
{
    return deserializeUS(f, v, s, p, UsKind::Density);
}

// Fills the part all three OP classes share. It works on a local record and moves it to r at the
// end, so r keeps its content when the pattern is null, its scale is not in micrometres or a table
// has too many steps.
bool SDF_SPxParser::setOP001(ifcSDPattern* pattern, SDF_SPX_OP001_V1& r)
{
    if (!pattern) return false;
    const SD_SCALE_SETTINGS scale = pattern->GetScaleSettings();
    if (scale.scaleKind != SD_SCALE_KIND_MICROMETRES) return false;
    SDF_SPX_OP001_V1 out;
    if (!fillScaling(out.length, scale.lengthStepCount, scale.lengthRangeLimits, scale.lengthSteps, scale.lengthMin,
                     scale.lengthDefault, scale.lengthMax) ||
        !fillScaling(out.width, scale.widthStepCount, scale.widthRangeLimits, scale.widthSteps, scale.widthMin,
                     scale.widthDefault, scale.widthMax))
        return false;
    const SD_PATTERN_STATIC_PARAMETERS parameters = pattern->GetStaticParameters();
    const SD_SEW_RECOMMENDATIONS recommendations = pattern->GetRecommendations();
    const SD_SETTING settings = pattern->GetSettings();
    // lockAllowed only tells mode 0 from the rest; modes 2 to 4 are folded into lockBegin and
    // lockEnd, each 0 for none or 1 + lockType. Mode 3 with type 1 gives begin 0 and end 2, which
    // setPattern turns back into mode 3, type 1. Mode 1 leaves both at 0.
    out.lockAllowed = parameters.lockMode != 0 ? 1 : 0;
    if (parameters.lockType <= 1) {
        const std::uint8_t lock = static_cast<std::uint8_t>(1 + parameters.lockType);
        switch (parameters.lockMode) {
        case 2: out.lockBegin = lock; break;
        case 3: out.lockEnd = lock; break;
        case 4: out.lockBegin = out.lockEnd = lock; break;
        default: break;
        }
    }
    // The record uses 0 for unlimited speed, and setPattern maps 0 back to the model's constant.
    out.maxSpeed = parameters.maxSpeed == SD_SPEED_UNLIMITED ? 0 : parameters.maxSpeed;
    out.needlePositioningAllowed = static_cast<std::uint8_t>(parameters.needlePositioningAllowed);
    out.glidePlate = (recommendations.flags & SD_RECOMMEND_GLIDE_PLATE) ? 1 : 0;
    out.presserFoot = getSPxPresserfoot(recommendations.presserFoot);
    // The model's flag says there is no feeder while the record says there is one, so the value is
    // inverted here and again in setPattern.
    out.topFeeder = (recommendations.flags & SD_RECOMMEND_NO_TOP_FEEDER) ? 0 : 1;
    out.stabilizer = (recommendations.flags & SD_RECOMMEND_STABILIZER) ? 1 : 0;
    out.wingNeedle = recommendations.needleType == kWingNeedle ? 1 : 0;
    out.numberOfRepetitions = settings.maxNumberOfRepetitions;
    out.threadTension = settings.threadTension;
    out.lengthBalance = settings.lengthBalance;
    out.startOffsetY = settings.startOffsetY;
    out.taperingBeginShape = static_cast<std::uint8_t>(settings.taperingBeginShape);
    out.taperingEndShape = static_cast<std::uint8_t>(settings.taperingEndShape);
    out.taperingBeginAngle = settings.taperingBeginAngle;
    out.taperingEndAngle = settings.taperingEndAngle;
    out.widthBalance = settings.widthBalance;
    out.widthBaseline = static_cast<std::uint8_t>(parameters.widthBaseline);
    r = std::move(out);
    return true;
}

// Reads the fixed fields and both tables; a table with too many steps fails the whole chain. The
// fields of the kind and version that follow stay in r for deserializeOP.
bool SDF_SPxParser::deserializeOP001v01(SDByteReader& r, SDF_SPX_OP001_V1& v)
{
    return r.u8(v.lockAllowed) && r.u16(v.maxSpeed) && r.u8(v.needlePositioningAllowed) && r.u8(v.glidePlate) &&
           r.u8(v.presserFoot) && r.u8(v.topFeeder) && r.u8(v.stabilizer) && r.u8(v.wingNeedle) &&
           r.u8(v.lockBegin) && r.u8(v.lockEnd) && r.u32(v.numberOfRepetitions) && r.u8(v.threadTension) &&
           r.s8(v.lengthBalance) && r.i32(v.startOffsetY) && r.u8(v.taperingBeginShape) &&
           r.u8(v.taperingEndShape) && r.u8(v.taperingBeginAngle) && r.u8(v.taperingEndAngle) &&
           r.s8(v.widthBalance) && r.u8(v.widthBaseline) && readScaling(r, v.length) && readScaling(r, v.width);
}

// Applies the shared OP fields. It edits copies of four structures and stores them at the end, so
// a false return means the pattern has not been changed.
bool SDF_SPxParser::setPattern(SDF_SPX_OP001_V1 const& v, ifcSDPatternCreate* pattern)
{
    if (!pattern) return false;
    SD_SCALE_SETTINGS scale = pattern->GetScaleSettings();
    if (scale.scaleKind != SD_SCALE_KIND_MICROMETRES) return false;
    // The std::copy calls further down write into the arrays of scale without a bound of their
    // own, so the sizes are checked here even though readScaling already limits them for records
    // from a file.
    if (v.length.steps.size() > SD_SCALE_STEPS_MAX || v.width.steps.size() > SD_SCALE_STEPS_MAX ||
        v.length.bounds.size() != v.length.steps.size() + 1 || v.width.bounds.size() != v.width.steps.size() + 1)
        return false;
    SD_SEW_RECOMMENDATIONS recommendations = pattern->GetRecommendations();
    SD_SETTING settings = pattern->GetSettings();
    SD_PATTERN_STATIC_PARAMETERS parameters = pattern->GetStaticParameters();

    parameters.maxSpeed = v.maxSpeed == 0 ? SD_SPEED_UNLIMITED : v.maxSpeed;
    parameters.needlePositioningAllowed = v.needlePositioningAllowed;
    // Rebuilds mode and type from three bytes: not allowed is mode 0, allowed without begin or end
    // is 1, begin only is 2, end only is 3, both is 4. A stored 2 means type 1, other nonzero
    // values mean type 0. With both ends set, lockBegin alone decides, as the model has a single
    // type.
    if (!v.lockAllowed) {
        parameters.lockMode = 0;
        parameters.lockType = 0;
    } else if (!v.lockBegin && !v.lockEnd) {
        parameters.lockMode = 1;
        parameters.lockType = 0;
    } else if (!v.lockEnd) {
        parameters.lockMode = 2;
        parameters.lockType = v.lockBegin == 2 ? 1 : 0;
    } else if (!v.lockBegin) {
        parameters.lockMode = 3;
        parameters.lockType = v.lockEnd == 2 ? 1 : 0;
    } else {
        parameters.lockMode = 4;
        parameters.lockType = v.lockBegin == 2 ? 1 : 0;
    }
    parameters.widthBaseline = widthBaselineOf(v.widthBaseline);

    setFlag(recommendations.flags, SD_RECOMMEND_GLIDE_PLATE, v.glidePlate != 0);
    recommendations.presserFoot = getSDPresserfoot(static_cast<SDF_SPX_PRESSERFOOT_TYPE>(v.presserFoot));
    setFlag(recommendations.flags, SD_RECOMMEND_NO_TOP_FEEDER, v.topFeeder == 0);
    setFlag(recommendations.flags, SD_RECOMMEND_STABILIZER, v.stabilizer != 0);
    // A 0 does not say which other needle is meant, so in that case the pattern's needle type
    // stays as it is.
    if (v.wingNeedle) recommendations.needleType = kWingNeedle;

    settings.maxNumberOfRepetitions = v.numberOfRepetitions;
    settings.threadTension = v.threadTension;
    settings.lengthBalance = v.lengthBalance;
    settings.startOffsetY = v.startOffsetY;
    settings.taperingBeginShape = static_cast<SD_TAPERING_SHAPE_TYPE>(v.taperingBeginShape);
    settings.taperingEndShape = static_cast<SD_TAPERING_SHAPE_TYPE>(v.taperingEndShape);
    settings.taperingBeginAngle = v.taperingBeginAngle;
    settings.taperingEndAngle = v.taperingEndAngle;
    settings.widthBalance = v.widthBalance;

    scale.lengthMin = v.length.minimum;
    scale.lengthDefault = v.length.defaultValue;
    scale.lengthMax = v.length.maximum;
    scale.lengthStepCount = static_cast<unsigned char>(v.length.steps.size());
    std::copy(v.length.bounds.begin(), v.length.bounds.end(), scale.lengthRangeLimits);
    std::copy(v.length.steps.begin(), v.length.steps.end(), scale.lengthSteps);
    scale.widthMin = v.width.minimum;
    scale.widthDefault = v.width.defaultValue;
    scale.widthMax = v.width.maximum;
    scale.widthStepCount = static_cast<unsigned char>(v.width.steps.size());
    std::copy(v.width.bounds.begin(), v.width.bounds.end(), scale.widthRangeLimits);
    std::copy(v.width.steps.begin(), v.width.steps.end(), scale.widthSteps);

    pattern->SetRecommendations(recommendations);
    pattern->SetScaleSettings(scale);
    pattern->SetSettings(settings);
    pattern->SetStaticParameters(parameters);
    return true;
}

// The three writers differ only in kind, class id and version. A new field goes into serializeOP
// and deserializeOP, at the same place and under the same condition.
bool SDF_SPxParser::serializeOP001(ifcSDPattern* p, ifcVFile* f)
{
    return serializeOP(p, f, OpKind::Plain, SDF_SPX_CLASS_ID_OP001, SDF_SPX_VERSION_OP001);
}
bool SDF_SPxParser::serializeOP002(ifcSDPattern* p, ifcVFile* f)
{
    return serializeOP(p, f, OpKind::ButtonHole, SDF_SPX_CLASS_ID_OP002, SDF_SPX_VERSION_OP002);
}
bool SDF_SPxParser::serializeOP003(ifcSDPattern* p, ifcVFile* f)
{
    return serializeOP(p, f, OpKind::Density, SDF_SPX_CLASS_ID_OP003, SDF_SPX_VERSION_OP003);
}
bool SDF_SPxParser::deserializeOP001(ifcVFile* f, std::uint8_t v, std::uint32_t s, ifcSDPatternCreate* p)
{
    return deserializeOP(f, v, s, p, OpKind::Plain);
}
bool SDF_SPxParser::deserializeOP002(ifcVFile* f, std::uint8_t v, std::uint32_t s, ifcSDPatternCreate* p)
{
    return deserializeOP(f, v, s, p, OpKind::ButtonHole);
}
bool SDF_SPxParser::deserializeOP003(ifcVFile* f, std::uint8_t v, std::uint32_t s, ifcSDPatternCreate* p)
{
    return deserializeOP(f, v, s, p, OpKind::Density);
}
