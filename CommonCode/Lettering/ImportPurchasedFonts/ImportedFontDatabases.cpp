/*
 * Turns a list of characters, each holding stitches or stitch objects, into glyphs of an
 * embroidery font, either in a newly created font suite or in an existing font file. Both routes
 * demand a capital A entry and then meet in CreateFontFile_AddChars, which writes the characters
 * first and the spacing glyphs after them. That order matters because the first thread colour met
 * among the characters is carried along in fontThread and colours the spacing glyphs. Creation
 * also fills in the header and maps the suite's result to the codes of the header file, while
 * modification ends by deleting letters that are no longer named.
 */
#include "Lettering/ImportPurchasedFonts/ImportedFontDatabases.h"

#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/LineObjects.h"
#include "CanFileManager/ShapeList.h"
#include "FontDataManager/FontDatabase.h"
#include "Lettering/GlyphonCreation/FontCreation.h"
#include "Lettering/GlyphonCreation/TTEParams.h"
#include "Lettering/ImportPurchasedFonts/CreateFontFileSuite.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/HideIrrelevantLongStitches.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "Qh4Values/EmbThread.h"

#include <algorithm>
#include <array>

namespace QorSoftware::Lettering {

using namespace ShapeListObjects;
using CommonTypes::PointI;

namespace {

// The spacing glyph: a colour stitch at (kSpacingLeft, baseline), then jumps up, across
// and down, drawn at kSpacingScaleNum / kSpacingScaleDen.
constexpr int32_t kSpacingLeft = 20;
constexpr int32_t kSpacingRise = 10;
constexpr int32_t kSpacingScaleNum = 3;
constexpr int32_t kSpacingScaleDen = 2;

// Finds the first entry for the code, whether or not it carries a design; an empty result makes
// both creation and modification refuse the list.
optional<std::size_t> IndexOfCapitalA(const std::vector<IPFChar>& chars)
{
    const auto it = std::find_if(chars.begin(), chars.end(), [](const IPFChar& c) { return c.unicode == kCapitalA; });
    if (it == chars.end())
        return {};
    return std::size_t(it - chars.begin());
}

// A refused glyph must not vanish from a font reported as written.
void SaveGlyphOrThrow(CFontDatabase& db, CShapeList& glyph, uint32_t code)
{
    // The quad holds plain pointers, so the three empty lists filling its other places must live
    // until SaveGlyph returns.
    CShapeList empty[3];
    CShapeListQuad quad{{&glyph, &empty[0], &empty[1], &empty[2]}};
    if (!db.SaveGlyph(quad, code))
        throw CFontDatabase::Exception{CFontDatabase::kWriteFailure};
}

// Keeps a thread that is already set, so over several characters the earliest colour wins. Null
// entries and entries without an object are skipped. Only characters given as stitch objects need
// this, since ConvertLetter picks up the colour itself.
void FirstColourOf(const CShapeList& list, optional<Qh4::CEmbThread>& fontThread)
{
    if (fontThread)
        return;
    for (const auto& entry : list.entries()) {
        if (entry && entry->object && entry->object->ObjectName() == ObjectTypes::ColourStitch) {
            if (const auto* colour = dynamic_cast<const SColourStitch*>(entry->object.get())) {
                fontThread = colour->GetEmbThread();
                return;
            }
        }
    }
}

// Scales an offset by 3/2 and shifts it to the glyph's origin. It multiplies before the integer
// division, so only the final half is lost: x = 33 gives 99 / 2 = 49, plus 20 is 69.
PointI SpacingPoint(int32_t x, int32_t y, int baseline)
{
    return {kSpacingScaleNum * x / kSpacingScaleDen + kSpacingLeft, kSpacingScaleNum * y / kSpacingScaleDen + baseline};
}

// The baseline places only the spacing glyphs; character designs are written with the coordinates
// they arrive with, so they must already sit on it.
void CreateFontFile_AddChars(CFontDatabase& db, const std::vector<IPFChar>& chars, int baseline, std::size_t indexOfA,
                             const optional<SpacingList>& spacing)
{
    optional<Qh4::CEmbThread> fontThread;
    bool firstSaved = false;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const IPFChar& c = chars[i];
        CShapeList glyph;
        if (c.vod) {
            c.vod->CloneTo(glyph, CShapeList::ECloneToMode::ObjectsOnly);
            FirstColourOf(glyph, fontThread);
        } else if (c.embroidery) {
            ConvertLetter(*c.embroidery, fontThread)->CloneTo(glyph, CShapeList::ECloneToMode::ObjectsOnly);
        } else {
            // An entry with neither form writes nothing and does not count as the first glyph.
            continue;
        }
        SaveGlyphOrThrow(db, glyph, c.unicode);
        if (!firstSaved) {
            firstSaved = true;
            // Until the real capital A comes, the first glyph stands for it.
            if (i != indexOfA)
                SaveGlyphOrThrow(db, glyph, kCapitalA);
        }
    }
    if (spacing) {
        for (const auto& [code, width] : *spacing) {
            // The thread cannot change inside this loop, so either every spacing glyph is written
            // or, when no character supplied a colour, none is.
            if (!fontThread)
                break;
            CShapeList glyph;
            const auto colour = std::make_shared<SColourStitch>(PointI{kSpacingLeft, baseline}, *fontThread);
            glyph.push_back(std::shared_ptr<MyObject>(colour));
            // For width 40 and baseline 800 the corners are (20, 800), (20, 815), (80, 815) and
            // (80, 800).
            const std::array<PointI, 4> corners{SpacingPoint(0, 0, baseline), SpacingPoint(0, kSpacingRise, baseline),
                                                SpacingPoint(width, kSpacingRise, baseline),
                                                SpacingPoint(width, 0, baseline)};
            PointI from = colour->point;
            // Starts at 1 because corner 0 is the point of the colour stitch, from which the first
            // jump leaves.
            for (std::size_t k = 1; k < corners.size(); ++k) {
                glyph.push_back(std::shared_ptr<MyObject>(std::make_shared<SJumpStitch>(from, corners[k])));
                from = corners[k];
            }
            SaveGlyphOrThrow(db, glyph, code);
        }
    }
    GlyphonCreation::SetupNewFontProperties(db, CTTEParams{});
}

void CreateFontFile(CFontDatabase& db, const std::vector<IPFChar>& chars, int sizeMm, int baseline,
                    std::size_t indexOfA, const optional<SpacingList>& spacing)
{
    db.header.quadLists = 0;
    // The casts keep 16 bits, so baseline and size must lie between 0 and 65535. Minimum and
    // maximum are equal because the font has a single size.
    db.header.baselineOffset = uint16_t(baseline);
    db.header.letterMode = 0;
    db.header.minLetterSize = uint16_t(sizeMm);
    db.header.maxLetterSize = uint16_t(sizeMm);
    db.header.engineFlag = 0;
    CreateFontFile_AddChars(db, chars, baseline, indexOfA, spacing);
}

// Folds the suite's codes into the coarser import results: an existing suite and a failed backup
// or removal both become kIPFNotReplaced.
uint8_t MapSuiteResult(int suite)
{
    switch (suite) {
    case kSuiteWritten:
        return kIPFWritten;
    case kSuiteFolderMissing:
        return kIPFInvalid;
    case kSuitePreviewFailed:
        return kIPFPreviewFailed;
    case kSuiteExistsOrWriteFailed:
    case kSuiteBackupOrRemovalFailed:
        return kIPFNotReplaced;
    default:
        return kIPFWritten;
    }
}

} // namespace

