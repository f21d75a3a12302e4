// The desktop's look read from Qt: its palette, light or dark scheme, font, text scale,
// double-click interval and caret blink time; the theme checks it when it is installed,
// and a change of the desktop's palette or font installs it again, redrawing every window.
// Where Qt has no dark palette although the desktop prefers dark (no theme plugin of the
// desktop's toolkit), the settings portal's colour scheme decides, and its changes too.
#include "Platform/AppKit/Qt/QtApplication.h"
#include "Platform/AppKit/Qt/QtBackend.h"
#include "Platform/Foundation/DesktopSettings.h"

#include <QApplication>
#include <QFontInfo>
#include <QPalette>
#include <QPointer>
#include <QScreen>
#include <QStyleHints>

#include <optional>

namespace QorPlatform::AppKit::QtBackend {

namespace {
// Points of Qt's fonts against the model's units (device-independent pixels at 96 dpi).
constexpr double kPixelsPerPoint = 96.0 / 72.0;
constexpr double kReferenceDpi = 96;
// How much of the highlight a text selection takes over the field's base, so that the
// text colour stays readable on it.
constexpr double kSelectionShare = 0.35;
constexpr int kPressedDarker = 115;

Graphics::Color ToModel(const QColor& c)
{
    if (!c.isValid())
        return Graphics::Color{0, 0, 0, 0}; // missing: the theme's own stands in
    return Graphics::Color{c.redF(), c.greenF(), c.blueF(), c.alphaF()};
}

Graphics::Color Mix(const QColor& over, const QColor& base, double share)
{
    if (!over.isValid() || !base.isValid())
        return Graphics::Color{0, 0, 0, 0};
    auto mix = [share](double a, double b) { return b + (a - b) * share; };
    return Graphics::Color{mix(over.redF(), base.redF()), mix(over.greenF(), base.greenF()), mix(over.blueF(), base.blueF()),
                           std::min(over.alphaF(), base.alphaF())};
}

void Reinstall();

class LookWatcher final : public QObject {
protected:
    bool eventFilter(QObject* target, QEvent* e) override
    {
        if (target == qApp && (e->type() == QEvent::ApplicationPaletteChange || e->type() == QEvent::ApplicationFontChange)) {
            Reinstall();
        }
        return false;
    }
};

std::optional<bool> g_follow; // unset: programs follow, tests keep the fixed look
QPointer<LookWatcher> g_watcher;
std::optional<Foundation::ColorSchemePreference> g_portalScheme;
Foundation::ColorSchemeObserverId g_portalObserver = 0;

void Reinstall()
{
    Theme::SetLook(DesktopLook());
    if (auto* s = Session::Current())
        s->Wake();
}
} // namespace

static Theme::Look WithDesktopMetrics(Theme::Look look);

Theme::Look DesktopLook()
{
    const QPalette p = QGuiApplication::palette();
    const QColor window = p.color(QPalette::Active, QPalette::Window);
    const Theme::Scheme scheme = window.isValid() && window.lightnessF() < 0.5 ? Theme::Scheme::Dark : Theme::Scheme::Light;
    Theme::Look look = Theme::FixedLook(scheme);
    Theme::Palette& m = look.palette;
    if (scheme == Theme::Scheme::Light && g_portalScheme == Foundation::ColorSchemePreference::Dark) {
        // Qt's palette is the light default: the fixed dark one, with the desktop's accent.
        look = Theme::FixedLook(Theme::Scheme::Dark);
        look.palette.accent = ToModel(p.color(QPalette::Active, QPalette::Highlight));
        look.palette.accentPressed = ToModel(p.color(QPalette::Active, QPalette::Highlight).darker(kPressedDarker));
        return WithDesktopMetrics(look);
    }
    m.window = ToModel(window);
    m.base = ToModel(p.color(QPalette::Active, QPalette::Base));
    m.text = ToModel(p.color(QPalette::Active, QPalette::WindowText));
    m.disabledText = ToModel(p.color(QPalette::Disabled, QPalette::WindowText));
    m.placeholderText = ToModel(p.color(QPalette::Active, QPalette::PlaceholderText));
    m.button = ToModel(p.color(QPalette::Active, QPalette::Button));
    m.buttonPressed = ToModel(p.color(QPalette::Active, QPalette::Button).darker(kPressedDarker));
    m.border = ToModel(p.color(QPalette::Active, QPalette::Mid));
    m.accent = ToModel(p.color(QPalette::Active, QPalette::Highlight));
    m.accentPressed = ToModel(p.color(QPalette::Active, QPalette::Highlight).darker(kPressedDarker));
    m.accentText = ToModel(p.color(QPalette::Active, QPalette::HighlightedText));
    m.selection = Mix(p.color(QPalette::Active, QPalette::Highlight), p.color(QPalette::Active, QPalette::Base), kSelectionShare);
    m.inactiveSelection = Mix(p.color(QPalette::Inactive, QPalette::Highlight), p.color(QPalette::Inactive, QPalette::Base), kSelectionShare);
    return WithDesktopMetrics(look);
}

static Theme::Look WithDesktopMetrics(Theme::Look look)
{
    // The family fontconfig gives for the desktop's font: its own fallback when the one
    // asked for is not installed.
    const QFont font = QGuiApplication::font();
    look.fontFamily = QFontInfo(font).family().toStdString();
    look.fontSize = font.pointSizeF() > 0 ? font.pointSizeF() * kPixelsPerPoint : font.pixelSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        look.textScale = screen->logicalDotsPerInch() / kReferenceDpi;
    look.doubleClickInterval = QGuiApplication::styleHints()->mouseDoubleClickInterval() / 1000.0;
    look.caretBlinkTime = QGuiApplication::styleHints()->cursorFlashTime() / 1000.0;
    return look;
}

void FollowDesktopLook(bool on)
{
    g_follow = on;
    if (!qApp)
        return; // the session's start installs it
    if (on && !g_watcher) {
        g_watcher = new LookWatcher;
        g_watcher->setParent(qApp);
        qApp->installEventFilter(g_watcher);
        g_portalScheme = Foundation::ReadDesktopColorScheme();
        g_portalObserver = Foundation::ObserveDesktopColorScheme([](Foundation::ColorSchemePreference scheme) {
            g_portalScheme = scheme;
            Reinstall();
        });
    } else if (!on && g_watcher) {
        qApp->removeEventFilter(g_watcher);
        delete g_watcher.data();
        Foundation::RemoveDesktopColorSchemeObserver(g_portalObserver);
        g_portalObserver = 0;
        g_portalScheme.reset();
    }
    Theme::SetLook(on ? DesktopLook() : Theme::FixedLook());
}

bool FollowsDesktopLook() { return g_follow.value_or(false); }

bool DesktopLookChosen() { return g_follow.has_value(); }

} // namespace QorPlatform::AppKit::QtBackend
