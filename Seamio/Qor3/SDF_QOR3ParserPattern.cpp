/*
 * Writes a sewing pattern as a framed record and rebuilds a pattern from the body of one. The body
 * runs from fabric-dependent records through fabric-independent ones, an optional extra pair and
 * an optional user sew scale to the numbered stitch-data blocks. readSettingsStages notes in an
 * SDF_QOR3_SELECTION which records belong to the written fabric, and readStitchDataSets uses it to
 * pick one block. The stages pass values on through the pattern itself: raw length and width bytes
 * from the first are scaled by denominators that arrive in the second, so their order is fixed.
 * The pattern ends up in the caller's list or in a design of its own.
 */
#include "Seamio/Qor3/SDF_QOR3ParserPattern.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <memory>

#include "Seamio/Interfaces/ifcSDCompositeDesign.h"
#include "Seamio/Interfaces/ifcSDDesignCreate.h"
#include "Seamio/Interfaces/ifcSDFontCharacterPattern.h"
#include "Seamio/Interfaces/ifcSDFontCharacterPatternCreate.h"
#include "Seamio/Interfaces/ifcSDNormalPattern.h"
#include "Seamio/Interfaces/ifcSDNormalPatternCreate.h"
#include "Seamio/Interfaces/ifcSDNormalPatternFactory.h"
#include "Seamio/Interfaces/ifcSDPattern.h"
#include "Seamio/Interfaces/ifcSDPatternDesign.h"
#include "Seamio/Interfaces/ifcSDPatternDesignFactory.h"
#include "Seamio/Interfaces/ifcSDThread.h"
#include "Seamio/Interfaces/ifcSDThreadColour.h"
#include "Seamio/PatternModel/SDC_ChunkConverter.h"
#include "Seamio/PatternModel/SDC_Thread.h"
#include "Seamio/Qor3/SDF_QOR3Format.h"
#include "Seamio/Qor3/SDF_QOR3Version.h"
#include "Seamio/Services/FloatingPointUtility.h"
#include "Seamio/Services/ifcVFile.h"
#include "Seamio/Spx/SDF_SPxFormat.h"

