#pragma once
// The small helpers every program of the suite uses: thread tool tips and Windows-1252
// text, 8-bit sRGB colours, messages a receiver may not implement, length fields with
// their tool tips, the assistants' button and page titles, and a view that hands its
// layout pass to a function.
#include "Platform/AppKit/View.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Graphics/Color.h"
#include "Qh4Values/EmbThread.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace QorSoftware {
struct ColourData;

// Empty for a null or empty text.
__attribute__((visibility("default"))) std::string NSStringFromWin1252(const char* text);

namespace Qh4 {
// The material's name; "??" for a value out of the table.
__attribute__((visibility("default"))) std::string ToString(MaterialType material);
} // namespace Qh4

} // namespace QorSoftware

// Thread tool tips (NSString helpers).
// Manufacturer, code and name, one a line.
__attribute__((visibility("default"))) std::string tooltipStringWithColor(const QorSoftware::ColourData* colour);
// Manufacturer, code and name, then what the thread's needle or foam effect adds; lengths
// in millimetres when metric, else inches.
__attribute__((visibility("default"))) std::string tooltipStringFromEmbThread(const QorSoftware::Qh4::CEmbThread* thread,
                                                                            bool isMetric = true);

// Asks the responder chain for the help of `identifier`: the framework's help action is
// sent with no target from `carrier` (a new button when none) carrying the identifier.
__attribute__((visibility("default"))) void sendShowHelpWithIdentifier(
    const std::string& identifier, const std::shared_ptr<QorPlatform::AppKit::View>& carrier = nullptr);

// Colours from bytes, each / 255.
struct RGBA {
    uint8_t red = 0, green = 0, blue = 0, alpha = 0;
};
__attribute__((visibility("default"))) QorPlatform::Graphics::Color colorWith255sRGB(uint8_t red, uint8_t green,
                                                                                   uint8_t blue, uint8_t alpha);
__attribute__((visibility("default"))) QorPlatform::Graphics::Color colorWith255sRGBA(RGBA rgba);

// The class table's method for the selector, when the receiver is there and has one: its
// answer, or the receiver itself for a method that answers nothing (the class table
// gives void methods a nil answer, so a nil answer counts as one). Nil otherwise. Two
// arguments travel as an array of both.
__attribute__((visibility("default"))) QorPlatform::Foundation::Value
performSelectorIfRespond(const std::shared_ptr<QorPlatform::Foundation::Object>& receiver,
                         QorPlatform::Foundation::Selector selector);
__attribute__((visibility("default"))) QorPlatform::Foundation::Value
performSelectorIfRespond(const std::shared_ptr<QorPlatform::Foundation::Object>& receiver,
                         QorPlatform::Foundation::Selector selector, const QorPlatform::Foundation::Value& object);
__attribute__((visibility("default"))) QorPlatform::Foundation::Value
performSelectorIfRespond(const std::shared_ptr<QorPlatform::Foundation::Object>& receiver,
                         QorPlatform::Foundation::Selector selector, const QorPlatform::Foundation::Value& object1,
                         const QorPlatform::Foundation::Value& object2);

// Only controls: the length in the field's unit as the value, the other unit as the tool tip.
__attribute__((visibility("default"))) void
setValueNToopTipFor(const std::shared_ptr<QorPlatform::Foundation::Object>& object, float valueMm, bool inInch);
__attribute__((visibility("default"))) QorPlatform::Foundation::Value
value_orDefault(const QorPlatform::Foundation::Value& value, const QorPlatform::Foundation::Value& fallback);
// A colour saved in the user defaults; nothing for missing or unreadable data.
__attribute__((visibility("default"))) std::optional<QorPlatform::Graphics::Color>
colorFromData(const QorPlatform::Foundation::Value& data);

// The assistants' button and page titles, through the program's strings.
std::string QorUIFramework_BnTextNext();
std::string QorUIFramework_BnTextBack();
std::string QorUIFramework_BnTextYes();
std::string QorUIFramework_BnTextNo();
std::string QorUIFramework_BnTextCancel();
std::string QorUIFramework_BnTextOK();
// No application name of its own: nothing.
std::optional<std::string> QorUIFramework_AssistantAppName();
std::string QorUIFramework_PageTitleChoosePicture();
std::string QorUIFramework_PageTitleSetSize();
std::string QorUIFramework_PageTitlePreview();
std::string QorUIFramework_PageTitleRotateCrop();
std::string QorUIFramework_PATitle();
std::string QorUIFramework_PageTitlePAChooseType();
std::string QorUIFramework_PageTitlePAChooseThread();
std::string QorUIFramework_PageTitlePAPortraitOptions();
std::string QorUIFramework_PageTitlePALinearOptions();
std::string QorUIFramework_PageTitleBgSetName();
std::string QorUIFramework_PageTitleBgChoose();
std::string QorUIFramework_BgTitle();
std::string QorUIFramework_PageTitleBgLoad();
std::string QorUIFramework_PageTitleQDChooseThread();
std::string QorUIFramework_PageTitleQDOptions();
std::string QorUIFramework_QDTitle();

// A view whose owner lays its subviews out by code after the model's own layout pass.
class __attribute__((visibility("default"))) QorNSViewWithLayoutDelegation : public QorPlatform::AppKit::View {
    QOR_OBJECT(QorNSViewWithLayoutDelegation, QorPlatform::AppKit::View)
public:
    using Delegate = std::function<void(QorPlatform::AppKit::View*)>;
    using View::View;

    Delegate delegate() const;
    void setDelegate(Delegate delegate);
    void Layout() override;

private:
    mutable std::mutex m_lock; // the function is copied in and out whole
    Delegate m_delegate;
};
