#pragma once
// The width and colour sheets of ribbon, yarn and string-of-beads lines. The owner sets
// colour, width (whole mm), units and, for existing lines, the length of material they
// need, then shows the window as a sheet. OK ends with 1, Cancel with 0; Apply calls
// the completion handler with 2 and stays, or acts as OK when there is no handler.
#include "Platform/AppKit/Controllers.h"
#include "Qh4/IO/StreamArchiver.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace QorPlatform::AppKit {
class Button;
class ColorWell;
class PopUpButton;
class TextField;
} // namespace QorPlatform::AppKit

namespace QorSoftware::Studio {

// One row of a width table: the width in mm (the item's tag) and its two titles.
struct RibbonWidthRow {
    int tag;
    const char* metric;
    const char* inches;
};

class RibbonProperties : public QorPlatform::AppKit::WindowController {
    QOR_OBJECT(RibbonProperties, QorPlatform::AppKit::WindowController)
public:
    static constexpr long kCancelCode = 0, kOkCode = 1, kApplyCode = 2;
    static void Describe(QorPlatform::Foundation::ClassBuilder<RibbonProperties>& c);
    static std::shared_ptr<RibbonProperties> create();
    RibbonProperties() : RibbonProperties("RibbonProperties") {}

    // The table's titles (metric or inch) and tags, in item order.
    std::pair<std::vector<std::string>, std::vector<int>> sizesAndTagsWithIsMetric(bool metric) const;
    virtual const std::vector<RibbonWidthRow>& widthTable() const;
    // "%@ of ... required"
    virtual std::string lengthFormattingString() const;
    // The length of material in words ("124 cm (1.24 m)", "49\" (1.36 yds)").
    static std::string LengthText(double decimillimetres, bool metric);
    // The whole length line as setup shows it.
    std::string LengthLine() const;

    libQh4::Qh4Rgb color() const { return m_color; }
    void setColor(libQh4::Qh4Rgb color) { m_color = color; }
    int ribbonWidthInMm() const { return m_ribbonWidthInMm; }
    // Stored now; the pop-up follows on the main queue.
    void setRibbonWidthInMm(int millimetres);
    bool displayUnitsAreMmNotInches() const { return m_metric; }
    void setDisplayUnitsAreMmNotInches(bool metric) { m_metric = metric; }
    bool shouldShowRibbonCalculation() const { return m_showLength; }
    void setShouldShowRibbonCalculation(bool show) { m_showLength = show; }
    float lengthInDecimillimetres() const { return m_length; }
    void setLengthInDecimillimetres(float length) { m_length = length; }
    const std::function<void(long)>& completionHandler() const { return m_completionHandler; }
    void setCompletionHandler(std::function<void(long)> handler) { m_completionHandler = std::move(handler); }
    // On the main queue.
    void enableApplyButton(bool enable);

    void WindowDidLoad() override;
    void setup();
    bool AcceptsFirstResponder() const override { return true; }

    void ribbonSizeSelectionChanged(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void colorPickerValueChanged(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void okButtonPressed(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void applyButtonPressed(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void cancel(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    // Ends the sheet with the code; a window that is no sheet is only closed.
    void closeWithCode(long code);

    std::weak_ptr<QorPlatform::AppKit::ColorWell> colorWellButton;
    std::weak_ptr<QorPlatform::AppKit::TextField> ribbonLengthTextField;
    std::weak_ptr<QorPlatform::AppKit::PopUpButton> sizesPopUpButton;
    std::weak_ptr<QorPlatform::AppKit::Button> applyButton;

protected:
    explicit RibbonProperties(const char* layout);

private:
    // The well's colour turned into the three bytes at once, so OK and Apply read the
    // colour last picked.
    void TakeWellColour();
    bool CommitEditing();

    libQh4::Qh4Rgb m_color;
    int m_ribbonWidthInMm = 0;
    bool m_metric = true;
    bool m_showLength = false;
    float m_length = 0;
    std::function<void(long)> m_completionHandler;
};

class YarnProperties : public RibbonProperties {
    QOR_OBJECT(YarnProperties, RibbonProperties)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<YarnProperties>&) {}
    static std::shared_ptr<YarnProperties> create();
    YarnProperties() : RibbonProperties("YarnProperties") {}
    const std::vector<RibbonWidthRow>& widthTable() const override;
    std::string lengthFormattingString() const override;
};

class PearlProperties : public RibbonProperties {
    QOR_OBJECT(PearlProperties, RibbonProperties)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<PearlProperties>&) {}
    static std::shared_ptr<PearlProperties> create();
    PearlProperties() : RibbonProperties("PearlProperties") {}
    const std::vector<RibbonWidthRow>& widthTable() const override;
    std::string lengthFormattingString() const override;
};

} // namespace QorSoftware::Studio
