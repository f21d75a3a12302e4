#include "Apps/Create/OtherUI/InsertLetteringWC.h"

#include "Apps/Create/ConfigureSettings.h"
#include "Apps/Create/OtherUI/SettingsPanelBase.h"
#include "Apps/Create/SharedData.h"
#include "FontDataManager/FontDatabase.h"
#include "Fundamentals/TextConversions.h"
#include "Fundamentals/TextEncodings.h"
#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Bindings.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/ComboBox.h"
#include "Platform/AppKit/DocumentController.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/KeyedArchive.h"
#include "Platform/Foundation/UserDefaults.h"
#include "SkeinhubUI1/Core/MeasurementEditHelper.h"
#include "SkeinhubUI1/Viewers/FontEnumerator.h"
#include "SkeinhubUI1/Viewers/FontViewer.h"

#include <algorithm>
#include <array>
#include <cmath>

using namespace QorPlatform;
using Foundation::Value;
using Foundation::ValueDictionary;
using QorSoftware::Localization::ProgramLocalizedString;

namespace LetteringOrder {

// The common marks in their offered order (Windows-1252 codes).
constexpr std::array<uint8_t, 22> kMarks = {0x21, 0x22, 0x40, 0x24, 0xA3, 0x80, 0x25, 0x26, 0x2A, 0x28, 0x29,
                                            0x2D, 0x2B, 0x5F, 0x3D, 0x5C, 0x2F, 0x3F, 0x3B, 0x3A, 0x2C, 0x2E};

uint32_t Mapped(uint32_t code)
{
    const wchar_t text[2] = {wchar_t(code), 0};
    const std::string bytes = QorSoftware::UnicodeToWin1252(text, 0);
    return !bytes.empty() && bytes[0] != 0 ? uint32_t(uint8_t(bytes[0])) : code;
}

// Letters of the code page beyond A to Z; the rule is fixed so that the order does not
// depend on the process's locale.
bool IsOtherUpper(uint32_t c)
{
    return (c >= 0xC0 && c <= 0xDE && c != 0xD7) || c == 0x8A || c == 0x8C || c == 0x8E || c == 0x9F;
}
bool IsOtherLower(uint32_t c)
{
    return (c >= 0xDF && c <= 0xFF && c != 0xF7) || c == 0x83 || c == 0x9A || c == 0x9C || c == 0x9E;
}

std::pair<int, uint32_t> ClassAndKey(uint32_t code)
{
    const uint32_t c = Mapped(code);
    if (c >= 'A' && c <= 'Z')
        return {0, c};
    if (c >= 'a' && c <= 'z')
        return {1, c};
    if (c >= '0' && c <= '9')
        return {2, c};
    for (std::size_t i = 0; i < kMarks.size(); ++i)
        if (kMarks[i] == c)
            return {3, uint32_t(i)};
    if (IsOtherUpper(c))
        return {4, c};
    if (IsOtherLower(c))
        return {5, c};
    return {6, c};
}

} // namespace LetteringOrder

bool LetteringCharacterLess(uint32_t a, uint32_t b)
{
    return LetteringOrder::ClassAndKey(a) < LetteringOrder::ClassAndKey(b);
}

