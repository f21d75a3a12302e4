/*
 * Makes one character of a font into shape list objects and, on request, into stitches. Create
 * clears the list and sends satin to CreateSatin and the other supported types to CreateNonSatin.
 * It then scales the objects to the letter height, reads the offsets from the jumps, strips ties
 * and jumps, makes the stitches and scales the list back. The scale comes from a reference
 * character, which ReferenceFor picks and remembers for the last font asked about. Satin can also
 * run in two steps that share m_Holder, with stage 1 before stage 2.
 */
#include "Lettering/GlyphonCreation/TrueTypeEngine.h"

#include "CanFileManager/ShapeListHelpers.h"
#include "CanFileManager/ShapeListStitchPass.h"
#include "Lettering/GlyphonCreation/FontCreation.h"
#include "Lettering/GlyphonCreation/TTFProcessing/FontDataHolder.h"
#include "Lettering/GlyphonCreation/TrueTypeExtras.h"
#include "Qh4/Emb/EmbSubDesign.h"

#include <algorithm>

namespace QorSoftware {

using ShapeListObjects::CShapeList;
using ShapeListObjects::ObjectTypes;

namespace {

constexpr double kUnitsPerMm = 10.0;
// The reference and the satin character are set up at this same size; otherwise the factor
// measured on the one would not fit the other.
constexpr int kGlyphSize = TrueTypeExtras::kGlyphCaptureSize;

// These codes take the satin road even for the non-satin stitch types, and stage 1 sets them up by
// a call of their own.
bool IsSpecialCode(unsigned code)
{
    return code == Lettering::GlyphonCreation::kSpaceCode || code == Lettering::GlyphonCreation::kAntiSpaceCode;
}

bool IsEmpty(const wchar_t* path) { return path == nullptr || *path == L'\0'; }

// A null entry, or one without an object, gives -1, so callers can ask for the type before they
// look at the object.
ObjectTypes TypeOf(const CShapeList::Entries::value_type& entry)
{
    return entry && entry->object ? entry->object->ObjectName() : ObjectTypes(-1);
}

void RemoveObjectsOfType(CShapeList& list, ObjectTypes type)
{
    list.entries().remove_if([type](const auto& entry) { return TypeOf(entry) == type; });
}

} // namespace

CTrueTypeEngine::CTrueTypeEngine(unsigned int refChar, unsigned int fallbackRefChar)
    : m_RefChar(refChar), m_FallbackRefChar(fallbackRefChar)
{
}

// Defined here because the header only declares CFontDataHolder, and destroying m_Holder needs the
// complete type.
CTrueTypeEngine::~CTrueTypeEngine() = default;

// Probes the font for m_RefChar and keeps the answer until the name, weight or italic flag
// changes. Null parameters, a zero fallback or a fallback equal to the reference return m_RefChar
// without a probe. Though const, it writes the mutable members, so two threads must not call it on
// one engine at once.
unsigned CTrueTypeEngine::ReferenceFor(const CTTEParams* params) const
{
    if (params == nullptr || m_FallbackRefChar == 0 || m_FallbackRefChar == m_RefChar)
        return m_RefChar;
    const int weight = params->GetFontWeight();
    const bool italic = params->IsItalic();
    if (m_ResolvedRef != 0 && m_ResolvedFont == params->m_FontName && m_ResolvedWeight == weight &&
        m_ResolvedItalic == italic)
        return m_ResolvedRef;
    // A font without the engine's reference (a Hebrew or symbol font without "A")
    // takes the caller's.
    CFontDataHolder probe(m_RefChar, CFontDataHolder::Stage2RepairCrossingsOrRough);
    // A glyph that sets up but has no contours counts as missing, since it has no height to
    // measure.
    const bool usable = probe.BasicSetup(params->m_FontName.c_str(), weight, italic, m_RefChar, kGlyphSize, false) &&
                        probe.GetNumberOfContours() > 0;
    m_ResolvedFont = params->m_FontName;
    m_ResolvedWeight = weight;
    m_ResolvedItalic = italic;
    m_ResolvedRef = usable ? m_RefChar : m_FallbackRefChar;
    return m_ResolvedRef;
}

// The order of the steps matters: offsets and stitches need the scaled objects, the offsets also
// need the jumps that are removed later, and scaling back comes last.
int CTrueTypeEngine::Create(unsigned code, const CTTEParams* params,
                            const ShapeListObjects::SAppliqueDrawing* applique, Qh4::IEmbSubDesign* design,
                            CShapeList* list, const wchar_t* stitchFile, const wchar_t* objectFile,
                            const PointI& offset, SizeI* startOffset, SizeI* endOffset)
{
    // Offsets alone do not count as a request: with no design, list or file name the call ends
    // here even if startOffset or endOffset is given.
    if (design == nullptr && list == nullptr && IsEmpty(stitchFile) && IsEmpty(objectFile))
        return kNothingAsked;
    if (params == nullptr)
        return kSetupFailed;
    // Without a caller's list a local one collects the objects, as the stitches and offsets are
    // still made from them. A caller's list loses its old contents here, even if a later step
    // fails.
    CShapeList local;
    CShapeList& out = list != nullptr ? *list : local;
    out.clear();

    int result = kResultOk;
    // The range test relies on the non-satin types lying together in the enum from Fill to
    // Outline; a type added between them goes to CreateNonSatin.
    if (params->m_StitchType == CTTEParams::StitchTypeSatin)
        result = CreateSatin(&out, code, params, stitchFile, objectFile, offset);
    else if (params->m_StitchType >= CTTEParams::StitchTypeFill && params->m_StitchType <= CTTEParams::StitchTypeOutline)
        result = CreateNonSatin(&out, code, params, applique, stitchFile, objectFile, offset);
    else
        return kStitchTypeNotSupported;
    if (result != kResultOk)
        return result;
    // No objects is a success, but it returns before the offsets are set and the design is
    // cleared, so callers must initialise both for this case.
    if (out.empty())
        return kResultOk;

    // One factor serves every character of the font, because it is measured on the reference and
    // not on the character being made.
    const double f = PrepareShapeListSize(params);
    // A reference that cannot be measured gives no size to make the character at.
    if (!(f > 0.0)) {
        out.clear();
        return kSetupFailed;
    }
    if (f != 1.0)
        ShapeListObjects::Helpers::ScaleShapeList(out, f, f);

    // Runs forward over jumps and colour changes to the first other object and measures from the
    // start of the first jump to that object's first point. A jump from (0, 0) and an object
    // starting at (30, -10) give (30, -10); without a jump the offset stays zero.
    if (startOffset != nullptr) {
        *startOffset = SizeI{0, 0};
        const PointI* jump = nullptr;
        for (const auto& entry : out.entries()) {
            const ObjectTypes type = TypeOf(entry);
            if (type == ObjectTypes::JumpStitch) {
                if (jump == nullptr)
                    jump = entry->object->GetFirstPoint(nullptr);
                continue;
            }
            if (type == ObjectTypes::ColourStitch)
                continue;
            const PointI* first = entry && entry->object ? entry->object->GetFirstPoint(nullptr) : nullptr;
            if (jump != nullptr && first != nullptr)
                *startOffset = SizeI{first->x - jump->x, first->y - jump->y};
            break;
        }
    }
    // The same from the back: from the last object's end to the end of the last jump. Only jumps
    // are passed over here, so a colour change ends the scan like any other object.
    if (endOffset != nullptr) {
        *endOffset = SizeI{0, 0};
        const PointI* jump = nullptr;
        for (auto it = out.entries().rbegin(); it != out.entries().rend(); ++it) {
            if (TypeOf(*it) == ObjectTypes::JumpStitch) {
                if (jump == nullptr)
                    jump = (*it)->object->GetLastPoint(nullptr);
                continue;
            }
            const PointI* last = *it && (*it)->object ? (*it)->object->GetLastPoint(nullptr) : nullptr;
            if (jump != nullptr && last != nullptr)
                *endOffset = SizeI{jump->x - last->x, jump->y - last->y};
            break;
        }
    }

    // Cleared only now, so a call that returns an error code leaves the design as it was.
    if (design != nullptr)
        design->ClearStitchesAndColours();
    // A list of nothing but jumps and colour changes keeps its jumps, as they are all the movement
    // it has.
    const bool onlyMoves = std::all_of(out.entries().begin(), out.entries().end(), [](const auto& entry) {
        const ObjectTypes type = TypeOf(entry);
        return type == ObjectTypes::JumpStitch || type == ObjectTypes::ColourStitch;
    });
    const ShapeListObjects::CreateStitchesParams stitchParams;
    if (onlyMoves) {
        if (design != nullptr)
            out.CreateStitches(stitchParams, design);
    } else {
        // This and the jump removal below work on the caller's own list, so the changes show in
        // what it gets back.
        RemoveObjectsOfType(out, ObjectTypes::TieStitch);
        if (params->m_JoinType == CTTEParams::JoinContinuous) {
            // The list keeps its jumps for the joins; the stitches are made without them.
            if (design != nullptr) {
                CShapeList clone;
                out.CloneTo(clone, CShapeList::ECloneToMode::ObjectsOnly);
                RemoveObjectsOfType(clone, ObjectTypes::JumpStitch);
                clone.CreateStitchesFinal(stitchParams, *design);
            }
        } else {
            RemoveObjectsOfType(out, ObjectTypes::JumpStitch);
            if (design != nullptr)
                out.CreateStitchesFinal(stitchParams, *design);
        }
    }
    // Returns the list to the holder's units: f = 0.5 is undone by a factor of 2. Points are
    // integers, so the round trip need not give back the exact coordinates.
    if (f != 1.0 && 1.0 / f != 1.0)
        ShapeListObjects::Helpers::ScaleShapeList(out, 1.0 / f, 1.0 / f);
    return kResultOk;
}

// Works on a holder of its own, so an analysis kept in m_Holder by stage 1 is not disturbed.
int CTrueTypeEngine::CreateSatin(CShapeList* list, unsigned code, const CTTEParams* params, const wchar_t* stitchFile,
                                 const wchar_t* objectFile, const PointI& offset)
{
    CFontDataHolder holder(ReferenceFor(params), CFontDataHolder::Stage2RepairCrossingsOrRough);
    int result = CreateSatinStage1(code, params, &holder);
    if (result == kResultOk)
        result = holder.SaveAsStitchOrCanFile(params, offset, objectFile, stitchFile, list);
    // Private-use glyphs keep plain objects.
    if (list != nullptr && !Lettering::GlyphonCreation::IsPrivateCode(code))
        ShapeListObjects::ConvertToCompositeTypes(list->entries().begin(), list->entries().end());
    return result;
}

int CTrueTypeEngine::CreateNonSatin(CShapeList* list, unsigned code, const CTTEParams* params,
                                    const ShapeListObjects::SAppliqueDrawing* applique, const wchar_t* stitchFile,
                                    const wchar_t* objectFile, const PointI& offset)
{
    if (IsSpecialCode(code))
        return CreateSatin(list, code, params, stitchFile, objectFile, offset);
    return TrueTypeExtras::CreateNonSatin(list, params, code, ReferenceFor(params), applique, stitchFile, objectFile,
                                          offset);
}

// Fills the holder's common data first and then calls its setup, so a new setting belongs above
// the setup call. A failed setup still leaves the new holder in m_Holder, and stage 2 checks only
// that one exists; do not call stage 2 after a failure.
int CTrueTypeEngine::CreateSatinStage1(unsigned code, const CTTEParams* params, CFontDataHolder* holder)
{
    if (params == nullptr)
        return kSetupFailed;
    if (holder == nullptr) {
        m_Holder = std::make_unique<CFontDataHolder>(ReferenceFor(params), CFontDataHolder::Stage2RepairCrossingsOrRough);
        holder = m_Holder.get();
    }
    CFontCommonData& common = holder->m_CommonData;
    // A zero or negative rescale leaves the value the holder already has.
    if (params->m_Rescale > 0)
        common.m_Rescale = params->m_Rescale;
    common.m_Thread = params->m_Thread;
    // Special codes return before the size and the satin settings are copied; only rescale and
    // thread reach the holder.
    if (IsSpecialCode(code)) {
        holder->SetupForSpecialChars(params->m_FontName.c_str(), params->GetFontWeight(), params->IsItalic(), code,
                                     kGlyphSize);
        holder->m_CharCode = code;
        return kResultOk;
    }
    common.m_Size = params->m_Size;
    common.m_CompensationMm = kCompensationMm;
    common.m_EngineFlag = false;
    common.m_SatinPatternNumber = params->m_SatinPatternNumber;
    common.m_SatinCompensation = params->m_SatinCompensation;
    common.m_SatinLineDensity = params->m_SatinLineDensity;
    common.m_SatinDensity = params->m_SatinDensity;
    common.m_MaxSimplifyDepth = kMaxSimplifyDepth;
    common.m_SatinUnderlayFlags = params->m_SatinUnderlayFlags;
    if (!holder->SetupCharacterForSatin(params->m_FontName.c_str(), params->GetFontWeight(), params->IsItalic(), code,
                                        kGlyphSize))
        return kSetupFailed;
    holder->GetSimplified();
    return kResultOk;
}

// Needs a holder that has been through stage 1, either the one passed in or the engine's own; with
// neither it returns kSetupFailed.
int CTrueTypeEngine::CreateSatinStage2(const CTTEParams* params, CShapeList* list, const wchar_t* stitchFile,
                                       const wchar_t* objectFile, const PointI& offset, CFontDataHolder* holder)
{
    if (holder == nullptr)
        holder = m_Holder.get();
    if (holder == nullptr)
        return kSetupFailed;
    return holder->SaveAsStitchOrCanFile(params, offset, objectFile, stitchFile, list);
}

double CTrueTypeEngine::PrepareShapeListSize(const CTTEParams* params)
{
    if (params == nullptr)
        return 0.0;
    return PrepareShapeListSize(ReferenceFor(params), params->m_FontName, unsigned(params->GetFontWeight()),
                                params->IsItalic(), params->m_Size, params->m_Rescale);
}

// A size of 20 asks for 20 x 10 = 200 units; a reference 400 high at rescale 1 gives 200 / 400 =
// 0.5. A rescale or size of zero or less gives 0, which Create turns into kSetupFailed.
double CTrueTypeEngine::PrepareShapeListSize(unsigned refChar, std::wstring fontName, unsigned weight, bool italic,
                                             int size, double rescale)
{
    CFontDataHolder holder(refChar, CFontDataHolder::Stage2RepairCrossingsOrRough);
    if (!holder.BasicSetup(fontName.c_str(), int(weight), italic, refChar, kGlyphSize, true) ||
        holder.m_NumPairings <= 0)
        return 0.0;
    CFontDataHolder::CBaseMathPoint min, max;
    holder.GetCharacterBounds(min, max);
    const double height = (max.y - min.y) * rescale;
    // Written as negated comparisons so that a height that is not a number is refused too.
    if (!(height > 0.0) || !(size > 0))
        return 0.0;
    return size * kUnitsPerMm / height;
}

// Integer division drops the remainder: 59 / 20 = 2 gives 40, and -59 gives -40.
int CTrueTypeEngine::RoundBaseline(int position) { return position / kBaselineStep * kBaselineStep; }

// Null parameters give 0 and leave rescale as it was.
int CTrueTypeEngine::CalculateForFontDB(const CTTEParams* params, double& rescale) const
{
    if (params == nullptr)
        return 0;
    const unsigned ref = ReferenceFor(params);
    CFontDataHolder holder(ref, CFontDataHolder::Stage2KeepOutline);
    holder.BasicSetup(params->m_FontName.c_str(), params->GetFontWeight(), params->IsItalic(), ref, kGlyphSize, false);
    return RoundBaseline(holder.GetObjectRescaleAndBaselinePosition(rescale));
}

} // namespace QorSoftware
