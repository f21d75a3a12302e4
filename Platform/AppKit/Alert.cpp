#include "Platform/AppKit/Alert.h"

#include "Platform/AppKit/Button.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <algorithm>

namespace QorPlatform::AppKit {

namespace {
// Alerts and panels show in small windows of their own; the backend draws their content.
constexpr Rect kAlertFrame{{0, 0}, {420, 150}};
constexpr Rect kPanelFrame{{0, 0}, {640, 420}};

// Alert layout, in points.
constexpr double kAlertMargin = 20;
constexpr double kAlertIconSide = 48;
constexpr double kAlertGap = 8;
constexpr double kAlertButtonWidth = 90;
constexpr double kAlertButtonGap = 12;
constexpr double kAlertMessageSize = 14;

class AlertIcon : public View {
    QOR_OBJECT(AlertIcon, View)
public:
    AlertIcon(Rect frame, AlertStyle style) : View(frame), m_style(style) {}
    void DrawRect(const Rect&, Graphics::GraphicsContext& ctx) override
    {
        const Rect b = Bounds();
        const Graphics::Color colour = m_style == AlertStyle::Critical ? Graphics::Color{0.85, 0.2, 0.15, 1}
                                       : m_style == AlertStyle::Informational ? Theme::Accent()
                                                                              : Graphics::Color{0.95, 0.65, 0.1, 1};
        ctx.Fill(Graphics::BezierPath::WithRoundedRect(b.origin.x, b.origin.y, b.size.width, b.size.height, 10, 10), colour);
        Theme::DrawLabel(ctx, m_style == AlertStyle::Informational ? "i" : "!", b, TextAlignment::Center,
                         Graphics::Color{1, 1, 1, 1}, TextStyle{Theme::kFontFamily, b.size.height * 0.6, true});
    }

private:
    AlertStyle m_style;
};

class WrappedText : public View {
    QOR_OBJECT(WrappedText, View)
public:
    WrappedText(Rect frame, std::string text, TextStyle style) : View(frame), m_text(std::move(text)), m_style(std::move(style)) {}
    void DrawRect(const Rect&, Graphics::GraphicsContext& ctx) override
    {
        Theme::DrawWrapped(ctx, m_text, Bounds(), Theme::TextColour({}), m_style);
    }

private:
    std::string m_text;
    TextStyle m_style;
};

class AlertContent : public View {
    QOR_OBJECT(AlertContent, View)
public:
    using View::View;
    void DrawRect(const Rect& dirty, Graphics::GraphicsContext& ctx) override
    {
        ctx.FillRect(Graphics::RectF{dirty.origin.x, dirty.origin.y, dirty.size.width, dirty.size.height}, Theme::WindowBackground(),
                     Graphics::CompositingOperation::Copy);
    }
};
} // namespace

void Alert::Describe(ClassBuilder<Alert>& c) { c.Action("alertButton:", &Alert::ButtonPressed); }

void Alert::Layout()
{
    if (m_buttons.empty())
        m_buttons.push_back("OK");
    const double width = kAlertFrame.size.width;
    const double textX = kAlertMargin + kAlertIconSide + kAlertMargin;
    const double textWidth = width - textX - kAlertMargin;
    const TextStyle messageStyle{Theme::kFontFamily, kAlertMessageSize, true};
    const TextStyle infoStyle{Theme::kFontFamily, Theme::kSmallFontSize};
    const double messageHeight = std::ceil(Theme::MeasureText(m_message, messageStyle, textWidth).height);
    const double infoHeight = m_informative.empty() ? 0 : std::ceil(Theme::MeasureText(m_informative, infoStyle, textWidth).height);
    const double accessoryHeight = m_accessory ? m_accessory->Frame().size.height + kAlertGap : 0;
    const double suppressionHeight = m_showsSuppression ? Theme::kControlHeight + kAlertGap : 0;
    const double textBlock = messageHeight + (infoHeight ? kAlertGap + infoHeight : 0);
    const double height = kAlertMargin + std::max(kAlertIconSide, textBlock) + kAlertGap + accessoryHeight + suppressionHeight +
                          Theme::kControlHeight + kAlertMargin;
    Rect frame = m_window->Frame();
    frame.size = Size{width, height};
    m_window->SetFrame(frame);
    auto content = Make<AlertContent>(Rect{{0, 0}, frame.size});
    const double top = height - kAlertMargin;
    content->AddSubview(Make<AlertIcon>(Rect{{kAlertMargin, top - kAlertIconSide}, {kAlertIconSide, kAlertIconSide}}, m_style));
    content->AddSubview(Make<WrappedText>(Rect{{textX, top - messageHeight}, {textWidth, messageHeight}}, m_message, messageStyle));
    if (infoHeight)
        content->AddSubview(Make<WrappedText>(Rect{{textX, top - messageHeight - kAlertGap - infoHeight}, {textWidth, infoHeight}},
                                              m_informative, infoStyle));
    double y = kAlertMargin + Theme::kControlHeight + kAlertGap;
    if (m_showsSuppression) {
        auto box = Make<Button>(Rect{{textX, y}, {textWidth, Theme::kControlHeight}}, ButtonType::Switch);
        box->SetTitle("Do not show this message again");
        box->SetState(m_suppressed ? kOnState : kOffState);
        box->SetTarget(shared_from_this());
        box->SetAction(Sel("alertButton:"));
        content->AddSubview(box);
        m_suppressionView = box;
        y += Theme::kControlHeight + kAlertGap;
    }
    if (m_accessory) {
        m_accessory->RemoveFromSuperview();
        m_accessory->SetFrameOrigin(Point{textX, y});
        content->AddSubview(m_accessory);
    }
    // The first button sits at the right; the rest go leftwards.
    m_buttonViews.clear();
    double x = width - kAlertMargin - kAlertButtonWidth;
    for (std::size_t i = 0; i < m_buttons.size(); ++i, x -= kAlertButtonWidth + kAlertButtonGap) {
        auto b = Make<Button>(Rect{{x, kAlertMargin}, {kAlertButtonWidth, Theme::kControlHeight}});
        b->SetTitle(m_buttons[i]);
        b->SetTag(kAlertFirstButtonReturn + long(i));
        b->SetTarget(shared_from_this());
        b->SetAction(Sel("alertButton:"));
        if (i == 0)
            b->SetKeyEquivalent("\r");
        else if (m_buttons[i] == "Cancel")
            b->SetKeyEquivalent("\x1b");
        content->AddSubview(b);
        m_buttonViews.push_back(b);
    }
    m_window->SetContentView(content);
}

std::shared_ptr<Control> Alert::ButtonForCode(long code) const
{
    const long index = code - kAlertFirstButtonReturn;
    return index >= 0 && index < long(m_buttonViews.size()) ? m_buttonViews[std::size_t(index)] : nullptr;
}

void Alert::ButtonPressed(const std::shared_ptr<Object>& sender)
{
    if (m_suppressionView && sender == m_suppressionView) {
        m_suppressed = m_suppressionView->IntegerValue() == kOnState;
        return;
    }
    auto button = std::dynamic_pointer_cast<Control>(sender);
    if (!button)
        return;
    const long code = button->Tag();
    if (auto parent = m_window->SheetParent())
        parent->EndSheet(m_window, code);
    else if (Application::Shared()->ModalWindow() == m_window)
        Application::Shared()->StopModalWithCode(code);
}

Alert::Alert() : m_window(std::make_shared<Panel>(kAlertFrame, kTitledWindowMask))
{
    m_request.kind = ModalRequest::Kind::Alert;
    m_request.alert = this;
    m_request.window = m_window;
    m_window->SetRequest(&m_request);
}

long Alert::RunModal()
{
    Layout();
    m_request.asSheet = false;
    auto keep = shared_from_this();
    return Application::Shared()->RunModal(m_request);
}

void Alert::BeginSheetModal(const std::shared_ptr<Window>& parent, std::function<void(long)> completion)
{
    Layout();
    if (!parent) {
        const long code = RunModal();
        if (completion)
            completion(code);
        return;
    }
    m_request.asSheet = true;
    // The completion keeps the alert alive until the sheet ends.
    auto keep = shared_from_this();
    parent->BeginSheet(m_window, [keep, completion](long code) {
        if (completion)
            completion(code);
    });
}

SavePanel::SavePanel() : m_window(std::make_shared<Panel>(kPanelFrame, kTitledWindowMask | kResizableWindowMask))
{
    m_request.kind = ModalRequest::Kind::SavePanel;
    m_request.panel = this;
    m_request.window = m_window;
    m_window->SetRequest(&m_request);
}

long SavePanel::RunModal()
{
    auto keep = shared_from_this();
    m_request.asSheet = false;
    const long code = Application::Shared()->RunModal(m_request);
    return code == kModalResponseOK ? kModalResponseOK : kModalResponseCancel;
}

void SavePanel::BeginSheetModal(const std::shared_ptr<Window>& parent, std::function<void(long)> completion)
{
    if (!parent) {
        const long code = RunModal();
        if (completion)
            completion(code);
        return;
    }
    m_request.asSheet = true;
    auto keep = shared_from_this();
    parent->BeginSheet(m_window, [keep, completion](long code) {
        if (completion)
            completion(code == kModalResponseOK ? kModalResponseOK : kModalResponseCancel);
    });
}

} // namespace QorPlatform::AppKit
