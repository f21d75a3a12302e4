/*
 * Turns a monogram description into stitched sub-designs. CreateMonogram opens the fonts on a copy
 * of the description, then CreateLetters has SetupLettering build a point source for each usable
 * letter and move them by the envelope script. CreateBorder runs after that, because it needs the
 * moved outlines and the scale that the letter step hands back by reference. The border may then
 * be wrapped in appliqué, and it goes in front of the letters. The remaining code binds a font to
 * the large or small role, which fills the threads and properties that Setup later copies into
 * each letter, and finds a font's folder and file name.
 */
#include "Monogramming/Monogramming.h"

#include "FontDataManager/FontDatabase.h"
#include "FontDataManager/FontLookup.h"
#include "Fundamentals/QorResources/ResourceSearch.h"
#include "Fundamentals/SettingsProvider/DefaultSettingsProvider.h"
#include "Fundamentals/TextConversions.h"
#include "Fundamentals/Tokenize.h"
#include "Lettering/LetterLib/LetterLib.h"
#include "Maths/Rounding.h"
#include "StEdCommon/Applique/AppliqueStitches.h"
#include "Monogramming/Envelopes/Envelopes.h"
#include "Monogramming/Transforms/ScriptExecution.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "StitchCreation/Applique/CreateAppliqueStitches.h"
#include "StitchList/DesignNotes.h"

#include <algorithm>

