/*
 * Supplies the shared texts by identifier from a built-in English table, and holds the two
 * process-wide hook slots through which a program puts its own translations in front. A lookup by
 * identifier asks the localization hook first and falls back to the table; a lookup by English
 * text has only its hook and may come back with nothing. The wide form is converted from the
 * narrow one, so both give the same answer. Number formatting is a free function that the class
 * calls without a stream callback. Hooks must be installed before other threads read, as the slots
 * are plain objects without a lock.
 */
#include "Localization/ILocalization.h"

#include "Fundamentals/TextEncodings.h"
#include "Maths/Rounding.h"

#include <cmath>
#include <unordered_map>

namespace QorSoftware::Localization {

namespace {

// The slot is a function-local static, so it is built on first use and a hook can be installed
// even while other files' globals are still being initialized. Setter and readers get a reference
// to the same object, so a change is seen by every localization object, including those made
// earlier.
LocalizationHook& hookSlot()
{
    static LocalizationHook hook;
    return hook;
}

// Separate from the slot above because the key differs: this hook receives the English text
// itself, the other an identifier and a context. Installing or removing one leaves the other as it
// was.
EnglishTextHook& englishTextHookSlot()
{
    static EnglishTextHook hook;
    return hook;
}

// Each object owns a full copy of the table, filled in the constructor and only read afterwards.
// The hook is not stored here, so objects differ in nothing a caller can see.
class CLocalizationEnglishOnly : public ILocalization {
public:
    CLocalizationEnglishOnly();

