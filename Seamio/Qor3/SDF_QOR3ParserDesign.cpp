/*
 * Converts a design's placement, windows, scales, texts and flags to and from the BASE record, and
 * wraps the body a subclass writes in a record frame. Reading creates the subclass's design, lets
 * the subclass fill it, and then hands it to the slot or to the composite already there. The
 * linear transform is stored with rotation and mirroring factored out, so the reader needs mirror
 * flags, angle and matrix together to rebuild it. With a reference design, positions are stored
 * relative to it and turned back into absolute ones on reading. The writer, the reader and
 * skipBase share one field layout and have to change together.
 */
#include "Seamio/Qor3/SDF_QOR3ParserDesign.h"

#include <memory>

#include "Seamio/Interfaces/SDDesignSetting.h"
#include "Seamio/Interfaces/ifcSDCompositeDesign.h"
#include "Seamio/Interfaces/ifcSDDesignCreate.h"
#include "Seamio/PatternModel/SDLibraryLimits.h"
#include "Seamio/Qor3/Matrix_T.h"
#include "Seamio/Qor3/SDF_QOR3Format.h"
#include "Seamio/Qor3/SDF_QOR3Version.h"
#include "Seamio/Services/FloatingPointUtility.h"
#include "Seamio/Services/MathUtil.h"
#include "Seamio/Services/ifcVFile.h"
#include "Seamio/Spx/SDF_UnicodeText.h"
#include "Seamio/Storage/SDF_NestingGuard.h"

namespace {
// Bits of the mirror byte: a design mirrored both ways stores 3.
constexpr std::uint8_t kMirrorLength = 2;
constexpr std::uint8_t kMirrorWidth = 1;
constexpr std::uint8_t kDesignFlagAlways = 1;
constexpr std::uint8_t kDesignFlagSet = 2;
constexpr unsigned int kStaticWindowValid = 1;

// A tag that is declared but not defined; it tells this instantiation of the guard apart from
// those with other tags.
struct DesignNesting;
using NestingGuard = SDF_NestingGuard<DesignNesting, SDF_QOR3_MAX_DESIGN_NESTING>;

// A scale of 1.5 becomes 150. One byte reaches 255, which is a scale of 2.55.
std::uint8_t percent(float scale) { return static_cast<std::uint8_t>(FloatingPointUtility::ToInt32(scale * 100.0f)); }

bool writeText(ifcVFile* file, const std::vector<unsigned short>& units)
{
    SDF_UnicodeText text;
    text = SDF_UnicodeText::Units(units.begin(), units.end());
    return text.Serialize(file);
}

std::vector<unsigned short> readText(ifcVFile* file)
{
    SDF_UnicodeText text;
    SDF_UnicodeText::Units units;
    // A text that cannot be read comes back empty and does not fail the record by itself.
    if (text.DeSerialize(file)) text.GetText(units);
    return {units.begin(), units.end()};
}
} // namespace

bool SDF_QOR3ParserDesign::Deserialize(ifcVFile* file, std::uint8_t version, ifcSDDesignCreate*& slot, ifcSDDesign* reference)
{
    if (!file) return false;
    // The guard lives for the whole call, so a design read from inside another design's body
    // counts as one level deeper. Too deep a nesting fails before a design is created.
    NestingGuard nesting;
    if (nesting.tooDeep()) return false;
    ifcSDDesignCreate* design = createDesign();
    if (!design) return false;
    // The pointer goes in by reference, so both the delete and the hand-over below use whatever
    // the subclass left in it.
    if (!deserialize(file, version, design, reference)) {
        delete design;
        return false;
    }
    return singleOrMultipleDesignHandling(design, slot);
}

bool SDF_QOR3ParserDesign::singleOrMultipleDesignHandling(ifcSDDesignCreate* design, ifcSDDesignCreate*& slot)
{
    if (!design) return false;
    if (!slot) {
        slot = design;
        return true;
    }
    if (ifcSDCompositeDesign* composite = slot->GetCompositeDesignIfc()) {
        composite->AddChildDesign(design);
        return true;
    }
    // The new design is used up on this path too, which is why Deserialize does not delete it
    // after a false result from here.
    delete design;
    return false;
}

