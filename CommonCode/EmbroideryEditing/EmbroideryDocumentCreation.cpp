// The document's commands that generate new designs from a panel's settings: lettering
// and super designs, borders and motif lines, frames and flourishes.
#include "EmbroideryEditing/EmbroideryDocument.h"

#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/LineGenerators.h"
#include "CanFileManager/LineObjects.h"
#include "ObjectSummary/ObjectSummary.h"
#include "EmbroideryEditing/CreationGeometry.h"
#include "EmbroideryEditing/CreationProperties.h"
#include "EmbroideryEditing/DesignElements/Embroidery.h"
#include "EmbroideryEditing/DesignElements/Lettering.h"
#include "EmbroideryEditing/EmbroideryView.h"
#include "EmbroideryEditing/SettingsSummary.h"
#include "Lettering/DesignBorder/DesignBorderQH4.h"
#include "Maths/LinePrimitives.h"
#include "Maths/Rounding.h"
#include "MotifManager/MotifInterface.h"
#include "Qh4/Emb/AppliqueData.h"
#include "Qh4/Emb/MergeDesigns.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "Qh4/Emb/RecreationParams/FloatRounding.h"
#include "StEdCommon/Applique/AppliqueStitches.h"
#include "StitchCreation/Applique/CreateAppliqueStitches.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cwctype>