    std::string GetLocalizedString(StringID id) const override
    {
        // Binds to the live slot without copying the function, so a hook must not install or
        // remove a localization hook while it runs. An empty optional falls through to the table;
        // an empty string counts as an answer and is returned as it is.
        if (const auto& hook = hookSlot()) {
            if (auto text = hook(id, HookContext::EnglishTable))
                return *text;
        }
        // Uses find because operator[] would insert an empty entry for an unknown identifier and
        // could not be called in a const method.
        const auto it = m_texts.find(id);
        return it != m_texts.end() ? it->second : std::string();
    }
    // Goes through the narrow lookup, so the hook is asked once here too and its text must be
    // valid UTF-8 to convert properly.
    std::wstring GetLocalizedWString(StringID id) const override { return Utf8ToUtf16(GetLocalizedString(id)); }
    std::wstring FormatFloatingPoint(double value, unsigned decimals, Round round) const override
    {
        // The qualifier is needed: inside the class the plain name finds this member, which hides
        // the namespace function. The empty callback leaves the stream with the global locale.
        return Localization::FormatFloatingPoint(value, decimals, round, {});
    }

private:
    std::unordered_map<StringID, std::string> m_texts;
};

CLocalizationEnglishOnly::CLocalizationEnglishOnly()
{
    m_texts.max_load_factor(1.0f);
    // Callers depend on the exact form of these texts. Some carry printf fields (%s, %d, %2.1f,
    // with %% for a literal percent sign), others numbered fields such as %1%, and many end in
    // \r\n; a translation has to keep the fields its caller fills in. The same English may stand
    // under two identifiers, as with DoubleArch_72 and DoubleArch_94, which lets the hook answer
    // each differently. The accented letters are written directly, so this source must be read as
    // UTF-8 for the lookups to return UTF-8.
    m_texts = {
        {StringID::CutAroundTheApplique, "Cut around the appliqué"},
        {StringID::PlaceTheAppliqueShapeOntoThe, "Place the appliqué shape onto the placement line"},
        {StringID::PlaceTheAppliqueFabricNow, "Place the appliqué fabric now"},
        {StringID::CutTheHoleInYourFabric, "Cut the hole in your fabric"},
        {StringID::Aida, "Aida"},
        {StringID::Canvas, "Canvas"},
        {StringID::Fleece, "Fleece"},
        {StringID::Knit, "Knit"},
        {StringID::Sheer, "Sheer"},
        {StringID::Silk, "Silk"},
        {StringID::Terrycloth, "Terrycloth"},
        {StringID::Woven, "Woven"},
        {StringID::BorderDesign, "Border Design:\r\n"},
        {StringID::BorderMarginMm, "Border Margin: %2.1f mm\r\n"},
        {StringID::Yes, "Yes"},
        {StringID::No, "No"},
        {StringID::RoundedCorners, "Rounded Corners: %1%\r\n"},
        {StringID::MotifDesign, "Motif Design:\r\n"},
        {StringID::CombineSelected, "Combine Selected"},
        {StringID::Properties, "Properties"},
        {StringID::FixAsStitches, "Fix as Stitches"},
        {StringID::EditDesign, "Edit Design"},
        {StringID::EditInStitchEditor, "Edit in Stitch Editor"},
        {StringID::EditInDorizazara, "Edit in Dorizazara"},
        {StringID::AppliqueFabric, "Appliqué Fabric"},
        {StringID::Style, "Style"},
        {StringID::Group, "Group"},
        {StringID::Ungroup, "Ungroup"},
        {StringID::RevealGroups, "Reveal Groups"},
        {StringID::InsertPoints, "Insert Points"},
        {StringID::DeletePoints, "Delete Points"},
        {StringID::DeleteSelection, "Delete Selection"},
        {StringID::FinishInsertingPoints, "Finish Inserting Points"},
        {StringID::FinishDeletingPoints, "Finish Deleting Points"},
        {StringID::FinishFreehandPointSelect, "Finish Freehand Point Select"},
        {StringID::FinishSelectingEmbellishments, "Finish selecting embellishments"},
        {StringID::FinishInsertColorChange, "Finish Insert Color Change"},
        {StringID::FinishInsertStop, "Finish Insert Stop"},
        {StringID::FinishInsertTrim, "Finish Insert Trim"},
        {StringID::FinishDeleteCommands, "Finish Delete Commands"},
        {StringID::FinishInsertTieOnStitch, "Finish Insert Tie-On Stitch"},
        {StringID::FinishInsertTieOffStitch, "Finish Insert Tie-Off Stitch"},
        {StringID::FinishInsertStitches_42, "Finish Insert Stitches"},
        {StringID::FinishSelectingStitches, "Finish selecting stitches"},
        {StringID::FinishInsertStitches_44, "Finish insert stitches"},
        {StringID::FinishBoxSelect, "Finish Box Select"},
        {StringID::FinishFreehandSelect, "Finish Freehand Select"},
        {StringID::BreakUpLine, "Break up line"},
        {StringID::DeletePiece, "Delete Piece"},
        {StringID::SelectFabric, "Select Fabric"},
        {StringID::FinishMovingAndRotatingBackground, "Finish moving and rotating background"},
        {StringID::FinishSelectingAppliquePiece, "Finish Selecting Appliqué Piece"},
        {StringID::FinishFreehandPointLine, "Finish Freehand Point Line"},
        {StringID::FinishDrawPointRibbonLine, "Finish Draw Point Ribbon Line"},
        {StringID::FinishDrawFreehandRibbonLine, "Finish Draw Freehand Ribbon Line"},
        {StringID::FinishDrawPointYarnLine, "Finish Draw Point Yarn Line"},
        {StringID::FinishDrawFreehandYarnLine, "Finish Draw Freehand Yarn Line"},
        {StringID::FinishDrawPointStringOfBeads, "Finish Draw Point String of Beads Line"},
        {StringID::FinishDrawFreehandStringOfBeads, "Finish Draw Freehand String of Beads Line"},
        {StringID::FinishPlacingIndividual, "Finish Placing Individual"},
        {StringID::FinishPlacingLine, "Finish placing line"},
        {StringID::FinishPlacingShape, "Finish placing shape"},
        {StringID::EditLettering, "Edit Lettering"},
        {StringID::Lettering, "Lettering: \r\n"},
        {StringID::Letters, "Letters: %s\r\n"},
        {StringID::FontSizeMmGap, "Font: %s, Size: %d mm, Gap: %d\r\n"},
        {StringID::WidthHeight_66, "Width: %d%%, Height: %d%%\r\n"},
        {StringID::Horizontal, "Horizontal"},
        {StringID::Vertical, "Vertical"},
        {StringID::CircleClockwise, "Circle Clockwise"},
        {StringID::CircleCounterClockwise, "Circle Counter Clockwise"},
        {StringID::FullCircle, "Full Circle"},
        {StringID::DoubleArch_72, "Double Arch"},
        {StringID::Diamond_73, "Diamond"},
        {StringID::BridgeConvexDown, "Bridge Convex Down"},
        {StringID::BridgeConcaveDown, "Bridge Concave Down"},
        {StringID::BridgeConvexUp, "Bridge Convex Up"},
        {StringID::BridgeConcaveUp, "Bridge Concave Up"},
        {StringID::ArchOver, "Arch Over"},
        {StringID::ArchUnder, "Arch Under"},
        {StringID::FitToShape, "Fit To Shape"},
        {StringID::PennantRight, "Pennant Right"},
        {StringID::PennantLeft, "Pennant Left"},
        {StringID::Fish, "Fish"},
        {StringID::Perspective, "Perspective"},
        {StringID::Italic, "Italic"},
        {StringID::FitToStraightLine, "Fit To Straight Line"},
        {StringID::FitToWavyLine, "Fit To Wavy Line"},
        {StringID::LineType, "Line type: %s\r\n"},
        {StringID::AlignmentLineSpacingMm, "Alignment: %s, Line Spacing: %2.1f mm\r\n"},
        {StringID::Left, "Left"},
        {StringID::Center, "Center"},
        {StringID::Right, "Right"},
        {StringID::Category, "Category: %s\r\n"},
        {StringID::DoubleArch_94, "Double Arch"},
        {StringID::Rounded, "Rounded"},
        {StringID::Freeform, "Freeform"},
        {StringID::Flag, "Flag"},
        {StringID::FreeSculpt, "Free Sculpt"},
        {StringID::Fan, "Fan"},
        {StringID::Bowl, "Bowl"},
        {StringID::Octagon, "Octagon"},
        {StringID::Zigzag, "Zigzag"},
        {StringID::Chevron, "Chevron"},
        {StringID::Slope, "Slope"},
        {StringID::Butte, "Butte"},
        {StringID::Gem, "Gem"},
        {StringID::Slide, "Slide"},
        {StringID::Pentagon, "Pentagon"},
        {StringID::Ramp, "Ramp"},
        {StringID::Rocket, "Rocket"},
        {StringID::FrameDesign, "Frame Design: \r\n"},
        {StringID::FrameNumberSizeMm, "Frame %s, Number: %d, Size: %d mm\r\n"},
        {StringID::WidthHeight_113, "Width: %d%%, Height: %d%%\r\n"},
        {StringID::SatinBorderWidth, "Satin: Border Width %2.1f\r\n"},
        {StringID::SuperDesign, "SuperDesign: \r\n"},
        {StringID::SuperDesignSetNumber, "SuperDesign Set: %s, Number %d\r\n"},
        {StringID::SuperDesignSetNumberStyle, "SuperDesign Set: %s, Number %d, Style: %s\r\n"},
        {StringID::SizeMmWidthHeight, "Size: %d mm, Width: %d%%, Height: %d%%\r\n"},
        {StringID::FlourishDesign, "Flourish Design: \r\n"},
        {StringID::FlourishNumberSizeMm, "Flourish: %s, Number: %d, Size: %d mm\r\n"},
        {StringID::WidthHeight_121, "Width: %d%%, Height: %d%%\r\n"},
        {StringID::Handles, "Handles"},
        {StringID::TopLineType, "Top Line Type"},
        {StringID::BottomLineType, "Bottom Line Type"},
        {StringID::Constraints, "Constraints"},
        {StringID::Straight, "Straight"},
        {StringID::Diamond_127, "Diamond"},
        {StringID::DoubleDiamond, "Double Diamond"},
        {StringID::Arch, "Arch"},
        {StringID::Curve, "Curve"},
        {StringID::AddAPointToCurve, "Add a point to curve"},
        {StringID::Add3PointsToCurve, "Add 3 points to curve"},
        {StringID::RemoveAPointFromCurve, "Remove a point from curve"},
        {StringID::MatchTopAndBottomLines, "Match Top and Bottom Lines"},
        {StringID::ConstraintSize, "Constraint - Size"},
        {StringID::ConstraintPennant, "Constraint - Pennant"},
        {StringID::ConstraintPerspective, "Constraint - Perspective"},
        {StringID::ConstraintItalic, "Constraint - Italic"},
        {StringID::ConstraintFree, "Constraint - Free"},
        {StringID::ForceEvenDistribution, "Force Even Distribution"},
        {StringID::Single2Threads, "Single (2 Threads)"},
        {StringID::Double4Threads, "Double (4 Threads)"},
        {StringID::Triple6Threads, "Triple (6 Threads)"},
        {StringID::N8Threads, "8 Threads"},
        {StringID::N10Threads, "10 Threads"},
        {StringID::N12Threads, "12 Threads"},
        {StringID::Forward, "Forward"},
        {StringID::Backward, "Backward"},
        {StringID::CrossSizeWidthCrossesHeightCrosses, "Cross Size: %1%\nWidth (crosses): %2%\nHeight (crosses): %3%\nDesign Area: %4% x %5%\nCrosses Thread Count: %6%\nBackstitch Thread Count: %7%\nTop Thread Direction: %8%"},
    };
}

} // namespace

// Replaces the earlier hook; an empty function leaves the slot false when tested, which sends
// lookups straight to the table.
void SetLocalizationHook(LocalizationHook hook) { hookSlot() = std::move(hook); }

void SetEnglishTextHook(EnglishTextHook hook) { englishTextHookSlot() = std::move(hook); }

// Passes the hook's answer on unchanged. There is no fallback to the English here, so the caller
// decides what to show when nothing comes back.
optional<std::string> TranslateEnglishText(const std::string& english)
{
    if (const auto& hook = englishTextHookSlot())
        return hook(english);
    return {};
}

// Every call builds a new table for the caller to own, so keep the object rather than making one
// for each lookup.
std::unique_ptr<ILocalization> MakeEnglishOnlyLocalization() { return std::make_unique<CLocalizationEnglishOnly>(); }

std::unique_ptr<ILocalization> MakeDefaultOSLocalization() { return MakeEnglishOnlyLocalization(); }

// The set is a static, so the returned reference stays valid after the call.
const std::set<StringID>& DeprecatedStringIDs()
{
    static const std::set<StringID> deprecated;
    return deprecated;
}

// Rounds in two stages: the mode moves the value to a multiple of the last decimal place, then the
// stream writes it in fixed notation with that many decimals.
std::wstring FormatFloatingPoint(double value, unsigned decimals, ILocalization::Round round,
                                 const std::function<void(std::wostringstream&)>& prepareStream)
{
    // Shifts the wanted decimals in front of the point: for 2 decimals the scale is 100, and 2.371
    // becomes 237.1 before rounding.
    const double scale = std::pow(10.0, static_cast<double>(decimals));
    switch (round) {
    case ILocalization::Up:
        // Toward positive infinity: 237.1 goes to 238, giving 2.38. A negative value moves toward
        // zero, so -2.371 with 1 decimal gives -2.3.
        value = std::ceil(value * scale) / scale;
        break;
    case ILocalization::Down:
        // Toward negative infinity: -2.371 with 1 decimal goes from -23.71 to -24, giving -2.4.
        value = std::floor(value * scale) / scale;
        break;
    case ILocalization::Nearest:
        // Halves move away from zero on both sides: with 0 decimals 2.5 gives 3 and -2.5 gives -3.
        value = Maths::RoundHalfAwayFromZero(value * scale) / scale;
        break;
    // None and values outside the enum arrive here. The digits can still change, because the
    // stream rounds as it writes: 2.379 with 2 decimals comes out as 2.38.
    default:
        break;
    }
    std::wostringstream out;
    // Runs before the notation and precision are set, so a callback can choose the locale but
    // cannot override the number of decimals.
    if (prepareStream)
        prepareStream(out);
    // Fixed notation keeps large values out of exponent form and pads with zeros: 1 with 3
    // decimals is written 1.000.
    out.setf(std::ios::fixed, std::ios::floatfield);
    out.precision(static_cast<std::streamsize>(decimals));
    out << value;
    return out.str();
}

} // namespace QorSoftware::Localization
