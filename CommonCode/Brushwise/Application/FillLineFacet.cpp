/*
 * Reads and sets the line and fill of the selected paths, together with the document's defaults
 * for new objects. GetProperties folds the selected paths into one snapshot, in which values that
 * differ become Mixed or empty, and ApplyUpdatesToUI turns a snapshot into calls on a handler. The
 * setters run through Command, which pairs a change to the selected paths with a matching change
 * to the defaults. With nothing selected, a setter still changes the defaults but records no undo
 * step.
 */
#include "Brushwise/Application/FillLineFacet.h"

#include "Brushwise/Application/Notifications.h"
#include "Brushwise/Application/ObjectCreateSettings.h"
#include "Brushwise/Draw/PathBase.h"
#include "Localization/LocalizableString.h"

#include <cmath>
#include <functional>

namespace QorSoftware::Brushwise {

using Properties = IFillLineProperties::Properties;

// Widths are passed around as positions in this table, so changing its order or length changes
// what an index means to callers.
const std::array<float, 16> Properties::s_widthsForIndices2 = {1.0f,  2.5f,  5,  10, 15, 20, 25, 30,
                                                               35,    40,    50, 60, 70, 80, 90, 100};

unsigned long Properties::IndexFromWidthT(const std::array<float, 16>& table, float width)
{
    unsigned long best = 0;
    float bestDifference = std::fabs(table[0] - width);
    for (unsigned long i = 1; i < table.size(); ++i) {
        const float difference = std::fabs(table[i] - width);
        if (difference < bestDifference) {
            best = i;
            bestDifference = difference;
        }
    }
    return best;
}

// An index past the end falls back to the first width, 1.
float Properties::WidthForIndex(unsigned long index)
{
    return index < s_widthsForIndices2.size() ? s_widthsForIndices2[index] : s_widthsForIndices2[0];
}

namespace {

// Shared by line and fill, with the handler's methods passed as member pointers. The question mark
// comes first, so it also stands for a part that is off when the colours differ. A definite colour
// is handed over byte by byte from the top: 0x11223344 arrives as 0x11, 0x22, 0x33, 0x44.
void FillLineShowColour(Properties::State state, const optional<Color>& colour,
                        void (Properties::UpdateHandler::*symbol)(char),
                        void (Properties::UpdateHandler::*show)(unsigned char, unsigned char, unsigned char,
                                                                unsigned char),
                        Properties::UpdateHandler& handler)
{
    if (state == Properties::Mixed || !colour)
        (handler.*symbol)('?');
    else if (state == Properties::Off)
        (handler.*symbol)('x');
    else
        (handler.*show)(static_cast<unsigned char>(*colour >> 24), static_cast<unsigned char>(*colour >> 16),
                        static_cast<unsigned char>(*colour >> 8), static_cast<unsigned char>(*colour));
}

} // namespace

void Properties::ApplyUpdatesToUI(UpdateHandler& handler) const
{
    if (lineState != Mixed && lineWidthIndex)
        handler.SetLineWidthToIndex(static_cast<int>(*lineWidthIndex));
    else if (lineState == Off)
        handler.SetLineWidthControlDisabled();
    else
        handler.SetLineWidthToShowMixed();
    FillLineShowColour(lineState, lineColour, &UpdateHandler::SetLineColorToShowSymbolAndBlank,
                       &UpdateHandler::SetLineColor, handler);
    FillLineShowColour(fillState, fillColour, &UpdateHandler::SetFillColorToShowSymbolAndBlank,
                       &UpdateHandler::SetFillColor, handler);
    handler.CheckOrUncheckLineRemoveButton(lineState == Off);
    handler.CheckOrUncheckFillRemoveButton(fillState == Off);
    // A swap needs a definite on or off on both sides, so a mixed state on either one disables the
    // button.
    handler.EnableOrDisableSwapColorsButton(lineState != Mixed && fillState != Mixed);
}

namespace {

const Localization::LocalizableString kUndoLineOff{"undo.properties_set_line_off", "Remove Line Color"};
const Localization::LocalizableString kUndoLineWidth{"undo.properties_set_line_width", "Line Size"};
const Localization::LocalizableString kUndoLineColour{"undo.properties_set_line_color", "Set Line Color"};
const Localization::LocalizableString kUndoFillOff{"undo.properties_set_fill_off", "Remove Fill Color"};
const Localization::LocalizableString kUndoFillColour{"undo.properties_set_fill_color", "Set Fill Color"};
const Localization::LocalizableString kUndoSwap{"undo.properties_swap_colors", "Swap Colors"};

Properties FillLineSnapshotOf(const LineProperties& line, const FillProperties& fill)
{
    Properties p;
    p.lineState = line.enabled ? Properties::On : Properties::Off;
    // The width is reduced to its nearest index, so paths of width 11 and 12 both read as 10 and
    // do not count as different.
    p.lineWidthIndex = Properties::IndexFromWidthT(Properties::s_widthsForIndices2, line.width);
    p.lineColour = line.color;
    p.fillState = fill.kind == 1 ? Properties::On : Properties::Off;
    p.fillColour = fill.color;
    return p;
}

class FillLineFacet final : public IFillLineProperties {
public:
    FillLineFacet(IDocument& document, IUndoRedo& undo) : m_document(&document), m_undo(&undo) {}
    using IFillLineProperties::SwapColors;

