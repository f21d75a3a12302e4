// A character of the stitch types other than satin: its glyph set up, the objects of
// its stitch type laid between its start and end points, and its files.
#include "Lettering/GlyphonCreation/TrueTypeExtras.h"

#include "CanFileManager/DesignObjects1.h"
#include "Lettering/GlyphonCreation/FontCreation.h"
#include "Lettering/GlyphonCreation/TTFProcessing/FontDataHolder.h"

namespace QorSoftware::TrueTypeExtras {

using BaseMathFns::CBaseMathPoint;
using BaseMathFns::Round;

namespace {

constexpr double kUnitsPerMm = 10.0;

// A null path and an empty one both mean that the file is not wanted.
bool IsEmpty(const wchar_t* path) { return path == nullptr || *path == L'\0'; }

// Null when the list is empty or its last entry has no object. The pointer comes from that last
// object, so use it before the list changes.
const PointI* LastPointOf(const CShapeList& list)
{
    if (list.empty() || !list.entries().back() || !list.entries().back()->object)
        return nullptr;
    return list.entries().back()->object->GetLastPoint(nullptr);
}

// Adds nothing when the list has no last point to jump from or already ends at the target, so no
// jump of zero length arises.
void JumpTo(CShapeList& list, PointI to)
{
    const PointI* last = LastPointOf(list);
    if (last != nullptr && *last != to)
        list.push_back(std::make_shared<ShapeListObjects::SJumpStitch>(*last, to));
}

PointI Rounded(const CBaseMathPoint& p) { return PointI{int32_t(Round(p.x)), int32_t(Round(p.y))}; }

// Where a font-database character is entered and left with the joins that start and
// end on the letter itself: the route step's nearest points, in glyph units from the
// character's offset.
void NearestPointStartEnd(CFontDataHolder& holder, const CTTEParams& params, PointI offset, PointI& start,
                          PointI& end)
{
    // The points are rounded before the offset is added: offset (100, 50) and entry (12, -3) give
    // a start of (112, 47).
    CBaseMathPoint p, q;
    holder.GetNPStartEnd(&params, &p, &q, nullptr);
    const PointI entry = Rounded(p), exit = Rounded(q);
    start = PointI{offset.x + entry.x, offset.y + entry.y};
    end = PointI{offset.x + exit.x, offset.y + exit.y};
}

} // namespace

// Returns 0 or one of the codes below. Shapes go to list if given, otherwise to a local one, so
// files can be written without a caller's list. The list is cleared before the glyph is set up and
// stays empty after a setup failure.
int CreateNonSatin(CShapeList* list, const CTTEParams* params, unsigned code, unsigned refCode,
                   const ShapeListObjects::SAppliqueDrawing* drawing, const wchar_t* stitchFile,
                   const wchar_t* objectFile, PointI offset)
{
    constexpr int kObjectFileFailed = 1, kStitchFileFailed = 3, kSetupFailed = 4, kStrokesTooThick = 5;
    if (params == nullptr)
        return kSetupFailed;
    CShapeList local;
    CShapeList& out = list != nullptr ? *list : local;
    out.clear();
    const std::wstring& font = params->m_FontName;
    const int weight = params->GetFontWeight();
    const bool italic = params->IsItalic();
    // Thickness is tested on the reference alone, so a font too heavy for fill is refused there
    // and the other characters skip the test.
    if (code == refCode && (params->m_StitchType == CTTEParams::StitchTypeFill ||
                            params->m_StitchType == CTTEParams::StitchTypeFillSatinBorder)) {
        if (CFontDataHolder::CheckStrokeThickness(font, italic, weight, code, code, params->m_ForFontDatabase) >
            kMaxFillStrokeThickness)
            return kStrokesTooThick;
    }
    // A rescale of zero or below means none: the plain capture size is used. A rescale of 1.5
    // gives one and a half times that size, rounded.
    const int glyphSize = params->m_Rescale > 0 ? int(Round(params->m_Rescale * kGlyphCaptureSize)) : kGlyphCaptureSize;

    CBaseMathPoint refMin, refMax;
    {
        // The reference is set up at the same glyph size as the character, so its bounds are in
        // the same units. It has its own holder, gone before the character's is made.
        CFontDataHolder reference(refCode, CFontDataHolder::Stage2RepairCrossingsOrRough);
        if (!reference.BasicSetup(font.c_str(), weight, italic, refCode, glyphSize, true))
            return kSetupFailed;
        reference.GetCharacterBounds(refMin, refMax);
    }
    CFontDataHolder holder(refCode, CFontDataHolder::Stage2RepairCrossingsOrRough);
    if (!holder.BasicSetup(font.c_str(), weight, italic, code, glyphSize, true))
        return kSetupFailed;

    // A glyph reaching left of its origin is moved right by the overhang: -7 turns an offset of
    // 100 into 107. This must precede start and end, which are built from the offset.
    const int before = holder.m_CharData.DistanceBeforeGlyph();
    if (before < 0)
        offset.x -= before;
    PointI start = offset;
    // By default a character is entered at its offset and left one full width further on, at the
    // same height.
    PointI end{offset.x + holder.m_CharData.GetCharacterTotalWidth(), offset.y};
    if (params->m_ForFontDatabase && params->m_JoinType != CTTEParams::JoinContinuous)
        NearestPointStartEnd(holder, *params, offset, start, end);

    double scale = 1.0;
    if (!IsEmpty(stitchFile)) {
        // The reference's extent fixes the stitch file's size.
        out.push_back(std::shared_ptr<ShapeListObjects::MyObject>(CreateColourStitch(start, params->m_Thread)));
        // Jumps to the two corners of the reference's bounds give the list its height, from which
        // the scale follows: size 20 with height 160 gives 200 / 160 = 1.25. Every character thus
        // gets the reference's scale rather than one from its own height. The list is then cleared
        // so the jumps do not end up in the character.
        JumpTo(out, PointI{offset.x + int32_t(Round(refMin.x)), offset.y + int32_t(Round(refMin.y))});
        JumpTo(out, PointI{offset.x + int32_t(Round(refMax.x)), offset.y + int32_t(Round(refMax.y))});
        const int32_t height = ShapeListObjects::Helpers::GetShapeListHeight(out, nullptr, nullptr);
        if (height > 0)
            scale = params->m_Size * kUnitsPerMm / height;
        out.clear();
    }

    CreateAddObjects(params, &out, start, end, offset, holder, drawing);
    // Private codes keep their plain object types.
    if (!Lettering::GlyphonCreation::IsPrivateCode(code))
        ShapeListObjects::ConvertToCompositeTypes(out.entries().begin(), out.entries().end());
    JumpTo(out, end);

    int result = 0;
    // A failed object file does not stop the stitch file. If both fail, the stitch file's code is
    // the one returned.
    if (!IsEmpty(objectFile) && !SaveObjectFile(out, objectFile))
        result = kObjectFileFailed;
    if (!IsEmpty(stitchFile)) {
        CShapeList stitched;
        // The stitch file is made from clones without the jumps, so the objects in the caller's
        // list are left alone.
        for (const auto& entry : out.entries()) {
            if (entry && entry->object && entry->object->ObjectName() != ShapeListObjects::ObjectTypes::JumpStitch)
                stitched.push_back(std::shared_ptr<ShapeListObjects::MyObject>(entry->object->Clone()));
        }
        if (!SaveStitchFile(&stitched, stitchFile, scale))
            result = kStitchFileFailed;
    }
    return result;
}

} // namespace QorSoftware::TrueTypeExtras
