/*
 * Declares the window controller for splitting a design over several hoopings. A caller fills it
 * through the setters before the window loads; after that the button actions and the options sheet
 * drive it. The static layout rules need no window, so the options sheet can call them for its own
 * best fit. Working state such as bounds, current tool, zoom, grid and the changed-points flag
 * lives here and is read through the getters. Lengths held as integers are in tenths of a
 * millimetre.
 */
#pragma once
// The splitter assistant: a design larger than the hoop laid out as a grid of hoopings
// centred on it, one cut line through every overlap band, the lines bent point by point
// in the splitter view, then handed with the layout to the split project assistant,
// which saves and prints the sections. The split state is the caller's record, so an
// edited split survives the sheet.
#include "Fundamentals/CommonTypes.h"
#include "Platform/AppKit/Controllers.h"
#include "Platform/Graphics/Color.h"
#include "SkeinhubUI1/SplitAssistants/Splitter/SplitterProperties.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QORHoopIdentifier;
class QORSplitterView;
class SplitProjectAssistant;

namespace QorPlatform::AppKit {
class Button;
class TextField;
class Alert;
} // namespace QorPlatform::AppKit

namespace QorSoftware::Qh4 {
class IEmbSubDesign;
}

// Default visibility keeps the class exported when the library is built with hidden symbols, so
// code outside the library can link to it.
class __attribute__((visibility("default"))) QORSplitterAssistant : public QorPlatform::AppKit::WindowController {
    QOR_OBJECT(QORSplitterAssistant, QorPlatform::AppKit::WindowController)
public:
    using RectI = QorSoftware::CommonTypes::RectI;
    using SizeI = QorSoftware::CommonTypes::SizeI;
    using SizeF = QorPlatform::Graphics::SizeF;
    using Properties = QorSoftware::SplitAssistants::CSplitterProperties;
    using SubDesign = std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign>;
    using IDatabase = QorSoftware::Hoops::IDatabase;
    using Object = QorPlatform::Foundation::Object;

    static constexpr const char* kLayoutName = "QORSplitterAssistant";
    static constexpr const char* kHelpIdentifier = "SpitterAssistant_Help";
    static constexpr const char* kZoomBuddy = "QORSplitterViewZoomBuddy";
    static constexpr const char* kDefaultHoopKey = "SplitSheetDefaultHoop";
    static constexpr const char* kRotatedWidthKey = "SplitSheetRotatedWidth";
    static constexpr const char* kRotatedHeightKey = "SplitSheetRotatedHeight";
    static constexpr const char* kRotatedKey = "SplitSheetRotated";
    static constexpr const char* kWindowWidthKey = "SplitSheetWindowWidth";
    static constexpr const char* kWindowHeightKey = "SplitSheetWindowHeight";
    static constexpr const char* kConfigureDomain = "com.skeinhub.dirozarida1.configure";
    // In tenths of a millimetre, like the bounds: 200 is 20 mm, 300 is 30 mm and 1200 is 120 mm.
    // The options sheet keeps its overlap in whole millimetres, so a value passed between the two
    // has to be scaled by ten.
    static constexpr int kMinOverlap = 200, kFixedTurnableOverlap = 300, kOtherTurnableOverlap = 1200;
    // The extent without a design: 100 mm around the origin.
    static constexpr int kNoDesignHalfExtent = 500;
    static constexpr double kDocumentMargin = 1.04;
    // Stored on close above the frame height, and taken off again on loading.
    static constexpr double kStoredTitleHeight = 22;
    // A stored window side outside this is not applied.
    static constexpr double kMinWindowSide = 200, kMaxWindowSide = 10000;
    static constexpr double kDefaultWidth = 900, kDefaultHeight = 640;

    static void Describe(QorPlatform::Foundation::ClassBuilder<QORSplitterAssistant>& c);
    QORSplitterAssistant();
    ~QORSplitterAssistant() override;

