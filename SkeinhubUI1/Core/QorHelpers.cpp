/*
 * Turns thread records, lengths, colours and program strings into what the user interface shows,
 * and carries messages to objects that may not answer them. Both tool tip functions give an empty
 * text for a null pointer; the one for embroidery threads also adds a description that EffectText
 * builds from the thread's effect. The performSelectorIfRespond overloads differ only in how they
 * pack arguments for one shared helper. Little state is kept here: the layout view guards its
 * delegate with a mutex, and the other functions work from their arguments and the program's
 * strings.
 */
#include "SkeinhubUI1/Core/QorHelpers.h"

#include "GeometryDrawing/MeasurementFormat.h"
#include "Fundamentals/TextConversions.h"
#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Control.h"
#include "Platform/Foundation/StringFormat.h"
#include "Qh4Values/ColourEffect.h"
#include "SkeinhubUI1/Core/ConfigureSettingsBase.h"
#include "StitchList/ColourData.h"

#include <cstring>

namespace Foundation = QorPlatform::Foundation;
using Foundation::Value;
using Foundation::ValueArray;
using QorSoftware::Localization::ProgramLocalizedString;
using QorSoftware::Qh4::CEmbThread;
using QorSoftware::Qh4::ColourEffectType;

namespace {

// U+2028 breaks a line without starting a new paragraph. Only the embroidery thread tool tip joins
// its parts with it; the effect texts inside use plain newlines.
constexpr const char* kLineSeparator = "\u2028";
constexpr float kMmPerInch = 25.4f;

// A text of a fixed-size record field, which need not end in a zero byte.
std::string FromWin1252Field(const char* field, std::size_t size)
{
    // strnlen stops at the field's size, so a field filled to its last byte is read whole and
    // never past its end.
    return QorSoftware::Win1252ToUtf8(std::string(field, strnlen(field, size)));
}

// The untranslated format is itself the lookup key, and the arguments go in after the lookup.
// Changing a format's wording here therefore also changes the key it is looked up by.
std::string Format(const std::string& format, const ValueArray& arguments)
{
    return Foundation::LocalizedStringWithFormat(ProgramLocalizedString(format), arguments);
}

// Effect sizes are stored as whole tenths of a millimetre: 25 becomes 2.5 before formatting. The
// value is passed in millimetres for both units; only the formatter type tells them apart.
std::string EffectSize(uint16_t tenthsMm, bool isMetric)
{
    using namespace QorSoftware::EmbroideryEditing;
    const auto type = MmFormatterType(isMetric ? MmFormatterHiPrecision : MmFormatterHiPrecision | MmFormatterInches);
    return QorMeasurementGetValueString(float(tenthsMm) / 10.0f, type, false);
}

// The order matters: these four values fill the "%@ %@\n%@ %@" part of the needle formats by
// position, manufacturer and material on the first line, number and name on the second.
ValueArray SecondThread(const CEmbThread& t)
{
    return {Value(t.manufacturerName), Value(QorSoftware::Qh4::ToString(t.materialType)), Value(t.serialNumber),
            Value(t.nickName)};
}

// Each static_cast relies on Type() naming the effect's real class, so a new case must pair the
// two correctly. An effect without a case gives an empty text, which the caller takes as nothing
// to add.
std::string EffectText(const QorSoftware::Qh4::IColourEffect& effect, bool isMetric)
{
    using namespace QorSoftware::Qh4;
    switch (effect.Type()) {
    case ColourEffectType::PuffyFoam:
        return Format("Puffy Foam, size: %@",
                      {Value(EffectSize(static_cast<const CE_PuffyFoam&>(effect).height, isMetric))});
    case ColourEffectType::TwinNeedle: {
        const auto& twin = static_cast<const CE_TwinNeedle&>(effect);
        // The size must come first, followed by the second thread's four values, to match the five
        // placeholders of the format below.
        ValueArray args{Value(EffectSize(twin.width, isMetric))};
        for (auto& v : SecondThread(twin.secondThread))
            args.push_back(std::move(v));
        return Format("Twin Needle, size: %@\nRight-hand thread:\n%@ %@\n%@ %@", args);
    }
    case ColourEffectType::DualNeedle:
        return Format("Dual thread:\n%@ %@\n%@ %@", SecondThread(static_cast<const CE_DualNeedle&>(effect).secondThread));
    case ColourEffectType::WingNeedle:
        return ProgramLocalizedString("Wing Needle");
    default:
        return {};
    }
}

} // namespace