bool SDF_QOR3ParserDesign::Serialize(ifcVFile* file, ifcSDDesign* design, ifcSDDesign* reference)
{
    if (!file || !design) return false;
    // The position is kept so that the header can be updated once the body behind it is written;
    // zero counts as failure.
    const std::uint32_t position = serializeDataHeader(file, getClassId(), SDF_QOR3Version::GetCurrentVersion(getClassId()));
    if (!position) return false;
    if (!serialize(file, design, reference)) return false;
    return updateSerializedDataHeader(file, position);
}

bool SDF_QOR3ParserDesign::serializeBase(ifcVFile* file, ifcSDDesign* design, ifcSDDesign* reference)
{
    if (!file || !design) return false;
    const SD_DESIGN_SETTING settings = design->GetSettings();
    SD_DESIGN_PROPERTIES properties = design->GetProperties();
    // properties is a copy, so it has to be fetched again after the window has been calculated.
    if (!(properties.flags & kStaticWindowValid)) {
        design->CalculateStaticWindow();
        properties = design->GetProperties();
    }
    Coordinate_T<int> offset = settings.Position;
    // The distance to the reference is taken back through the inverse transform. With the
    // reference at (100, 100) and scaled by 2, a design at (150, 120) has the distance (50, 20)
    // and stores (25, 10). A font character uses its own transform instead of the reference's, and
    // deserializeBase makes the same choice.
    if (reference) {
        const SD_DESIGN_SETTING referenceSettings = reference->GetSettings();
        AffineTransform r;
        if (getClassId() == SD_TYPE_FONTCHAR_EMB)
            design->GetTransform(r);
        else
            reference->GetTransform(r);
        AffineTransform inverse;
        r.CreateInverse(inverse);
        const Coordinate_T<int> relative(settings.Position.x - referenceSettings.Position.x,
                                         settings.Position.y - referenceSettings.Position.y);
        inverse.TransformVector(relative, offset);
    }
    const bool length = settings.LengthMirrored != 0;
    const bool width = settings.WidthMirrored != 0;
    const std::uint8_t mirror = (length ? kMirrorLength : 0) | (width ? kMirrorWidth : 0);
    float s = 0.0f;
    float c = 0.0f;
    SinCosCalculator::GetSinCos(static_cast<short>(settings.Angle), &s, &c);
    const float mL = length ? -1.0f : 1.0f;
    const float mW = width ? -1.0f : 1.0f;
    const Rect_T<int>& window = properties.StaticWindow;
    const Coordinate_T<int>& dynamicWindow = properties.extra[0];

    // The window edges are stored relative to the position: x1 = 90 with the position at x = 100
    // is written as -10. The chain stops at the first write that comes up short.
    bool ok = file->Write(static_cast<int>(offset.x)) == 4 && file->Write(static_cast<int>(offset.y)) == 4 &&
              file->Write(static_cast<unsigned char>(mirror)) == 1 &&
              file->Write(static_cast<short>(settings.Angle)) == 2 &&
              file->Write(static_cast<int>(window.x1 - settings.Position.x)) == 4 &&
              file->Write(static_cast<int>(window.x2 - settings.Position.x)) == 4 &&
              file->Write(static_cast<int>(window.y1 - settings.Position.y)) == 4 &&
              file->Write(static_cast<int>(window.y2 - settings.Position.y)) == 4 &&
              file->Write(static_cast<unsigned int>(dynamicWindow.x)) == 4 &&
              file->Write(static_cast<unsigned int>(dynamicWindow.y)) == 4;
    std::vector<unsigned short> note;
    design->GetStringNote(note);
    ok = ok && writeText(file, note);
    ok = ok && file->Write(static_cast<unsigned char>(percent(settings.ScaleX))) == 1 &&
         file->Write(static_cast<unsigned char>(percent(settings.ScaleY))) == 1;

    AffineTransform t;
    design->GetTransform(t);
    // The transform is the stored matrix times the mirrored rotation, so multiplying by the
    // rotation's inverse and the mirror signs leaves the matrix. At angle 0 with the width
    // mirrored, t00 = -1.5 is stored as 1.5, and the reader's mW makes it negative again.
    const float t00 = t.GetMatrixValue(0, 0);
    const float t01 = t.GetMatrixValue(0, 1);
    const float t10 = t.GetMatrixValue(1, 0);
    const float t11 = t.GetMatrixValue(1, 1);
    // The scale matrix with the rotation and the mirroring taken out.
    const float m[4] = {mW * (t00 * c + t01 * s), mW * (t10 * c + t11 * s), mL * (t01 * c - t00 * s),
                        mL * (t11 * c - t10 * s)};
    // The four values go out column by column as raw fixed-point numbers, so the reader has to use
    // fromRaw and not a numeric conversion.
    for (float v : m) ok = ok && file->Write(static_cast<int>(VFIXED(v).raw())) == 4;
    // The limits are the library's constants, not values of this design, and deserializeBase drops
    // them.
    ok = ok && file->Write(static_cast<unsigned char>(percent(SD_EMB_SCALE_MAX))) == 1 &&
         file->Write(static_cast<unsigned char>(percent(SD_EMB_SCALE_MAX))) == 1 &&
         file->Write(static_cast<unsigned char>(percent(SD_EMB_SCALE_MIN))) == 1 &&
         file->Write(static_cast<unsigned char>(percent(SD_EMB_SCALE_MIN))) == 1;
    // The byte is 1 or 3; the reader tests just the second bit.
    const std::uint8_t flags = kDesignFlagAlways | (settings.Reserved ? kDesignFlagSet : 0);
    ok = ok && file->Write(static_cast<unsigned char>(flags)) == 1;
    // A sequence's record ends with the flags. Other classes add a zero byte and the text, and
    // skipBase has to be told which of the two layouts it is passing.
    if (ok && hasProducedBy()) {
        std::vector<unsigned short> producedBy;
        design->GetStringProducedBy(producedBy);
        ok = file->Write(static_cast<unsigned char>(0)) == 1 && writeText(file, producedBy);
    }
    return ok;
}

