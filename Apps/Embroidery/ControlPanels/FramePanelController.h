#pragma once
// The Frames tab. This part holds what its layout reads: the frame-type picker and the
// ten views of its column (the picker's view, the gallery and the eight option views),
// stacked by replaceConstraints so that only the chosen type's views show, without gaps;
// and the size record of new frames that the frame size sheet edits.
#include "Platform/AppKit/Controllers.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace QorPlatform::AppKit {
class ConstraintSet;
class Matrix;
class View;
} // namespace QorPlatform::AppKit

namespace QorSoftware::Studio {

// The size of new frames: width and height carried through, lettersSize (mm) edited.
struct fparams {
    int width = 100;
    int height = 100;
    int lettersSize = 20;
    char isMetric = 1;
};

inline constexpr const char* kFramesPanelLayout = "FramesPanelView";
inline constexpr std::size_t kFrameLayoutViewCount = 10;
// The names of the ten views in the format strings, in chain order.
inline constexpr std::array<const char*, kFrameLayoutViewCount> kFrameLayoutViewNames = {
    "v_types", "v_gallery", "v_border", "v_flourish", "v_frame", "v_motif", "v_kdshape", "v_kdtrace", "v_group", "v_helpApply"};
inline constexpr int64_t kLastFrameType = 7;
// The gallery's least height when shown.
inline constexpr int kFrameGalleryLeastHeight = 100;

// One entry of the vertical chain: its text and whether the view shows.
struct FrameFormatEntry {
    std::string text;
    bool enabled = false;
};

class FramePanelController : public QorPlatform::AppKit::ViewController {
    QOR_OBJECT(FramePanelController, QorPlatform::AppKit::ViewController)
public:
    FramePanelController();
    void LoadView() override;
    void ViewWillAppear() override;

    // Shows the chosen type's views at their natural heights, stacked under the picker.
    void replaceConstraints();
    // The views shown for a frame type (a tag outside 0-7 counts as 0) and its trailing
    // mode: 0 keeps standard spacing at the bottom, 1 at least 20 points.
    static std::array<bool, kFrameLayoutViewCount> ShownViewsForFrameType(int64_t tag);
    static int TrailingModeForFrameType(int64_t tag);
    static FrameFormatEntry EntryForView(std::size_t index, bool shown, double naturalHeight);
    static std::string VerticalFormat(const std::vector<FrameFormatEntry>& entries, int trailingMode);

    fparams* getFrameProperties() { return &m_frameProperties; }
    std::shared_ptr<QorPlatform::AppKit::Matrix> frameType() const { return m_frameType; }
    std::shared_ptr<QorPlatform::AppKit::View> layoutView(std::size_t index) const;
    // The vertical set now active, and its format string.
    const std::shared_ptr<QorPlatform::AppKit::ConstraintSet>& lastConstraints() const { return _lastConstraints; }
    std::size_t horizontalConstraintCount() const { return m_horizontal.size(); }
    bool _hasAddedConstraints = false;

private:
    std::shared_ptr<QorPlatform::AppKit::Matrix> m_frameType;
    std::array<std::shared_ptr<QorPlatform::AppKit::View>, kFrameLayoutViewCount> m_views;
    // Each view's height the first time replaceConstraints met it.
    std::map<const QorPlatform::AppKit::View*, double> _viewHeights;
    std::shared_ptr<QorPlatform::AppKit::ConstraintSet> _lastConstraints;
    std::vector<std::shared_ptr<QorPlatform::AppKit::ConstraintSet>> m_horizontal;
    fparams m_frameProperties;
};

} // namespace QorSoftware::Studio