namespace LetteringLayout {

using AppKit::LayoutContext;
using Foundation::MakeRect;

constexpr double kWidth = 360, kHeight = 250;

void Build(LayoutContext& ctx)
{
    // A panel: the document window stays main, so Insert acts on it.
    auto window = ctx.Make<AppKit::Panel>(MakeRect(0, 0, kWidth, kHeight), AppKit::kTitledWindowMask |
                                                                               AppKit::kClosableWindowMask);
    window->SetTitle(ProgramLocalizedString("Insert Lettering"));
    auto& content = *window->ContentView();
    auto owner = ctx.Owner();
    auto font = ctx.Make<QorFontButton>(MakeRect(16, kHeight - 126, 200, 110));
    font->SetIdentifier("font");
    content.AddSubview(font);
    ctx.SetAction(font, "fontChanged:", owner);
    ctx.Connect("qorFontButton", font);

    content.AddSubview(AppKit::TextField::Label(ProgramLocalizedString("Letter:"), MakeRect(16, 95, 80, 20)));
    auto combo = ctx.Make<AppKit::ComboBox>(MakeRect(100, 92, 80, 24));
    combo->SetIdentifier("letters");
    content.AddSubview(combo);
    AppKit::BindingOptions live;
    live.continuouslyUpdatesValue = true;
    ctx.Bind(combo, "value", owner, "letters", live);
    ctx.Connect("lettersCombo", combo);

    content.AddSubview(AppKit::TextField::Label(ProgramLocalizedString("Height:"), MakeRect(16, 62, 80, 20)));
    auto height = ctx.Make<AppKit::TextField>(MakeRect(100, 59, 80, 22));
    height->SetIdentifier("height");
    auto stepper = ctx.Make<AppKit::Stepper>(MakeRect(184, 59, 15, 22));
    content.AddSubview(height);
    content.AddSubview(stepper);
    ctx.Connect("heightTF", height);
    ctx.Connect("heightST", stepper);

    DezudizovSettingsPanel::SheetButton(ctx, content, MakeRect(kWidth - 296, 12, 90, 28), "Cancel", "clickCancel:");
    auto insert =
        DezudizovSettingsPanel::SheetButton(ctx, content, MakeRect(kWidth - 200, 12, 90, 28), "Insert", "clickInsert:");
    insert->SetIdentifier("insert");
    ctx.Bind(insert, "enabled", owner, "canInsert");
    auto ok = DezudizovSettingsPanel::SheetButton(ctx, content, MakeRect(kWidth - 104, 12, 90, 28), "OK", "clickOK:");
    ctx.Bind(ok, "enabled", owner, "isCharacterValid");
    ctx.Connect("window", window);
}

} // namespace LetteringLayout

void RegisterInsertLetteringLayouts()
{
    static std::once_flag once;
    std::call_once(once, [] { AppKit::RegisterLayout(InsertLetteringWC::kLayoutName, LetteringLayout::Build); });
}

void InsertLetteringWC::Describe(Foundation::ClassBuilder<InsertLetteringWC>& c)
{
    c.Property("letters", &InsertLetteringWC::letters, &InsertLetteringWC::setLetters)
        .Property("height", &InsertLetteringWC::height, &InsertLetteringWC::setHeight)
        .Property("minHeight", &InsertLetteringWC::minHeight)
        .Property("maxHeight", &InsertLetteringWC::maxHeight)
        .Property("fontUUID", &InsertLetteringWC::fontUUID, &InsertLetteringWC::setFontUUID)
        .Property("currentFont", &InsertLetteringWC::currentFont)
        .Property("isDocumentValid", &InsertLetteringWC::isDocumentValid)
        .Property("isCharacterValid", &InsertLetteringWC::isCharacterValid)
        .Property("canInsert", &InsertLetteringWC::canInsert)
        .DependentKeys("canInsert", {"isDocumentValid", "isCharacterValid", "letters"})
        .DependentKeys("isCharacterValid", {"letters"})
        .Outlet("lettersCombo", &InsertLetteringWC::lettersCombo)
        .Outlet("heightTF", &InsertLetteringWC::heightTF)
        .Outlet("heightST", &InsertLetteringWC::heightST)
        .Outlet("qorFontButton", &InsertLetteringWC::qorFontButton)
        .Action("fontChanged:", &InsertLetteringWC::fontChanged)
        .Action("clickOK:", &InsertLetteringWC::clickOK)
        .Action("clickInsert:", &InsertLetteringWC::clickInsert)
        .Action("clickCancel:", &InsertLetteringWC::clickCancel);
}

namespace LetteringSettings {

std::vector<uint8_t> Archive(float height, const std::string& font, const std::string& letters)
{
    ValueDictionary d;
    d["height"] = Value(height);
    d["fontUUID"] = Value(font);
    d["characterList"] = Value(letters);
    return Foundation::KeyedArchiver::ArchivedData(Value(std::move(d))).value_or(std::vector<uint8_t>{});
}

Foundation::UserDefaults* Defaults()
{
    auto app = AppKit::Application::Shared();
    return app ? app->Defaults() : nullptr;
}

} // namespace LetteringSettings

void InsertLetteringWC::initialize()
{
    if (auto* defaults = LetteringSettings::Defaults())
        defaults->RegisterDefaults({{kSettingsKey, Value(LetteringSettings::Archive(20, kDefaultFontUUID, "A"))}});
}

InsertLetteringWC::InsertLetteringWC()
    : WindowController(kLayoutName), m_unbinder(Foundation::Make<QorMeasurementEditUnbinder>())
{
    RegisterInsertLetteringLayouts();
    initialize();
    loadSettings();
}

InsertLetteringWC::~InsertLetteringWC() { m_unbinder->UnbindAll(); }

