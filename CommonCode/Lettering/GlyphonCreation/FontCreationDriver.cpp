// The creation runs: the characters of an installed font made into an embroidery font
// database with its picture and description, into a Zk3 machine font (in parallel), or
// into one preview design each.
#include "Lettering/GlyphonCreation/FontCreation.h"

#include "CanFileManager/ShapeList.h"
#include "FontDataManager/FontDatabase.h"
#include "Fundamentals/FileSystem.h"
#include "Fundamentals/QorResources/QorResourceWriter.h"
#include "Fundamentals/TextConversions.h"
#include "Fundamentals/Uuid.h"
#include "Lettering/GXCharsets/GXCharsets.h"
#include "Lettering/GlyphonCreation/TrueTypeEngine.h"
#include "Lettering/LetterLib/FontPreviewImage.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/SaveTransaction.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Qh4/Emb/LegacyDesignConversion.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "StitchList/SimpleDesign.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>

namespace QorSoftware::Lettering {

using GlyphonCreation::kAntiSpaceCode;
using GlyphonCreation::kFallbackGlyphCode;
using GlyphonCreation::kSpaceCode;
using ShapeListObjects::CShapeList;

namespace {

// Given back for an empty path, for any failure to build or stage the font, and for a failed
// commit.
constexpr int kDatabaseNotCreated = 4;
// Given back once the font bytes are staged but reading them back, drawing the picture or making
// the description fails.
constexpr int kSideFilesFailed = 7;

using Quad = std::array<CShapeList, GlyphonCreation::kVariantCount>;

// The result only points into lists, so lists must outlive it. All four pointers are passed on
// even when a single variant was made; the other three lists are then empty.
CShapeListQuad QuadOf(Quad& lists) { return CShapeListQuad{{&lists[0], &lists[1], &lists[2], &lists[3]}}; }

// Empties the lists but keeps the array, so the same quad can be filled again after a failed
// attempt.
void ClearAll(Quad& lists)
{
    for (CShapeList& list : lists)
        list.clear();
}

// The variants of one character into the lists, the staged satin road analysing the
// glyph once; 0 or the first failing code.
int MakeVariants(CTrueTypeEngine& engine, unsigned code, CTTEParams& params, const PointI& offset,
                 const ShapeListObjects::SAppliqueDrawing* applique, Quad& lists)
{
    // The count follows the join type alone, so every character of a run gets the same number of
    // lists.
    const int variants = GlyphonCreation::Details::VariantCount(params);
    if (params.m_StitchType == CTTEParams::StitchTypeSatin && params.m_JoinType == CTTEParams::JoinNearestPoint) {
        // Stage 2 is not given the character code: it works on what stage 1 left in this engine.
        // No other glyph may be staged on the engine until the loop is done.
        int result = engine.CreateSatinStage1(code, &params, nullptr);
        for (int k = 0; result == CTrueTypeEngine::kResultOk && k < variants; ++k) {
            // This writes to the caller's params, which keep the last position tried when the
            // function returns.
            params.m_JoinTypePosition = CTTEParams::JoinTypePosition(k);
            result = engine.CreateSatinStage2(&params, &lists[size_t(k)], L"", L"", offset, nullptr);
        }
        return result;
    }
    int result = CTrueTypeEngine::kResultOk;
    // The loop stops at the first failure and leaves the later lists untouched, so after a nonzero
    // result the lists may be partly filled and must not be stored.
    for (int k = 0; result == CTrueTypeEngine::kResultOk && k < variants; ++k) {
        params.m_JoinTypePosition = CTTEParams::JoinTypePosition(k);
        result = engine.Create(code, &params, applique, nullptr, &lists[size_t(k)], L"", L"", offset, nullptr,
                               nullptr);
    }
    return result;
}

// Binary mode keeps line ends as they are. Reaching the end of the file is no failure, so an empty
// file gives true and an empty text.
bool ReadFile(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// An empty vector means failure to the caller, whether the storage was empty or the read came up
// short. The position is set back to the start first because writing may have left it elsewhere.
std::vector<uint8_t> StorageBytes(CFontDatabase::FontFileImpl& storage)
{
    std::vector<uint8_t> bytes(size_t(storage.GetLength()));
    storage.SetPos(0);
    if (!bytes.empty() && storage.Read(bytes.data(), bytes.size()) != bytes.size())
        return {};
    return bytes;
}

// The description text: the existing one with the new sizes (so it keeps its UUID), or
// a new one. Empty when it cannot be made.
std::string DescriptionText(const std::string& path, const std::wstring& fontPath, const CTTEParams& params)
{
    const std::string minimum = std::to_string(params.m_SizeRangeMin);
    const std::string maximum = std::to_string(params.m_SizeRangeMax);
    std::string existing;
    // A description that exists but cannot be read ends in an empty text, and so in a failed run.
    // Falling through to the new text instead would replace its UUID.
    if (QorPlatform::Foundation::FileExists(path)) {
        if (!ReadFile(path, existing))
            return {};
        return QorResources::ChangeQorResFontSizeText(existing, minimum, maximum);
    }
    const std::wstring name = GlyphonCreation::Details::FontBaseName(fontPath);
    // Either kind of slash ends the folder part: "fonts/Abc.x" gives "Abc.x", and a path without a
    // slash is used whole. The description thus records bare file names and no folder.
    const size_t separator = fontPath.find_last_of(L"/\\");
    const std::wstring file = separator == std::wstring::npos ? fontPath : fontPath.substr(separator + 1);
    const std::map<std::string, std::string> associated{
        {"font", Utf16ToUtf8(file)},
        {"preview", Utf16ToUtf8(name) + "_" + std::to_string(GlyphonCreation::kPreviewWidth) + "x" +
                        std::to_string(GlyphonCreation::kPreviewHeight) + ".png"},
    };
    // Only this branch draws a new UUID; the sizes are written as decimal strings, the same form
    // the update above passes.
    return QorResources::MakeQorResourceText(Utf16ToUtf8(name), UuidAsHexString(EUUIDMethodPlatform),
                                             QorResources::Font, associated, [&](Json::Writer& writer) {
                                                 writer.WriteKeyValue("minimumSize", minimum);
                                                 writer.WriteKeyValue("maximumSize", maximum);
                                             });
}

} // namespace

namespace GlyphonCreation::Details {

// Works on a copy, adds the special characters and moves refCode to the front while the others
// keep their order: 66, 67, 65 with reference 65 becomes 65, 66, 67, apart from added codes. The
// embroidery run relies on this, since a reference that cannot be made then ends it before time
// goes into the rest. A refCode missing from the list is not put in by the partition.
std::vector<unsigned> CreationOrder(const std::vector<unsigned>& codes, unsigned refCode)
{
    std::vector<unsigned> ordered = codes;
    VerifyAndAddSpecialCharacters(ordered);
    std::stable_partition(ordered.begin(), ordered.end(), [refCode](unsigned code) { return code == refCode; });
    return ordered;
}

// The setting is read again at each call and is UTF-8; an unset or empty one gives the built-in
// default.
std::wstring FallbackGlyphFont()
{
    const QorPlatform::Foundation::UserDefaults defaults(kFallbackFontDomain);
    const std::string name = defaults.StringForKey(kFallbackFontKey);
    return name.empty() ? std::wstring(kDefaultFallbackFont) : ExpandUtf8(name);
}

// Must stay in step with header.quadLists, which tests the same join type: the header tells how
// many lists each stored glyph has.
int VariantCount(const CTTEParams& params)
{
    return params.m_JoinType == CTTEParams::JoinNearestPoint ? kVariantCount : 1;
}

// Character sets without a case of their own use the default reference, so a set whose letters
// need another measure must be added here.
unsigned MachineFontReference(Zk3Lib::Zk3CharSet charSet)
{
    switch (charSet) {
    case Zk3Lib::Zk3CharSet::Cyrillic1:
        return GetGXCharset_Cyrillic1().refChar;
    case Zk3Lib::Zk3CharSet::Cyrillic2:
        return GetGXCharset_Cyrillic2().refChar;
    case Zk3Lib::Zk3CharSet::Hiragana1:
        return GetGXCharset_Hiragana1().refChar;
    default:
        return CTrueTypeEngine::kDefaultReference;
    }
}

} // namespace GlyphonCreation::Details

// Glyphs go into a database in memory, its bytes are staged as the font file, and the picture is
// drawn from those same bytes. The font, picture and description are then committed together. The
// caller's params are changed on the way: the database flag, size, rescale and join position keep
// their new values.
int CreateEmbroideryFonts(const std::wstring& fontPath, const std::vector<unsigned>& codes, unsigned refCode,
                          CTTEParams& params, const optional<std::wstring>& previewText,
                          const Qh4::Drawing::CutOutFill& fill, const ShapeListObjects::SAppliqueDrawing* applique,
                          QorPlatform::Foundation::SaveFileCalls* calls)
{
    namespace GD = GlyphonCreation::Details;
    const std::vector<unsigned> ordered = GD::CreationOrder(codes, refCode);
    params.m_ForFontDatabase = true;
    // Glyphs are made at the middle of the size range, with integer division: 15 to 30 gives 22.
    const int32_t meanSize = (params.m_SizeRangeMin + params.m_SizeRangeMax) / 2;
    if (params.m_Size != meanSize)
        params.m_Size = meanSize;

    // Nothing at the three paths changes before the run has succeeded.
    const std::string fontFile = WidePathToUtf8(fontPath);
    const std::string pictureFile = WidePathToUtf8(GD::PreviewPicturePath(fontPath));
    const std::string descriptionFile =
        WidePathToUtf8(GD::GetPath(fontPath) + GD::FontBaseName(fontPath) + L".qorres");
    // The font's stage is opened before any glyph is made, so a destination that cannot be staged
    // is found before the long work.
    QorPlatform::Foundation::SaveTransaction save(calls);
    if (fontPath.empty() || !save.BeginStage(fontFile))
        return kDatabaseNotCreated;

    auto database = std::make_shared<CFontDatabase>();
    if (!database->CreateFontDatabaseInMemory())
        return kDatabaseNotCreated;
    FontHeader& header = database->header;
    header.quadLists = params.m_JoinType == CTTEParams::JoinNearestPoint ? 1 : 0;
    header.letterMode = params.m_JoinType == CTTEParams::JoinContinuous ? 2 : 0;
    // The header fields hold 16 bits, so both sizes must lie between 0 and 65535.
    header.minLetterSize = uint16_t(params.m_SizeRangeMin);
    header.maxLetterSize = uint16_t(params.m_SizeRangeMax);
    header.engineFlag = 1;

    {
        CTrueTypeEngine engine(CTrueTypeEngine::kDefaultReference, refCode);
        double rescale = 1.0;
        // This has to come before the first glyph. The baseline goes into both the header and the
        // offset, so stored shapes and header agree, and the rescale reaches the engine through
        // params.
        const int baseline = engine.CalculateForFontDB(&params, rescale);
        header.baselineOffset = uint16_t(baseline);
        params.m_Rescale = rescale;
        const PointI offset{GlyphonCreation::kFontDatabaseOffsetX, baseline};
        const int variants = GD::VariantCount(params);

        // Made when the first character fails and then kept, so later failures do not make it
        // again.
        Quad fallback;
        // The first glyph stored stands for "A" too, so that the font can be lettered
        // (and its picture made) when the first code of the list cannot be made.
        bool anyStored = false;
        // Returns false when the database refuses the glyph. Only the first glyph stored is also
        // saved under the default reference, and not when it already has that code.
        auto store = [&](Quad& lists, unsigned code) {
            if (!database->SaveGlyph(QuadOf(lists), code))
                return false;
            if (!anyStored && code != CTrueTypeEngine::kDefaultReference)
                database->SaveGlyph(QuadOf(lists), CTrueTypeEngine::kDefaultReference);
            anyStored = true;
            return true;
        };
        for (const unsigned code : ordered) {
            Quad lists;
            const int result = MakeVariants(engine, code, params, offset, applique, lists);
            if (result == CTrueTypeEngine::kResultOk) {
                store(lists, code);
                continue;
            }
            // An empty first list marks a fallback not yet made. If making it failed, the next
            // failing character tries again, after clearing what the failed attempt left.
            if (fallback[0].empty()) {
                ClearAll(fallback);
                // The font name is swapped only for this call. It must be put back, because the
                // remaining characters and the font properties use the same params.
                const std::wstring fontName = params.m_FontName;
                params.m_FontName = GD::FallbackGlyphFont();
                // The result is not looked at here; the completeness check below decides whether
                // the fallback can be used.
                MakeVariants(engine, kFallbackGlyphCode, params, offset, applique, fallback);
                params.m_FontName = fontName;
            }
            // A character other than the reference is left out.
            if (code != refCode)
                continue;
            // The failed attempt may have left shapes in some lists, which would otherwise mix
            // with the copies.
            ClearAll(lists);
            bool complete = true;
            for (int k = 0; k < variants; ++k) {
                // Cloning leaves the fallback intact for another use. Each variant needs shapes of
                // its own: one empty list among them makes the whole set unusable.
                fallback[size_t(k)].CloneTo(lists[size_t(k)], CShapeList::ECloneToMode::ObjectsOnly);
                complete = complete && !lists[size_t(k)].empty();
            }
            // The code given back is the reference character's own failure, not that of the
            // fallback.
            if (!complete || !store(lists, code))
                return result;
        }
        GlyphonCreation::SetupNewFontProperties(*database, params);
    }

    // Detaching waits until the glyphs and font properties are stored, so that the bytes hold
    // both.
    std::unique_ptr<CFontDatabase::FontFileImpl> storage = database->Detach();
    if (!storage)
        return kDatabaseNotCreated;
    const std::vector<uint8_t> fontBytes = StorageBytes(*storage);
    if (fontBytes.empty() || !save.AppendToStage(fontBytes) || !save.EndStage())
        return kDatabaseNotCreated;

    // The picture is made from the new font as it will be on disk.
    auto written = std::make_shared<CFontDatabase>();
    std::vector<uint32_t> pixels;
    try {
        // Opening reports failure by throwing, which is turned into a result code here so that no
        // exception leaves the run.
        written->OpenReadOnlyMemoryDatabase(fontBytes.data(), fontBytes.size());
    } catch (...) {
        return kSideFilesFailed;
    }
    if (!LetterLib::MakeFontPreviewImage(written, int(GlyphonCreation::kPreviewWidth),
                                         int(GlyphonCreation::kPreviewHeight), pixels, fill, previewText))
        return kSideFilesFailed;
    const std::vector<uint8_t> png = GD::EncodePreviewPicture(std::vector<unsigned>(pixels.begin(), pixels.end()));
    if (png.empty() || !save.Stage(pictureFile, png))
        return kSideFilesFailed;
    // The old description is read from its final path, which is still unchanged at this point, so
    // its UUID carries over into the staged text.
    const std::string description = DescriptionText(descriptionFile, fontPath, params);
    if (description.empty() || !save.Stage(descriptionFile, description))
        return kSideFilesFailed;
    // A failed commit counts as a missing database, since the font file itself may not be in
    // place.
    return save.Commit() ? 0 : kDatabaseNotCreated;
}

// Each character is made by its own task, with its own engine and design; only the fallback and
// the glyph map are shared, under the mutex. Characters without stitches get the fallback's
// stitches.
int CreateMachineFonts(const std::wstring& outputPath, std::vector<unsigned>& codes, const std::wstring& fontName,
                       unsigned short letterHeight, Zk3Lib::Zk3FontStyle style, Zk3Lib::Zk3CharSet charSet,
                       CTTEParams& params, const ShapeListObjects::SAppliqueDrawing* applique)
{
    Zk3Lib::CZK3ReadWrite writer(fontName, letterHeight, style, charSet);
    Zk3Lib::Zk3FontMap glyphs;
    std::mutex mutex;
    CSimpleDesign fallback;
    // Has to happen before the tasks start, because they index into codes and its size sets their
    // number. The caller's vector keeps the added codes.
    GlyphonCreation::VerifyAndAddSpecialCharacters(codes);
    // The tasks read these settings at the same time, so nothing may write to them while they run;
    // the const reference enforces that in the lambda.
    const CTTEParams& shared = params;
    // Resolved once for the font instead of by every task's engine.
    const unsigned reference =
        CTrueTypeEngine(CTrueTypeEngine::kDefaultReference, GlyphonCreation::Details::MachineFontReference(charSet))
            .ReferenceFor(&shared);
    const PointI offset{GlyphonCreation::kDesignOffset, GlyphonCreation::kDesignOffset};

    QorPlatform::Foundation::DispatchApply(codes.size(), [&](size_t i) {
        const unsigned code = codes[i];
        CTrueTypeEngine engine(reference);
        Qh4::CEmbSubDesign design;
        SizeI start{0, 0}, end{0, 0};
        // The result is not examined. A failed character shows itself below by having no stitches.
        engine.Create(code, &shared, applique, &design, nullptr, nullptr, nullptr, offset, &start, &end);
        auto stitches = std::make_unique<CSimpleDesign>();
        Qh4::Convert_EmbSubDesignToIDesign(design, *stitches);
        // Taken only after the costly glyph work, so the characters really are made in parallel.
        // From here to the end of the task both fallback and glyphs are guarded.
        std::lock_guard<std::mutex> lock(mutex);
        if (stitches->GetStitchCount() == 0) {
            // The first task without stitches makes the fallback while holding the lock; others
            // wait and then copy it. One that came out without stitches is tried again by the next
            // such task.
            if (fallback.GetStitchCount() == 0) {
                // A private copy takes the other font name, since the shared settings are in use
                // by tasks outside the lock.
                CTTEParams own = shared;
                own.m_FontName = GlyphonCreation::Details::FallbackGlyphFont();
                CTrueTypeEngine fallbackEngine(CTrueTypeEngine::kDefaultReference);
                Qh4::CEmbSubDesign made;
                fallbackEngine.Create(kFallbackGlyphCode, &own, applique, &made, nullptr, nullptr, nullptr, offset,
                                      nullptr, nullptr);
                Qh4::Convert_EmbSubDesignToIDesign(made, fallback);
            }
            CSimpleDesign::Copy(fallback, *stitches, true);
        }
        // If a code is listed twice, the task that gets here first wins and the later result is
        // dropped.
        if (glyphs.count(code) == 0)
            glyphs.emplace(code, Zk3Lib::Zk3FontData{std::move(stitches), start, end});
    });
    // Reads glyphs without the lock, which requires that all tasks have ended by now.
    return int(writer.WriteToFile(glyphs, outputPath.c_str()));
}

// Returns one design per code in the order of codes, duplicates included. It runs in two passes:
// all characters first, then the fallback for those left without stitches.
std::vector<Qh4::CEmbSubDesign> CreatePreviewDesigns(const std::vector<unsigned>& codes, unsigned refCode,
                                                     const CTTEParams& params, int& error,
                                                     const ShapeListObjects::SAppliqueDrawing* applique)
{
    // The size and font name are changed on this copy, so the caller's settings stay as they were.
    CTTEParams own = params;
    error = 0;
    if (own.m_ForFontDatabase)
        own.m_Size = (own.m_SizeRangeMin + own.m_SizeRangeMax) / 2;
    const PointI offset{GlyphonCreation::kDesignOffset, GlyphonCreation::kDesignOffset};
    std::vector<Qh4::CEmbSubDesign> designs(codes.size());
    for (size_t i = 0; i < codes.size(); ++i) {
        CTrueTypeEngine engine(refCode);
        const int result =
            engine.Create(codes[i], &own, applique, &designs[i], nullptr, nullptr, nullptr, offset, nullptr, nullptr);
        // Only a failure of the reference is reported, and even then the designs are still
        // returned. Other failures just leave a design without stitches for the pass below.
        if (result != 0 && codes[i] == refCode)
            error = result;
    }
    Qh4::CEmbSubDesign fallback;
    for (Qh4::CEmbSubDesign& design : designs) {
        if (design.GetStitchCount() != 0)
            continue;
        // Made at the first gap and reused for the rest; with no gaps the fallback font is not
        // even looked up.
        if (fallback.GetStitchCount() == 0) {
            const std::wstring fontName = own.m_FontName;
            own.m_FontName = GlyphonCreation::Details::FallbackGlyphFont();
            CTrueTypeEngine engine(CTrueTypeEngine::kDefaultReference);
            engine.Create(kFallbackGlyphCode, &own, applique, &fallback, nullptr, nullptr, nullptr, offset, nullptr,
                          nullptr);
            own.m_FontName = fontName;
        }
        Qh4::StitchAlgorithms::Copy(fallback, design, true);
    }
    return designs;
}

} // namespace QorSoftware::Lettering
