#pragma once
// The document's fill-and-line facet behind the design panel: one snapshot of the line
// and fill of the selected paths (or of the defaults for new objects), pushed into the
// panel through a handler, and the six commands, each acting on the selected paths as
// one undo step and on the defaults for new objects.
#include "Brushwise/Application/Document.h"
#include "Brushwise/Draw/FillLineProperties.h"
#include "Fundamentals/Optional.h"

#include <array>
#include <cstdint>
#include <memory>

namespace QorSoftware::Brushwise {

class IFillLineProperties {
public:
    struct Properties {
        enum State : std::int32_t { On = 0, Off = 1, Mixed = 2 };

        // Implemented by the design panel.
        class UpdateHandler {
        public:
            virtual ~UpdateHandler() = default;
            virtual void SetLineWidthToIndex(int index) = 0;
            virtual void SetLineWidthToShowMixed() = 0;
            virtual void SetLineWidthControlDisabled() = 0;
            virtual void SetLineColorToShowSymbolAndBlank(char symbol) = 0;
            virtual void SetLineColor(unsigned char alpha, unsigned char red, unsigned char green,
                                      unsigned char blue) = 0;
            virtual void SetFillColorToShowSymbolAndBlank(char symbol) = 0;
            virtual void SetFillColor(unsigned char alpha, unsigned char red, unsigned char green,
                                      unsigned char blue) = 0;
            virtual void CheckOrUncheckFillRemoveButton(bool checked) = 0;
            virtual void CheckOrUncheckLineRemoveButton(bool checked) = 0;
            virtual void EnableOrDisableSwapColorsButton(bool enabled) = 0;
        };

        // Absent values differ between the selected paths.
        State lineState = On;
        optional<unsigned long> lineWidthIndex;
        optional<Color> lineColour;
        State fillState = On;
        optional<Color> fillColour;

        // The only widths the panel offers.
        static const std::array<float, 16> s_widthsForIndices2;
        // The nearest entry, the lower index on a tie (NaN gives 0).
        static unsigned long IndexFromWidthT(const std::array<float, 16>& table, float width);
        // Indices past the table give the first width.
        static float WidthForIndex(unsigned long index);
        void ApplyUpdatesToUI(UpdateHandler& handler) const;
        friend bool operator==(const Properties&, const Properties&) = default;
    };
    using State = Properties::State;

    virtual ~IFillLineProperties() = default;
    // The previous snapshot has no say in the result. With a selection, its common
    // values become the defaults for new objects.
    virtual Properties GetProperties(const Properties& previous) = 0;
    virtual void SetLineOff() = 0;
    virtual void SetLineWidth(unsigned long index) = 0;
    virtual void SetLineColor(Color colour) = 0;
    virtual void SetFillOff() = 0;
    virtual void SetFillColor(Color colour) = 0;
    virtual void SwapColors(State lineState, optional<Color> lineColour, State fillState,
                            optional<Color> fillColour) = 0;
    // The fill's values become the line's and the other way round.
    void SwapColors(const Properties& p) { SwapColors(p.fillState, p.fillColour, p.lineState, p.lineColour); }
};

std::unique_ptr<IFillLineProperties> MakeFillLineFacet(IDocument& document, IUndoRedo& undo);

} // namespace QorSoftware::Brushwise
