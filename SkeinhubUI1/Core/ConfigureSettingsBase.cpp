/*
 * Holds the suite's display settings (colours, fabric texture, real size, units) and keeps them in
 * step with the user defaults. Read turns the stored values into checked ones; the constructor
 * passes them to the setters, and a distributed notification later leads to HandleNotifications,
 * which reads again and sets what differs. Setters announce key-value changes, and a new
 * background colour or texture name also redraws the texture pictures that already exist. The
 * mutex is recursive because a method that holds it may call another that takes it. The static
 * functions at the end read or write the defaults directly, without an instance.
 */
#include "SkeinhubUI1/Core/ConfigureSettingsBase.h"

#include "SkeinhubUI1/Core/ImageHelpers.h"

#include "Fundamentals/TextConversions.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/TableView.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/ColorArchive.h"
#include "Qh4/Drawing/Cocoa/PlatformColour.h"
#include "Qh4Values/EmbThread.h"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>

using QorPlatform::Foundation::UserDefaults;
using QorPlatform::Foundation::Value;
using QorSoftware::optional;
namespace Graphics = QorPlatform::Graphics;

namespace {

// ToStrings uses the manufacturer's number as the index, so the order matters: 0 gives the first
// name and 8 the last. Moving an entry would change what a stored number means.
constexpr std::array<const char*, 9> kImportChartNames = {
    "Madeira Rayon 40",      "Sulky Rayon 40",        "Isafil Rayon 40",
    "Robison-Anton Rayon 40", "Robison-Anton Poly 40", "Sulky Poly Stickma 40",
    "Madeira Poly Neon 40",  "Icord Poly 40",         "Anchor-Alcazar Rayon 40",
};

constexpr uint32_t kFallbackGrey = 0x808080;

// No colour becomes a nil value, which SetValueIfChanged takes as nothing to set.
Value ColourValue(const optional<Graphics::Color>& c)
{
    if (!c)
        return {};
    return Value(QorPlatform::Foundation::Colour{c->red, c->green, c->blue, c->alpha});
}

// Accepts a colour value or archived colour bytes, so the property setters take either form.
// Anything else gives no colour.
optional<Graphics::Color> ColourOf(const Value& v)
{
    if (const auto* c = v.Get<QorPlatform::Foundation::Colour>())
        return Graphics::Color{c->red, c->green, c->blue, c->alpha};
    return QORConfigureSettingsBase::ColorFromData(v);
}

// Booleans do not count as numbers here. NaN and infinity are refused, so the callers can compare
// and truncate without special cases.
bool IsNumber(const Value& v)
{
    switch (v.GetKind()) {
    case Value::Kind::Integer:
    case Value::Kind::Float:
    case Value::Kind::Double: return std::isfinite(v.AsDouble());
    default: return false;
    }
}

// Both limits are themselves allowed.
bool UsableRealSize(const Value& v)
{
    return IsNumber(v) && v.AsDouble() >= QORConfigureSettingsBase::kMinRealSize &&
           v.AsDouble() <= QORConfigureSettingsBase::kMaxRealSize;
}

// Black to white, and opacity, each from 0 to 1.
bool UsableColour(const Graphics::Color& c)
{
    // The range test is written as a negation so that NaN, for which both comparisons are false,
    // is refused too.
    for (double part : {c.red, c.green, c.blue, c.alpha})
        if (!(part >= 0 && part <= 1))
            return false;
    return true;
}

QORConfigureSettingsBase::TexturePictureMaker& InstalledMaker()
{
    // Created on first use and returned by reference, so that SetTexturePictureMaker can assign to
    // it. While it is empty, the built-in drawing is used.
    static QORConfigureSettingsBase::TexturePictureMaker maker;
    return maker;
}

} // namespace

QorSoftware::optional<std::vector<std::string>> ToStrings(QORConfigureSettingsBaseImportManufacturer manufacturer)
{
    // Numbers outside the table, negative ones included, give nullopt.
    if (manufacturer < 0 || size_t(manufacturer) >= kImportChartNames.size())
        return QorSoftware::nullopt;
    return std::vector<std::string>{kImportChartNames[size_t(manufacturer)]};
}

// What the defaults hold, each value checked; a colour that is there but unreadable is
// marked so that a broadcast leaves the colour as it was.
struct QORConfigureSettingsBase::Stored {
    // Read fills in a default where a key is missing or unreadable, so both colours are set
    // afterwards; the flags are what still tells the two cases apart.
    optional<Color> background, grid;
    bool backgroundUnreadable = false, gridUnreadable = false;
    Value realSize;
    std::string texture;
    Value isMetric;
};