namespace QorSoftware::Lettering::Monogramming {

using MonoTransforms::Maths::BorderingParameters;
using MonoTransforms::Maths::PointTypeLists;
using MonoTransforms::Maths::PolygonList;
using MonoTransforms::PointSrcs::CShapeCharData;
using MonoTransforms::PointSrcs::CShapeListData;
using MonoTransforms::PointSrcs::IPointSrc;

namespace {

constexpr double kWorkingUnitsPerMm = 50.0;
// Passed as the border type when the letters are stitched, so that pass makes no border of its
// own.
constexpr int32_t kNoBorder = 4;
constexpr int kSampleMinimumMm = 12;
constexpr auto kAppliquePrecision = Maths::ReduceControlPointsPrecision(1);

// Shifting FirstSmall by the position relies on the three small flags being neighbouring bits in
// letter order. Letters after the third count as full.
bool IsSmall(uint32_t layout, size_t position) { return position < 3 && (layout & (FirstSmall << position)) != 0; }

// Binds a font to a role: opened first, so that a font that does not open changes
// nothing of the role.
bool SetupFontData(const std::wstring& id, bool userFont, Font& font)
{
    const std::string utf8 = Utf16ToUtf8(id);
    // Asking for the font already bound keeps the role's size, properties and threads as they are.
    if (utf8 == font.m_fontId)
        return true;
    std::shared_ptr<CFontDatabase> database = FontDataManager::OpenFontByUUID(utf8, userFont);
    if (!database)
        return false;
    font.m_shapeLists[0].clear();
    font.m_fontThreads.clear();
    font.m_threads.clear();
    font.m_colourIndex.clear();
    font.m_fontId = utf8;
    font.m_isUserFont = userFont;
    font.m_database = database;
    // The middle of the font's size range, turned from mm into 0.1 mm: limits of 10 and 30 give 5
    // * 40 = 200, which is 20 mm.
    font.m_size = 5 * (int32_t(database->header.minLetterSize) + int32_t(database->header.maxLetterSize));
    database->GetEditablePropertiesForGlyph(font.m_shapeLists[0], 0);

    // A sample "A" is stitched just to learn which threads the font uses, and in what order.
    LetterLib::LetterParameters sample;
    sample.letters = L"A";
    sample.font = database;
    // The sample size is in whole mm and at least 12: an m_size of 80 gives 12, and 200 gives 20.
    sample.letterSize = font.m_size < 10 * kSampleMinimumMm ? kSampleMinimumMm : font.m_size / 10;
    Qh4::CEmbSubDesign design;
    LetterLib::CLetterLib lettering;
    if (!lettering.CreateLetters(&sample, CommonTypes::PointI{0, 0}, design, font.m_shapeLists[0]))
        return false;
    for (size_t c = 0; c < design.GetColourCount(); ++c) {
        const Qh4::CEmbThread thread = design.GetColour(c);
        const auto same = std::find_if(font.m_fontThreads.begin(), font.m_fontThreads.end(),
                                       [&](const Qh4::CEmbThread& t) { return Qh4::Equal_Simple(t, thread, true); });
        // For a thread not seen before this is the list's current size, which is the slot
        // push_back fills next. Colours red, blue, red leave two threads and the indexes 0, 1, 0.
        size_t index = size_t(same - font.m_fontThreads.begin());
        if (same == font.m_fontThreads.end()) {
            // Both lists start out equal. m_fontThreads keeps the font's own colours and m_threads
            // holds the ones to sew with, and Setup pairs them by index.
            font.m_fontThreads.push_back(thread);
            font.m_threads.push_back(thread);
        }
        font.m_colourIndex.push_back(int32_t(index));
    }
    return true;
}

// The appliqué of each ring in front of the border, the last ring first.
std::shared_ptr<Qh4::IEmbSubDesign> MakeAppliqueBorder(std::shared_ptr<Qh4::IEmbSubDesign> border,
                                                       const Border& settings, const PolygonList& rings,
                                                       const PointTypeLists& types)
{
    const AppliqueOptions& options = settings.m_appliqueOptions;
    // Each pass puts one ring's appliqué around the design so far and makes the outcome the input
    // of the next pass. If a step fails, the loop ends and the design reached by then is returned.
    for (size_t r = rings.size(); r-- > 0;) {
        // Fewer than three points enclose no area, so such a ring gets no appliqué.
        const auto& outline = rings[r];
        if (outline.size() < 3)
            continue;
        if (!border)
            break;
        // A ring without a matching entry in types is passed on with an empty list of point types.
        std::vector<int32_t> pointTypes = r < types.size() ? std::vector<int32_t>(types[r].begin(), types[r].end())
                                                           : std::vector<int32_t>{};
        const Qh4::AppliqueData data = settings.m_appliqueSelection.ToQh4AppliqueData();
        const auto stitch = StitchCreation::CreateAppliqueStitches(outline, pointTypes, data, {}, kAppliquePrecision);
        const auto* made = stitch ? dynamic_cast<const Qh4::AppliqueData*>(stitch->GetEmbStitchData()) : nullptr;
        if (!made)
            break;
        // The data found above belongs to stitch, which ends with this pass, so the design is
        // given a clone of its own.
        const auto applique = std::shared_ptr<const Qh4::AppliqueData>(
            static_cast<Qh4::AppliqueData*>(made->Clone().release()));
        ShapeListObjects::SRunningStitch running;
        ShapeListObjects::SDoubleStitch doubleStitch;
        options.ApplyStitchLengths(running, doubleStitch);
        auto next = StitchEditing::CreateAppliqueDesign(*border, outline, pointTypes, settings.m_thread,
                                                        int(options.m_method), options.m_pieceMargin,
                                                        options.m_matchPlacementLine, running, doubleStitch, applique);
        if (!next)
            break;
        border = std::shared_ptr<Qh4::IEmbSubDesign>(std::move(next));
    }
    return border;
}

} // namespace

// --- the engine ---

SubDesigns CMonogramming::CreateMonogram(const Data& description)
{
    const auto table = MakeEnvelopeData();
    // Without the envelope table the overload below is not reached, so the values left by the last
    // monogram have to be reset here.
    if (!table) {
        m_fontError = 0;
        m_letterHeight = 0;
        m_firstFullLetter.reset();
        return {};
    }
    return CreateMonogram(GetScript(*table, description.m_lettering.m_envelopeCategory,
                                    description.m_lettering.m_envelopeName),
                          description);
}

SubDesigns CMonogramming::CreateMonogram(const std::wstring& script, const Data& description)
{
    SubDesigns result;
    m_firstFullLetter.reset();
    // Zero means that the fonts could be read, which is why the handler below replaces an error
    // code of 0 with kUnreadableData.
    m_fontError = 0;
    try {
        m_letterHeight = CreateMonogram(script, description, result, &m_firstFullLetter);
    } catch (const CFontDatabase::Exception& e) {
        // A damaged font file: no monogram, and the caller learns why.
        m_fontError = e.code != 0 ? e.code : CFontDatabase::kUnreadableData;
        m_letterHeight = 0;
        m_firstFullLetter.reset();
        // Letters may already have been added when the exception arrives; clearing them means the
        // caller gets a whole monogram or none.
        result.clear();
    }
    return result;
}

int32_t CMonogramming::CreateMonogram(const std::wstring& script, const Data& description, SubDesigns& result,
                                      std::optional<size_t>* firstFull)
{
    // The copy's fonts are opened for this call; the caller's description is not touched.
    Data d = description;
    for (Font* font : {&d.m_monogram.m_largeFont, &d.m_monogram.m_smallFont})
        font->m_database = FontDataManager::OpenFontByUUID(font->m_fontId, font->m_isUserFont);

    // This starting value stays in use when no letters are made; otherwise CreateLetters replaces
    // it with the scale of the first letter.
    double scale = kWorkingUnitsPerMm;
    PolygonList outlines;
    std::optional<size_t> first;
    // The result may already hold entries from the caller, so the border's place is counted from
    // here and not from the start.
    const size_t before = result.size();
    const int32_t height = CreateLetters(script, d, result, scale, outlines, &first);

    std::shared_ptr<Qh4::IEmbSubDesign> border;
    // The rings and point types are asked for only here, as nothing but the appliqué uses them.
    if (d.m_monogram.m_border.m_applique) {
        PolygonList rings;
        PointTypeLists types;
        border = CreateBorder(d, scale, outlines, &rings, &types);
        border = MakeAppliqueBorder(std::move(border), d.m_monogram.m_border, rings, types);
    } else {
        border = CreateBorder(d, scale, outlines, nullptr, nullptr);
    }
    if (border) {
        // Inserting the border moves the letters up by one, so the index of the first full letter
        // must follow. With two earlier entries and one small letter, the border goes to 2 and the
        // first full letter moves from 3 to 4.
        result.insert(result.begin() + std::ptrdiff_t(before), border);
        if (first)
            ++*first;
    }
    if (firstFull)
        *firstFull = first;
    return height;
}

int32_t CMonogramming::CreateLetters(const std::wstring& script, const Data& description, SubDesigns& result,
                                     double& scale, PolygonList& outlines, std::optional<size_t>* firstFull)
{
    PointSources sources;
    std::vector<size_t> positions;
    // When this fails, no letters are added and scale keeps the value passed in.
    if (SetupLettering(script, description, sources, &outlines, &positions)) {
        scale = sources.front()->GetPixToMM();
        std::vector<IPointSrc*> pointers;
        for (const auto& s : sources)
            pointers.push_back(s.get());
        BorderingParameters none;
        none.borderType = kNoBorder;
        CShapeListData::Designs made;
        CShapeListData::CreateAllStitches(pointers, made, outlines, none, nullptr, nullptr);

        // Small and full by each letter's place in the description, so that a letter
        // left out does not shift the roles of the others.
        const uint32_t layout = description.m_lettering.m_layout;
        std::vector<std::shared_ptr<Qh4::IEmbSubDesign>> small, full;
        // made[i] must belong to source i, as positions is read with the same index. If the second
        // of three letters has no glyph, positions is {0, 2}, so made[1] is tested against the
        // third letter's flag.
        for (size_t i = 0; i < made.size(); ++i)
            (i < positions.size() && IsSmall(layout, positions[i]) ? small : full).push_back(made[i]);
        result.insert(result.end(), small.begin(), small.end());
        // Taken between the two inserts, when the size is exactly the index the first full letter
        // will get. It stays unset when all letters are small.
        if (firstFull && !full.empty())
            *firstFull = result.size();
        result.insert(result.end(), full.begin(), full.end());
    }
    if (result.empty())
        return 0;
    const CommonTypes::RectI r = Qh4::GetBounds(*result.front(), Qh4::EGetBounds::Stitches);
    // The difference is taken in 64 bits so that extreme bounds cannot overflow, and an inverted
    // rectangle counts as height 0.
    return Qh4::IsInvertedRect(r) ? 0 : int32_t(int64_t(r.bottom) - r.top);
}

std::shared_ptr<Qh4::IEmbSubDesign> CMonogramming::CreateBorder(const Data& description, double scale,
                                                                 const PolygonList& outlines,
                                                                 PolygonList* borderPoints,
                                                                 PointTypeLists* borderTypes)
{
    if (description.m_monogram.m_useBorder != 1)
        return nullptr;
    BorderingParameters bp;
    SetupBP(description, bp, scale);
    CShapeListData::Designs made;
    // The empty source list means that only the border is stitched here, traced from the outlines
    // the letter step left.
    CShapeListData::CreateAllStitches({}, made, outlines, bp, borderPoints, borderTypes);
    if (made.empty())
        return nullptr;
    if (borderPoints) {
        // Turns the rings from working units into 0.1 mm: at 50 units per mm, 125 becomes 125 * 10
        // / 50 = 25, or 2.5 mm.
        for (auto& ring : *borderPoints)
            for (auto& p : ring)
                p = CommonTypes::PointI{Maths::RoundHalfAwayFromZero(p.x * 10.0 / scale),
                                        Maths::RoundHalfAwayFromZero(p.y * 10.0 / scale)};
    }
    return made.back();
}

bool CMonogramming::SetupLettering(const std::wstring& script, const Data& description, PointSources& sources,
                                   PolygonList* outlines, std::vector<size_t>* positions)
{
    const auto& lettering = description.m_lettering;
    const auto& monogram = description.m_monogram;
    if (lettering.m_letters.empty())
        return false;
    std::vector<size_t> made;
    for (size_t i = 0; i < lettering.m_letters.size(); ++i) {
        // OneLetter stops before the second letter and TwoLetters before the third. With neither
        // flag set, the whole string is used.
        if ((i == 1 && (lettering.m_layout & OneLetter)) || (i == 2 && (lettering.m_layout & TwoLetters)))
            break;
        auto letter = std::make_unique<CShapeListData>();
        CShapeCharData data;
        // Without a separate small font a small letter takes the large font, yet CreateLetters
        // still sorts it among the small ones.
        const bool small = monogram.m_separateSmallFont && IsSmall(lettering.m_layout, i);
        Setup(data, small ? monogram.m_smallFont : monogram.m_largeFont);
        // Every letter starts at the full height; the script sizes the small ones.
        data.m_height = std::clamp(monogram.m_largeFont.m_size, 0, kMaxLetterHeight);
        data.m_char = lettering.m_letters[i];
        // A letter that cannot be set up or is empty is left out. Its index is recorded only along
        // with its source, which keeps positions and sources parallel.
        if (letter->SetupChar(data) && !letter->IsEmpty()) {
            sources.push_back(std::move(letter));
            made.push_back(i);
        }
    }
    if (positions)
        *positions = made;
    if (sources.empty())
        return false;

    // The script works on plain pointers, so the enumerators that own the objects must live until
    // it has run.
    std::vector<std::unique_ptr<MonoTransforms::IPointEnumerator>> enumerators;
    std::vector<MonoTransforms::IPointEnumerator*> pointers;
    for (const auto& s : sources) {
        enumerators.push_back(s->GetEnumerator());
        pointers.push_back(enumerators.back().get());
    }
    const auto lines = Tokenize(script, std::wstring(L"\n\r"), false);
    const int32_t spacing[2] = {monogram.m_spacing1, monogram.m_spacing2};
    const bool ok = MonoTransforms::Scripting::MakeLetteringFromScript(
        pointers, lines, sources.front()->GetPixToMM(), spacing, 2, outlines, !monogram.m_border.m_individual);
    enumerators.clear(); // the moved points go back into the letters
    return ok;
}

void CMonogramming::SetupBP(const Data& description, BorderingParameters& bp, double scale)
{
    const Border& border = description.m_monogram.m_border;
    // The margin in working units: 20 (2 mm) at a scale of 50 gives 100.
    const double m = border.m_margin * 0.1 * scale;
    bp.roundCorners = border.m_rounded ? 1 : 0;
    // The factor is 1 over the square root of 2. For a margin of 100 units, round corners give 101
    // and square ones 71; sides moved out by 71 meet about 100 from a right-angled corner.
    bp.distance = border.m_rounded ? Maths::TruncateToInt(m + 1.0) : Maths::TruncateToInt(m * 0.7071067811865476 + 0.5);
    // A margin of 0 comes out as 1 with round corners and 0 with square ones, and both are raised
    // to 2.
    if (bp.distance < 2)
        bp.distance = 2;
    bp.borderType = int32_t(border.m_type);
    // The settings of all stitch kinds are copied, whichever type was chosen, so borderType alone
    // tells which ones apply.
    bp.satinWidth = border.m_satin.m_width;
    bp.satinDensity = border.m_satin.m_density;
    bp.satinUnderlay = border.m_satin.m_underlay;
    bp.runningStitchLength = border.m_running.m_stitchLength;
    bp.tripleStitchLength = border.m_triple.m_stitchLength;
    bp.motif = border.m_motif;
    bp.thread = border.m_thread;
}

void CMonogramming::Setup(CShapeCharData& data, const Font& font)
{
    data.m_font = font.m_database;
    // Percent becomes tenths, with halves rounded away from zero: 100 gives 10, 95 gives 10 and 94
    // gives 9. The clamp limits the result to 0 through 100, which is ten times the normal width.
    data.m_widthFactor = std::clamp(Maths::RoundHalfAwayFromZero(font.m_widthPercent / 10.0), 0, kMaxWidthFactor);
    // The count comes from the letter's lists, so the font must have at least as many.
    for (size_t i = 0; i < data.m_shapeLists.size(); ++i)
        font.m_shapeLists[i].CloneTo(data.m_shapeLists[i], ShapeListObjects::CShapeList::ECloneToMode::ObjectsOnly);
    data.m_srcThreads.clear();
    data.m_dstThreads.clear();
    // Source and destination threads correspond by position, so a bad index is skipped before
    // either list grows. Indexes 0, 1, 0 repeat the first thread at the third place. A font
    // without threads of its own fills only the destination list.
    for (const int32_t k : font.m_colourIndex) {
        // Indexes come from records: one that names no thread is passed over.
        if (k < 0 || size_t(k) >= font.m_threads.size() ||
            (!font.m_fontThreads.empty() && size_t(k) >= font.m_fontThreads.size()))
            continue;
        if (!font.m_fontThreads.empty())
            data.m_srcThreads.push_back(font.m_fontThreads[size_t(k)]);
        data.m_dstThreads.push_back(font.m_threads[size_t(k)]);
    }
}

// --- font binding and lookup ---

bool Data::SetLargeFont(const std::wstring& fontId, bool userFont)
{
    // False means that the font did not open or that its sample letter could not be stitched.
    return SetupFontData(fontId, userFont, m_monogram.m_largeFont);
}

bool Data::SetSmallFont(const std::wstring& fontId, bool userFont)
{
    return SetupFontData(fontId, userFont, m_monogram.m_smallFont);
}

// The two outputs are written only when the font is found, so on false the caller's strings are
// unchanged.
bool Font::FindFontNameAndCategory(std::wstring& folderName, std::wstring& fileName) const
{
    if (m_fontId.empty())
        return false;
    SettingsProvider::DefaultSettingsProvider provider(false);
    const wchar_t* root = provider.GetSystemFilePathW(FontDataManager::FontRootKey(m_isUserFont));
    if (root == nullptr || *root == 0)
        return false;
    const auto item = QorResources::FindItemWithUUIDAndType(root, m_fontId, QorResources::Font);
    if (!item)
        return false;
    const std::wstring path = item->GetAssociatedFilePath("font");
    // The folder part of the path, then the last name of that part.
    std::wstring folder = path;
    // Two cuts leave the name of the folder that holds the font: "/Fonts/Script/Swirl" becomes
    // "/Fonts/Script" and then "Script".
    if (const size_t at = folder.rfind(L'/'); at != std::wstring::npos)
        folder.erase(at);
    if (const size_t at = folder.rfind(L'/'); at != std::wstring::npos)
        folder.erase(0, at + 1);
    folderName = folder;
    fileName = GetFilenameFromPath(path);
    return true;
}

} // namespace QorSoftware::Lettering::Monogramming