namespace {
// The fabric the writer stores and the one the reader looks for; if the two differed, no record
// would be selected.
constexpr SD_FABRIC kWrittenFabric = 1;
constexpr std::uint8_t kScaleMinimum = 0;
constexpr float kMillion = 1000000.0f;
constexpr unsigned kWingNeedle = 4;
constexpr int kNeedleStartStep = 5;
constexpr std::uint8_t kLastFabric = 7;
constexpr std::uint8_t kLastPresserFoot = 10;
// Six bytes follow the size of this class's stitch-data block.
constexpr std::uint32_t kBlockFieldsAfterSize = 6;

bool bit(std::uint8_t flags, int n) { return (flags >> n) & 1; }

// Rounds half away from zero and holds the result to the int range, so ratios
// a writer capped cannot overflow when they are multiplied back.
int clampedInt(double v)
{
    // NaN compares false with both limits, so clamp would pass it on to a cast with an undefined
    // result.
    if (std::isnan(v)) return 0;
    const double r = v > 0 ? std::floor(v + 0.5) : std::ceil(v - 0.5);
    return static_cast<int>(std::clamp(r, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

// The largest ratio whose product with a million still fits an int.
constexpr float kMaxRatio = static_cast<float>(INT_MAX / 1000000);

} // namespace

std::uint8_t SDF_QOR3ParserPattern::compBools(int b0, int b1, int b2, int b3, int b4, int b5, int b6, int b7)
{
    // The lowest bit of each argument counts and b0 lands in bit 0, so (1, 0, 1, 0, 0, 0, 0, 0)
    // gives 5. An argument of 2 would count as clear, which is why callers pass comparisons.
    const int bits[8] = {b0, b1, b2, b3, b4, b5, b6, b7};
    std::uint8_t out = 0;
    for (int i = 0; i < 8; ++i) out |= static_cast<std::uint8_t>((bits[i] & 1) << i);
    return out;
}

// Bytes 0 to 7 stand for themselves and others become -1. The overload below writes an
// out-of-range fabric as 255, which reads back as -1.
SD_FABRIC SDF_QOR3ParserPattern::convertFabric(std::uint8_t byte) { return byte <= kLastFabric ? byte : -1; }
std::uint8_t SDF_QOR3ParserPattern::convertFabric(SD_FABRIC fabric)
{
    return fabric >= 0 && fabric <= kLastFabric ? static_cast<std::uint8_t>(fabric) : 255;
}
// Out-of-range feet become 255 in both directions, so an unknown foot stays unknown after a round
// trip.
std::uint8_t SDF_QOR3ParserPattern::convertPresserFoot(SD_P_FOOT_TYPE foot)
{
    return foot >= 0 && foot <= kLastPresserFoot ? static_cast<std::uint8_t>(foot) : 255;
}
SD_P_FOOT_TYPE SDF_QOR3ParserPattern::convertPresserFoot(std::uint8_t byte)
{
    return static_cast<SD_P_FOOT_TYPE>(byte <= kLastPresserFoot ? byte : 255);
}

std::uint8_t SDF_QOR3ParserPattern::scaleByte(unsigned int value, unsigned int maximum)
{
    // A zero maximum has no ratio and takes the cap of 255, the same as a result too large for the
    // byte.
    if (maximum == 0) return 255;
    // Widened before the multiplication so that a large value cannot overflow. The division
    // truncates, and a value equal to the maximum gives the denominator itself.
    const unsigned long long q = static_cast<unsigned long long>(value) * s_cSewScaleDenom / maximum;
    return q > 255 ? 255 : static_cast<std::uint8_t>(q);
}

void SDF_QOR3ParserPattern::getStitchData(ifcSDPattern* pattern, SD_STITCH_DATA& data)
{
    ifcSDNormalPattern* normal = pattern ? pattern->GetNormalPatternIfc() : nullptr;
    ifcSDFontCharacterPattern* character = pattern ? pattern->GetFontCharacterPatternIfc() : nullptr;
    // Exactly one of the two interfaces has to answer. Otherwise the data is marked as having no
    // container, and its resolution of 1 keeps a later division by it valid.
    if (normal && !character) {
        data = normal->GetStitchdata();
    } else if (character && !normal) {
        data = character->GetStitchdata();
    } else {
        data = SD_STITCH_DATA();
        data.containerType = SD_STITCH_DATA_NONE;
        data.resolutionX = data.resolutionY = data.resolutionZ = 1;
    }
}

bool SDF_QOR3ParserPattern::writeFloat(ifcVFile* file, float value)
{
    if (!file) return false;
    char text[64];
    // The sign is dropped and six decimals are written regardless of locale, then the trailing
    // zeros go: 0.5 passes through "0.500000" to "0.5", stored as the length 3 and three
    // characters. Values that round to zero become a single zero byte with no text.
    const auto [end, ec] = std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::fixed, 6);
    if (ec != std::errc()) return false;
    std::string s(text, end);
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    if (s == "0" || s.empty()) return file->Write(static_cast<unsigned char>(0)) == 1;
    if (s.size() > 255) return false;
    return file->Write(static_cast<unsigned char>(s.size())) == 1 &&
           file->Write(reinterpret_cast<unsigned char*>(s.data()), static_cast<unsigned>(s.size())) == s.size();
}

bool SDF_QOR3ParserPattern::readFloat(ifcVFile* file, float& value)
{
    std::uint8_t n = 0;
    if (!QOR3Read_u8(file, n, "Float text length")) return false;
    if (n == 0) {
        value = 0.0f;
        return true;
    }
    char text[256];
    if (file->Read(reinterpret_cast<unsigned char*>(text), n) != n) return false;
    // locale-free, as the writer
    const auto [end, ec] = std::from_chars(text, text + n, value, std::chars_format::general);
    // Characters after a leading number are tolerated; a text that does not start with a number,
    // or whose number is out of range, fails.
    return ec == std::errc() && end != text;
}

bool SDF_QOR3ParserPattern::serializestitchCoord(ifcVFile*) { return true; }

bool SDF_QOR3ParserPattern::serializeFabricDep(ifcVFile* file, const SDF_QOR3_FABRIC_DEPENDENT& record,
                                               const SD_SCALE_SETTINGS& scale, int lengthMirrorable, int widthMirrorable)
{
    const SD_SETTING& s = record.settings;
    const SD_SEW_RECOMMENDATIONS& r = record.recommendations;
    // Bits 2 to 5 are taken up again by deserialize; bits 0 and 1, the mirrorable ones, are
    // written but not read there.
    const std::uint8_t flags =
        compBools(lengthMirrorable, widthMirrorable, s.feedTeethLowered == 1, (r.flags & SD_RECOMMEND_STABILIZER) != 0,
                  r.needleType == kWingNeedle, (r.flags & SD_RECOMMEND_GLIDE_PLATE) != 0, 0, 0);
    // The order has to match the indexes b[0] to b[9] in deserialize.
    const unsigned char bytes[10] = {convertFabric(record.fabric),
                                     record.fabricIndependentIndex,
                                     record.stitchDataIndex,
                                     s.density,
                                     scaleByte(scale.lengthDefault, scale.lengthMax),
                                     scaleByte(scale.widthDefault, scale.widthMax),
                                     convertPresserFoot(r.presserFoot),
                                     s.presserFootPressure,
                                     s.threadTension,
                                     flags};
    return file && file->Write(const_cast<unsigned char*>(bytes), 10) == 10;
}

bool SDF_QOR3ParserPattern::deserialize(ifcVFile* file, std::uint8_t, SDF_QOR3_FABRIC_DEPENDENT& record)
{
    unsigned char b[10];
    if (!file || file->Read(b, 10) != 10) return false;
    record.fabric = convertFabric(static_cast<std::uint8_t>(b[0]));
    record.fabricIndependentIndex = b[1];
    record.stitchDataIndex = b[2];
    record.settings.density = b[3];
    // Length and width are still raw scale bytes at this point; the fabric-independent record
    // brings the denominators that turn them into millionths.
    record.settings.length = b[4];
    record.settings.width = b[5];
    record.recommendations.presserFoot = convertPresserFoot(static_cast<std::uint8_t>(b[6]));
    record.settings.presserFootPressure = b[7];
    record.settings.threadTension = b[8];
    const std::uint8_t flags = b[9];
    record.settings.feedTeethLowered = bit(flags, 2) ? 1 : 0;
    // Changes the bits of one mask and keeps the other recommendations the record came in with.
    auto setFlag = [&](unsigned short mask, bool on) {
        record.recommendations.flags = static_cast<unsigned short>(on ? record.recommendations.flags | mask
                                                                      : record.recommendations.flags & ~mask);
    };
    setFlag(SD_RECOMMEND_STABILIZER, bit(flags, 3));
    setFlag(SD_RECOMMEND_GLIDE_PLATE, bit(flags, 5));
    // A clear bit leaves the needle type as it was, since the record has no other needle to name.
    if (bit(flags, 4)) record.recommendations.needleType = kWingNeedle;
    return true;
}

bool SDF_QOR3ParserPattern::deserializeFabricDep(ifcVFile* file, std::uint8_t version, SD_FABRIC fabric,
                                                 SDF_QOR3_FABRIC_DEPENDENT& record, ifcSDPatternCreate* pattern)
{
    // Seeded from the pattern so that settings the ten bytes do not cover keep their values when
    // the record is stored back.
    if (pattern) {
        record.recommendations = pattern->GetRecommendations();
        record.settings = pattern->GetSettings();
    }
    if (!deserialize(file, version, record)) return false;
    // A record for another fabric is read just to get past it and leaves the pattern alone.
    if (pattern && record.fabric == fabric) {
        pattern->SetRecommendations(record.recommendations);
        pattern->SetSettings(record.settings);
    }
    return true;
}

bool SDF_QOR3ParserPattern::serializeFabricIndep(ifcVFile* file, const SDF_QOR3_FABRIC_INDEPENDENT& record, int xResolution)
{
    if (!file || !writeThread(file, record.thread)) return false;
    const SD_SETTING& s = record.settings;
    // Stitch units in a signed byte, held to its range so they read back as written.
    int needle = 127;
    // At a resolution of 100 a needle start of 500 is stored as 5, and scaleNeedleStart multiplies
    // it back by the block's resolution. A resolution of zero cannot divide and leaves 127.
    if (xResolution != 0) needle = std::clamp(s.needleStartPos / xResolution, -128, 127);
    const std::uint8_t flags = compBools(0, s.lengthMirrored == 1, s.widthMirrored == 1, 0, 0,
                                         s.maxNumberOfRepetitions == 1, 0, 0);
    // Two denominators, two maxima and two minima. With maximum equal to denominator, the reader
    // arrives at a largest scale of exactly one million, and the smallest is 0.
    const unsigned char scales[6] = {s_cSewScaleDenom, s_cSewScaleDenom, s_cSewScaleDenom, s_cSewScaleDenom,
                                     kScaleMinimum, kScaleMinimum};
    bool ok = file->Write(const_cast<unsigned char*>(scales), 6) == 6 && file->Write(static_cast<char>(needle)) == 1 &&
              file->Write(static_cast<unsigned short>(record.staticParameters.maxSpeed)) == 2 &&
              file->Write(static_cast<unsigned char>(1)) == 1 && file->Write(static_cast<char>(s.lengthBalance)) == 1 &&
              file->Write(static_cast<unsigned char>(0)) == 1 &&
              file->Write(static_cast<unsigned char>(record.staticParameters.widthBaseline & 0xFF)) == 1 &&
              file->Write(static_cast<unsigned char>(flags)) == 1 && file->Write(static_cast<unsigned char>(0)) == 1;
    // The seven extra bytes exist from version 1 on. The reader decides by the version it is
    // given, so the frame's version and this test have to come from the same source.
    if (ok && SDF_QOR3Version::GetCurrentVersion(getClassId()) != 0) {
        const unsigned char tail[7] = {compBools(0, (record.recommendations.flags & SD_RECOMMEND_NO_TOP_FEEDER) != 0, 0, 0, 0, 0, 0, 0),
                                       0, 0, 0, 0, 0, 0};
        ok = file->Write(const_cast<unsigned char*>(tail), 7) == 7;
    }
    return ok;
}

bool SDF_QOR3ParserPattern::deserialize(ifcVFile* file, std::uint8_t version, SDF_QOR3_FABRIC_INDEPENDENT& record)
{
    if (!readThread(file, version, record.thread)) return false;
    unsigned char scales[6];
    if (file->Read(scales, 6) != 6) return false;
    // a and b are the denominators for length and width, c and d the maxima, e and f the minima,
    // all turned into millionths below. With a = 100, c = 100 and a raw length of 50, the maximum
    // is 1000000, the step 10000 and the default 500000.
    const float a = scales[0], b = scales[1], c = scales[2], d = scales[3], e = scales[4], f = scales[5];
    // A zero denominator has no scale to rebuild.
    if (a == 0 || b == 0) return false;
    SD_SCALE_SETTINGS& scale = record.scaleSettings;
    SD_SETTING& s = record.settings;
    // Copied before s.length and s.width are overwritten, because the default scale and the
    // setting are both worked out from the raw bytes.
    const double length = static_cast<double>(s.length);
    const double width = static_cast<double>(s.width);
    scale.scaleKind = SD_SCALE_KIND_RELATIVE;
    scale.lengthStepCount = 1;
    scale.lengthRangeLimits[0] = static_cast<unsigned>(clampedInt(e * kMillion / a));
    scale.lengthRangeLimits[1] = static_cast<unsigned>(clampedInt(c * kMillion / a));
    scale.lengthSteps[0] = static_cast<unsigned>(clampedInt(kMillion / a));
    scale.lengthMin = scale.lengthRangeLimits[0];
    scale.lengthDefault = static_cast<unsigned>(clampedInt(length * kMillion / a));
    scale.lengthMax = scale.lengthRangeLimits[1];
    scale.widthStepCount = 1;
    scale.widthRangeLimits[0] = static_cast<unsigned>(clampedInt(f * kMillion / b));
    scale.widthRangeLimits[1] = static_cast<unsigned>(clampedInt(d * kMillion / b));
    scale.widthSteps[0] = static_cast<unsigned>(clampedInt(kMillion / b));
    scale.widthMin = scale.widthRangeLimits[0];
    scale.widthDefault = static_cast<unsigned>(clampedInt(width * kMillion / b));
    scale.widthMax = scale.widthRangeLimits[1];
    s.scaleKind = SD_SCALE_KIND_RELATIVE;
    s.length = static_cast<unsigned>(clampedInt(length * kMillion / a));
    s.width = static_cast<unsigned>(clampedInt(width * kMillion / b));

    std::int8_t needle = 0;
    std::uint16_t speed = 0;
    std::uint8_t skip = 0;
    std::int8_t balance = 0;
    std::uint8_t baseline = 0;
    std::uint8_t flags = 0;
    if (!QOR3Read_i8(file, needle, "Needle start") || !QOR3Read_u16(file, speed, "Max speed") ||
        !QOR3Read_u8(file, skip, "Reserved") || !QOR3Read_i8(file, balance, "Length balance") ||
        !QOR3Read_u8(file, skip, "Reserved") || !QOR3Read_u8(file, baseline, "Width baseline") ||
        !QOR3Read_u8(file, flags, "Flags") || !QOR3Read_u8(file, skip, "Reserved"))
        return false;
    // Still in stitch units: the resolution to multiply by is not known until the stitch data is
    // read. The speed read above is not stored, so the record keeps the maxSpeed it came in with.
    s.needleStartPos = needle;
    s.lengthBalance = balance;
    record.staticParameters.widthBaseline = baseline;
    s.lengthMirrored = bit(flags, 1) ? 1 : 0;
    s.widthMirrored = bit(flags, 2) ? 1 : 0;
    s.maxNumberOfRepetitions = bit(flags, 5) ? 1 : 0;
    // Version 0 records end before this point, so reading on would eat into the next part of the
    // body.
    if (version != 0) {
        std::uint8_t second = 0;
        if (!QOR3Read_u8(file, second, "Flags 2") || !QOR3Skip(file, 6)) return false;
        record.recommendations.flags = static_cast<unsigned short>(
            bit(second, 1) ? record.recommendations.flags | SD_RECOMMEND_NO_TOP_FEEDER
                           : record.recommendations.flags & ~SD_RECOMMEND_NO_TOP_FEEDER);
    }
    return true;
}

bool SDF_QOR3ParserPattern::deserializeFabricIndep(ifcVFile* file, std::uint8_t version, ifcSDPatternCreate* pattern)
{
    SDF_QOR3_FABRIC_INDEPENDENT record;
    // Without a pattern the record is parsed just to move the file past it. With one, the
    // pattern's values are the starting point, including the raw length and width left by the
    // fabric-dependent record.
    if (pattern) {
        record.recommendations = pattern->GetRecommendations();
        record.settings = pattern->GetSettings();
        record.scaleSettings = pattern->GetScaleSettings();
        record.staticParameters = pattern->GetStaticParameters();
    }
    if (!deserialize(file, version, record)) return false;
    if (!pattern) return true;
    // The thread has to exist before applyThreadInfo can fill it. Nothing in the pattern is
    // touched until the whole record has been read.
    pattern->CreateThread();
    pattern->SetRecommendations(record.recommendations);
    pattern->SetSettings(record.settings);
    pattern->SetScaleSettings(record.scaleSettings);
    pattern->SetStaticParameters(record.staticParameters);
    applyThreadInfo(pattern->GetThread(), record.thread);
    return true;
}

bool SDF_QOR3ParserPattern::serializeSewScale(ifcVFile* file, const SDF_QOR3_SEWSCALE& record)
{
    // Each ratio is followed by a zero, which writeFloat stores as one byte; the reader drops
    // both.
    return writeFloat(file, record.lengthRatio) && writeFloat(file, 0.0f) && writeFloat(file, record.widthRatio) &&
           writeFloat(file, 0.0f) && file->Write(static_cast<int>(record.scaledNeedleStart)) == 4;
}

bool SDF_QOR3ParserPattern::deserializeSewScale(ifcVFile* file, std::uint8_t, SDF_QOR3_SEWSCALE& record)
{
    float dropped = 0.0f;
    return readFloat(file, record.lengthRatio) && readFloat(file, dropped) && readFloat(file, record.widthRatio) &&
           readFloat(file, dropped) && QOR3Read_i32(file, record.scaledNeedleStart, "Scaled needle start");
}

bool SDF_QOR3ParserPattern::serializeStitchDataBase(ifcVFile* file, const SD_STITCH_DATA& data)
{
    if (!file) return false;
    // unsigned bytes here: up to 255 units per millimetre
    std::uint8_t ux = 0;
    std::uint8_t uy = 0;
    // The reader turns the byte back with 1000 / x, so 10 units per millimetre stand for a
    // resolution of 100. A resolution the byte cannot express fails the write.
    if (!unitsPerMillimetre(data.resolutionX, 255, ux) || !unitsPerMillimetre(data.resolutionY, 255, uy)) return false;
    const unsigned char tail[6] = {ux, uy, static_cast<unsigned char>((data.resolutionZ / 10) & 0xFF), 0, 0, 0};
    bool ok = file->Write(static_cast<unsigned short>(data.containerType)) == 2 &&
              file->Write(static_cast<unsigned char>(data.version)) == 1;
    file->Flush();
    // The stored size counts the six bytes behind it as well: 200 bytes of stitches are announced
    // as 206.
    return ok && file->Write(static_cast<unsigned int>(data.size + kBlockFieldsAfterSize)) == 4 &&
           file->Write(const_cast<unsigned char*>(tail), 6) == 6;
}

bool SDF_QOR3ParserPattern::serializeStitchData(ifcVFile* file, ifcSDPattern* pattern)
{
    SD_STITCH_DATA data;
    getStitchData(pattern, data);
    if (data.containerType == SD_STITCH_DATA_NONE) return true;
    std::unique_ptr<unsigned char[]> converted;
    // This container form has no type number in the file, so it is converted to the common form
    // first. converted owns the new buffer and keeps it alive until the payload is written.
    if (data.containerType == SD_STITCH_DATA_SDC001) {
        SD_STITCH_DATA common;
        SDC_ChunkConverter converter;
        if (!converter.copySDC001ToCommon(data, common)) return false;
        converted.reset(common.data);
        data = common;
    }
    // The leading 1 is the number of blocks, which readStitchDataSets reads first.
    if (file->Write(static_cast<unsigned char>(1)) != 1 || !serializeStitchDataBase(file, data)) return false;
    return data.size == 0 || file->Write(data.data, data.size) == data.size;
}

bool SDF_QOR3ParserPattern::deserializeStitchData(ifcVFile* file, std::uint8_t, SD_STITCH_DATA& data)
{
    std::uint16_t type = 0;
    std::uint8_t version = 0;
    std::uint32_t size = 0;
    std::uint8_t x = 0;
    std::uint8_t y = 0;
    std::uint8_t z = 0;
    // Two container types are known, 0 for the common form and 1 for the design form. The size has
    // to exceed the six bytes it includes, so a block without a payload is refused.
    if (!QOR3Read_u16(file, type, "Stitch data container type") || type > 1) return false;
    if (!QOR3Read_u8(file, version, "Stitch data container version") || !QOR3Read_u32(file, size, "Stitch data size") ||
        size <= kBlockFieldsAfterSize)
        return false;
    // A zero in X or Y is refused because the resolutions below are found by dividing by it.
    if (!QOR3Read_u8(file, x, "Stitch data resolution, X") || x == 0 || !QOR3Read_u8(file, y, "Stitch data resolution, Y") ||
        y == 0 || !QOR3Read_u8(file, z, "Stitch data resolution, Z") || !QOR3Skip(file, 3))
        return false;
    data = SD_STITCH_DATA();
    data.containerType = type == 1 ? SD_STITCH_DATA_DESIGN : SD_STITCH_DATA_COMMON;
    data.version = version;
    data.size = size - kBlockFieldsAfterSize;
    // Whole-number division: 10 gives 100 and 3 gives 333. The payload itself is left for the
    // caller, which has to check data.size before reading it.
    data.resolutionX = 1000 / x;
    data.resolutionY = 1000 / y;
    data.resolutionZ = z * 10;
    return true;
}

bool SDF_QOR3ParserPattern::Serialize(ifcVFile* file, ifcSDPattern* pattern)
{
    if (!file || !pattern) return false;
    SD_STITCH_DATA stitches;
    getStitchData(pattern, stitches);
    const std::uint32_t position = serializeDataHeader(file, getClassId(), SDF_QOR3Version::GetCurrentVersion(getClassId()));
    if (!position || !serializeClassFields(file, pattern)) return false;

    const SD_SETTING user = pattern->GetUserSettings();
    SDF_QOR3_FABRIC_DEPENDENT dependent;
    dependent.fabric = kWrittenFabric;
    dependent.settings = pattern->GetSettings();
    dependent.recommendations = pattern->GetRecommendations();
    // Mirroring twice returns the pattern to its state.
    const int lengthMirrorable = pattern->LengthMirror() == 1;
    const int widthMirrorable = pattern->WidthMirror() == 1;
    pattern->LengthMirror();
    pattern->WidthMirror();

    SDF_QOR3_FABRIC_INDEPENDENT independent;
    independent.thread = threadInfo(pattern->GetThread());
    independent.scaleSettings = pattern->GetScaleSettings();
    independent.staticParameters = pattern->GetStaticParameters();
    independent.recommendations = dependent.recommendations;
    independent.settings = dependent.settings;

    // The counts say one fabric-dependent and one fabric-independent record, and the closing zero
    // says that no extra pair follows.
    bool ok = file->Write(static_cast<unsigned char>(1)) == 1 &&
              serializeFabricDep(file, dependent, independent.scaleSettings, lengthMirrorable, widthMirrorable) &&
              file->Write(static_cast<unsigned char>(1)) == 1 &&
              serializeFabricIndep(file, independent, stitches.resolutionX) &&
              file->Write(static_cast<unsigned char>(0)) == 1;
    const SD_SETTING& s = dependent.settings;
    const SD_SCALE_SETTINGS& scale = independent.scaleSettings;
    // The sew scale is written just when the user's length, width or needle start differs from the
    // pattern's own settings.
    const bool sewScale = user.length != s.length || user.width != s.width || user.needleStartPos != s.needleStartPos;
    ok = ok && file->Write(static_cast<unsigned char>(sewScale ? 1 : 0)) == 1;
    if (ok && sewScale) {
        // Ratios held to what a reader can multiply back into an int.
        auto ratio = [](unsigned value, unsigned maximum, unsigned current) {
            // The cap is 2147, since 2148 millions no longer fit an int. Otherwise a user length
            // of 500000 over a maximum of 1000000 gives 0.5, which reads back as 500000.
            if (current == 0 || maximum == 0) return kMaxRatio;
            return std::min(static_cast<float>(value) / static_cast<float>(maximum), kMaxRatio);
        };
        SDF_QOR3_SEWSCALE record;
        record.lengthRatio = ratio(user.length, scale.lengthMax, s.length);
        record.widthRatio = ratio(user.width, scale.widthMax, s.width);
        // The needle start shrinks with the width and the reader divides it out again: 200 at half
        // the maximum width is stored as 100. The product is formed in 64 bits before it is
        // clamped.
        const long long scaled =
            scale.widthMax ? static_cast<long long>(user.needleStartPos) * user.width / scale.widthMax : 0;
        record.scaledNeedleStart = static_cast<std::int32_t>(std::clamp<long long>(scaled, INT_MIN, INT_MAX));
        ok = serializeSewScale(file, record);
    }
    ok = ok && serializeStitchData(file, pattern);
    return ok && updateSerializedDataHeader(file, position);
}

ifcSDPatternCreate* SDF_QOR3ParserPattern::createPattern(std::uint16_t sdType)
{
    ifcSDNormalPatternFactory* factory = ifcSDNormalPatternFactory::Instance();
    ifcSDPatternCreate* pattern = factory ? factory->Create() : nullptr;
    if (!pattern) return nullptr;
    // The parameters come back as a copy, so the type has to be set on the copy and stored again.
    // The caller owns the returned pattern.
    SD_PATTERN_STATIC_PARAMETERS parameters = pattern->GetStaticParameters();
    parameters.sdType = sdType;
    pattern->SetStaticParameters(parameters);
    return pattern;
}

bool SDF_QOR3ParserPattern::readSettingsStages(ifcVFile* file, std::uint8_t version, ifcSDPatternCreate* pattern,
                                               SDF_QOR3_SELECTION& selection)
{
    selection = SDF_QOR3_SELECTION();
    std::uint8_t count = 0;
    if (!QOR3Read_u8(file, count, "Number of fabric dependent records")) return false;
    for (unsigned i = 0; i < count; ++i) {
        SDF_QOR3_FABRIC_DEPENDENT record;
        if (!deserializeFabricDep(file, version, kWrittenFabric, record, pattern)) return false;
        // If several records name the written fabric, the last one wins, both for these indexes
        // and for the settings already stored in the pattern.
        if (record.fabric == kWrittenFabric) {
            selection.fabricIndependentIndex = record.fabricIndependentIndex;
            selection.stitchDataIndex = record.stitchDataIndex;
            selection.fabricFound = true;
        }
    }
    if (!QOR3Read_u8(file, count, "Number of fabric independent records")) return false;
    selection.fabricIndependentCount = count;
    // Records are numbered from 1. The one the selection names receives the pattern and the others
    // are read with null, so an index of 0 or one above the count applies none of them.
    for (unsigned i = 1; i <= count; ++i)
        if (!deserializeFabricIndep(file, version, i == selection.fabricIndependentIndex ? pattern : nullptr)) return false;

    std::uint8_t flag = 0;
    if (!QOR3Read_u8(file, flag, "Extra pair") || flag > 1) return false;
    // The extra pair is applied on top of the records chosen above, and the indexes inside it do
    // not change the selection.
    if (flag == 1) {
        SDF_QOR3_FABRIC_DEPENDENT record;
        if (!deserializeFabricDep(file, version, kWrittenFabric, record, pattern) ||
            !deserializeFabricIndep(file, version, pattern))
            return false;
    }
    if (!QOR3Read_u8(file, flag, "Sew scale") || flag > 1) return false;
    if (flag == 1) {
        SDF_QOR3_SEWSCALE record;
        // the needle start is divided by the width ratio
        if (!deserializeSewScale(file, version, record) || record.widthRatio == 0.0f) return false;
        SD_SETTING user = pattern->GetUserSettings();
        user.scaleKind = SD_SCALE_KIND_RELATIVE;
        user.length = static_cast<unsigned>(clampedInt(static_cast<double>(record.lengthRatio) * kMillion));
        user.width = static_cast<unsigned>(clampedInt(static_cast<double>(record.widthRatio) * kMillion));
        // Undoes the width scaling, then rounds to a multiple of five: a stored 51 at a ratio of
        // 0.5 gives 102, and 102 / 5 rounds to 20, so the needle start becomes 100.
        const int unscaled = clampedInt(record.scaledNeedleStart / static_cast<double>(record.widthRatio));
        user.needleStartPos = kNeedleStartStep * clampedInt(unscaled / static_cast<double>(kNeedleStartStep));
        pattern->SetUserSettings(user);
        // Tells readStitchDataSets to leave the needle start unscaled.
        selection.sewScaleApplied = true;
    }
    return true;
}

void SDF_QOR3ParserPattern::scaleNeedleStart(ifcSDPatternCreate* pattern, int resolutionX)
{
    SD_SETTING settings = pattern->GetSettings();
    // Fetched before SetSettings and stored again after it, so the user settings come out the same
    // whatever that call does to them. A needle start of 5 at a resolution of 100 becomes 500.
    const SD_SETTING user = pattern->GetUserSettings();
    settings.needleStartPos *= resolutionX;
    pattern->SetSettings(settings);
    pattern->SetUserSettings(user);
}

bool SDF_QOR3ParserPattern::readPattern(ifcVFile* file, std::uint8_t version, ifcSDPatternCreate* pattern)
{
    SDF_QOR3_SELECTION selection;
    unsigned sets = 0;
    bool selectedRead = false;
    // Passing false makes a record without stitch-data blocks fail. The number of sets and
    // selectedRead are not used here.
    return readSettingsStages(file, version, pattern, selection) &&
           readStitchDataSets(file, version, pattern, selection, false, sets, selectedRead);
}

bool SDF_QOR3ParserPattern::readStitchDataSets(ifcVFile* file, std::uint8_t version, ifcSDPatternCreate* pattern,
                                               const SDF_QOR3_SELECTION& selection, bool setsOptional, unsigned& sets,
                                               bool& selectedRead)
{
    selectedRead = false;
    std::uint8_t count = 0;
    if (!QOR3Read_u8(file, count, "Number of stitch data blocks")) return false;
    sets = count;
    if (count == 0) return setsOptional;
    // Blocks are numbered from 1 and follow one another without an index, so the unselected ones
    // have to be read in full to reach the next; their payload is freed at the end of each pass.
    for (unsigned i = 1; i <= count; ++i) {
        SD_STITCH_DATA data;
        if (!deserializeStitchData(file, version, data)) return false;
        // Bounded by the bytes the file still holds and by the library's chunk limit.
        if (data.size > QOR3BytesLeft(file) || data.size >= SDF_MaxStitchDataSize()) return false;
        std::unique_ptr<unsigned char[]> payload(new unsigned char[data.size]);
        if (file->Read(payload.get(), data.size) != data.size) return false;
        if (i != selection.stitchDataIndex) continue;
        if (!selection.sewScaleApplied) scaleNeedleStart(pattern, data.resolutionX);
        data.data = payload.get();
        ifcSDNormalPatternCreate* normal = pattern->GetNormalPatternCreateIfc();
        ifcSDFontCharacterPatternCreate* character = normal ? nullptr : pattern->GetFontCharacterPatternCreateIfc();
        // A normal pattern is tried first, then a font character. If neither takes the data,
        // payload still owns the buffer and frees it on return.
        if (!(normal ? normal->AddStitchdata(data) : character && character->AddStitchdata(data))) return false;
        payload.release();
        selectedRead = true;
    }
    return true;
}

// Serialize calls this hook right after the header, so fields a subclass writes stand in front of
// the first record count.
bool SDF_QOR3ParserPattern::serializeClassFields(ifcVFile*, ifcSDPattern*) { return true; }

bool SDF_QOR3ParserPattern::Deserialize(ifcVFile* file, std::uint8_t version, PatternList& patterns)
{
    if (!file) return false;
    ifcSDPatternCreate* pattern = createPattern(getClassId());
    if (!pattern) return false;
    // The pattern joins the list before it is read, so after a failed read the caller still finds
    // it there, partly filled, and has to dispose of it.
    patterns.push_back(pattern);
    return readPattern(file, version, pattern);
}

bool SDF_QOR3ParserPattern::Deserialize(ifcVFile* file, std::uint8_t version, ifcSDDesignCreate*& slot, ifcSDDesign*)
{
    if (!file) return false;
    ifcSDPatternDesignFactory* designs = ifcSDPatternDesignFactory::Instance();
    if (!designs || !ifcSDNormalPatternFactory::Instance()) return false;
    // Design and pattern are built completely before the slot is looked at, so a failed read
    // destroys both and leaves the slot as it was.
    std::unique_ptr<ifcSDDesignCreate> design(designs->Create());
    ifcSDPatternDesign* patternDesign = design ? design->GetPatternDesignIfc() : nullptr;
    if (!patternDesign) return false;
    std::unique_ptr<ifcSDPatternCreate> pattern(createPattern(getClassId()));
    if (!pattern || !readPattern(file, version, pattern.get())) return false;
    patternDesign->SetPattern(pattern.release());
    if (slot) {
        ifcSDCompositeDesign* composite = slot->GetCompositeDesignIfc();
        // A composite that holds designs keeps them and takes this one too;
        // any other design in the slot is not thrown away.
        if (!composite) return false;
        if (composite->GetNumChildren() != 0) {
            composite->AddChildDesign(design.release());
            return true;
        }
        // An empty composite is replaced: it is destroyed and the slot, passed by reference, is
        // pointed at the new design. Other pointers to the old composite are invalid afterwards.
        delete slot;
    }
    slot = design.release();
    return true;
}