    // Set-up, in this order, before the window loads.
    void setSplitterProperties(std::shared_ptr<Properties> properties);
    void setSensitivity(int sensitivity, int minStitchLength, int splitMethod, int tolerance);
    void setMetric(bool metric) { m_metric = metric; }
    // Only the pointer is kept. The database belongs to the caller and has to outlive this
    // assistant.
    void setHoopDb(const IDatabase* db) { m_hoopDb = db; }
    void setTurnableHoop(std::shared_ptr<QORHoopIdentifier> hoop);
    void setGridSize(float gridSize, std::optional<QorPlatform::Graphics::Color> gridColour);
    // Takes a shared pointer but stores a weak one, so an open assistant does not keep the
    // document alive. Lock m_document and test the result before each use.
    void setDocumentObject(std::shared_ptr<Object> document) { m_document = document; }
    void setDesign(const std::vector<SubDesign>* designs);

    // Queries.
    const std::vector<SubDesign>& getDesign() const { return m_designs; }
    const std::shared_ptr<Properties>& getSplitterProperties() const { return m_splitterProperties; }
    int getCurrentTool() const;
    float getGridSize() const { return m_gridSize; }
    std::optional<QorPlatform::Graphics::Color> getGridColour() const { return m_gridColour; }
    // Only raises the flag; callers have no way to lower it. The options sheet asks before
    // resetting the splits when it has been told that points were changed.
    void setChangedPoints() { m_changedPoints = true; }
    bool hasChangedPoints() const { return m_changedPoints; }
    const std::shared_ptr<QORHoopIdentifier>& getTurnableHoop() const { return m_turnableHoop; }
    SizeF getHoopSize() const;
    SizeI getAcrossAndDown() const;
    int getDefaultOverlap() const;
    bool is30mmOverlapTurnableHoop() const;
    bool isSideBySideTurnableHoop() const;
    const RectI& bounds() const { return m_bounds; }
    bool metric() const { return m_metric; }
    // Null until a hand-over has been stored. The pointer leads into the optional member, so it
    // must not be kept beyond the next change of m_lastHandOver or the life of the assistant.
    const QorSoftware::SplitAssistants::SplitProjectAdvancedSettings* lastHandOver() const
    {
        return m_lastHandOver ? &*m_lastHandOver : nullptr;
    }
    const std::shared_ptr<SplitProjectAssistant>& splitProjectAssistant() const { return m_splitProjectAssistant; }
    float zoomPercentage() const { return m_zoomPercentage; }
    void setZoomPercentage(float percentage);
    const std::shared_ptr<QORSplitterView>& splitterView() const { return m_splitterView; }
    void redraw();
    void magnificationChanged();
    void zoomDelayedDraw() { redraw(); }

    // The layout rules the options sheet shares.
    static SizeI calcAcrossAndDown(const RectI& design, SizeF hoopSize, int& overlap, int minOverlap);
    static SizeI calcAcrossAndDown(const RectI& design, SizeF hoopSize, int& overlap);
    // isLandscape goes in as the present orientation of the hoop and is read back as the one
    // chosen. The options sheet compares the two to decide whether to ask about turning the hoop.
    // The counts can exceed what the steppers take, which is why that sheet clamps them.
    static SizeI calcOptimalAcrossAndDown(const RectI& design, SizeF hoopSize, int& overlap, bool& isLandscape,
                                          bool allowOrientationSwitch);

    void setupCutsAcross(int across, int down, int overlap, int compensation);
    void resetHoop();
    void calcBounds();
    void setupControls();
    void setDocumentSize();
    std::string getDisplayValue(double millimetres, bool withUnits) const;