void InsertLetteringWC::StartObserving()
{
    if (!m_observers.empty())
        return;
    std::weak_ptr<InsertLetteringWC> weak = std::static_pointer_cast<InsertLetteringWC>(shared_from_this());
    for (const char* name : {AppKit::kWindowDidBecomeMainNotification, AppKit::kWindowDidResignMainNotification})
        m_observers.push_back(Foundation::NotificationCenter::Default().AddObserver(
            name, nullptr, [weak](const Foundation::Notification&) {
                // The main window settles first; the document is asked on the next turn.
                Foundation::DispatchAsyncMain([weak] {
                    if (auto self = weak.lock())
                        self->updateIsDocumentValid();
                });
            }));
    updateIsDocumentValid();
}

std::string InsertLetteringWC::letters() const
{
    std::lock_guard lock(m_lock);
    return m_letters;
}

void InsertLetteringWC::setLetters(std::string text)
{
    Foundation::KeyValueChange change(*this, "letters");
    std::lock_guard lock(m_lock);
    m_letters = std::move(text);
}

std::string InsertLetteringWC::fontUUID() const
{
    std::lock_guard lock(m_lock);
    return m_fontUUID;
}

void InsertLetteringWC::setFontUUID(std::string uuid)
{
    Foundation::KeyValueChange change(*this, "fontUUID");
    std::lock_guard lock(m_lock);
    m_fontUUID = std::move(uuid);
}

bool InsertLetteringWC::isMetric() const
{
    return QorSoftware::Create::SharedData::configureSettings()->IsMetricAsBool();
}

void InsertLetteringWC::WindowDidLoad()
{
    StartObserving();
    if (auto button = qorFontButton.lock())
        button->SetFontUUID(fontUUID());
    QorMeasurementEditHelper::SetFormatterByType(isMetric() ? 0 : 2, shared_from_this(), heightTF.lock(),
                                                 heightST.lock(), "height", kMinHeightMm, kMaxHeightMm, m_unbinder);
    initializeFontsAndControlsWithValidation(false);
}

bool InsertLetteringWC::CommitEditing()
{
    auto window = GetWindow();
    return window && window->MakeFirstResponder(window);
}

void InsertLetteringWC::initializeFontsAndControlsWithValidation(bool validate)
{
    if (validate && CommitEditing())
        updateCurrentFont();
    const float kept = m_height;
    fontChanged(nullptr);
    setHeight(kept);
    if (auto combo = lettersCombo.lock())
        combo->SetStringValue(letters());
    AnnounceCharacterValid();
    updateIsDocumentValid();
}

void InsertLetteringWC::AnnounceCharacterValid()
{
    Foundation::KeyValueChange a(*this, "isCharacterValid"), b(*this, "canInsert");
}

void InsertLetteringWC::fontChanged(const ObjectPtr&)
{
    updateCurrentFont();
    Foundation::KeyValueChange a(*this, "isCharacterValid"), b(*this, "canInsert");
    setupSizeAndLetters();
}

bool InsertLetteringWC::updateCurrentFont()
{
    const auto button = qorFontButton.lock();
    const auto info = button ? button->FontInfo() : nullptr;
    if (!info)
        return false;
    setFontUUID(info->Uuid());
    Foundation::KeyValueChange change(*this, "currentFont");
    m_currentFont = info; // font descriptions are not changed once made
    return true;
}

std::string InsertLetteringWC::fullPathOfFontNS() const
{
    const auto button = qorFontButton.lock();
    const auto info = button ? button->FontInfo() : nullptr;
    return info ? info->Path() : std::string{};
}

void InsertLetteringWC::SetHeightLimits(float minMm, float maxMm)
{
    // Stored limits may be reversed, zero or beyond the field's range: put in order, then clamped.
    if (minMm > maxMm)
        std::swap(minMm, maxMm);
    minMm = std::clamp(minMm, kMinHeightMm, kMaxHeightMm);
    maxMm = std::clamp(maxMm, kMinHeightMm, kMaxHeightMm);
    Foundation::SetObserved(*this, "minHeight", m_minHeight, minMm);
    Foundation::SetObserved(*this, "maxHeight", m_maxHeight, maxMm);
}