void QORConfigureSettingsBase::Describe(QorPlatform::Foundation::ClassBuilder<QORConfigureSettingsBase>& c)
{
    using S = QORConfigureSettingsBase;
    // These names are the keys used by the change notices and by SetValueIfChanged, so they must
    // be spelled alike there. Entries with one function can be read but not set. realSizeAsScale
    // follows realSize through the dependent key at the end, while isMetricAsBool is announced by
    // its setter.
    c.Property(
         "backgroundColour", [](const S& s) { return ColourValue(s.BackgroundColour()); },
         [](S& s, const Value& v) { s.SetBackgroundColour(ColourOf(v)); })
        .Property(
            "gridColour", [](const S& s) { return ColourValue(s.GridColour()); },
            [](S& s, const Value& v) { s.SetGridColour(ColourOf(v)); })
        .Property(
            "realSize", [](const S& s) { return s.RealSize(); }, [](S& s, const Value& v) { s.SetRealSize(v); })
        .Property(
            "textureName", [](const S& s) { return Value(s.TextureName()); },
            [](S& s, const Value& v) { s.SetTextureName(v.AsString()); })
        .Property(
            "isMetric", [](const S& s) { return s.IsMetric(); }, [](S& s, const Value& v) { s.SetIsMetric(v); })
        .Property("isMetricAsBool", [](const S& s) { return s.IsMetricAsBool(); })
        .Property("realSizeAsScale", [](const S& s) { return s.RealSizeAsScale(); })
        .Property("textureImage",
                  [](const S& s) {
                      // The const is cast away because asking for the picture may draw and keep
                      // it.
                      return Value(QorPlatform::Foundation::Make<QorPlatform::AppKit::ImageValue>(
                          const_cast<S&>(s).TextureImage()));
                  })
        .Property("textureImageSrgb",
                  [](const S& s) {
                      return Value(QorPlatform::Foundation::Make<QorPlatform::AppKit::ImageValue>(
                          const_cast<S&>(s).TextureImageSrgb()));
                  })
        .DependentKeys("realSizeAsScale", {"realSize"});
}

std::unique_ptr<UserDefaults> QORConfigureSettingsBase::MakeDefaults()
{
    // The program's own domain is searched before the suite.
    const std::string program = QorPlatform::AppKit::Application::Shared()->DefaultsDomain();
    // A program without a domain of its own, or whose domain is the suite's, needs just the one
    // search.
    if (program.empty() || program == kSuiteName)
        return std::make_unique<UserDefaults>(kSuiteName);
    auto defaults = std::make_unique<UserDefaults>(program);
    defaults->AddSuiteNamed(kSuiteName);
    return defaults;
}

QORConfigureSettingsBase::Stored QORConfigureSettingsBase::Read(const UserDefaults& defaults)
{
    Stored s;
    // A missing key leaves the colour empty and the flag false; a key whose data gives no colour
    // sets the flag.
    const auto colour = [&](const char* key, optional<Color>& out, bool& unreadable) {
        const Value v = defaults.ObjectForKey(key);
        if (v.IsNil())
            return;
        out = ColorFromData(v);
        unreadable = !out;
    };
    colour(kBackgroundColorKey, s.background, s.backgroundUnreadable);
    colour(kGridColorKey, s.grid, s.gridUnreadable);
    // Defaults go in after the flags are set, so the constructor gets a colour in either case and
    // HandleNotifications can still skip an unreadable one.
    if (!s.background)
        s.background = kDefaultBackground;
    if (!s.grid)
        s.grid = kDefaultGrid;

    const Value realSize = defaults.ObjectForKey(kRealSizeKey);
    // A size outside the limits is replaced by the default, not moved to the nearest limit.
    s.realSize = UsableRealSize(realSize) ? realSize : Value(kDefaultRealSize);
    const Value texture = defaults.ObjectForKey(kTextureKey);
    s.texture = texture.String() ? *texture.String() : std::string(kDefaultTexture);
    const Value metric = defaults.ObjectForKey(kMillimetersKey);
    // A boolean or a finite number is kept as it is stored; a missing value or another kind
    // becomes 1, which reads as metric.
    s.isMetric = metric.GetKind() == Value::Kind::Bool || IsNumber(metric) ? metric : Value(1);
    return s;
}