// Collects visible stitches in run and turns them into one running stitch whenever another kind of
// stitch interrupts. A colour change at P0, stitches P1 and P2 and a stop at P2 give a colour
// object, a run P0-P1-P2 and a stop object, with P2 kept as the start of the next run.
std::unique_ptr<CShapeList> ConvertLetter(const Qh4::IEmbSubDesign& design, optional<Qh4::CEmbThread>& fontThread)
{
    // The hiding step alters the design, so it works on a copy and the caller's stitches stay as
    // they are.
    Qh4::CEmbSubDesign copy;
    Qh4::StitchAlgorithms::Copy(design, copy, true);
    StitchAlgorithms::HideIrrelevantLongStitches(copy);

    auto list = std::make_unique<CShapeList>();
    std::vector<PointI> run;
    const auto flush = [&] {
        // A single leftover point, such as the position of a jump followed by another, makes no
        // line and is dropped.
        if (run.size() >= 2) {
            std::vector<ECurvePointType> types(run.size(), ECurvePointType::CornerPoint);
            list->push_back(std::shared_ptr<MyObject>(std::make_shared<SRunningStitch>(
                run.data(), PointTypeView(types.data()), int32_t(run.size()), kConvertedStitchLength)));
        }
        run.clear();
    };
    std::size_t colourIndex = 0;
    const auto reader = static_cast<const Qh4::IEmbSubDesign&>(copy).GetStitchReader();
    for (reader->First(); !reader->IsDone(); reader->Next()) {
        const Qh4::CEmbStitch stitch = reader->GetCurrentItem();
        const PointI p = stitch.pt;
        if (stitch.stitchType == Qh4::EmbStitchType::Stitch && stitch.visible) {
            run.push_back(p);
            continue;
        }
        // Flushing comes first so that the finished run stands in the list before the colour or
        // stop object that ended it.
        flush();
        run.push_back(p);
        switch (stitch.stitchType) {
        case Qh4::EmbStitchType::ColourChange: {
            // The nth colour change takes the nth colour of the design; changes beyond the colour
            // list get a default thread.
            const Qh4::CEmbThread colour =
                colourIndex < copy.GetColourCount() ? copy.GetColour(colourIndex) : Qh4::CEmbThread{};
            if (!fontThread)
                fontThread = colour;
            list->push_back(std::shared_ptr<MyObject>(std::make_shared<SColourStitch>(p, colour)));
            ++colourIndex;
            break;
        }
        case Qh4::EmbStitchType::Stop:
            list->push_back(std::shared_ptr<MyObject>(std::make_shared<SStopStitch>(p)));
            break;
        case Qh4::EmbStitchType::Stitch: // hidden: the next run starts with p twice
            run.push_back(p);
            break;
        case Qh4::EmbStitchType::Trim:
            // Drops the point just added, so the next run begins at the first stitch after the
            // trim and no line bridges the cut.
            run.clear();
            break;
        default:
            break;
        }
    }
    // The last run has no interrupting stitch after it, and it must be in the list before the
    // conversion below.
    flush();
    ConvertToCompositeTypes(list->entries().begin(), list->entries().end());
    return list;
}

