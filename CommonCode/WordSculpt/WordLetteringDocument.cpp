/*
 * Letters one word with the lettering engine and wraps the finished stitches in a document that
 * can be turned, moved and recoloured. LetterWord runs the engine twice, first to learn the size
 * of the plain letters and then to bend them into an envelope of that size, and centres the result
 * on the origin. CBlockWordDocument relies on that centring, as it starts its rotation point
 * there. FontStamp and LetterWord look the font file up in the same way, so the stamp describes
 * the file that is opened.
 */
#include "WordSculpt/WordLetteringDocument.h"

#include "FontDataManager/FontDatabaseTracker.h"
#include "FontDataManager/FontLookup.h"
#include "Fundamentals/TextConversions.h"
#include "Lettering/LetterLib/LetterLib.h"
#include "Lettering/Trackers/LLBlockTracker.h"
#include "Qh4/Emb/HideIrrelevantLongStitches.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "StitchAlgorithms/ColourSort/ColourSortQh4.h"

#include <cmath>
#include <filesystem>
#include <system_error>

namespace QorSoftware::Lettering {

namespace {

using CommonTypes::PointF;
using CommonTypes::RectI;

// The lettering panel's "Horizontal Block": the block envelope in this style, a flat
// top and bottom over the letters.
constexpr int32_t kHorizontalBlockStyle = 7;
constexpr int32_t kWordLetterGap = 10;
constexpr wchar_t kBlanks[] = L" \t\r\n";

class CBlockWordDocument final : public IWordLetteringDocument {
public:
    explicit CBlockWordDocument(std::shared_ptr<Qh4::CEmbSubDesign> design) : m_design(std::move(design)) {}