QORConfigureSettingsBase::QORConfigureSettingsBase()
{
    // The values go through the setters, but no texture picture exists yet, so none is drawn here.
    // The observer is added after them, once the object holds its first values.
    const auto defaults = MakeDefaults();
    const Stored s = Read(*defaults);
    SetBackgroundColour(s.background);
    SetGridColour(s.grid);
    SetRealSize(s.realSize);
    SetTextureName(s.texture);
    SetIsMetric(s.isMetric);
    // Any text is only a prompt to read again: any program of the user can post. A burst
    // of posts is one read, after the burst, so none holds the main thread up.
    m_observer = QorPlatform::Foundation::AddDistributedNotificationObserver(ChangeSignal(), [this](const std::string&) {
        if (m_readDue)
            return;
        // The queued read holds a weak pointer, so it does not keep the object alive and does
        // nothing if the object has gone by then.
        auto weak = weak_from_this();
        if (weak.expired()) {
            HandleNotifications(); // not shared: nothing to hold it for the later read
            return;
        }
        m_readDue = true;
        QorPlatform::Foundation::DispatchAsyncMain([weak] {
            if (auto self = std::static_pointer_cast<QORConfigureSettingsBase>(weak.lock())) {
                // Cleared before the read, so a post that arrives while it runs can queue another
                // one.
                self->m_readDue = false;
                self->HandleNotifications();
            }
        });
    });
}

QORConfigureSettingsBase::~QORConfigureSettingsBase()
{
    // The observer's lambda holds a plain pointer to this object, so it has to be removed before
    // the object goes. 0 stands for no registration.
    if (m_observer != 0)
        QorPlatform::Foundation::RemoveDistributedNotificationObserver(m_observer);
}

QorPlatform::Foundation::NotificationSignal QORConfigureSettingsBase::ChangeSignal()
{
    return {"/com/skeinhub/dirozarida1/Configure", "com.skeinhub.dirozarida1.Configure", kChangedNotification};
}

optional<Graphics::Color> QORConfigureSettingsBase::BackgroundColour() const
{
    std::lock_guard<std::recursive_mutex> lock(m_monitor);
    return m_backgroundColour;
}

void QORConfigureSettingsBase::SetBackgroundColour(optional<Color> colour)
{
    // Takes the shared route because the texture pictures are drawn in this colour. An empty
    // colour travels as nil and arrives as empty again.
    SetRetainedTextureAffectingForUpdateType(0, ColourValue(colour));
}

optional<Graphics::Color> QORConfigureSettingsBase::GridColour() const
{
    std::lock_guard<std::recursive_mutex> lock(m_monitor);
    return m_gridColour;
}

void QORConfigureSettingsBase::SetGridColour(optional<Color> colour)
{
    // Declared before the lock, so it is destroyed after the mutex has been released. SetRealSize
    // keeps the same order.
    QorPlatform::Foundation::KeyValueChange change(*this, "gridColour");
    std::lock_guard<std::recursive_mutex> lock(m_monitor);
    m_gridColour = colour;
}

Value QORConfigureSettingsBase::RealSize() const
{
    std::lock_guard<std::recursive_mutex> lock(m_monitor);
    return m_realSize;
}

void QORConfigureSettingsBase::SetRealSize(Value realSize)
{
    QorPlatform::Foundation::KeyValueChange change(*this, "realSize");
    std::lock_guard<std::recursive_mutex> lock(m_monitor);
    m_realSize = std::move(realSize);
}

void QORConfigureSettingsBase::SetTextureName(std::string name)
{
    SetRetainedTextureAffectingForUpdateType(1, Value(std::move(name)));
}

void QORConfigureSettingsBase::SetIsMetric(Value isMetric)
{
    QorPlatform::Foundation::KeyValueChange change(*this, "isMetric");
    // The boolean form is computed from this value, so its key is announced along with it.
    QorPlatform::Foundation::KeyValueChange asBool(*this, "isMetricAsBool");
    m_isMetric = std::move(isMetric);
}

float QORConfigureSettingsBase::RealSizeAsScale() const
{
    // The size is stored in hundredths of the scale: 260 gives 2.6, the same as no value at all.
    const Value v = RealSize();
    if (v.IsNil())
        return 2.6f;
    return float(v.AsDouble()) / 100.0f;
}

// No value counts as metric, in line with the default that Read uses.
bool QORConfigureSettingsBase::IsMetricAsBool() const { return m_isMetric.IsNil() || m_isMetric.AsBool(); }

