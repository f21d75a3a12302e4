/*
 * Draws a bar of the active design's thread colours and marks which part of the stitches is
 * visible. The stitches are reduced to a colour index per column, the columns become a small
 * embroidery design, and that design is rendered to a picture which the impl object keeps. A draw
 * compares the kept entry and draw state with the document's, rebuilds the picture if they differ,
 * and paints it in up to three clipped parts. Notifications drop an outdated picture and schedule
 * a delayed redraw. The buddy slider supplies the bar's horizontal span, so nothing is drawn
 * without it.
 */
#include "Apps/Modify/View/ThreadVisibilityView.h"

#include "Apps/Modify/Doc/Document.h"
#include "Apps/Modify/Notifications.h"
#include "Apps/Modify/Panels/ControlPanel.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/RunLoop.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "SkeinhubUI1/Core/EmbroideryDrawing.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace Modify {

using namespace QorPlatform;
using namespace QorSoftware;
using QorPlatform::Foundation::Point;
using QorPlatform::Foundation::Rect;

// A colour change fills the columns from its place to the end, and later changes overwrite the
// tail. With 1000 stitches and changes at the 1st and 501st, columns 3 to 502 get colour 0,
// columns 503 to 998 get colour 1, and columns 0 to 2 stay at -1.
std::vector<int32_t> ThreadBarColumnColours(const Qh4::IEmbSubDesign& design)
{
    std::vector<int32_t> columns;
    const double n = double(design.GetStitchCount());
    if (n == 0)
        return columns;
    double i = 1;
    int32_t colour = -1;
    auto visit = [&](const Qh4::CEmbStitch& s, unsigned, unsigned) {
        if (s.stitchType == Qh4::EmbStitchType::ColourChange) {
            const long c = std::lround(1000.0 * i / n);
            // Counted before the range test, so a change too near the end to get a column still
            // takes its index and the numbering stays in step with the changes.
            ++colour;
            if (c + 2 <= kThreadBarColumns - 1) {
                // Allocated at the first change that gets a column, so a design without one
                // returns an empty list, not a list of -1.
                if (columns.empty())
                    columns.assign(kThreadBarColumns, -1);
                std::fill(columns.begin() + (c + 2), columns.end(), colour);
            }
        }
        i += 1;
        return Qh4::IEmbSubDesign::VisitContinuation::Continue;
    };
    // The plain list is walked in place: millions of stitches, no call through a function object each.
    if (typeid(design) == typeid(Qh4::CEmbSubDesign))
        static_cast<const Qh4::CEmbSubDesign&>(design).VisitStitchesInPlace(visit);
    else
        design.VisitStitches(visit);
    return columns;
}

std::unique_ptr<Qh4::IEmbSubDesign> MakeThreadBarDesign(const Qh4::IEmbSubDesign& design)
{
    auto bar = std::make_unique<Qh4::CEmbSubDesign>();
    const auto columns = ThreadBarColumnColours(design);
    const size_t colours = design.GetColourCount();
    int32_t previous = -1;
    for (size_t x = 0; x < columns.size(); ++x) {
        const int32_t c = columns[x];
        if (c < 0)
            continue;
        const CommonTypes::PointI bottom{int32_t(x), 0}, top{int32_t(x), kThreadBarStitchLength};
        if (c != previous) {
            // A design can have more colour changes than listed colours; an index past the list
            // gets a default thread, not a read out of range.
            Qh4::CEmbThread thread = size_t(c) < colours ? design.GetColour(size_t(c)) : Qh4::CEmbThread{};
            thread.colourEffect.reset();
            bar->AddColourStitch(std::move(thread), bottom, true, true);
            previous = c;
        }
        // Two stitches per column, bottom then top. The next column starts at the bottom again, so
        // the thread zigzags along the bar.
        bar->AddStitch(Qh4::CEmbStitch(bottom, Qh4::EmbStitchType::Stitch, true, true));
        bar->AddStitch(Qh4::CEmbStitch(top, Qh4::EmbStitchType::Stitch, true, true));
    }
    return bar;
}

// ---- ThreadVisibilityViewImpl