bool SDF_QOR3ParserDesign::deserializeBase(ifcVFile* file, std::uint8_t, ifcSDDesignCreate*& design, ifcSDDesign* reference)
{
    if (!file || !design) return false;
    SD_DESIGN_SETTING settings = design->GetSettings();
    std::int32_t offsetX = 0;
    std::int32_t offsetY = 0;
    std::uint8_t mirror = 0;
    std::int16_t angle = 0;
    QOR3Read_i32(file, offsetX, "BASE: Offset from parent, X");
    QOR3Read_i32(file, offsetY, "BASE: Offset from parent, Y");
    QOR3Read_u8(file, mirror, "BASE: Mirror flags");
    settings.LengthMirrored = (mirror & kMirrorLength) ? 1 : 0;
    settings.WidthMirrored = (mirror & kMirrorWidth) ? 1 : 0;
    const int mL = settings.LengthMirrored ? -1 : 1;
    const int mW = settings.WidthMirrored ? -1 : 1;
    QOR3Read_i16(file, angle, "BASE: Angle");
    settings.Angle = angle;
    VFIXED s;
    VFIXED c;
    SinCosCalculator::GetSinCos(angle, &s, &c);

    // The windows are the design's own to compute.
    std::int32_t window = 0;
    QOR3Read_i32(file, window, "BASE: Static window, X1");
    QOR3Read_i32(file, window, "BASE: Static window, X2");
    QOR3Read_i32(file, window, "BASE: Static window, Y1");
    QOR3Read_i32(file, window, "BASE: Static window, Y2");
    std::uint32_t dynamicWindow = 0;
    QOR3Read_u32(file, dynamicWindow, "BASE: Dynamic window, X");
    QOR3Read_u32(file, dynamicWindow, "BASE: Dynamic window, Y");
    design->SetStringNote(readText(file));
    // The percent bytes are read to move on; the scales are taken below from the rebuilt
    // transform, which is finer than whole percents.
    std::uint8_t scale = 0;
    QOR3Read_u8(file, scale, "BASE: Scale, X");
    QOR3Read_u8(file, scale, "BASE: Scale, Y");

    Matrix_T<VFIXED> matrix(2, 2);
    VFIXED values[4];
    for (VFIXED& v : values) {
        std::int32_t raw = 0;
        QOR3Read_i32(file, raw, "BASE: Scale matrix");
        v = VFIXED::fromRaw(raw);
    }
    matrix.setMatrix(values);
    const VFIXED m1 = matrix.getParam(0, 0);
    const VFIXED m2 = matrix.getParam(0, 1);
    const VFIXED m3 = matrix.getParam(1, 0);
    const VFIXED m4 = matrix.getParam(1, 1);
    // Puts rotation and mirroring back by multiplying the stored matrix with the mirrored
    // rotation, the reverse of the step in serializeBase. The arithmetic stays in fixed point
    // until the result is converted to float.
    const VFIXED t00 = (m1 * c) * mW - (m2 * s) * mL;
    const VFIXED t01 = (m1 * s) * mW + (m2 * c) * mL;
    const VFIXED t10 = (m3 * c) * mW - (m4 * s) * mL;
    const VFIXED t11 = (m3 * s) * mW + (m4 * c) * mL;
    // The translation stays zero because the placement travels in settings.Position.
    AffineTransform t;
    t.SetTransform(static_cast<float>(t00), static_cast<float>(t01), static_cast<float>(t10), static_cast<float>(t11), 0.0f,
                   0.0f);
    settings.ScaleX = t.GetTotalScaleX(0);
    settings.ScaleY = t.GetTotalScaleY(0);

    settings.Position = Coordinate_T<int>(offsetX, offsetY);
    // Reverses the writer's step: a stored (25, 10) under a reference scaled by 2 becomes (50,
    // 20), and the reference position (100, 100) makes it (150, 120). A font character is placed
    // with the transform just rebuilt, so this has to follow the matrix.
    if (reference) {
        const SD_DESIGN_SETTING referenceSettings = reference->GetSettings();
        AffineTransform r = t;
        if (getClassId() != SD_TYPE_FONTCHAR_EMB) reference->GetTransform(r);
        Coordinate_T<int> placed;
        r.TransformVector(Coordinate_T<int>(offsetX, offsetY), placed);
        settings.Position = Coordinate_T<int>(placed.x + referenceSettings.Position.x, placed.y + referenceSettings.Position.y);
    }
    std::uint8_t limit = 0;
    QOR3Read_u8(file, limit, "BASE: Scale max limit, X");
    QOR3Read_u8(file, limit, "BASE: Scale max limit, Y");
    QOR3Read_u8(file, limit, "BASE: Scale min limit, X");
    QOR3Read_u8(file, limit, "BASE: Scale min limit, Y");
    std::uint8_t flags = 0;
    QOR3Read_u8(file, flags, "BASE: Design flags");
    settings.Reserved = (flags & kDesignFlagSet) ? 1 : 0;
    if (hasProducedBy()) {
        std::uint8_t unused = 0;
        QOR3Read_u8(file, unused, "BASE: Reserved");
        design->SetStringProducedBy(readText(file));
    }
    settings.ResizeScale = 1.0f;
    design->SetSetUp(settings, t);
    return true;
}

bool SDF_QOR3ParserDesign::skipBase(ifcVFile* file, bool withProducedBy)
{
    // offset, mirror, angle, windows; note; scales, matrix; limits and flags
    SDF_UnicodeText text;
    // The first skip is 35 bytes and the second 23: two scales, sixteen matrix bytes, four limits
    // and the flags. The texts vary in length, so they are read to find their end.
    if (!QOR3Skip(file, 4 + 4 + 1 + 2 + 6 * 4) || !text.DeSerialize(file) || !QOR3Skip(file, 2 + 4 * 4 + 5)) return false;
    return !withProducedBy || (QOR3Skip(file, 1) && text.DeSerialize(file));
}