namespace QorSoftware {

std::string NSStringFromWin1252(const char* text)
{
    if (text == nullptr || *text == '\0')
        return {};
    return Win1252ToUtf8(std::string(text));
}

std::string Qh4::ToString(MaterialType material)
{
    // Indexed by the enumerator's numeric value, so the order of the names must follow that of
    // MaterialType.
    static const char* const kNames[] = {"Cotton",         "CottonMercerized", "Fluorescent", "MetallicNormal",
                                         "MetallicHolographic", "MetallicSliver", "MetallicSparkle", "Poly",
                                         "Rayon",          "Silk",             "Wool"};
    // The unsigned conversion turns a negative value into a huge one, so the single comparison
    // below rejects values off either end of the table.
    const auto index = std::size_t(material);
    return index < std::size(kNames) ? kNames[index] : "??";
}

} // namespace QorSoftware

std::string tooltipStringWithColor(const QorSoftware::ColourData* colour)
{
    if (colour == nullptr)
        return {};
    return Foundation::LocalizedStringWithFormat(
        "%@\n%@\n%@", {Value(FromWin1252Field(colour->manufacturer, sizeof colour->manufacturer)),
                       Value(FromWin1252Field(colour->code, sizeof colour->code)),
                       Value(FromWin1252Field(colour->name, sizeof colour->name))});
}

std::string tooltipStringFromEmbThread(const CEmbThread* thread, bool isMetric)
{
    if (thread == nullptr)
        return {};
    // Empty fields are not skipped: the separator and the space stay in place even when a name or
    // number is missing.
    std::string text = thread->manufacturerName + kLineSeparator + thread->serialNumber + " " + thread->nickName;
    if (thread->colourEffect) {
        const std::string effect = EffectText(*thread->colourEffect, isMetric);
        // The separator is added only with a text to follow it, so a thread whose effect has no
        // description doesn't end in a blank line.
        if (!effect.empty())
            text += kLineSeparator + effect;
    }
    return text;
}