namespace QorSoftware::EmbroideryEditing {

using CommonTypes::PointI;
using CommonTypes::RectI;
using Localization::StringID;
using Maths::RoundHalfAwayFromZero;

namespace {

// The nine designs of a frame or flourish set, by shape index.
const std::array<std::wstring, 9> c_availableShapes{L"A", L"B", L"C", L"D", L"E", L"F", L"G", L"H", L"I"};

// 28° and 62° on a quarter arc, in the two roundings the rounded border uses.
constexpr double kArcSin28 = 0.46947154993157564;
constexpr double kArcCos28 = 0.8829475996936874;
// For a radius of 100 both roundings give offsets of 47 and 88, and they part only from about the
// eighth decimal on. Each constant therefore belongs to one control point in MakeBorderOutline.
constexpr double kArcCos28b = 0.8829475777248137;
constexpr double kArcSin28b = 0.4694715912490169;

// Lengths in 0.1 mm.
constexpr int32_t kLetteringBelowGap = 5;
constexpr int32_t kMotifBelowGap = 5;
// 10 mm, the distance HandleFlourishOnly keeps between a flourish and the top or bottom edge of
// the hoop.
constexpr int32_t kFlourishHoopInset = 100;
constexpr int32_t kTripleStitchWidth = 2;
constexpr int32_t kRunningStitchWidth = 1;
constexpr auto kBorderAppliquePrecision = Maths::ReduceControlPointsPrecision(1);

// Blanks between words stay; only the two ends are cut. For two spaces, "AB" and one space, first
// stops at 2 and last at 4, so substr(2, 2) returns "AB".
std::wstring trim_spaces(const std::wstring& text)
{
    size_t first = 0, last = text.size();
    while (first < last && std::iswspace(wint_t(text[first])))
        ++first;
    // The bound is first, not 0: a text of nothing but blanks ends with both indexes equal and
    // gives an empty string, which the lettering commands reject.
    while (last > first && std::iswspace(wint_t(text[last - 1])))
        --last;
    return text.substr(first, last - first);
}

// The sum comes in as 64 bits so that two large coordinates cannot overflow when added. Division
// truncates towards zero, so -5 gives -2 and not -3.
int32_t Half(int64_t sum)
{
    return int32_t(sum / 2);
}

int32_t CentreX(const RectI& r)
{
    return Half(int64_t{r.left} + r.right);
}

int32_t CentreY(const RectI& r)
{
    return Half(int64_t{r.top} + r.bottom);
}

// Both comparisons are strict, so an empty rectangle fails as well as an inverted one. Callers
// rely on this before they divide by an extent or place something by it.
bool HasArea(const RectI& r)
{
    return r.left < r.right && r.top < r.bottom;
}

// Sets up everything except the letters. The caller still has to call SetLetters and then
// MakeStitches before it can measure or add the result. Null means that the font was not accepted.
std::unique_ptr<CLettering> CreateLetteringFromProperties(const LetteringProperties& p)
{
    std::unique_ptr<CLettering> lettering = CLettering::CreateElement();
    if (!lettering->SetUUID(p.fontUUID, CLettering::FontLettering))
        return nullptr;
    lettering->SetLetterSize(p.letterSize);
    // The panel gives width and height in percent, the lettering takes factors: 80 becomes 0.8.
    lettering->SetLetterWidth(double(p.width) / 100);
    lettering->SetLetterHeight(double(p.height) / 100);
    lettering->SetLineSpacing(p.lineSpacing);
    lettering->SetLetterGap(p.letterGap);
    lettering->SetAlignment(LetterLib::HAlignment(p.alignment));
    lettering->SetDivivirion(p.connection);
    lettering->SetRefChar(0);
    lettering->SetColorSort(p.colourSort);
    lettering->SetLetterEnvelope(p.envelope);
    // The stepped flag counts only when hasStepSetting is set too; otherwise a leftover value in
    // the properties is ignored.
    lettering->SetStepTracker(p.hasStepSetting && p.stepped);
    lettering->SetReverseLetter(p.reverseLetters);
    lettering->SetShapeListProperties(p.stitchProperties.get());
    return lettering;
}

// One design of a frame or flourish set; none when the set's item is not found.
template <class Scale>
std::unique_ptr<CLettering> CreateShapeLettering(const std::wstring& uuid, CLettering::shapeTypeContained type,
                                                 int32_t shapeIndex, int32_t letterSize, Scale width, Scale height,
                                                 const ShapeListObjects::CShapeList* stitchProperties)
{
    std::unique_ptr<CLettering> lettering = CLettering::CreateElement();
    if (!lettering->SetUUID(uuid, type))
        return nullptr;
    // The array access is unchecked, so the caller must have tested the index with IsShapeIndex.
    // Index 2 selects the design stored under the letter C.
    lettering->SetLetters(c_availableShapes[size_t(shapeIndex)]);
    lettering->SetLetterSize(letterSize);
    // The division is done in the caller's Scale type and widened afterwards. Frames pass float
    // and flourishes pass double, so 33 percent gives a slightly different factor for each;
    // changing the type can change the stitches.
    lettering->SetLetterWidth(double(width / Scale(100)));
    lettering->SetLetterHeight(double(height / Scale(100)));
    lettering->SetLetterEnvelope({0, false, 0});
    lettering->SetRefChar(shapeIndex);
    lettering->SetShapeListProperties(stitchProperties);
    return lettering;
}

bool IsShapeIndex(int32_t index)
{
    // The cast turns a negative index into a very large one, so a single comparison rejects both
    // ends: -1 becomes 4294967295, which is not below 9.
    return uint32_t(index) < c_availableShapes.size();
}

// Every motif a line may name is looked up by number; one the database does not hold
// would be stitched as some other motif.
bool MotifIsKnown(int32_t motifId)
{
    MotifRun::CSimpleGetMotif source;
    return source.GetMotifByID(MotifRun::MotifIdentifier{true, motifId}, false) != nullptr;
}

// Designs are selected, but not one stitch among them: there is nothing to go around.
bool SelectionHasNoStitches(const CDesignElementList& list)
{
    // With nothing selected the result is false, so that the callers go on and place their design
    // by the hoop or the origin instead of giving up.
    return list.DesignsSelected() >= 1 && list.GetDisplayStitchesCount(true) == 0;
}

// The border's stitches from the template of its stitch type; none for another type, a
// template of the wrong kind or a motif the database does not hold.
std::unique_ptr<Qh4::IEmbSubDesign> StitchBorder(const DesignBorderQH4::CDesignBorderQH4& maker, const BorderOutline& o,
                                                 int32_t stitchType, const ShapeListObjects::MyObject* object)
{
    const int count = int(o.points.size());
    std::unique_ptr<Qh4::CEmbSubDesign> design;
    // The stitch type and the class of the template must agree. A null or mismatched template
    // fails its cast and leaves the design empty, which the check after the switch turns into a
    // null result.
    switch (stitchType) {
    case BorderSatinLine:
        if (auto* satin = dynamic_cast<const ShapeListObjects::SSatinLine*>(object))
            design = maker.MakeSatinBorder(o.points.data(), o.types.data(), count, satin);
        break;
    case BorderRunningStitch:
        if (auto* running = dynamic_cast<const ShapeListObjects::SRunningStitch*>(object))
            design = maker.MakeRunningStitchBorder(o.points.data(), o.types.data(), count, running);
        break;
    case BorderMotifLine:
        // The pointer is tested before its motifId is read, and the motif is looked up before any
        // stitch is made.
        if (auto* motif = dynamic_cast<const ShapeListObjects::SMotifLine*>(object); motif && MotifIsKnown(motif->motifId))
            design = maker.MakeMotifBorder(o.points.data(), o.types.data(), count, motif);
        break;
    case BorderTripleStitch:
        if (auto* triple = dynamic_cast<const ShapeListObjects::STripleStitch*>(object))
            design = maker.MakeTripleStitchBorder(o.points.data(), o.types.data(), count, triple);
        break;
    default:
        break;
    }
    // A design without stitches counts as a failure, so callers need only one null test.
    if (!design || design->GetStitchCount() == 0)
        return nullptr;
    return design;
}

// The width the line takes inside the hoop; none for another type or a template of
// the wrong kind.
optional<int32_t> BorderLineWidth(int32_t stitchType, const ShapeListObjects::MyObject* object)
{
    switch (stitchType) {
    case BorderSatinLine:
        // The width is capped while still unsigned. Cast directly, a value above INT32_MAX could
        // come out negative and widen the hoop rectangle instead of narrowing it.
        if (auto* satin = dynamic_cast<const ShapeListObjects::SSatinLine*>(object))
            return int32_t(std::min<uint32_t>(satin->width, INT32_MAX));
        return {};
    case BorderMotifLine:
        if (auto* motif = dynamic_cast<const ShapeListObjects::SMotifLine*>(object))
            return int32_t(std::min<uint32_t>(motif->motifWidth, INT32_MAX));
        return {};
    case BorderTripleStitch:
        return kTripleStitchWidth;
    case BorderRunningStitch:
        return kRunningStitchWidth;
    default:
        return {};
    }
}

// The appliqué under the border with the border's stitches after it; none when the
// appliqué cannot be made.
std::unique_ptr<Qh4::IEmbSubDesign> AppliqueUnderBorder(const BorderOutline& o, const BorderProperties& p,
                                                        const Qh4::IEmbSubDesign& border)
{
    // The caller must have checked p.applique, since it is dereferenced below. The border is only
    // read here; its stitches are copied into the result at the end.
    const AppliqueOptions& options = p.appliqueOptions;
    ShapeListObjects::SRunningStitch running;
    ShapeListObjects::SDoubleStitch doubleStitch;
    // Has to come before AddApplique, which receives both templates and would otherwise work with
    // their default lengths.
    options.ApplyStitchLengths(running, doubleStitch);
    const std::vector<int32_t> types(o.types.begin(), o.types.end());
    const auto stitch = StitchCreation::CreateAppliqueStitches(o.points, types, *p.applique, {}, kBorderAppliquePrecision);
    // This pointer looks into the stitch object and does not own anything, which is why the data
    // is cloned below before being shared.
    const auto* made = stitch ? dynamic_cast<const Qh4::AppliqueData*>(stitch->GetEmbStitchData()) : nullptr;
    std::shared_ptr<const Qh4::AppliqueData> fabric;
    // The clone has the same class as the object it was made from, and that class was proved by
    // the cast above, so a static cast is enough. Without appliqué data the fabric stays null and
    // is passed on as such.
    if (made)
        fabric = std::shared_ptr<const Qh4::AppliqueData>(static_cast<Qh4::AppliqueData*>(made->Clone().release()));
    StitchEditing::CZudizoRuzodeDesign editor(std::make_unique<Qh4::CEmbSubDesign>());
    // Methods 1 to 3 pass through; any other value, such as 7, becomes 0.
    const int method = options.m_method >= 1 && options.m_method <= 3 ? int(options.m_method) : 0;
    // The editor starts from an empty design, so after this call it holds the appliqué alone.
    if (!StitchEditing::AddApplique(editor, o.points, types, Qh4::MakeSoldierBlue(), method, options.m_pieceMargin,
                                    options.m_matchPlacementLine, running, doubleStitch, fabric))
        return nullptr;
    // The border is merged into a copy of the editor's design. The order matters: the appliqué
    // comes first and the border is sewn over its edge.
    std::unique_ptr<Qh4::IEmbSubDesign> applique(editor.subDesign->Clone());
    Qh4::StitchAlgorithms::MergeDesign(*applique, border, false);
    return applique;
}

// The result can be empty, so callers test it before they select it or put it in the list.
std::shared_ptr<IBaseElement> ElementOf(std::shared_ptr<Qh4::IEmbSubDesign> design)
{
    return std::shared_ptr<IBaseElement>(CDesignElementList::CreateDesignElement(std::move(design)));
}

void SetSettingsText(IBaseElement& element, std::wstring text)
{
    // An element that does not carry text is left as it is, without an error; the design is still
    // usable without its settings text.
    if (auto* texts = dynamic_cast<IEmbTextElement*>(&element))
        texts->SetDesignSettings(std::move(text));
}

// Empties the caller's pointer. Anything still to be done through that pointer, such as
// SetSelected, must come first.
std::shared_ptr<CLettering> Shared(std::unique_ptr<CLettering>& lettering)
{
    return std::shared_ptr<CLettering>(lettering.release());
}

std::unique_ptr<CLettering> CloneLettering(const CLettering& lettering)
{
    std::unique_ptr<IBaseElement> clone = lettering.Clone(true);
    // The type is tested while the clone is still owned, so a clone of another class is freed here
    // instead of leaking after release.
    if (dynamic_cast<CLettering*>(clone.get()) == nullptr)
        return nullptr;
    return std::unique_ptr<CLettering>(static_cast<CLettering*>(clone.release()));
}

void OffsetBy(CLettering& lettering, int64_t dx, int64_t dy)
{
    // The offsets arrive as 64-bit sums and are narrowed to float, which holds whole numbers
    // exactly up to 16,777,216. The rotation point is reset after the move so that it is taken
    // from the new position.
    lettering.Offset(float(dx), float(dy), true);
    lettering.ResetRotationPoint(true);
}

} // namespace

// Returns a closed outline that starts and ends at the middle of the bottom edge, so the join lies
// on a straight run and not at a corner. It runs left, up, right and down again. Type 1 marks a
// point on the line, type 0 a control point of the curve between two such points; points and types
// always grow together.
BorderOutline MakeBorderOutline(const RectI& r, bool rounded)
{
    const int32_t L = r.left, T = r.top, R = r.right, B = r.bottom;
    const int32_t mx = CentreX(r);
    BorderOutline o;
    const auto add = [&o](int32_t x, int32_t y, int type) {
        o.points.push_back({x, y});
        o.types.push_back(type);
    };
    if (!rounded) {
        for (const PointI& p : {PointI{mx, B}, PointI{L, B}, PointI{L, T}, PointI{R, T}, PointI{R, B}, PointI{mx, B}})
            add(p.x, p.y, 1);
        return o;
    }
    // The shorter side sets the radius, a quarter of it, so the two corners of any side take at
    // most about half of that side and leave a straight piece. The extents are subtracted in 64
    // bits.
    const float s = float(std::min(int64_t{R} - L, int64_t{B} - T));
    const float radius = 0.25f * s;
    const int32_t rr = Qh4::RecreationParams::RoundHalfAwayFromZeroF(radius);
    const double rd = double(radius);
    // For a rectangle from (0, 0) to (400, 200) the radius is 50, which gives a1 = 23, b1 = 44, a2
    // = 44 and b2 = 23. The first pair is for the control point nearer the horizontal edge, the
    // second for the one nearer the vertical edge.
    const int32_t a1 = RoundHalfAwayFromZero(rd * kArcSin28), b1 = RoundHalfAwayFromZero(rd * kArcCos28);
    const int32_t a2 = RoundHalfAwayFromZero(rd * kArcCos28b), b2 = RoundHalfAwayFromZero(rd * kArcSin28b);
    add(mx, B, 1);
    add(L + rr, B, 1);
    // With the numbers above, the bottom left corner runs from (50, 200) through the controls (27,
    // 194) and (6, 173) to (0, 150). Y grows downwards.
    add(L + rr - a1, B - rr + b1, 0);
    add(L + rr - a2, B - rr + b2, 0);
    add(L, B - rr, 1);
    add(L, T + rr, 1);
    // The path now comes up the vertical edge, so the a2 and b2 point is first here. The order of
    // the pairs swaps from corner to corner; keeping one order throughout would make the curve
    // cross itself.
    add(L + rr - a2, T + rr - b2, 0);
    add(L + rr - a1, T + rr - b1, 0);
    add(L + rr, T, 1);
    add(R - rr, T, 1);
    add(R - rr + a1, T + rr - b1, 0);
    add(R - rr + a2, T + rr - b2, 0);
    add(R, T + rr, 1);
    add(R, B - rr, 1);
    add(R - rr + a2, B - rr + b2, 0);
    add(R - rr + a1, B - rr + b1, 0);
    add(R - rr, B, 1);
    add(mx, B, 1);
    return o;
}

optional<int32_t> FlourishLetterSize(int32_t sizePercent, int32_t selectionWidth, const RectI& f)
{
    // The size divides by the flourish's aspect: without extent there is none.
    if (!HasArea(f))
        return {};
    // Example: 50 percent of a selection 1000 wide, with a flourish of 400 by 200. The aspect is
    // 2, the wanted width 500, the height that goes with it 250, and the last division by 10 gives
    // a letter size of 25.
    const float aspect = float(int64_t{f.right} - f.left) / float(int64_t{f.bottom} - f.top);
    const float size = float(sizePercent) * float(selectionWidth) / 100.0f / aspect / 10.0f;
    const int32_t letterSize = Qh4::RecreationParams::RoundHalfAwayFromZeroF(size);
    // A narrow selection or a small percentage can round to 0. With a width of 400, 1 percent and
    // an aspect of 2 the size is 0.2, which gives no result instead of a flourish of size zero.
    if (letterSize < 1)
        return {};
    return letterSize;
}

// Lettering and super designs.

bool CEmbroideryDocument::CreateLettering(const LetteringProperties& properties)
{
    const std::shared_ptr<CDesignElementList> list = GetDesignList();
    const std::wstring text = trim_spaces(properties.letters);
    if (!list || text.empty())
        return false;
    RectI s{};
    // The rectangle is taken before the list or its selection changes. It means something only
    // when n is above 0, so each use of it below is guarded by n.
    const int n = list->GetSelectedDesignsRectangle(s);
    std::unique_ptr<CLettering> lettering = CreateLetteringFromProperties(properties);
    if (!lettering)
        return false;
    lettering->SetLetters(text);
    const uint32_t kind = properties.envelope.kind;
    if (!lettering->MakeStitches())
        return false;
    if (n > 0 && (kind == 2 || kind == 3 || kind == 4)) {
        // A circle through the selection's corners. The first generation fits a new
        // envelope to the letters and would lay the circle out afresh, so the circle is
        // set after it and the letters are made again on it.
        const PointI c{CentreX(s), CentreY(s)};
        // Half the diagonal of the selection: for 600 by 800 the radius is 500, and the circle
        // touches all four corners.
        const int32_t r = RoundHalfAwayFromZero(Maths::DistanceBetween2Points(c, PointI{s.right, s.bottom}));
        const PointI below{c.x, c.y + r};
        const PointI above{c.x, c.y - r};
        // Kind 3 passes the bottom point twice; kinds 2 and 4 pass the top point first and the
        // bottom point second.
        lettering->SetCircleTextAroundDesign(c, kind == 3 ? below : above, below);
        if (!lettering->MakeStitches())
            return false;
    }
    // These kinds are placed under the selection. Kinds 2 to 4 must stay out of this test, because
    // moving them would take them off the circle set above.
    if (n > 0 && (kind == 0 || (kind >= 5 && kind <= 20) || kind == 22)) {
        const RectI l = lettering->GetDisplayStitchesRectangle();
        // Centres the letters under the selection with their top 0.5 mm below it. With the
        // selection ending at 500 and letters 200 high centred on 0, the move is 500 + 100 + 5 =
        // 605, which puts their top at 505.
        OffsetBy(*lettering, int64_t{CentreX(s)} - CentreX(l),
                 int64_t{s.bottom} + Half(int64_t{l.bottom} - l.top) + kLetteringBelowGap - CentreY(l));
    }
    // Nothing after this point can fail, so an attempt that returned false earlier has left the
    // user's selection alone.
    list->SetAllDesignsSelected(false);
    lettering->SetSelected(true);
    list->Add(Shared(lettering));
    AddUndo(L"Create Lettering", false);
    return true;
}

bool CEmbroideryDocument::CreateIndividualLettering(const LetteringProperties& properties)
{
    const std::shared_ptr<CDesignElementList> list = GetDesignList();
    const std::wstring text = trim_spaces(properties.letters);
    if (!list || text.empty())
        return false;
    // Works in two passes: the first makes and measures each letter, because the start of the row
    // depends on the total width, and the second places the letters.
    std::vector<std::unique_ptr<CLettering>> letters;
    int64_t sumW = 0;
    int32_t maxH = 0;
    for (const wchar_t c : text) {
        std::unique_ptr<CLettering> letter = CreateLetteringFromProperties(properties);
        // A character that cannot be made is skipped and does not stop the rest.
        if (!letter)
            continue;
        letter->SetLetters(std::wstring(1, c));
        if (!letter->MakeStitches())
            continue;
        const RectI r = letter->GetDisplayStitchesRectangle();
        maxH = std::max(maxH, r.bottom - r.top);
        letter->SetSelected(true);
        sumW += int64_t{r.right} - r.left;
        letters.push_back(std::move(letter));
    }
    // Deselecting is left until something is added, so that a text none of whose
    // letters can be made leaves the selection as it was.
    if (letters.empty())
        return false;
    list->SetAllDesignsSelected(false);
    // The set gap plus 6 percent of the tallest letter: a letterGap of 10 with a height of 200
    // gives 22. One common gap is used, so it can be worked out only after all letters are
    // measured.
    const int64_t gap = int64_t{properties.letterGap} + RoundHalfAwayFromZero(double(maxH) * 6 / 100);
    // The row is centred on x = 0. Three letters 100 wide with a gap of 20 take 340, so x starts
    // at -170 and the letters are centred at -120, 0 and 120.
    int64_t x = (sumW + (int64_t(text.size()) - 1) * gap) / -2;
    long b0 = 0;
    for (size_t i = 0; i < letters.size(); ++i) {
        CLettering& letter = *letters[i];
        const long b = letter.GetBaseLine();
        if (i == 0)
            b0 = b;
        const RectI r = letter.GetDisplayStitchesRectangle();
        const int64_t w = int64_t{r.right} - r.left;
        // Moves the letter so that its left edge lands on x. The vertical move is its baseline
        // relative to that of the first letter, which itself therefore stays at its height.
        OffsetBy(letter, w / 2 + x - CentreX(r), int64_t{b} - b0);
        x += w + gap;
        // The list receives a clone; the letters in the vector remain owned by it and are freed on
        // return.
        list->Add(std::shared_ptr<IBaseElement>(letter.Clone(true)));
    }
    AddUndo(L"Create Lettering", false);
    return true;
}

bool CEmbroideryDocument::CreateSuperDesign(const SuperDesignProperties& properties)
{
    const std::shared_ptr<CDesignElementList> list = GetDesignList();
    if (!list)
        return false;
    std::unique_ptr<CLettering> design = CLettering::CreateElement();
    if (!design->SetUUID(properties.resourceUUID, CLettering::SuperDesign))
        return false;
    // Styles have nine shapes each, so style and shape become one running number: style 2 with
    // shape 3 gives 21, the letter V. The letter and the reference character must come from the
    // same k.
    const int32_t k = 9 * properties.styleIndex + properties.shapeIndex;
    design->SetLetters(std::wstring(1, wchar_t(L'A' + k)));
    design->SetLetterSize(properties.letterSize);
    design->SetLetterWidth(double(properties.width) / 100);
    design->SetLetterHeight(double(properties.height) / 100);
    design->SetRefChar(k);
    design->SetLetterEnvelope({0, false, 0});
    design->SetShapeListProperties(properties.stitchProperties.get());
    // Stitches are made before the selection is touched, so a failure leaves the list unchanged.
    if (!design->MakeStitches())
        return false;
    list->SetAllDesignsSelected(false);
    design->SetSelected(true);
    list->Add(Shared(design));
    AddUndo(L"Create Super Design", false);
    return true;
}

// Borders and motif lines.

bool CEmbroideryDocument::CreateBorder(const BorderProperties& properties)
{
    const std::shared_ptr<CDesignElementList> list = GetDesignList();
    if (!list || !properties.stitchObject || SelectionHasNoStitches(*list))
        return false;
    const int32_t m = properties.margin;
    // Remembered now, because the selection may be cleared before the value is needed for the last
    // time.
    const bool selected = list->DesignsSelected() >= 1;
    RectI r{};
    bool aroundSelection = false;
    if (selected) {
        const RectI d = list->GetDisplayStitchesRectangle(true);
        // The margin is added in 64 bits and the edges are narrowed only once they are known to
        // fit.
        const int64_t L = int64_t{d.left} - m, T = int64_t{d.top} - m, R = int64_t{d.right} + m,
                      B = int64_t{d.bottom} + m;
        // A negative margin can turn the rectangle inside out: edges 0 and 100 with a margin of
        // -60 become 60 and 40. Such a rectangle is not used, and the border then goes by the hoop
        // instead.
        if (L < R && T < B && L >= INT32_MIN && T >= INT32_MIN && R <= INT32_MAX && B <= INT32_MAX) {
            r = RectI{int32_t(L), int32_t(T), int32_t(R), int32_t(B)};
            aroundSelection = true;
        }
    }
    if (!aroundSelection) {
        if (!m_hasHoop)
            return false;
        const optional<int32_t> w = BorderLineWidth(properties.stitchType, properties.stitchObject);
        if (!w)
            return false;
        const int64_t hx = (int64_t{m_hoop.width} - *w) / 2, hy = (int64_t{m_hoop.height} - *w) / 2;
        r = RectI{int32_t(m - hx), int32_t(m - hy), int32_t(hx - m), int32_t(hy - m)};
    }

    DesignBorderQH4::CDesignBorderQH4 maker;
    maker.SetBorderThread(Qh4::MakeSoldierBlue());
    const BorderOutline outline = MakeBorderOutline(r, properties.roundedCorners);
    std::unique_ptr<Qh4::IEmbSubDesign> design =
        StitchBorder(maker, outline, properties.stitchType, properties.stitchObject);
    if (!design)
        return false;
    // Must be read before the selection is cleared below, since it is found through the selection.
    const std::shared_ptr<IBaseElement> anchor = list->GetFirstSelectedDesign();
    // An appliqué border that cannot have its appliqué is not made at all: a plain
    // border in its place would look like success.
    if (properties.applique) {
        // The plain border is read by the call and replaced only afterwards. The same outline
        // serves both, so fabric and border follow the same line.
        design = AppliqueUnderBorder(outline, properties, *design);
        if (!design)
            return false;
    }
    const std::shared_ptr<IBaseElement> element = ElementOf(std::shared_ptr<Qh4::IEmbSubDesign>(std::move(design)));
    if (!element)
        return false;
    // When grouping, the old selection has to stay, because GroupSelectedDesigns joins whatever is
    // selected, the new border included.
    if (selected && !properties.group)
        list->SetAllDesignsSelected(false);

    std::wstring settings = GetLocalizedString(StringID::BorderDesign);
    // The margin is held in 0.1 mm and shown in millimetres: 25 is written as 2.5.
    settings += FormatLocalized(StringID::BorderMarginMm, float(m) / 10);
    settings += FormatLocalized(StringID::RoundedCorners,
                                GetLocalizedString(properties.roundedCorners ? StringID::Yes : StringID::No));
    SummaryText sink;
    settings += CanFileManager::SummaryText::GetObjectSummary(*properties.stitchObject, sink, true, true);
    SetSettingsText(*element, std::move(settings));

    // Selecting comes before grouping, or the border would be left out of the group.
    element->SetSelected(true);
    list->AddBefore(element, anchor);
    if (properties.group)
        list->GroupSelectedDesigns();
    AddUndo(L"Create Border", false);
    return true;
}

bool CEmbroideryDocument::CreateMotif(const MotifProperties& properties)
{
    const std::shared_ptr<CDesignElementList> list = GetDesignList();
    const ShapeListObjects::SMotifLine* line = properties.motifLine;
    // The test for a null line must come before its motifId is read; the order of these conditions
    // matters.
    if (!list || !line || SelectionHasNoStitches(*list) || !MotifIsKnown(line->motifId))
        return false;
    // With nothing selected the line is centred on the origin.
    int64_t cx = 0, cy = 0;
    if (list->DesignsSelected() >= 1) {
        const RectI d = list->GetDisplayStitchesRectangle(true);
        cx = CentreX(d);
        // Half the motif's height and the gap are added to the bottom of the selection: for a
        // bottom of 500 and a height of 60 the line lies at 535.
        cy = int64_t{d.bottom} + line->motifHeight / 2 + kMotifBelowGap;
    }
    const std::shared_ptr<IBaseElement> anchor = list->GetFirstSelectedDesign();
    DesignBorderQH4::CDesignBorderQH4 maker;
    maker.SetBorderThread(Qh4::MakeSoldierBlue());
    // Either the length the user typed or the one that the wanted number of repeats needs with
    // this motif's width and minimum gap.
    const int64_t length = properties.fixedLength
                               ? int64_t{properties.length}
                               : MotifRun::GetLengthToFitRepeatedMotifs(properties.repeats, line->motifId,
                                                                        int(line->motifWidth), line->minimumGap);
    // A line of no length holds no motif.
    if (length <= 0)
        return false;
    // Both halves are truncated, so an odd length loses one unit: 1001 around 0 runs from -500 to
    // 500.
    const int64_t x0 = cx - length / 2, x1 = cx + length / 2;
    // The length is positive here, so x0 is never to the right of x1 and one bound for each end is
    // enough before the casts.
    if (x0 < INT32_MIN || x1 > INT32_MAX || cy > INT32_MAX)
        return false;
    const PointI points[2] = {{int32_t(x0), int32_t(cy)}, {int32_t(x1), int32_t(cy)}};
    // Two points on the line with no control points between them: a straight run, marked as in
    // MakeBorderOutline.
    const int types[2] = {1, 1};
    std::unique_ptr<Qh4::CEmbSubDesign> design = maker.MakeMotifBorder(points, types, 2, line);
    if (!design || design->GetStitchCount() == 0)
        return false;
    const std::shared_ptr<IBaseElement> element = ElementOf(std::shared_ptr<Qh4::IEmbSubDesign>(std::move(design)));
    if (!element)
        return false;
    if (!properties.group)
        list->SetAllDesignsSelected(false);
    SummaryText sink;
    SetSettingsText(*element, GetLocalizedString(StringID::MotifDesign) +
                                  CanFileManager::SummaryText::GetObjectSummary(*line, sink, true, true));
    element->SetSelected(true);
    list->AddBefore(element, anchor);
    if (properties.group)
        list->GroupSelectedDesigns();
    AddUndo(L"Create Motif Line", false);
    return true;
}

// Frames.

bool CEmbroideryDocument::CreateFrame(const FrameProperties& properties)
{
    const std::shared_ptr<CDesignElementList> list = GetDesignList();
    if (!list || !properties.stitchProperties || !IsShapeIndex(properties.shapeIndex))
        return false;
    std::unique_ptr<CLettering> frame =
        CreateShapeLettering(properties.resourceUUID, CLettering::Frame, properties.shapeIndex, properties.letterSize,
                             float(properties.width), float(properties.height), properties.stitchProperties);
    if (!frame)
        return false;
    // The frame is handed over without stitches, since fitting depends on the selected designs.
    // Both fitting methods add the frame and the undo step themselves, so this method returns
    // their result directly.
    if (list->DesignsSelected() >= 1) {
        if (properties.fitWithMargin)
            return FitFrameAroundDesigns(frame, properties.frameMargin, properties.group);
        return FitFrameAroundDesignsWithCutLine(frame, properties.frameMargin, properties.group);
    }
    if (!frame->MakeStitches())
        return false;
    list->SetAllDesignsSelected(false);
    frame->SetSelected(true);
    list->Add(Shared(frame));
    AddUndo(L"Create Frame Design", false);
    return true;
}

bool CEmbroideryDocument::FitFrameAroundDesigns(std::unique_ptr<CLettering>& frame, float margin, bool group)
{
    const std::shared_ptr<CDesignElementList> list = GetDesignList();
    if (!list || !frame)
        return false;
    // Found through the selection, so it is read before the selection is cleared further down.
    const std::shared_ptr<IBaseElement> anchor = list->GetFirstSelectedDesign();
    // Finished copies of the selected designs: the list's own elements stay as they are.
    std::vector<std::shared_ptr<Qh4::IEmbSubDesign>> sources;
    list->EnumerateLeafNodes([&](std::shared_ptr<IBaseElement> leaf) {
        if (!leaf->IsSelected(AnySelected))
            return true;
        std::unique_ptr<IBaseElement> clone = leaf->Clone(true);
        if (auto* design = dynamic_cast<IDesignElement*>(clone.get())) {
            design->CreateFinishedElement();
            // Sharing the source design keeps it alive after the clone that made it is destroyed
            // at the end of this call.
            sources.push_back(design->GetSourceDesign());
        }
        return true;
    });
    const auto merged = Qh4::StitchAlgorithms::MergeMultipleDesigns(sources, false, false,
                                                                    Qh4::StitchAlgorithms::AlignmentBehaviour::KeepAlignment);
    // Also catches a selection whose designs hold no stitches, which gives the frame nothing to
    // fit around.
    if (merged.empty() || !merged.front() || merged.front()->GetStitchCount() == 0)
        return false;
    // The margin comes in millimetres and is passed on in 0.1 mm, cut to a whole number: 2.55
    // becomes 25.
    if (!frame->FitFrameAroundDesign(*merged.front(), Maths::TruncateToInt(double(margin * 10))))
        return false;
    if (!group)
        list->SetAllDesignsSelected(false);
    frame->SetSelected(true);
    // The frame is passed by reference and is empty after this, so the caller must not use it
    // again.
    list->AddBefore(Shared(frame), anchor);
    if (group)
        list->GroupSelectedDesigns();
    AddUndo(L"Create Frame Design", false);
    return true;
}

bool CEmbroideryDocument::FitFrameAroundDesignsWithCutLine(std::unique_ptr<CLettering>& frame, float, bool group)
{
    const std::shared_ptr<CDesignElementList> current = GetDesignList();
    if (!current || !frame)
        return false;
    // The selection is made one plain design before the frame is fitted, which can still
    // fail: the converting is done on a copy that replaces the list only on success.
    const std::shared_ptr<CDesignElementList> list(current->CloneDesigns(true, false));
    // The order counts: designs are converted and finished before they are merged, and the search
    // below needs the result to be a CEmbroidery whose source design can be replaced.
    list->CovertToDesigns(true);
    list->CreateFinishedDesigns(true);
    list->MergeDesigns(true, true);

    std::vector<std::shared_ptr<Qh4::IEmbSubDesign>> sources;
    std::shared_ptr<IBaseElement> anchor;
    std::shared_ptr<CEmbroidery> toCut;
    list->EnumerateLeafNodes([&](std::shared_ptr<IBaseElement> leaf) {
        auto* design = dynamic_cast<IDesignElement*>(leaf.get());
        if (!design || !leaf->IsSelected(AnySelected))
            return true;
        sources.push_back(design->GetSourceDesign());
        // The anchor ends up as the last selected leaf, while toCut keeps the first one that is a
        // CEmbroidery. After the merge they are expected to be the same element.
        anchor = leaf;
        if (!toCut)
            toCut = std::dynamic_pointer_cast<CEmbroidery>(leaf);
        return true;
    });
    const auto merged = Qh4::StitchAlgorithms::MergeMultipleDesigns(sources, false, false,
                                                                    Qh4::StitchAlgorithms::AlignmentBehaviour::KeepAlignment);
    if (!toCut || !toCut->GetSourceDesign() || merged.empty() || !merged.front())
        return false;
    std::vector<PointI> cutLine;
    std::shared_ptr<Qh4::IEmbSubDesign> firstPart, secondPart;
    if (!frame->FitFrameAroundDesignWithCutLine(*merged.front(), 0, &cutLine, &firstPart, &secondPart))
        return false;
    // The frame's inner outline comes open; the cutter takes a closed ring.
    if (!cutLine.empty() && !(cutLine.front() == cutLine.back()))
        cutLine.push_back(cutLine.front());
    DesignBorderQH4::CDesignBorderQH4 cutter;
    std::unique_ptr<Qh4::IEmbSubDesign> cut =
        cutter.DesignCutOut(toCut->GetSourceDesign().get(), cutLine.data(), int(cutLine.size()));
    // A cut that keeps no stitch would take the design away.
    if (!cut || cut->GetStitchCount() == 0)
        return false;
    // Changes only the copied list; the document still shows the old one until ReplaceList.
    toCut->SetSourceDesign(std::shared_ptr<Qh4::IEmbSubDesign>(std::move(cut)));
    // Without grouping only the new frame is to remain selected.
    if (!group)
        toCut->SetSelected(false);

    // Without a first part the frame stays one lettering element, placed after the design. With
    // one, the frame is replaced by plain designs: the first part goes before the design and the
    // second after it, so the design is sewn between them.
    if (!firstPart || firstPart->GetStitchCount() == 0) {
        frame->SetSelected(true);
        list->AddAfter(Shared(frame), anchor);
    } else {
        const Maths::AffineTransform t = frame->GetTransform();
        // Carries over only the shift of the frame's transform, cut to whole units: 12.7 becomes
        // 12 and -12.7 becomes -12. It must be read before the frame is released on the next line.
        const Maths::AffineTransform move{1, 0, 0, 1, float(Maths::TruncateToInt(t.m4)), float(Maths::TruncateToInt(t.m5))};
        frame.reset();
        Qh4::StitchAlgorithms::Transform(*firstPart, move);
        if (secondPart)
            Qh4::StitchAlgorithms::Transform(*secondPart, move);
        if (const auto before = ElementOf(firstPart)) {
            before->SetSelected(true);
            list->AddBefore(before, anchor);
        }
        if (const auto after = secondPart ? ElementOf(secondPart) : nullptr) {
            after->SetSelected(true);
            list->AddAfter(after, anchor);
        }
    }
    if (group)
        list->GroupSelectedDesigns();
    // Swapped in only when the copy is complete, and ahead of AddUndo so that the undo step
    // records the new list.
    ReplaceList(list);
    if (const auto view = GetCurrentView())
        view->ResetToolToPreviousOrSelection(false);
    AddUndo(L"Create Frame Design", false);
    return true;
}

// Flourishes.

bool CEmbroideryDocument::CreateFlourish(const FlourishProperties& properties)
{
    const std::shared_ptr<CDesignElementList> list = GetDesignList();
    if (!list || !IsShapeIndex(properties.shapeIndex))
        return false;
    RectI s{};
    const int n = list->GetSelectedDesignsRectangle(s);
    std::unique_ptr<CLettering> flourish =
        CreateShapeLettering(properties.resourceUUID, CLettering::Flourish, properties.shapeIndex,
                             properties.letterSize, double(properties.width), double(properties.height),
                             properties.stitchProperties);
    // This first generation, at the size from the panel, is needed to learn the flourish's
    // proportions; with a selection the final size follows from them.
    if (!flourish || !flourish->MakeStitches())
        return false;
    if (n == 0)
        return HandleFlourishOnly(properties, flourish);

    const optional<int32_t> letterSize =
        FlourishLetterSize(properties.sizePercent, s.right - s.left, flourish->GetDisplayStitchesRectangle());
    if (!letterSize)
        return false;
    flourish->SetRefitTracker(true);
    // The new size shows in the stitches only after MakeStitches has run again, so the rectangle
    // used for placing is measured after that.
    flourish->SetLetterSize(*letterSize);
    if (!flourish->MakeStitches())
        return false;

    const RectI g = flourish->GetDisplayStitchesRectangle();
    const int32_t h = g.bottom - g.top;
    const int32_t m = Qh4::RecreationParams::RoundHalfAwayFromZeroF(properties.flourishMargin);
    const int32_t placement = properties.placement;
    // Centres the flourish over the selection, with the margin between them. For a selection top
    // of 0, a height of 100, a centre at 0 and a margin of 20 the move is -70, which puts the
    // flourish's lower edge at -20.
    if (placement == FlourishAbove || placement == FlourishAboveAndBelow)
        OffsetBy(*flourish, int64_t{CentreX(s)} - CentreX(g), int64_t{s.top} - h / 2 - CentreY(g) - m);
    std::unique_ptr<CLettering> second;
    if (placement == FlourishBelow || placement == FlourishAboveAndBelow) {
        const PointI c{CentreX(s), int32_t(int64_t{s.bottom} + h / 2 + m)};
        // Measured again, because for placement on both sides the flourish has just been moved up
        // and the copy starts from there.
        const RectI k = flourish->GetDisplayStitchesRectangle();
        const auto turnAndMove = [&](CLettering& l) {
            // The offset uses the centre measured before the flip, so it relies on the flip
            // leaving that centre where it was.
            l.FlipLeftToRight(false);
            l.Offset(float(int64_t{c.x} - CentreX(k)), float(int64_t{c.y} - CentreY(k)), true);
        };
        if (placement == FlourishBelow) {
            turnAndMove(*flourish);
            flourish->ResetRotationPoint(true);
        } else {
            // The copy is taken from the flourish already placed above, and only the copy is
            // turned and moved down. If no copy can be made, the upper flourish is still added
            // alone.
            second = CloneLettering(*flourish);
            if (second)
                turnAndMove(*second);
            flourish->ResetRotationPoint(true);
        }
    }
    const std::shared_ptr<IBaseElement> anchor = list->GetFirstSelectedDesign();
    flourish->SetSelected(true);
    list->AddBefore(Shared(flourish), anchor);
    if (second) {
        second->SetSelected(true);
        // Both go before the same anchor, so the list order is the upper flourish, the lower one
        // and then the design.
        list->AddBefore(Shared(second), anchor);
    }
    if (properties.group)
        list->GroupSelectedDesigns();
    AddUndo(L"Create Flourish", false);
    return true;
}

bool CEmbroideryDocument::HandleFlourishOnly(const FlourishProperties& properties,
                                             std::unique_ptr<CLettering>& flourish)
{
    const std::shared_ptr<CDesignElementList> list = GetDesignList();
    if (!list || !m_hasHoop || !flourish)
        return false;
    // The caller has already made the stitches; without them there would be no rectangle to
    // measure.
    const RectI r = flourish->GetRealSizeDesignRectangle();
    if (!HasArea(r))
        return false;
    const int32_t h = r.bottom - r.top;
    const int32_t half = RoundHalfAwayFromZero(double(m_hoop.height) * 0.5);
    const int32_t placement = properties.placement;
    // The origin is the middle of the hoop, so its top edge is at -half. In a hoop 2000 high, a
    // flourish 200 high gets its centre at 100 + 100 - 1000 = -800 and its top at -900, which is
    // 10 mm inside.
    if (placement == FlourishAbove || placement == FlourishAboveAndBelow)
        OffsetBy(*flourish, -int64_t{CentreX(r)}, int64_t{h / 2} - CentreY(r) + kFlourishHoopInset - half);
    std::unique_ptr<CLettering> second;
    // The mirror of the upper position: with the same numbers 1000 - 100 - 100 = 800, so the lower
    // edge is at 900.
    const int64_t yb = int64_t{half} - kFlourishHoopInset - h / 2;
    if (placement == FlourishBelow) {
        flourish->FlipLeftToRight(false);
        OffsetBy(*flourish, -int64_t{CentreX(r)}, yb - CentreY(r));
    } else if (placement == FlourishAboveAndBelow) {
        second = CloneLettering(*flourish);
        if (second) {
            second->FlipLeftToRight(false);
            // Measured on the flipped copy, which still stands at the upper position, so the move
            // covers the whole way down.
            const RectI q = second->GetRealSizeDesignRectangle();
            OffsetBy(*second, -int64_t{CentreX(q)}, yb - CentreY(q));
        }
    }
    // Cleared only after the hoop and size checks, so a flourish that cannot be placed leaves the
    // selection alone.
    if (!properties.group)
        list->SetAllDesignsSelected(false);
    flourish->SetSelected(true);
    list->Add(Shared(flourish));
    if (second) {
        second->SetSelected(true);
        list->Add(Shared(second));
    }
    if (properties.group)
        list->GroupSelectedDesigns();
    AddUndo(L"Create Flourish", false);
    return true;
}

} // namespace QorSoftware::EmbroideryEditing
