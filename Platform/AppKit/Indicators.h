#pragma once
// Controls that show rather than take input: the image view, the progress indicator
// (determinate and indeterminate bars and the spinner, animated on the clock) and the
// box (a titled border around a content view, or a separator line).
#include "Platform/AppKit/Control.h"

namespace QorPlatform::Foundation {
class Timer;
}
namespace QorPlatform::Graphics {
class Image;
}

namespace QorPlatform::AppKit {

enum class ImageScaling { ProportionallyDown, AxesIndependently, None, ProportionallyUpOrDown };
enum class ImageAlignment { Center, Top, TopLeft, TopRight, Left, Bottom, BottomLeft, BottomRight, Right };

// Where an image of positive size lands in `b`; empty otherwise.
Rect FitImageRect(const Graphics::Image& image, Rect b, ImageScaling scaling, ImageAlignment alignment);

class ImageView : public Control {
    QOR_OBJECT(ImageView, Control)
public:
    using Control::Control;
    const std::shared_ptr<Graphics::Image>& Image() const { return m_image; }
    void SetImage(std::shared_ptr<Graphics::Image> image);
    ImageScaling Scaling() const { return m_scaling; }
    void SetImageScaling(ImageScaling s);
    ImageAlignment GetImageAlignment() const { return m_alignment; }
    void SetImageAlignment(ImageAlignment a);
    // Where the image lands in the bounds; empty without an image of positive size.
    Rect ImageRect() const;
    bool AcceptsFirstResponder() const override { return false; }
    // A picture that cannot be edited leaves clicks to the views behind it, as a cell's
    // picture must for its collection to select the cell.
    void MouseDown(const Event& e) override { Responder::MouseDown(e); }
    void MouseDragged(const Event& e) override { Responder::MouseDragged(e); }
    void MouseUp(const Event& e) override { Responder::MouseUp(e); }
    void DrawRect(const Rect& dirty, Graphics::GraphicsContext& ctx) override;

private:
    std::shared_ptr<Graphics::Image> m_image;
    ImageScaling m_scaling = ImageScaling::ProportionallyDown;
    ImageAlignment m_alignment = ImageAlignment::Center;
};

enum class ProgressStyle { Bar, Spinning };

class ProgressIndicator : public View {
    QOR_OBJECT(ProgressIndicator, View)
public:
    static void Describe(ClassBuilder<ProgressIndicator>& c);
    // One animation step each interval while animating.
    static constexpr double kAnimationInterval = 1.0 / 30;
    static constexpr int kAnimationPhases = 12;

    using View::View;
    ~ProgressIndicator() override;
    ProgressStyle Style() const { return m_style; }
    void SetStyle(ProgressStyle s);
    bool IsIndeterminate() const { return m_indeterminate; }
    void SetIndeterminate(bool on);
    double MinValue() const { return m_min; }
    void SetMinValue(double v);
    double MaxValue() const { return m_max; }
    void SetMaxValue(double v);
    double DoubleValue() const { return m_value; }
    // Clamped into the limits.
    void SetDoubleValue(double v);
    void IncrementBy(double delta) { SetDoubleValue(m_value + delta); }
    bool IsAnimating() const { return m_timer != nullptr; }
    void StartAnimation();
    void StopAnimation();
    int AnimationPhase() const { return m_phase; }
    bool IsDisplayedWhenStopped() const { return m_displayedWhenStopped; }
    void SetDisplayedWhenStopped(bool on);
    void DrawRect(const Rect& dirty, Graphics::GraphicsContext& ctx) override;

private:
    ProgressStyle m_style = ProgressStyle::Bar;
    bool m_indeterminate = true, m_displayedWhenStopped = true;
    double m_min = 0, m_max = 100, m_value = 0;
    int m_phase = 0;
    std::shared_ptr<Foundation::Timer> m_timer;
};

enum class BoxType { Primary, Separator, Custom };
enum class TitlePosition { NoTitle, AboveTop, AtTop, BelowTop, AboveBottom, AtBottom, BelowBottom };

class Box : public View {
    QOR_OBJECT(Box, View)
public:
    static constexpr double kContentMargin = 8;
    static constexpr double kMaxMargin = 1000, kMaxBorderWidth = 100, kMaxCornerRadius = 1000;

    explicit Box(Rect frame = {});
    BoxType GetBoxType() const { return m_type; }
    void SetBoxType(BoxType t);
    const std::string& Title() const { return m_title; }
    void SetTitle(std::string t);
    // At the top, the border's line runs through the title (the default); above it the
    // title stands outside the border, below it inside. The bottom the same way.
    TitlePosition GetTitlePosition() const { return m_titlePosition; }
    void SetTitlePosition(TitlePosition p);
    bool HasBorder() const { return m_border; }
    void SetBorder(bool on);
    // Between the border and the content view, on each side; bad values are clamped
    // with a log line.
    Size ContentViewMargins() const { return m_margins; }
    void SetContentViewMargins(Size margins);
    // The look of a custom box.
    Graphics::Color BorderColor() const { return m_borderColour; }
    void SetBorderColor(Graphics::Color c);
    double BorderWidth() const { return m_borderWidth; }
    void SetBorderWidth(double w);
    Graphics::Color FillColor() const { return m_fillColour; }
    void SetFillColor(Graphics::Color c);
    double CornerRadius() const { return m_cornerRadius; }
    void SetCornerRadius(double r);
    // Inside the border, clear of the title; resized with the box.
    std::shared_ptr<View> ContentView() const
    {
        const_cast<Box*>(this)->Layout();
        return m_content;
    }
    void SetContentView(const std::shared_ptr<View>& v);
    Rect BorderRect() const;
    Rect TitleRect() const;
    Rect ContentRect() const;
    void ResizeSubviewsWithOldSize(Size old) override;
    void ViewDidMoveToSuperview() override;
    void DrawRect(const Rect& dirty, Graphics::GraphicsContext& ctx) override;

private:
    void Layout() override;
    bool ShowsTitle() const { return !m_title.empty() && m_titlePosition != TitlePosition::NoTitle; }
    bool DrawsBorder() const { return m_type == BoxType::Custom ? m_borderWidth > 0 : m_border; }
    BoxType m_type = BoxType::Primary;
    TitlePosition m_titlePosition = TitlePosition::AtTop;
    std::string m_title;
    bool m_border = true;
    Size m_margins{kContentMargin, kContentMargin};
    Graphics::Color m_borderColour{0, 0, 0, 0.4}, m_fillColour{0, 0, 0, 0};
    double m_borderWidth = 1, m_cornerRadius = 0;
    std::shared_ptr<View> m_content;
};

} // namespace QorPlatform::AppKit
