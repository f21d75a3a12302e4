// The letters of the last layout scaled to design units and stitched into one
// sub-design, joined by travel stitches or kept apart.
#include "Lettering/LetterLib/LetterLib.h"

#include "CanFileManager/LineObjects.h"
#include "CanFileManager/ShapeListStitchPass.h"
#include "FontDataManager/FontDatabase.h"
#include "Maths/Rounding.h"
#include "Qh4/Emb/MergeDesigns.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "Qh4/Emb/SubDesignTravel.h"

namespace LetterLib {

using QorSoftware::Maths::RoundHalfAwayFromZero;
using QorSoftware::Qh4::CEmbStitch;
using QorSoftware::Qh4::CEmbSubDesign;
using QorSoftware::Qh4::CEmbThread;
using QorSoftware::Qh4::EmbStitchType;
using QorSoftware::Qh4::IEmbSubDesign;
using ShapeListObjects::CShapeList;
using ShapeListObjects::MyObject;
namespace Algo = QorSoftware::Qh4::StitchAlgorithms;

namespace {

// Lengths here are in design units of 0.1 mm, so travel between connected letters uses 2 mm.
constexpr double kTravelLength = 20.0;
constexpr uint32_t kConnectorLength = 20;
constexpr int32_t kMinimumPreviewSize = 12;
constexpr int32_t kTieTrimGap = 10;
// No letter of a design spans more than this (105 m in design units).
constexpr int64_t kMaxLetterSpan = int64_t(1) << 20;

PointI ScaledPoint(PointI p, double sx, double sy)
{
    return {RoundHalfAwayFromZero(p.x * sx), RoundHalfAwayFromZero(p.y * sy)};
}

// A straight two-point running stitch that closes the gap between two objects of a connected
// letter; both ends are corner points.
std::unique_ptr<MyObject> Connector(PointI from, PointI to)
{
    static const ShapeListObjects::ECurvePointType kTypes[2] = {ShapeListObjects::ECurvePointType::CornerPoint,
                                                                 ShapeListObjects::ECurvePointType::CornerPoint};
    const PointI points[2] = {from, to};
    return std::make_unique<ShapeListObjects::SRunningStitch>(points, ShapeListObjects::PointTypeView(kTypes), 2,
                                                              kConnectorLength);
}

bool IsColourChange(const CEmbStitch& s) { return s.stitchType == EmbStitchType::ColourChange; }

// The connected letter's stitches after the design's own, continuing its colour where
// the threads agree.
void AppendConnected(IEmbSubDesign& design, const IEmbSubDesign& letter)
{
    // The stitches are gathered first because the code below must look past the leading colour
    // changes before it adds anything.
    std::vector<CEmbStitch> stitches;
    letter.VisitStitches([&stitches](const CEmbStitch& s, unsigned, unsigned) {
        stitches.push_back(s);
        return IEmbSubDesign::VisitContinuation::Continue;
    });
    if (stitches.empty())
        return;
    // Used when the design has no stitches to continue from: the letter is copied whole, and an
    // empty Notes text is added if there is none.
    auto takeWhole = [&] {
        Algo::Copy(letter, design, false);
        if (!design.HasTextType(QorSoftware::Qh4::EmbTextType::Notes))
            design.SetDesignText(QorSoftware::Qh4::EmbTextType::Notes, std::string());
    };
    if (design.GetStitchCount() == 0) {
        takeWhole();
        return;
    }
    // Only the last of the leading colour changes matters, as no stitches lie between them. For
    // change, change, stitch, k is 2 and the letter starts in its colour 1.
    std::size_t k = 0;
    while (k < stitches.size() && IsColourChange(stitches[k]))
        ++k;
    if (k > 0) {
        const CEmbThread thread = letter.GetColour(k - 1);
        const PointI at = stitches[k - 1].pt;
        // Colour changes at the end of the design have no stitches after them, so they are dropped
        // before the threads are compared.
        while (design.GetStitchCount() > 0 && IsColourChange(*Algo::LastStitch(design)))
            design.PopLastStitch();
        if (design.GetStitchCount() == 0) {
            takeWhole();
            return;
        }
        const bool sameThread = design.GetColourCount() > 0 &&
                                QorSoftware::Qh4::Equal_Simple(design.GetColour(design.GetColourCount() - 1), thread, true);
        // No change is added if the thread carries on, or if the letter holds nothing but colour
        // changes.
        if (!sameThread && k < stitches.size())
            design.AddColourStitch(thread, at);
    }
    // The leading changes used up colours 0 to k - 1, so the next change inside the letter takes
    // colour k.
    std::size_t block = k;
    for (std::size_t i = k; i < stitches.size(); ++i) {
        const CEmbStitch& s = stitches[i];
        if (!IsColourChange(s)) {
            design.AddStitch(s);
            continue;
        }
        const CEmbThread thread = block < letter.GetColourCount() ? letter.GetColour(block) : CEmbThread{};
        ++block;
        // A change to the thread already in use is left out, so the same colour does not begin a
        // second block.
        if (design.GetColourCount() > 0 &&
            QorSoftware::Qh4::Equal_Simple(design.GetColour(design.GetColourCount() - 1), thread, true))
            continue;
        design.AddColourStitch(thread, s.pt);
    }
}

// The first letter starts at its glyph's first point: a colour change there, then the
// old first stitch as a hidden normal stitch, then the rest.
void StartAtPoint(IEmbSubDesign& design, PointI p)
{
    // Nothing is done unless the design opens with a colour change that lies somewhere other than
    // p.
    const auto first = Algo::FirstStitch(design);
    if (!first || first->pt == p || !IsColourChange(*first))
        return;
    // The design is cleared and rebuilt from this copy, so the copy has to exist before anything
    // is removed.
    const std::unique_ptr<IEmbSubDesign> copy = design.Clone();
    if (!copy)
        return;
    design.ClearStitchesAndColours();
    std::size_t colour = 0;
    design.AddColourStitch(copy->GetColourCount() > 0 ? copy->GetColour(colour) : CEmbThread{}, p);
    ++colour;
    bool firstSeen = false;
    copy->VisitStitches([&](const CEmbStitch& s, unsigned, unsigned) {
        if (!firstSeen) {
            firstSeen = true;
            CEmbStitch moved = s;
            moved.stitchType = EmbStitchType::Stitch;
            moved.visible = false;
            design.AddStitch(std::move(moved));
        } else if (IsColourChange(s)) {
            // Colours are matched to changes by counting, and a change beyond the stored colours
            // gets a default thread.
            design.AddColourStitch(colour < copy->GetColourCount() ? copy->GetColour(colour) : CEmbThread{}, s.pt);
            ++colour;
        } else {
            design.AddStitch(s);
        }
        return IEmbSubDesign::VisitContinuation::Continue;
    });
}

} // namespace

// Shared settings for stitching a letter. The caller may still alter autoTies afterwards, as
// CreateFontData does for letters with real stitch objects.
ShapeListObjects::CreateStitchesParams LetterStitchParams(bool autoTies)
{
    ShapeListObjects::CreateStitchesParams params;
    params.autoTies = autoTies;
    params.minGap = ShapeListObjects::MinGapForTieTrims(kTieTrimGap);
    params.removeRedundantColours = true;
    params.feltingNeedleLength = ShapeListObjects::DefaultFeltingNeedleLength();
    return params;
}

// Only the two offsets are set, which relies on a new transform being the identity. They pass
// through float, which holds whole numbers exactly up to 16,777,216.
void Translate(IEmbSubDesign& design, int32_t dx, int32_t dy)
{
    QorSoftware::Maths::AffineTransform t;
    t.m4 = float(dx);
    t.m5 = float(dy);
    Algo::Transform(design, t);
}

// Shifts the whole design so that its first stitch lands on the point; a design without stitches
// stays as it is.
void CLetterLib::MoveDesignToPoint(const PointI& point, IEmbSubDesign& design)
{
    if (const auto first = Algo::FirstStitch(design))
        Translate(design, point.x - first->pt.x, point.y - first->pt.y);
}

bool CLetterLib::CreateLetters(const LetterParameters* params, const QorSoftware::optional<PointI>& origin,
                               IEmbSubDesign& design, const CShapeList& templateList)
{
    // The lines must be split before the layout, which is followed by stitching and then the move.
    // If the layout fails, the design is not touched; without an origin it stays at the laid-out
    // position.
    ProcessLineSplits(params);
    if (!CreateLettersCommon(params))
        return false;
    CreateFontStitches(params, design, templateList, {});
    if (origin)
        MoveDesignToPoint(*origin, design);
    return true;
}

// Empties the design, then stitches letter after letter into it. The pen position is handed from
// each letter to the next so that CreateFontData can decide whether to travel between them.
bool CLetterLib::CreateFontStitches(const LetterParameters* params, IEmbSubDesign& design,
                                    const CShapeList& templateList, ReplacementColours colours)
{
    (void)params;
    design.ClearOtherData();
    design.ClearStitchesAndColours();
    PointI pen{0, 0};
    int32_t line = 0;
    // Letters are kept apart if there is a multicolour reference or if connection is 0; otherwise
    // they are joined by travel stitches.
    const bool separate = m_multiColourRef != 0 || params->connection == 0;
    for (int i = 0; i < m_letterCount; ++i) {
        CShapeList& list = LetterList(i);
        // The template's properties must be applied first, since the stitches are generated from
        // this list.
        QorSoftware::CFontDatabase::ApplyProperties(list, templateList, nullptr);
        CreateFontData(list, pen, separate, i == 0, m_refHeight, m_scale, m_scale, design);
        // A line end is the index just past the line's last letter: with ends 5 and 9, letter 4
        // closes the first line.
        if (m_lineCount > 0 && line < m_lineCount && m_lineEnds[std::size_t(line)] - 1 == i) {
            ++line;
            // Between connected lines a trim is added at the last stitch's position, so the thread
            // is cut there. After the final letter there is nothing to cut from.
            if (!separate && i + 1 < m_letterCount)
                if (auto last = Algo::LastStitch(design)) {
                    last->stitchType = EmbStitchType::Trim;
                    design.AddStitch(std::move(*last));
                }
        }
    }
    if (colours.usedColours || colours.replacements) {
        std::vector<CEmbThread> local;
        // The caller's list is added to, not cleared, so threads already in it count as known. It
        // is filled before the replacements and therefore holds the original threads.
        std::vector<CEmbThread>& used = colours.usedColours ? *colours.usedColours : local;
        for (std::size_t b = 0; b < design.GetColourCount(); ++b) {
            const CEmbThread thread = design.GetColour(b);
            bool known = false;
            for (const CEmbThread& u : used)
                known = known || QorSoftware::Qh4::Equal_Simple(u, thread, true);
            if (!known)
                used.push_back(thread);
        }
        if (colours.replacements)
            for (std::size_t b = 0; b < design.GetColourCount(); ++b) {
                const CEmbThread thread = design.GetColour(b);
                // The first matching pair wins and each block is replaced once, from its original
                // thread. Pairs red to blue and blue to red therefore swap the two colours instead
                // of chaining.
                for (const auto& [from, to] : *colours.replacements)
                    if (QorSoftware::Qh4::Equal_Simple(from, thread, true)) {
                        design.SetColour(b, to);
                        break;
                    }
            }
    }
    return true;
}

// Stitches one letter and moves the pen to its end. The first letter goes straight into the
// design; later ones are stitched separately and then merged or appended.
void CLetterLib::CreateFontData(CShapeList& list, PointI& pos, bool separate, bool isFirst, int refHeight,
                                const double& scaleX, const double& scaleY, IEmbSubDesign& design)
{
    if (list.empty())
        return;
    if (!isFirst) {
        const PointI start = ScaledPoint(FirstPointOf(list), scaleX, scaleY);
        // Travel is left out when the letter starts more than one reference height below the pen.
        // With refHeight 100 and scaleY 2, a drop of 200 is still travelled but 250 is not; a
        // refHeight of 0 or less turns the check off.
        if (!separate && (refHeight <= 0 || start.y - pos.y <= refHeight * scaleY))
            Algo::AddNeedlePointLine(start, design, kTravelLength, true, true, false);
    }
    CShapeList clone;
    // The scaling is done on a copy, so the engine's letter stays in font units and can be
    // stitched again at its original size.
    list.CloneTo(clone, CShapeList::ECloneToMode::ObjectsOnly);
    if (scaleX != 1.0 || scaleY != 1.0)
        Scale(clone, scaleX, scaleY);
    // A letter spread beyond any design (a damaged record's placement can reach the whole
    // int range) makes no stitches: its running lines would walk billions of pixels.
    if (const auto box = ShapeListObjects::Helpers::GetBoundingRect(clone);
        box && (int64_t(box->right) - box->left > kMaxLetterSpan || int64_t(box->bottom) - box->top > kMaxLetterSpan))
        return;

    // A letter is trivial if it holds nothing but colour changes, jumps and empty entries. It is
    // stitched from the full clone, because the filtered list below leaves out the jumps.
    bool trivial = true;
    for (const auto& entry : clone.entries()) {
        const uint32_t type = entry && entry->object ? uint32_t(entry->object->ObjectName()) : kTypeColourChange;
        trivial = trivial && (type == kTypeColourChange || type == kTypeJump);
    }
    const bool connected = !separate;
    CShapeList work;
    QorSoftware::optional<PointI> previousEnd;
    for (const auto& entry : clone.entries()) {
        if (!entry || !entry->object)
            continue;
        const MyObject& object = *entry->object;
        const uint32_t type = uint32_t(object.ObjectName());
        // Jumps are dropped from the work list, and so are the colour changes of connected letters
        // after the first.
        if (type == kTypeJump || (connected && !isFirst && type == kTypeColourChange))
            continue;
        const PointI* first = object.GetFirstPoint(nullptr);
        const PointI* last = object.GetLastPoint(nullptr);
        if (first && last) {
            // A connector is needed only where an object does not start at the previous end, say
            // an end at (40,10) and a start at (60,10). Objects without points leave previousEnd
            // alone, so a colour change between two shapes does not stop them from being joined.
            if (connected && !work.empty() && previousEnd && *first != *previousEnd)
                work.push_back(Connector(*previousEnd, *first));
            work.push_back(object.Clone());
            previousEnd = *last;
        } else {
            work.push_back(object.Clone());
        }
    }

    CEmbSubDesign letterDesign;
    IEmbSubDesign& target = isFirst ? design : letterDesign;
    ShapeListObjects::CreateStitchesParams params = LetterStitchParams(true);
    if (trivial) {
        clone.CreateStitches(params, &target);
    } else {
        // Only separate letters get automatic ties here; connected ones run on from their
        // neighbour.
        params.autoTies = separate;
        work.CreateStitchesFinal(params, target);
    }
    if (isFirst && m_startAtFirstPoint) {
        PointI p{};
        // Only the first entry is asked for its first point, which is in font units and must be
        // scaled to match the stitches.
        if (!list.empty() && list.entries().front() && list.entries().front()->object)
            if (const PointI* f = list.entries().front()->object->GetFirstPoint(nullptr))
                p = *f;
        StartAtPoint(design, ScaledPoint(p, scaleX, scaleY));
    }
    if (!isFirst) {
        if (separate)
            QorSoftware::Qh4::StitchAlgorithms::MergeDesign(design, letterDesign, false);
        else
            AppendConnected(design, letterDesign);
    }
    // A letter without points leaves the pen where it was.
    if (const auto last = LastPointOf(list))
        pos = ScaledPoint(*last, scaleX, scaleY);
}

// Finds a font's threads by stitching a single letter A as a trial, with the size raised to at
// least 12. The caller's list is replaced only if that succeeds, yet the result is true either
// way.
bool GetFontColours(const std::shared_ptr<QorSoftware::CFontDatabase>& font, int32_t size, const CShapeList& templateList,
                    std::vector<CEmbThread>& colours)
{
    LetterParameters p;
    p.letters = L"A";
    p.connection = 0;
    p.font = font;
    p.shapeKind = kShapeStraightLine;
    p.letterSize = std::max(size, kMinimumPreviewSize);
    p.alignment = kAlignCentre;
    CLetterLib lib;
    CEmbSubDesign design;
    if (lib.CreateLetters(&p, PointI{0, 0}, design, templateList)) {
        colours.clear();
        for (std::size_t b = 0; b < design.GetColourCount(); ++b) {
            const CEmbThread thread = design.GetColour(b);
            bool known = false;
            // A thread used by several blocks is listed once, in the order of first use.
            for (const CEmbThread& c : colours)
                known = known || QorSoftware::Qh4::Equal_Simple(c, thread, true);
            if (!known)
                colours.push_back(thread);
        }
    }
    return true;
}

bool GetFontExtraInfo(const std::shared_ptr<QorSoftware::CFontDatabase>& font, QorSoftware::optional<int32_t>& minSize,
                      QorSoftware::optional<int32_t>& maxSize, CShapeList& list, uint32_t glyphCode)
{
    // The outputs are cleared before the font is checked, so a call without a font leaves no old
    // values behind.
    minSize.reset();
    maxSize.reset();
    list.clear();
    if (!font)
        return false;
    // A limit of 0 in the header means none is set, and the optional stays empty. The sizes are
    // filled in even if the glyph lookup below then fails.
    if (font->header.minLetterSize != 0)
        minSize = int32_t(font->header.minLetterSize);
    if (font->header.maxLetterSize != 0)
        maxSize = int32_t(font->header.maxLetterSize);
    return font->GetEditablePropertiesForGlyph(list, glyphCode);
}

} // namespace LetterLib