    Properties GetProperties(const Properties&) override
    {
        const DrawObjectCreateSettings defaults = DrawObjectCreateSettingsForDocument(m_document);
        // The defaults for new objects are the answer when no path is selected; plain
        // default-constructed properties stand in for a part the settings do not hold.
        Properties p = FillLineSnapshotOf(defaults.line ? *defaults.line : LineProperties{},
                                          defaults.fill ? *defaults.fill : FillProperties{});
        bool first = true;
        const bool any = ForSelectedPaths([&](CPathBase& path) {
            // The first selected path replaces the defaults entirely, so that they are not
            // compared with the selection.
            if (first) {
                p = FillLineSnapshotOf(path.line, path.fill);
                first = false;
            }
            // Mixed matches neither test and an emptied value is not compared again, so a
            // difference once found lasts through the remaining paths.
            if ((p.lineState == Properties::Off && path.line.enabled) ||
                (p.lineState == Properties::On && !path.line.enabled))
                p.lineState = Properties::Mixed;
            if (p.lineWidthIndex &&
                *p.lineWidthIndex != Properties::IndexFromWidthT(Properties::s_widthsForIndices2, path.line.width))
                p.lineWidthIndex.reset();
            if (p.lineColour && *p.lineColour != path.line.color)
                p.lineColour.reset();
            // The first path passes through here as well. A fill whose kind is neither 0 nor 1 was
            // read as Off in the snapshot and becomes Mixed at this point.
            if ((p.fillState == Properties::Off && path.fill.kind != 0) ||
                (p.fillState == Properties::On && path.fill.kind != 1))
                p.fillState = Properties::Mixed;
            if (p.fillColour && *p.fillColour != path.fill.color)
                p.fillColour.reset();
        }, false);
        // Reading the selection also writes: its shared colours and width become the defaults for
        // new objects. Whether line and fill are on is left alone, and a callback returns false
        // when it has changed nothing.
        if (any)
            UpdateDrawObjectsSettings(
                *m_document,
                [&](LineProperties& line) {
                    if (p.lineState == Properties::Mixed || (!p.lineColour && !p.lineWidthIndex))
                        return false;
                    if (p.lineColour)
                        line.color = *p.lineColour;
                    // The table's width is stored, not the path's own: a selected line of width 11
                    // makes the default 10.
                    if (p.lineWidthIndex)
                        line.width = Properties::WidthForIndex(*p.lineWidthIndex);
                    return true;
                },
                [&](FillProperties& fill) {
                    if (p.fillState == Properties::Mixed || !p.fillColour)
                        return false;
                    fill.color = *p.fillColour;
                    return true;
                });
        return p;
    }

    void SetLineOff() override
    {
        // Two empty values mean removal, for the paths and for the defaults alike.
        Command(kUndoLineOff, [&] { return SetLine({}, {}); }, [&] { SetDrawLineSettings({}, {}); });
    }
    void SetLineWidth(unsigned long index) override
    {
        Command(kUndoLineWidth, [&] { return SetLine({}, index); }, [&] { SetDrawLineSettings({}, index); });
    }
    void SetLineColor(Color colour) override
    {
        Command(kUndoLineColour, [&] { return SetLine(colour, {}); }, [&] { SetDrawLineSettings(colour, {}); });
    }
    void SetFillOff() override
    {
        Command(kUndoFillOff, [&] { return SetFill({}); }, [&] { SetDrawFillSettings({}); });
    }
    void SetFillColor(Color colour) override
    {
        Command(kUndoFillColour, [&] { return SetFill(colour); }, [&] { SetDrawFillSettings(colour); });
    }
    void SwapColors(State lineState, optional<Color> lineColour, State fillState, optional<Color> fillColour) override
    {
        Command(
            kUndoSwap, [&] { return SetLineAndFillColors(lineState, lineColour, fillState, fillColour); },
            [&] { SetDrawLineAndFillSettings(lineState, lineColour, fillState, fillColour); });
    }

private:
    // Visits the selected path nodes in pre-order; true when there was one.
    bool ForSelectedPaths(const std::function<void(CPathBase&)>& visit, bool changes)
    {
        CNode* root = m_document->RootNode().GetAsNode();
        if (!root)
            return false;
        bool any = false;
        for (CNode& node : NodeRange(*root)) {
            if (!node.IsPathNode() || (node.GetFlags() & kDrawNodeSelected) == 0)
                continue;
            auto* path = dynamic_cast<CPathBase*>(&node);
            if (!path)
                continue;
            visit(*path);
            // Only visits that alter the path advance its change id; GetProperties passes false
            // because it merely reads.
            if (changes)
                CNode::IncrementChangeIDDeep(*path, true);
            any = true;
        }
        return any;
    }