    // Actions.
    void OKAction(const std::shared_ptr<Object>& sender);
    void cancelAction(const std::shared_ptr<Object>& sender);
    void dismissAction(const std::shared_ptr<Object>& sender);
    void removeSplitAction(const std::shared_ptr<Object>& sender);
    void hoopAndLayoutOptionsAction(const std::shared_ptr<Object>& sender);
    void helpAction(const std::shared_ptr<Object>& sender);
    // The four tool actions differ only in the number passed on: 0 select, 1 add, 2 remove, 3 zoom
    // to rectangle. getCurrentTool reports a tool as a number too, so keep the numbering the same
    // on both sides.
    void selectPointAction(const std::shared_ptr<Object>&) { selectTool(0); }
    void addPointAction(const std::shared_ptr<Object>&) { selectTool(1); }
    void removePointAction(const std::shared_ptr<Object>&) { selectTool(2); }
    void zoomToRectAction(const std::shared_ptr<Object>&) { selectTool(3); }
    void scaleToFitAction(const std::shared_ptr<Object>& sender);
    void zoomSliderAction(const std::shared_ptr<Object>&) { magnificationChanged(); }
    void closeWindow(long returnCode);
    void loseChangesAlert();
    void controlTextDidChange(const std::shared_ptr<Object>& field);
    // The options sheet's answer (code 1 applies it).
    void optionsDidEnd(long code);

    void WindowDidLoad() override;

private:
    void selectTool(int tool);
    void storeHoop(std::shared_ptr<QORHoopIdentifier> hoop);
    // The completion is optional and defaults to an empty function. Calling an empty std::function
    // throws, so test it first.
    void showAlert(const std::string& message, const std::string& informative, std::function<void(long)> done = {});
    // Being const, it cannot replace m_designs and returns a new list instead. Constness does not
    // reach through the shared pointers, though, so the sub designs themselves could still be
    // altered from here.
    std::vector<SubDesign> optimise(int compensation) const;
    std::string splitFileName() const;
    std::shared_ptr<QORHoopIdentifier> savedDefaultHoop() const;
    bool commitEditing();

    bool m_metric = true;
    bool m_changedPoints = false;
    // Starts as a square of 1000 by 1000 units around the origin, so the bounds have a real extent
    // even before a design is set.
    RectI m_bounds{-kNoDesignHalfExtent, -kNoDesignHalfExtent, kNoDesignHalfExtent, kNoDesignHalfExtent};
    int m_currentTool = 0;
    std::vector<SubDesign> m_designs;
    std::shared_ptr<Properties> m_splitterProperties;
    int m_sensitivity = 0, m_minStitchLength = 0, m_splitMethod = 0, m_tolerance = 0;
    float m_zoomPercentage = 100;
    float m_gridSize = 10;
    // Empty when the caller gave no grid colour, which is different from any actual colour.
    std::optional<QorPlatform::Graphics::Color> m_gridColour;
    std::shared_ptr<QORHoopIdentifier> m_turnableHoop;
    const IDatabase* m_hoopDb = nullptr;
    std::weak_ptr<Object> m_document;
    std::shared_ptr<SplitProjectAssistant> m_splitProjectAssistant;
    // Held by value inside the optional, so the settings type must be complete wherever this
    // header is read.
    std::optional<QorSoftware::SplitAssistants::SplitProjectAdvancedSettings> m_lastHandOver;
    std::shared_ptr<QorPlatform::AppKit::Alert> m_alert;

public:
    // Outlets.
    std::shared_ptr<QORSplitterView> m_splitterView;
    std::shared_ptr<QorPlatform::AppKit::Button> m_OKButton, m_cancelButton, m_removeSplitButton, m_optionsButton,
        m_helpButton, m_scaleToFitButton, m_selectPointButton, m_addPointButton, m_removePointButton, m_zoomToRectButton;
    std::shared_ptr<QorPlatform::AppKit::TextField> m_widthTextBox, m_heightTextBox, m_scaleTextBox;
    // The options sheet while it shows.
    std::shared_ptr<class QORSplitterOptions> m_options;
};

void RegisterSplitterAssistantLayout();