void InsertLetteringWC::setupSizeAndLetters()
{
    const auto combo = lettersCombo.lock();
    if (combo)
        combo->RemoveAllItems();
    m_available.clear();
    const std::string path = m_currentFont ? fullPathOfFontNS() : std::string{};
    if (path.empty())
        return;
    QorSoftware::CFontDatabase db;
    try {
        db.OpenFontDatabase(QorSoftware::Utf8ToUtf16(path), true);
    } catch (const QorSoftware::CFontDatabase::Exception&) {
        return;
    }
    if (!db.IsOpen())
        return;
    // Counted first, then read: the count is of the glyphs the file holds.
    const uint32_t count = db.GetAvailableChars(true, nullptr);
    m_available.resize(count);
    m_available.resize(count ? db.GetAvailableChars(true, m_available.data()) : 0);
    SetHeightLimits(float(db.header.minLetterSize), float(db.header.maxLetterSize));
    setHeight(m_minHeight);
    db.CloseFontDatabase();
    std::erase_if(m_available, [](uint32_t c) { return c > kLastOfferedCode; });
    std::sort(m_available.begin(), m_available.end(), LetteringCharacterLess);
    if (combo) {
        for (uint32_t c : m_available)
            if (c >= kFirstOfferedCode && c != kCircumflex)
                combo->AddItemWithObjectValue(Value(QorSoftware::Utf16ToUtf8(std::wstring(1, wchar_t(c)).c_str())));
        if (combo->NumberOfItems() > 0)
            combo->SelectItemAtIndex(0);
    }
    AnnounceCharacterValid();
}

std::string InsertLetteringWC::ComboText() const
{
    const auto combo = lettersCombo.lock();
    return combo ? combo->StringValue() : letters();
}

bool InsertLetteringWC::isCharacterValid() const
{
    const std::wstring text = QorSoftware::Utf8ToUtf16(ComboText());
    if (text.empty())
        return false;
    return std::find(m_available.begin(), m_available.end(), uint32_t(text[0])) != m_available.end();
}

bool InsertLetteringWC::canInsert() const
{
    auto app = AppKit::Application::Shared();
    return m_isDocumentValid && isCharacterValid() && app &&
           app->TargetForAction(Foundation::Sel(kInsertSelector)) != nullptr;
}

void InsertLetteringWC::updateIsDocumentValid()
{
    const auto controller = AppKit::DocumentController::Shared();
    const bool valid = controller && controller->CurrentDocument() != nullptr;
    Foundation::KeyValueChange change(*this, "canInsert");
    Foundation::SetObserved(*this, "isDocumentValid", m_isDocumentValid, valid);
}

void InsertLetteringWC::clickOK(const ObjectPtr&)
{
    if (!CommitEditing() || !isCharacterValid())
        return;
    updateCurrentFont();
    saveSettings();
    m_unbinder->UnbindAll();
    if (auto window = GetWindow())
        AppKit::EndSheetOf(window, 1);
}

void InsertLetteringWC::clickInsert(const ObjectPtr&)
{
    if (!CommitEditing() || !isCharacterValid() || !m_isDocumentValid)
        return;
    updateCurrentFont();
    setLetters(ComboText());
    saveSettings();
    if (auto app = AppKit::Application::Shared())
        app->SendAction(Foundation::Sel(kInsertSelector), nullptr, shared_from_this());
}

void InsertLetteringWC::clickCancel(const ObjectPtr&)
{
    m_unbinder->UnbindAll();
    if (auto window = GetWindow())
        AppKit::EndSheetOf(window, 0);
}

void InsertLetteringWC::loadSettings()
{
    auto* defaults = LetteringSettings::Defaults();
    if (!defaults)
        return;
    const Value stored = defaults->ObjectForKey(kSettingsKey);
    const auto* bytes = stored.Bytes();
    if (!bytes || bytes->empty())
        return;
    const auto root = Foundation::UnarchivedObjectOfClasses(Foundation::PropertyListClasses(), *bytes);
    const auto* dict = root ? root->Dictionary() : nullptr;
    if (!dict)
        return;
    if (const auto it = dict->find("height"); it != dict->end() && it->second.IsNumber()) {
        const double h = it->second.AsDouble();
        if (std::isfinite(h))
            setHeight(float(h));
    }
    if (const auto it = dict->find("fontUUID"); it != dict->end() && !it->second.AsString().empty())
        setFontUUID(it->second.AsString());
    if (const auto it = dict->find("characterList"); it != dict->end() && !it->second.AsString().empty())
        setLetters(it->second.AsString());
}

void InsertLetteringWC::saveSettings()
{
    auto* defaults = LetteringSettings::Defaults();
    if (!defaults)
        return;
    defaults->SetObject(kSettingsKey, Value(LetteringSettings::Archive(m_height, fontUUID(), letters())));
    defaults->Synchronize();
}