    bool SetLine(optional<Color> colour, optional<unsigned long> index)
    {
        return ForSelectedPaths([&](CPathBase& path) {
            // A colour also turns the line on. A width alone leaves a path without a line
            // untouched, so choosing a width does not make a line appear.
            if (colour) {
                path.line.color = *colour;
                path.line.enabled = true;
                if (index)
                    path.line.width = Properties::WidthForIndex(*index);
            } else if (index) {
                if (path.line.enabled)
                    path.line.width = Properties::WidthForIndex(*index);
            } else {
                // Never a path with neither line nor fill.
                path.line.enabled = false;
                path.fill.kind = 1;
            }
        }, true);
    }

    bool SetFill(optional<Color> colour)
    {
        return ForSelectedPaths([&](CPathBase& path) {
            if (colour) {
                path.fill.kind = 1;
                path.fill.color = *colour;
            } else {
                // Removing the fill turns the line on, the counterpart of SetLine, so that the
                // path keeps one of the two.
                path.fill.kind = 0;
                path.line.enabled = true;
            }
        }, true);
    }

    bool SetLineAndFillColors(State lineState, optional<Color> lineColour, State fillState, optional<Color> fillColour)
    {
        // The values are written as given, line to line and fill to fill; nothing is exchanged
        // here. A state other than On turns the part off, and an empty colour keeps the one the
        // path has.
        return ForSelectedPaths([&](CPathBase& path) {
            path.line.enabled = lineState == Properties::On;
            if (lineColour)
                path.line.color = *lineColour;
            path.fill.kind = fillState == Properties::On ? 1 : 0;
            if (fillColour)
                path.fill.color = *fillColour;
        }, true);
    }

    void SetDrawLineSettings(optional<Color> colour, optional<unsigned long> index)
    {
        UpdateDrawObjectsSettings(
            *m_document,
            [&](LineProperties& line) {
                // Unlike SetLine, a width alone is stored even while the default line is off.
                if (colour || index) {
                    if (colour) {
                        line.color = *colour;
                        line.enabled = true;
                    }
                    if (index)
                        line.width = Properties::WidthForIndex(*index);
                    return true;
                }
                // Read before it is overwritten, so that removing a line that was already off
                // reports no change.
                const bool wasOn = line.enabled;
                line.enabled = false;
                return wasOn;
            },
            [&](FillProperties& fill) {
                // The default fill is touched only when the line is being removed, and then only
                // if it is not already of kind 1. New objects thereby follow the same rule as
                // SetLine.
                if (colour || index || fill.kind == 1)
                    return false;
                fill.kind = 1;
                return true;
            });
    }

    void SetDrawFillSettings(optional<Color> colour)
    {
        UpdateDrawObjectsSettings(
            *m_document,
            [&](LineProperties& line) {
                // The counterpart for removing the fill: the default line is switched on unless it
                // already is, and setting a fill colour leaves it alone.
                if (colour || line.enabled)
                    return false;
                line.enabled = true;
                return true;
            },
            [&](FillProperties& fill) {
                if (colour) {
                    fill.color = *colour;
                    fill.kind = 1;
                    return true;
                }
                const bool changed = fill.kind != 0;
                fill.kind = 0;
                return changed;
            });
    }

    void SetDrawLineAndFillSettings(State lineState, optional<Color> lineColour, State fillState,
                                    optional<Color> fillColour)
    {
        UpdateDrawObjectsSettings(
            *m_document,
            [&](LineProperties& line) {
                // A default line that is off and stays off keeps its colour as well, whereas
                // selected paths take the given colour in either state. The fill below follows the
                // same rule.
                if (lineState == Properties::Off && !line.enabled)
                    return false;
                if (lineColour)
                    line.color = *lineColour;
                line.enabled = lineState == Properties::On;
                return true;
            },
            [&](FillProperties& fill) {
                if (fillState == Properties::Off && fill.kind == 0)
                    return false;
                if (fillColour)
                    fill.color = *fillColour;
                fill.kind = fillState == Properties::On ? 1 : 0;
                return true;
            });
    }

    // The order matters: the recorder is taken before the paths change and called only if a path
    // was selected. The defaults follow in either case, and the notification comes last, so
    // listeners find both already updated.
    template <class Paths, class Defaults>
    void Command(const Localization::LocalizableString& name, Paths paths, Defaults defaults)
    {
        const UndoRecorder record = m_undo->MakeBackdatedStorePreUndoFn(name, true);
        if (paths())
            record();
        defaults();
        g_ntfyObjectAppearanceDidChange(m_document, this);
    }

    IDocument* m_document;
    IUndoRedo* m_undo;
};

} // namespace

// The facet stores plain pointers to both arguments, so they must outlive it.
std::unique_ptr<IFillLineProperties> MakeFillLineFacet(IDocument& document, IUndoRedo& undo)
{
    return std::make_unique<FillLineFacet>(document, undo);
}

} // namespace QorSoftware::Brushwise