    // About the word's centre, which starts on the origin and moves with it.
    void SetRotateAngle(float radians) override
    {
        // A turn about the centre (x, y): the last two terms are chosen so that the centre maps
        // onto itself. With the centre at (100, 0) and a quarter turn they are 100 and -100, and
        // the point (110, 0) goes to (100, 10).
        const float c = float(std::cos(double(radians))), s = float(std::sin(double(radians)));
        const float x = m_centre.x, y = m_centre.y;
        Qh4::StitchAlgorithms::Transform(*m_design, Maths::AffineTransform{c, s, -s, c, x - c * x + s * y,
                                                                           y - s * x - c * y});
    }
    void Offset(float dx, float dy) override
    {
        Qh4::StitchAlgorithms::Transform(*m_design, Maths::AffineTransform{1, 0, 0, 1, dx, dy});
        // The rotation point follows the stitches; otherwise a turn after a move would swing the
        // word round the origin.
        m_centre = {m_centre.x + dx, m_centre.y + dy};
    }
    std::size_t GetColourCount() override { return m_design->GetColourCount(); }
    // The index is handed on unchecked, unlike in SetColour, so it must be below GetColourCount.
    Qh4::CEmbThread GetColour(std::size_t index) override { return m_design->GetColour(index); }
    void SetColour(std::size_t index, const Qh4::CEmbThread& thread) override
    {
        if (index < m_design->GetColourCount())
            m_design->SetColour(index, thread);
    }
    // Hands out the document's own design, not a copy: a later turn, move or recolouring through
    // the document changes it too.
    std::shared_ptr<Qh4::IEmbSubDesign> ExtractDesign() override { return m_design; }

private:
    std::shared_ptr<Qh4::CEmbSubDesign> m_design;
    PointF m_centre{0, 0};
};

std::unique_ptr<IWordLetteringDocument> LetterWord(const std::wstring& word, const std::wstring& fontUuid,
                                                   int32_t size)
{
    // Checked before any font is opened, so that a size out of range costs nothing.
    if (size < 1 || size > kMaxWordLetterSize)
        return nullptr;
    LetterLib::LetterParameters p;
    p.letters = word;
    // Blanks are cut from the ends only; a word made up of nothing else is refused.
    trim(p.letters, kBlanks);
    if (p.letters.empty())
        return nullptr;
    // The system font first, as the embroidery editor finds a lettering's font.
    const std::wstring path = FontDataManager::FindFontFile(Utf16ToUtf8(fontUuid));
    if (path.empty())
        return nullptr;
    p.font = FontDataManager::TryOpenUnencryptedFontDatabase(path, false);
    if (!p.font)
        return nullptr;
    // The properties are looked up with the flag false first and true second. A font that has none
    // in either place is still lettered, with an empty list.
    std::unique_ptr<ShapeListObjects::CShapeList> properties = GetPropertyShapelistFromFont(fontUuid, false);
    if (!properties)
        properties = GetPropertyShapelistFromFont(fontUuid, true);
    if (!properties)
        properties = std::make_unique<ShapeListObjects::CShapeList>();

    p.letterSize = size;
    p.letterHeight = 1.0;
    p.letterWidth = 1.0;
    p.lineSpacing = 1.0;
    p.letterGap = kWordLetterGap;
    p.alignment = LetterLib::kAlignLeft;
    p.connection = 0;
    p.reverse = false;
    p.shapeKind = LetterLib::kShapeBlock;
    auto tracker = std::make_shared<LetterLib::LLBlockTracker>();
    tracker->SetBlockTrackerStyle(LetterLib::EBlockTrackerStyle(kHorizontalBlockStyle));
    tracker->SetConstraintsByStyle(LetterLib::EBlockTrackerStyle(kHorizontalBlockStyle));
    // The parameters share this tracker, so the bounds it is given after the first run are seen by
    // the second.
    p.tracker = tracker;

    // As a new lettering is made: the envelope laid over the letters' box centred on
    // the origin, then the letters bent into it.
    LetterLib::CLetterLib engine;
    auto design = std::make_shared<Qh4::CEmbSubDesign>();
    // This first run serves only to measure: its stitches are thrown away and the box is read from
    // the engine.
    if (!engine.CreateLetters(&p, CommonTypes::PointI{0, 0}, *design, *properties))
        return nullptr;
    const RectI b = engine.GetCanBoundBox(true);
    // Summed in 64 bits, so that two large coordinates of the same sign cannot overflow.
    const int32_t bx = int32_t((int64_t(b.left) + b.right) / 2), by = int32_t((int64_t(b.top) + b.bottom) / 2);
    tracker->InitializeTrackerBounds(RectI{b.left - bx, b.top - by, b.right - bx, b.bottom - by});
    // A new design, so that the stitches of the measuring run do not stay among the final ones.
    design = std::make_shared<Qh4::CEmbSubDesign>();
    if (!engine.CreateLettersToShape(&p, CommonTypes::PointI{0, 0}, false, *design, *properties, {}))
        return nullptr;
    StitchAlgorithms::HideIrrelevantLongStitches(*design);
    StitchAlgorithms::ColourSortDesign(*design, nullptr);
    // Measured again, because bending the letters and hiding long stitches can change the extent.
    // An inverted box means there is nothing to sew.
    const RectI s = Qh4::GetBounds(*design, Qh4::EGetBounds::Stitches);
    if (Qh4::IsInvertedRect(s))
        return nullptr;
    // Moves by whole units, so the centre can be half a unit off: stitches from 10 to 51 are moved
    // by -30 and end up from -20 to 21.
    Qh4::StitchAlgorithms::Transform(*design,
                                     Maths::AffineTransform{1, 0, 0, 1, -float((int64_t(s.left) + s.right) / 2),
                                                            -float((int64_t(s.top) + s.bottom) / 2)});
    return std::make_unique<CBlockWordDocument>(std::move(design));
}

// The font file's path, modification time and length: a replaced font changes it.
std::string FontStamp(const std::wstring& fontUuid)
{
    const std::wstring path = FontDataManager::FindFontFile(Utf16ToUtf8(fontUuid));
    if (path.empty())
        return {};
    const std::filesystem::path file(path);
    std::error_code error;
    // The calls with an error code do not throw. If either one fails, both numbers become 0 and
    // the stamp is the path followed by |0|0, so a file that cannot be read still gives a stable
    // stamp.
    const auto time = std::filesystem::last_write_time(file, error);
    const auto length = error ? 0 : std::filesystem::file_size(file, error);
    return Utf16ToUtf8(path) + "|" + std::to_string(error ? 0 : time.time_since_epoch().count()) + "|" +
           std::to_string(error ? 0 : length);
}

} // namespace

std::unique_ptr<ShapeListObjects::CShapeList> GetPropertyShapelistFromFont(const std::wstring& fontUuid,
                                                                            bool userFonts)
{
    const std::shared_ptr<CFontDatabase> font = FontDataManager::OpenFontByUUID(Utf16ToUtf8(fontUuid), userFonts);
    if (!font)
        return nullptr;
    auto list = std::make_unique<ShapeListObjects::CShapeList>();
    // The call also reports the font's size limits; they are not used here.
    optional<int32_t> minSize, maxSize;
    if (!LetterLib::GetFontExtraInfo(font, minSize, maxSize, *list, 0))
        return nullptr;
    return list;
}

WordLettering MakeBlockWordLettering()
{
    // Both entries are plain functions without state, so copies of this lettering can be used
    // independently.
    WordLettering lettering;
    lettering.setupDocument = LetterWord;
    lettering.fontStamp = FontStamp;
    return lettering;
}

} // namespace QorSoftware::Lettering
