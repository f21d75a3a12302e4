#pragma once
// The editing layer's envelope trackers of a lettering: one class per lettering-engine
// tracker kind that also draws itself (LetterTrackersDrawing.cpp), the factory by kind
// number, the deep copy a cloned lettering takes, and the handle-menu operations of the
// block envelope.
#include "EmbroideryEditing/DesignElements/ElementInterfaces.h"
#include "EmbroideryEditing/DesignElements/TrackerDrawing.h"
#include "Lettering/Trackers/LLBlockTracker.h"
#include "Lettering/Trackers/LLBridgeTracker.h"
#include "Lettering/Trackers/LLCircleTracker.h"
#include "Lettering/Trackers/LLRectangleTracker.h"
#include "Lettering/Trackers/LLSideSlopeTracker.h"
#include "Lettering/Trackers/LLWavyLineTracker.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace QorSoftware::EmbroideryEditing {

// Each draws the envelope in the colours of tracker kind kEnvelopeColours.
class QOR_ELEMENT_VISIBLE CRectangleTracker : public LetterLib::LLRectangleTracker, public IDrawTracker {
public:
    // The context draws frame and handles and tells whether the rotation handles fit.
    void DrawTracker(IDrawContext& context, float zoom, bool squareHandles, bool enabled) override;
    void DrawRotateTracker(IDrawContext& context, float zoom) override;
};

class QOR_ELEMENT_VISIBLE CCircleTracker : public LetterLib::LLCircleTracker, public IDrawTracker {
public:
    void DrawTracker(IDrawContext& context, float zoom, bool squareHandles, bool enabled) override;
    // A circle is not turned by a handle.
    void DrawRotateTracker(IDrawContext&, float) override {}
};

class QOR_ELEMENT_VISIBLE CBridgeTracker : public LetterLib::LLBridgeTracker, public IDrawTracker {
public:
    void DrawTracker(IDrawContext& context, float zoom, bool squareHandles, bool enabled) override;
    void DrawRotateTracker(IDrawContext& context, float zoom) override;
};

class QOR_ELEMENT_VISIBLE CSideSlopeTracker : public LetterLib::LLSideSlopeTracker, public IDrawTracker {
public:
    // Below this many screen pixels on any side the slope handle and the rotation centre
    // are left out, and the tracker is told its rotation handles are hidden.
    static constexpr float kMinimumSidePixels = 30.0f;
    void DrawTracker(IDrawContext& context, float zoom, bool squareHandles, bool enabled) override;
    void DrawRotateTracker(IDrawContext& context, float zoom) override;
};

class QOR_ELEMENT_VISIBLE CWavyLineTracker : public LetterLib::LLWavyLineTracker, public IDrawTracker {
public:
    void DrawTracker(IDrawContext& context, float zoom, bool squareHandles, bool enabled) override;
    // A wavy line is not turned by a handle.
    void DrawRotateTracker(IDrawContext&, float) override {}
};

class QOR_ELEMENT_VISIBLE CBlockTracker : public LetterLib::LLBlockTracker, public IDrawTracker {
public:
    // The font menu handle, in tracker coordinates: 14 screen pixels left of the top
    // line's first point; none while the top side has no point.
    std::optional<CommonTypes::PointF> GetFontMenuHandle(float zoom) override;
    void DrawTracker(IDrawContext& context, float zoom, bool squareHandles, bool enabled) override;
    void DrawRotateTracker(IDrawContext& context, float zoom) override;
    // The menu glyph at a point in tracker coordinates.
    void DrawMenuCenteredOnPoint(IDrawContext& context, float zoom, const CommonTypes::PointF& point);

    static constexpr float kFontMenuOffsetPixels = 14.0f;
    // Half the side of the menu glyph, in screen pixels.
    static constexpr float kMenuGlyphSize = 6.0f;
};

// The tracker colour kinds of an envelope and of the font menu button.
inline constexpr IDrawContext::TrackerParamsType kEnvelopeColours = 2;
inline constexpr IDrawContext::TrackerParamsType kMenuButtonColours = 13;

namespace Trackers {

enum ETrackerKind : uint32_t { Rectangle = 0, Circle = 1, Bridge = 2, SideSlope = 3, WavyLine = 4, Block = 5 };
inline constexpr uint32_t kTrackerKindCount = 6;

// A new default tracker of the kind; empty for any other kind number.
std::shared_ptr<LetterLib::IBaseTracker> getTracker(unsigned kind);
// A tracker of the source's class with all of its state; empty for an empty or
// unknown source. A block tracker's point store is shared until either side changes it.
std::shared_ptr<LetterLib::IBaseTracker> copyTracker(const std::shared_ptr<LetterLib::IBaseTracker>& source);
// The kind number of the tracker's class; empty for any other tracker.
std::optional<uint32_t> KindOf(const LetterLib::IBaseTracker* tracker);

} // namespace Trackers

namespace LetterTracker {

// One entry of a block envelope's handle menu.
struct Operation {
    enum EType : uint32_t { Item = 0, Separator = 1, SubmenuStart = 2, SubmenuEnd = 3 };
    enum ESide : uint32_t { TopLine = 0, BottomLine = 1, WholeTracker = 2 };
    enum EKind : uint32_t {
        Straight = 0,
        Diamond = 1,
        DoubleDiamond = 2,
        Arch = 3,
        Curve = 4,
        AddPoint = 5,
        Add3Points = 6,
        RemovePoint = 7,
        MatchTopAndBottom = 8,
        ConstraintSize = 9,
        ConstraintPennant = 10,
        ConstraintPerspective = 11,
        ConstraintItalic = 12,
        ConstraintFree = 13,
        ForceEvenDistribution = 14,
    };
    static constexpr uint32_t kKindCount = 15;
    // The menu text of kind k has the string id kFirstStringId + k.
    static constexpr int kFirstStringId = 126;

    uint32_t type = Item;
    uint32_t side = TopLine;
    uint32_t kind = Straight;
    bool checked = false;
    bool enabled = false;

    friend bool operator==(const Operation&, const Operation&) = default;
};

// The handle menu of a block tracker, in menu order.
std::vector<Operation> OperationsOf(const CBlockTracker& tracker);

} // namespace LetterTracker

// The user data of the menu entries a lettering carries out itself: a template object of
// its stitch properties (or, past their count, a style), or a block-envelope operation.
struct LetterCommandData {
    optional<uint32_t> itemIndex;
    optional<LetterTracker::Operation> handleOperation;
};

// Carries out one handle-menu entry on a block tracker and then calls onChanged; false,
// with nothing done, for an unknown kind.
bool LaunchCommand_FontMenuHandleInfo(CBlockTracker& tracker, const LetterTracker::Operation& operation,
                                      const std::function<void()>& onChanged);

} // namespace QorSoftware::EmbroideryEditing