optional<QorSoftware::Graphics::FabricTypes> QORConfigureSettingsBase::FabricType() const
{
    const std::string& name = m_textureName;
    if (name.empty() || name == "None")
        return QorSoftware::nullopt;
    // Looks the type up by its name, which must match exactly. The loop needs the fabric types to
    // be numbered without gaps from Aida to Woven. A name that matches none gives the same result
    // as "None".
    for (int t = QorSoftware::Graphics::Aida; t <= QorSoftware::Graphics::Woven; ++t) {
        const auto type = QorSoftware::Graphics::FabricTypes(t);
        if (QorSoftware::Utf16ToUtf8(QorSoftware::Graphics::GetTextureName(type)) == name)
            return type;
    }
    return QorSoftware::nullopt;
}

uint32_t QORConfigureSettingsBase::BackgroundColourAsRgbInSrgbColorspace(bool inSrgb) const
{
    const auto colour = BackgroundColour();
    if (!colour)
        return kNoBackgroundRgb;
    // A missing colour and a failed conversion both end in kNoBackgroundRgb, so callers have one
    // value to test for.
    const auto word = QorSoftware::ObjC::NSColorToCOLORREF(*colour, inSrgb, kFallbackGrey);
    return word ? *word : kNoBackgroundRgb;
}

std::shared_ptr<Graphics::Image> QORConfigureSettingsBase::MakeTexturePicture(bool srgb) const
{
    // An installed maker replaces the built-in drawing entirely and is given the colour even when
    // it is unset; the built-in one gets the default background in that case.
    const auto& maker = InstalledMaker();
    if (maker)
        return maker(m_textureName, m_backgroundColour, srgb);
    return QorHelpers::ImageWithColoredQorTexture(
        m_textureName, m_backgroundColour ? *m_backgroundColour : kDefaultBackground,
        srgb ? QorSoftware::optional<Graphics::ColorSpaceName>(Graphics::ColorSpaceName::SRGB) : QorSoftware::nullopt);
}

void QORConfigureSettingsBase::SetTexturePictureMaker(TexturePictureMaker maker) { InstalledMaker() = std::move(maker); }

void QORConfigureSettingsBase::CreateTextureImage()
{
    // The lock is taken again here when TextureImage or the shared setter calls in, which the
    // recursive mutex allows.
    std::lock_guard<std::recursive_mutex> lock(m_monitor);
    m_textureImage = MakeTexturePicture(false);
}

void QORConfigureSettingsBase::CreateTextureImageSrgb()
{
    std::lock_guard<std::recursive_mutex> lock(m_monitor);
    m_textureImageSrgb = MakeTexturePicture(true);
}

std::shared_ptr<Graphics::Image> QORConfigureSettingsBase::TextureImage()
{
    // Drawn on first request and then kept until the colour or the texture name changes. A null
    // result is not remembered: the next call tries again.
    std::lock_guard<std::recursive_mutex> lock(m_monitor);
    if (!m_textureImage)
        CreateTextureImage();
    return m_textureImage;
}

std::shared_ptr<Graphics::Image> QORConfigureSettingsBase::TextureImageSrgb()
{
    std::lock_guard<std::recursive_mutex> lock(m_monitor);
    if (!m_textureImageSrgb)
        CreateTextureImageSrgb();
    return m_textureImageSrgb;
}

// Type 0 sets the background colour and type 1 the texture name; other types are ignored. Pictures
// that exist are redrawn at once, and one that nobody has asked for stays undrawn until it is.
void QORConfigureSettingsBase::SetRetainedTextureAffectingForUpdateType(int type, const Value& value)
{
    if (type != 0 && type != 1)
        return;
    bool plain = false, srgb = false;
    {
        // Which pictures exist is noted first, because the notices must go out before the change
        // and have to match those sent after it.
        std::lock_guard<std::recursive_mutex> lock(m_monitor);
        plain = m_textureImage != nullptr;
        srgb = m_textureImageSrgb != nullptr;
    }
    const char* property = type == 0 ? "backgroundColour" : "textureName";
    // The property's notice is opened first and closed last, around those of the pictures, so
    // observers of the property hear of it once the pictures are redrawn. This method does not
    // hold the mutex while it sends them.
    WillChangeValueForKey(property);
    if (plain)
        WillChangeValueForKey("textureImage");
    if (srgb)
        WillChangeValueForKey("textureImageSrgb");
    {
        std::lock_guard<std::recursive_mutex> lock(m_monitor);
        // The new value must be stored before the pictures are made, since MakeTexturePicture
        // reads the members.
        if (type == 0)
            m_backgroundColour = ColourOf(value);
        else
            m_textureName = value.AsString();
        if (plain)
            CreateTextureImage();
        if (srgb)
            CreateTextureImageSrgb();
    }
    if (plain)
        DidChangeValueForKey("textureImage");
    if (srgb)
        DidChangeValueForKey("textureImageSrgb");
    DidChangeValueForKey(property);
}