bool ThreadVisibilityViewImpl::MatchesState(const Document* document) const
{
    auto entry = document ? document->ActiveEntry() : nullptr;
    // The test of entry comes first, because with no active entry and an expired design both
    // pointers would be null and compare equal.
    return entry && entry == design.lock() && entry->designDrawState == drawState;
}

void ThreadVisibilityViewImpl::Forget()
{
    design.reset();
    image.reset();
    drawState = 0;
}

void ThreadVisibilityViewImpl::CreateCache(const Document* document)
{
    auto entry = document ? document->ActiveEntry() : nullptr;
    const auto* sub = entry && entry->HasSubDesign() ? entry->zudizoRuzodeDesign->subDesign.get() : nullptr;
    if (!sub || sub->GetType() != Qh4::EmbSubDesignType::Embroidery) {
        // The entry and draw state are not recorded on failure, so while they stay unmatched the
        // next draw tries again.
        image.reset();
        return;
    }
    ++cachesMade;
    auto bar = MakeThreadBarDesign(*sub);
    std::shared_ptr<QorPlatform::Graphics::Image> picture;
    if (bar->GetStitchCount() > 0) {
        const auto params = Qh4::Drawing::EmbStitchDrawingParams::Make3D(Qh4::Drawing::CutOutFill{}, -1, Qh4::Drawing::NoFlags, {});
        const Qh4::COneOrManyDesigns designs(*bar);
        Make3DBitmapScaleAndMaxDim scale;
        scale.scale = 1.0f;
        picture = EmbroideryDrawing::Make3DBitmapFromEmbDesignWithScale(scale, &designs, &params, nullptr);
    }
    if (!picture || picture->Size().width <= 0 || picture->Size().height <= 0) {
        image.reset();
        return;
    }
    // Bar units per picture pixel, by which DrawRect divides. A picture 980 pixels wide gives
    // about 1.02, so a bar 500 points wide shows it 490 points wide.
    scaleX = float(1000.0 / picture->Size().width);
    scaleY = float(double(kThreadBarStitchLength) / picture->Size().height);
    image = std::move(picture);
    design = entry;
    drawState = entry->designDrawState;
}

// ---- ThreadVisibilityView

void ThreadVisibilityView::Describe(Foundation::ClassBuilder<ThreadVisibilityView>& c)
{
    // Registered by name because redrawIfCacheIsOutOfDate schedules the call through a selector;
    // the two strings must match.
    c.Method("blah", [](ThreadVisibilityView& v, const Foundation::Value&) { v.blah(); });
}

ThreadVisibilityView::ThreadVisibilityView(Rect frame) : View(frame) {}

ThreadVisibilityView::~ThreadVisibilityView()
{
    if (m_obTokDrawState)
        Notifications::g_IncrementDesignDrawState.RemoveObserver(m_obTokDrawState);
    if (m_obTokActiveDesignChanged)
        Notifications::g_ActiveDesignChanged.RemoveObserver(m_obTokActiveDesignChanged);
}

// Needs the view to be owned by a shared pointer already. The tokens keep a second call from
// registering twice, while the slider is looked up afresh.
void ThreadVisibilityView::awakeFromNib()
{
    std::weak_ptr<ThreadVisibilityView> weak = std::static_pointer_cast<ThreadVisibilityView>(shared_from_this());
    if (!m_obTokDrawState)
        m_obTokDrawState = Notifications::g_IncrementDesignDrawState.AddObserver([weak](CModifyDesign*) {
            if (auto v = weak.lock())
                v->bumpWithModifyDesign();
        });
    if (!m_obTokActiveDesignChanged)
        m_obTokActiveDesignChanged = Notifications::g_ActiveDesignChanged.AddObserver([weak](Document*) {
            if (auto v = weak.lock())
                v->bumpWithModifyDesign();
        });
    std::shared_ptr<AppKit::View> root;
    if (auto window = GetWindow())
        root = window->ContentView();
    if (!root)
        root = Superview();
    // Reset first, so that a failed search does not leave an earlier slider in place. A view with
    // the tag that is not a Slider also leaves it empty.
    m_buddySlider.reset();
    if (root)
        m_buddySlider = std::dynamic_pointer_cast<AppKit::Slider>(root->ViewWithTag(kStitchRangeSliderTag));
}