QorPlatform::Graphics::Color colorWith255sRGB(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
{
    // Dividing by a double avoids integer division, which would turn every value below 255 into 0.
    // Here 255 gives 1.0 and 51 gives 0.2.
    return {red / 255.0, green / 255.0, blue / 255.0, alpha / 255.0};
}

QorPlatform::Graphics::Color colorWith255sRGBA(RGBA rgba)
{
    return colorWith255sRGB(rgba.red, rgba.green, rgba.blue, rgba.alpha);
}

namespace {

Value PerformIfRespond(const std::shared_ptr<Foundation::Object>& receiver, Foundation::Selector selector,
                       const Value& argument)
{
    // The receiver is tested first because RespondsTo is called through it.
    if (!receiver || !selector || !receiver->RespondsTo(selector))
        return {};
    Value answer = receiver->Perform(selector, argument);
    // Handing back the receiver for a nil answer lets callers tell a call that was made from one
    // that was not.
    return answer.IsNil() ? Value(receiver) : answer;
}

} // namespace

Value performSelectorIfRespond(const std::shared_ptr<Foundation::Object>& receiver, Foundation::Selector selector)
{
    return PerformIfRespond(receiver, selector, Value());
}

Value performSelectorIfRespond(const std::shared_ptr<Foundation::Object>& receiver, Foundation::Selector selector,
                               const Value& object)
{
    return PerformIfRespond(receiver, selector, object);
}

Value performSelectorIfRespond(const std::shared_ptr<Foundation::Object>& receiver, Foundation::Selector selector,
                               const Value& object1, const Value& object2)
{
    // The method receives a single argument, the array, and has to take object1 and object2 out of
    // it by position.
    return PerformIfRespond(receiver, selector, Value(ValueArray{object1, object2}));
}

// Both texts are made whichever unit is chosen, then shared out between value and tool tip. For
// 25.4 mm with inInch set, the field shows 1.000" and the tool tip 25.4mm; without it they change
// places.
void setValueNToopTipFor(const std::shared_ptr<Foundation::Object>& object, float valueMm, bool inInch)
{
    // The cast gives null for a null object as well as for one that is not a control, so both are
    // ignored here.
    const auto control = std::dynamic_pointer_cast<QorPlatform::AppKit::Control>(object);
    if (!control)
        return;
    const float inches = valueMm / kMmPerInch;
    const std::string inchText = Foundation::LocalizedStringWithFormat("%.3f\"", {Value(double(inches))});
    const std::string mmText = Foundation::LocalizedStringWithFormat("%.1fmm", {Value(double(valueMm))});
    control->SetStringValue(inInch ? inchText : mmText);
    control->SetToolTip(inInch ? mmText : inchText);
}

Value value_orDefault(const Value& value, const Value& fallback)
{
    // Only nil is replaced; a value that holds zero or false is kept.
    return value.IsNil() ? fallback : value;
}

std::optional<QorPlatform::Graphics::Color> colorFromData(const Value& data)
{
    const auto colour = QORConfigureSettingsBase::ColorFromData(data);
    if (!colour)
        return std::nullopt;
    return *colour;
}

// Each generated function looks its key up again on every call and stores nothing. Some keys end
// in a space, such as "Portrait Assistant: ", and that space is part of the key.
#define QOR_UI_TITLE(Name, Key)                                                                                        \
    std::string Name() { return ProgramLocalizedString(Key); }
QOR_UI_TITLE(QorUIFramework_BnTextNext, "Continue")
QOR_UI_TITLE(QorUIFramework_BnTextBack, "Go Back")
QOR_UI_TITLE(QorUIFramework_BnTextYes, "Yes")
QOR_UI_TITLE(QorUIFramework_BnTextNo, "No")
QOR_UI_TITLE(QorUIFramework_BnTextCancel, "Cancel")
QOR_UI_TITLE(QorUIFramework_BnTextOK, "OK")
QOR_UI_TITLE(QorUIFramework_PageTitleChoosePicture, "Choose Picture")
QOR_UI_TITLE(QorUIFramework_PageTitleSetSize, "Set Size")
QOR_UI_TITLE(QorUIFramework_PageTitlePreview, "Design Preview")
QOR_UI_TITLE(QorUIFramework_PageTitleRotateCrop, "Rotate and Crop Picture")
QOR_UI_TITLE(QorUIFramework_PATitle, "Portrait Assistant: ")
QOR_UI_TITLE(QorUIFramework_PageTitlePAChooseType, "Choose Embroidery Type")
QOR_UI_TITLE(QorUIFramework_PageTitlePAChooseThread, "Choose Thread Colors")
QOR_UI_TITLE(QorUIFramework_PageTitlePAPortraitOptions, "Portrait Embroidery Options")
QOR_UI_TITLE(QorUIFramework_PageTitlePALinearOptions, "Linear Embroidery Options")
QOR_UI_TITLE(QorUIFramework_PageTitleBgSetName, "Set Background Name")
QOR_UI_TITLE(QorUIFramework_PageTitleBgChoose, "Choose Background")
QOR_UI_TITLE(QorUIFramework_BgTitle, "Background Assistant: ")
QOR_UI_TITLE(QorUIFramework_PageTitleBgLoad, "Load Background ")
QOR_UI_TITLE(QorUIFramework_PageTitleQDChooseThread, "Choose Thread Colors")
QOR_UI_TITLE(QorUIFramework_PageTitleQDOptions, "Fabric and Stitch Options")
QOR_UI_TITLE(QorUIFramework_QDTitle, "RurevirErozuv Assistant: ")
#undef QOR_UI_TITLE

std::optional<std::string> QorUIFramework_AssistantAppName() { return std::nullopt; }

QorNSViewWithLayoutDelegation::Delegate QorNSViewWithLayoutDelegation::delegate() const
{
    // The function is copied out under the lock, so the caller can run its copy after the lock is
    // released.
    std::lock_guard lock(m_lock);
    return m_delegate;
}

void QorNSViewWithLayoutDelegation::setDelegate(Delegate delegate)
{
    std::lock_guard lock(m_lock);
    m_delegate = std::move(delegate);
}

void QorNSViewWithLayoutDelegation::Layout()
{
    View::Layout();
    // Runs after the base layout, so the delegate's placement has the last word. The lock is
    // already released, so the delegate may call setDelegate without deadlocking on the
    // non-recursive mutex; a replacement takes effect from the next pass.
    if (const Delegate function = delegate())
        function(this);
}

void sendShowHelpWithIdentifier(const std::string& identifier, const std::shared_ptr<QorPlatform::AppKit::View>& carrier)
{
    std::shared_ptr<QorPlatform::AppKit::View> sender = carrier;
    // The local pointer keeps a newly made button alive until SendAction returns.
    if (!sender)
        sender = Foundation::Make<QorPlatform::AppKit::Button>();
    // Must come before the action is sent, since the identifier travels on the sender. A view
    // passed in as carrier keeps this identifier afterwards.
    sender->SetIdentifier(identifier);
    QorPlatform::AppKit::Application::Shared()->SendAction(Foundation::Selector("qorUiFrameworkActnShowHelp:"), nullptr, sender);
}