uint8_t CreateIPFDatabaseForEdit(const std::string& name, const std::string& subFolder, bool isUser,
                                 const std::vector<IPFChar>& chars, bool replace, int sizeTenths, int baseline,
                                 const std::string& uuid, const optional<SpacingList>& spacing)
{
    // Checked before the suite is touched, and it is what allows the callback below to dereference
    // indexOfA.
    const optional<std::size_t> indexOfA = IndexOfCapitalA(chars);
    if (chars.empty() || !indexOfA)
        return kIPFInvalid;
    // Whole millimetres only, the rest is cut off: 254 tenths become 25.
    const int sizeMm = sizeTenths / 10;
    try {
        const int suite = CreateFontFileSuite(
            isUser, subFolder, name,
            [&](CFontDatabase& db) { CreateFontFile(db, chars, sizeMm, baseline, *indexOfA, spacing); },
            replace ? CreateOrReplace : CreateNew, sizeMm, sizeMm, {}, uuid, Atomic);
        return MapSuiteResult(suite);
    } catch (const CFontDatabase::Exception&) {
        return kIPFInvalid;
    }
}

uint8_t CreateIPFDatabase(const std::string& name, const std::vector<IPFChar>& chars, bool replace, int sizeTenths,
                          int baseline, const std::string& uuid, const optional<SpacingList>& spacing)
{
    return CreateIPFDatabaseForEdit(name, kImportedFontsFolder, true, chars, replace, sizeTenths, baseline, uuid,
                                    spacing);
}

// Unlike creation, this leaves the header's size and baseline fields unassigned; only glyphs and
// the property template are written.
int ModifyIPFDatabase(const std::wstring& path, const std::vector<IPFChar>& chars, int baseline,
                      const optional<SpacingList>& spacing)
{
    const optional<std::size_t> indexOfA = IndexOfCapitalA(chars);
    if (chars.empty() || !indexOfA)
        return kIPFModifyInvalid;
    CFontDatabase db;
    try {
        db.OpenFontDatabase(path, false);
    } catch (...) {
        // A throwing open and one that merely leaves the database closed give the same result.
        return kIPFCannotOpen;
    }
    if (!db.IsOpen())
        return kIPFCannotOpen;
    CreateFontFile_AddChars(db, chars, baseline, *indexOfA, spacing);
    // The first call only counts, the second fills the buffer. Taking the list before deleting
    // keeps the loop independent of the changes DeleteLetter makes.
    const uint32_t count = db.GetAvailableChars(false, nullptr);
    std::vector<uint32_t> codes(count);
    if (count != 0)
        db.GetAvailableChars(false, codes.data());
    for (uint32_t code : codes) {
        // Being named is enough, even without a design: such a character writes no glyph, and the
        // letter already in the file stays.
        const bool named = std::any_of(chars.begin(), chars.end(), [code](const IPFChar& c) { return c.unicode == code; });
        const bool spaced = spacing && std::any_of(spacing->begin(), spacing->end(),
                                                   [code](const auto& entry) { return entry.first == code; });
        if (!named && !spaced)
            db.DeleteLetter(code);
    }
    return kIPFModified;
}

} // namespace QorSoftware::Lettering