std::optional<Foundation::Rect> ThreadVisibilityView::rectForStitchDisplay() const
{
    auto slider = buddySlider();
    if (!slider || slider->NumberOfTickMarks() < 2 || !(slider->TickMarkValueAtIndex(1) > 1.0))
        return std::nullopt;
    const int last = slider->NumberOfTickMarks() - 1;
    // Runs from the left edge of the first tick mark to the right edge of the last. Marks at x 10
    // and x 508, each 2 wide, give a width of 508 + 2 - 10 = 500.
    const Rect first = ConvertRectFromView(slider->RectOfTickMarkAtIndex(0), slider.get());
    const Rect end = ConvertRectFromView(slider->RectOfTickMarkAtIndex(last), slider.get());
    return Foundation::MakeRect(first.origin.x, 0, end.origin.x + end.size.width - first.origin.x, Frame().size.height);
}

void ThreadVisibilityView::DrawRect(const Rect&, QorPlatform::Graphics::GraphicsContext& ctx)
{
    m_lastFractions.reset();
    const auto r = rectForStitchDisplay();
    if (!r)
        return;
    auto doc = document();
    if (!m_impl.MatchesState(doc.get()))
        m_impl.CreateCache(doc.get());
    auto entry = doc ? doc->ActiveEntry() : nullptr;
    if (!doc || !entry || !m_impl.image)
        return;
    float p1 = 1, p2 = 1;
    if (entry->zudizoRuzodeDesign) {
        const auto& z = *entry->zudizoRuzodeDesign;
        const float n = z.subDesign ? float(z.subDesign->GetStitchCount()) : 0.0f;
        // Adding 1 keeps the divisor above zero for an empty design. With 999 stitches and a draw
        // range of 249 to 749 the split is 0.25 and 0.75.
        p1 = (float(z.drawRange.first) + 1) / (n + 1);
        p2 = (float(z.drawRange.second) + 1) / (n + 1);
    }
    m_lastFractions = std::make_pair(p1, p2);
    const float W = float(r->size.width) / m_impl.scaleX, H = float(r->size.height) / m_impl.scaleY;
    const float x0 = float(r->origin.x + r->size.width / 2) - W / 2;
    const float y0 = float(r->origin.y + r->size.height / 2) - H / 2;
    const float parts[3][3] = {{0, p1, kThreadBarOutsideOpacity}, {p1, p2, 1.0f}, {p2, 1, kThreadBarOutsideOpacity}};
    for (const auto& part : parts) {
        const float s = part[0], e = part[1];
        // Skips parts of no width, such as the first when p1 is 0 or the last when p2 is 1.
        if (!(e > s))
            continue;
        // The picture's part from s to e lands on the same part of the bar.
        ctx.SaveState();
        // The whole picture is drawn each time and the clip picks the part, so the parts meet
        // without any shift or rescaling.
        ctx.ClipToRect(QorPlatform::Graphics::RectF{x0 + s * W, y0, (e - s) * W, H});
        ctx.DrawImage(*m_impl.image, QorPlatform::Graphics::RectF{x0, y0, W, H}, QorPlatform::Graphics::CompositingOperation::SourceOver, part[2]);
        ctx.RestoreState();
    }
}

void ThreadVisibilityView::redrawIfCacheIsOutOfDate()
{
    auto doc = document();
    if (m_impl.MatchesState(doc.get()))
        return;
    m_impl.Forget();
    auto self = shared_from_this();
    // Cancelling the waiting request merges a burst of changes into one redraw: changes at 0, 0.3
    // and 0.4 seconds lead to a single call at 0.9. The target, selector and argument must be the
    // same as in the request below.
    Foundation::CancelPreviousPerformRequests(self, Foundation::Selector("blah"), {});
    Foundation::PerformAfterDelay(self, Foundation::Selector("blah"), {}, kThreadBarRedrawDelay, Foundation::kCommonModes);
}

void ThreadVisibilityView::bumpWithModifyDesign()
{
    if (document())
        redrawIfCacheIsOutOfDate();
}

void ThreadVisibilityView::blah()
{
    ++m_redrawsScheduled;
    SetNeedsDisplay(true);
}

} // namespace Modify