optional<Graphics::Color> QORConfigureSettingsBase::ColorFromData(const Value& data)
{
    // Values that are not bytes, archives that cannot be read and colours with a part outside 0 to
    // 1 all give nullopt.
    const auto* bytes = data.Bytes();
    if (bytes == nullptr)
        return QorSoftware::nullopt;
    const auto colour = Graphics::UnarchiveColor(*bytes);
    if (!colour || !UsableColour(*colour))
        return QorSoftware::nullopt;
    return *colour;
}

optional<Graphics::Color> QORConfigureSettingsBase::ColorFromUserDefault(const UserDefaults& defaults, const std::string& key)
{
    return ColorFromData(defaults.ObjectForKey(key));
}

void QORConfigureSettingsBase::SetValueIfChanged(const Value& value, const std::string& key)
{
    // Skipping an equal value saves the observers a notice and, for the background and the
    // texture, a redraw. Nil leaves the current value in place.
    if (value.IsNil() || ValueForKey(key) == value)
        return;
    SetValueForKey(value, key);
}

void QORConfigureSettingsBase::HandleNotifications()
{
    // A key that has been removed takes its setting back to the default, as Read fills that in; an
    // unreadable colour keeps what is shown now.
    const Stored s = Read(*MakeDefaults());
    if (!s.backgroundUnreadable)
        SetValueIfChanged(ColourValue(s.background), "backgroundColour");
    if (!s.gridUnreadable)
        SetValueIfChanged(ColourValue(s.grid), "gridColour");
    SetValueIfChanged(s.realSize, "realSize");
    SetValueIfChanged(Value(s.texture), "textureName");
    SetValueIfChanged(s.isMetric, "isMetric");
}

int64_t QORConfigureSettingsBase::CurrentRealSize()
{
    // Reads the defaults afresh and not an instance, with the same checks and default. The cast
    // drops a fraction.
    const Value v = Read(*MakeDefaults()).realSize;
    return int64_t(v.AsDouble());
}

std::string QORConfigureSettingsBase::ThreadManufacturerForNewColours()
{
    const Value v = MakeDefaults()->ObjectForKey(kThreadManufacturerForNewColoursKey);
    // A stored value that is not text gives the default name.
    return v.String() ? *v.String() : std::string(kDefaultThreadManufacturerForNewColours);
}

bool QORConfigureSettingsBase::SetThreadManufacturerForNewColoursFromNSString(const std::string& name)
{
    // Written to the suite, which MakeDefaults searches whichever program is running. Synchronize
    // runs once the value has been accepted, and a failure of either is logged and returns false.
    UserDefaults suite(kSuiteName);
    if (!suite.SetObject(kThreadManufacturerForNewColoursKey, Value(name)) || !suite.Synchronize()) {
        QorPlatform::Foundation::Log("thread chart for new colours not saved in %s", kSuiteName);
        return false;
    }
    return true;
}

bool QORConfigureSettingsBase::SetThreadManufacturerForNewColoursFromColourData(const QorSoftware::Qh4::CEmbThread* thread)
{
    // Without a thread nothing is written, so the stored name stays.
    if (thread == nullptr)
        return false;
    return SetThreadManufacturerForNewColoursFromNSString(thread->manufacturerName);
}

QORConfigureSettingsBaseImportManufacturer QORConfigureSettingsBase::ThreadManufacturerForImport()
{
    const Value v = MakeDefaults()->ObjectForKey(kThreadManufacturerForImportKey);
    // A whole number of at most 32 bits is required, so 2.5 gives the default. The chart table is
    // not consulted here: 12 passes, and ToStrings then answers nullopt for it.
    if (!IsNumber(v) || v.AsDouble() != std::trunc(v.AsDouble()) || std::fabs(v.AsDouble()) > double(std::numeric_limits<int32_t>::max()))
        return kDefaultImportManufacturer;
    return QORConfigureSettingsBaseImportManufacturer(v.AsInteger());
}
