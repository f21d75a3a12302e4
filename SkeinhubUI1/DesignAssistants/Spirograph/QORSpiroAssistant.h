/*
 * Holds the state of the rosette sheet: the colours' parameters, the controls that edit them and
 * the last pictures built from them. The layout code finds the outlets and actions by name and
 * sends button, slider, stepper and text events to the methods declared here. The preview view
 * does not receive pictures; it keeps a weak link to this controller and asks for the main
 * picture, the ghost picture and the ghost scale each time it draws. The outlets are weak, because
 * the window's views own the controls, so code has to lock an outlet and allow for null before
 * using it.
 */
#pragma once
// The spirograph assistant: a sheet in which the user builds a rosette design of one or
// more colours. Each colour has eight shape values, shown each in a linked text box,
// slider and stepper, and its own thread; all colours share the maximum size and the
// stitch options. OK keeps the values for the next use while the program runs and the
// caller takes spiroDesigns.
#include "Platform/AppKit/Controllers.h"
#include "Platform/AppKit/TableView.h"
#include "SkeinhubUI1/Core/MeasurementEditHelper.h"
#include "StitchCreation/SpiroGraph/SpirographAllParameters.h"
#include "SkeinhubUI1/Pickers/ThreadSelector/ThreadSelectorViewController.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace QorPlatform::AppKit {
// Forward declarations are enough for the weak outlets and for pointer or reference arguments. A
// source file that locks an outlet and calls the control must include its real header.
class Button;
class ImageView;
class Slider;
class Stepper;
class TextField;
} // namespace QorPlatform::AppKit
namespace QorPlatform::Foundation {
class Timer;
}
namespace QorPlatform::Graphics {
class Image;
}
class QORSpiroView;
class QORSpiroStitchesOptions;
class ThreadItem;

// The two table interfaces let one object supply the colours table with its row count, cell views
// and heights and hear of selection changes.
class QORSpiroAssistant : public QorPlatform::AppKit::WindowController,
                          public QorPlatform::AppKit::TableViewDataSource,
                          public QorPlatform::AppKit::TableViewDelegate {
    QOR_OBJECT(QORSpiroAssistant, QorPlatform::AppKit::WindowController)
public:
    using Object = QorPlatform::Foundation::Object;
    using ObjectPtr = std::shared_ptr<Object>;
    using Params = QorSoftware::StitchCreation::SpirographAllParameters;

    // The key under which the layout builder is registered, so loading the window by this name
    // works only after RegisterSpiroAssistantLayouts has run.
    static constexpr const char* kLayoutName = "QORSpiroAssistant";
    static constexpr const char* kHelpIdentifier = "SpiroAssistant_Help";
    static constexpr const char* kLoseChangesMessage = "This will lose any changes. Do you want to continue?";
    static constexpr double kRedrawDelay = 0.5;
    static constexpr double kDimensionPollInterval = 0.5;
    // At 30 a row, the table's 120-high frame in the layout shows about four colours before it has
    // to scroll.
    static constexpr double kRowHeight = 30;
    static constexpr int kMaxRandomRetries = 10;
    // Equals the upper end of the petals row in the layout table, which states 36 on its own, so
    // the two must be changed together.
    static constexpr int kPetalCountSliderMaximum = 36;
    // The dimension stepper's limits, millimetres.
    static constexpr double kMinDimensionMm = 10, kMaxDimensionMm = 400;

    // The layout refers to outlets and actions by strings such as "m_OKButton" and "OKAction:", so
    // the names registered here have to match those strings exactly.
    static void Describe(QorPlatform::Foundation::ClassBuilder<QORSpiroAssistant>& c);
    QORSpiroAssistant();
    ~QORSpiroAssistant() override;

    // The program's record of the last confirmed values, made on first use.
    static std::shared_ptr<QorSoftware::StitchCreation::CSpirographProperties> StoredSettings();
    // Forgets that record, as a new program run would.
    static void ForgetStoredSettings();

    // Before the window loads.
    void setMetric(bool metric) { m_metric = metric; }
    bool isMetric() const { return m_metric; }
    // The merged design of all colours as the last preview built it; null without one.
    std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign> spiroDesigns() const;
    // The const covers only the pointer: a caller can change the parameters themselves, and this
    // controller then sees the change because both share one object.
    const std::shared_ptr<Params>& parameters() const { return m_allSpiroParams; }
    bool changesMade() const { return m_changesMade; }
    // Previews built so far (each redraw), for those that watch the preview's timing.
    uint64_t redrawCount() const { return m_redrawCount; }
    bool redrawPending() const;

    // Window
    void WindowDidLoad() override;
    // Being able to take the focus itself lets a controller move it out of a text box that is
    // still being edited, as the stitch options sheet does on OK.
    bool AcceptsFirstResponder() const override { return true; }
    void OKAction(const ObjectPtr& sender);
    void cancelAction(const ObjectPtr& sender);
    void dismissAction(const ObjectPtr& sender);
    void closeWindow(long code);
    void randomAction(const ObjectPtr& sender);
    void resetAction(const ObjectPtr& sender);
    void loseChangesAlert(std::function<void()> block);
    void helpAction(const ObjectPtr& sender);
    void stitchOptionsAction(const ObjectPtr& sender);
    void previewAction(const ObjectPtr& sender);
    void ghostAction(const ObjectPtr& sender);
    void addColorAction(const ObjectPtr& sender);
    void removeColorAction(const ObjectPtr& sender);
    void moveUpColorAction(const ObjectPtr& sender);
    void moveDownColorAction(const ObjectPtr& sender);
    void colourAction(const ObjectPtr& sender);
    // The stitch options sheet while it shows.
    const std::shared_ptr<QORSpiroStitchesOptions>& stitchOptions() const { return m_stitchOptions; }
    // The thread selector while its sheet shows.
    std::shared_ptr<ThreadSelectorViewController> threadSelector() const { return m_threadSheet.selector(); }

    // Colours
    size_t numColours() const;
    // Ghost mode depends on this: with a single colour there is no larger design to fade behind
    // it.
    bool manyColours() const { return numColours() >= 2; }
    size_t selectedColour();
    void selectColourIndex(size_t index);
    void showCurrentColor(size_t index);
    void enableColourControls(size_t index);
    QorPlatform::Graphics::Color getIndexedStichColor(size_t index) const;
    std::shared_ptr<ThreadItem> getIndexThreadItem(size_t index, QorPlatform::Foundation::Size size) const;
    // Shorthand that passes a zero size in place of a wanted one.
    std::shared_ptr<ThreadItem> getIndexThreadItem(size_t index) const { return getIndexThreadItem(index, {0, 0}); }

    // Refresh
    void redraw();
    void redrawViewAndTable();
    void coloursChanged();
    void coloursMoved(size_t index);
    void numColoursChanged(size_t index);
    void saveSettings();

    // Table
    uint64_t NumberOfRows(QorPlatform::AppKit::TableView& table) override;
    // Returns an empty value because the layout makes the table view-based, so what a cell shows
    // comes from ViewForTableColumn instead.
    QorPlatform::Foundation::Value ObjectValueFor(QorPlatform::AppKit::TableView&, QorPlatform::AppKit::TableColumn&,
                                                  uint64_t) override
    {
        return {};
    }
    // The layout creates two columns, with the identifiers "number" and "thread"; a cell is chosen
    // by those, so renaming one there must be matched here.
    std::shared_ptr<QorPlatform::AppKit::View> ViewForTableColumn(QorPlatform::AppKit::TableView& table,
                                                                  QorPlatform::AppKit::TableColumn& column,
                                                                  uint64_t row) override;
    // Ignores its arguments, so the height does not depend on the row's content.
    double HeightOfRow(QorPlatform::AppKit::TableView&, uint64_t) override { return kRowHeight; }
    void SelectionDidChange(QorPlatform::AppKit::TableView& table, const QorPlatform::AppKit::IndexSet& selection) override;
    std::string toolTipForRow(size_t row) const;

    // Preview pictures, for the view
    const std::shared_ptr<QorPlatform::Graphics::Image>& getImage() const { return m_image; }
    // May be null, as may the main picture; the view then leaves that picture out and draws the
    // rest.
    const std::shared_ptr<QorPlatform::Graphics::Image>& getGhostImage() const { return m_ghostImage; }
    // Needs both the user's switch and at least two colours. With the switch on and one colour
    // this is false, and adding a second colour makes it true with no further click.
    bool isGhostMode() const { return m_ghostMode && manyColours(); }
    // The bare switch, whatever the number of colours; use isGhostMode to decide what to draw.
    bool ghostSwitch() const { return m_ghostMode; }
    // The view multiplies both sides of its drawing area by this and keeps the centre, so 1 leaves
    // the selected colour's picture filling the area and smaller values shrink it.
    float getGhostScale() const;
    // Takes the stitches by reference to their owner, so the caller keeps them, while the returned
    // bitmap belongs to the caller.
    static std::unique_ptr<QorSoftware::Graphics::CColourMap32bit>
    getBitmapFromStitches(const std::unique_ptr<QorSoftware::Qh4::IEmbSubDesign>& stitches);
    void drawMainImage();
    void drawGhostImage();
    const QorSoftware::StitchCreation::SpirographUIResult& spiroResult() const { return m_spiroResult; }
    const QorSoftware::StitchCreation::SpirographUIResult& spiroGhostResult() const { return m_spiroGhostResult; }

    // Parameter controls
    void setupControls(size_t colourIndex);
    void sliderAction(const ObjectPtr& sender);
    void clickerAction(const ObjectPtr& sender);
    void controlTextDidChange(const ObjectPtr& field);
    // The control pointers are only borrowed: the caller must hold the locked outlets until the
    // call returns.
    int checkValue(int value, QorPlatform::AppKit::Slider* slider, QorPlatform::AppKit::TextField* textBox,
                   QorPlatform::AppKit::Stepper* clicker);
    void adjustPetalTypeSlider(int petalCount);
    float dimension() const { return m_dimension; }
    void setDimension(float mm);
    void checkMaxDimension();
    void changedAndDelayedRedraw();
    void delayedRedraw();
    std::string getDisplayInt(int mm, bool units) const;
    std::string getDisplayValue(float mm, bool units) const;

    std::weak_ptr<QORSpiroView> m_embroideryView;
    std::weak_ptr<QorPlatform::AppKit::TableView> m_coloursTable;
    // These twelve are connected by the layout under their member names. The "Thread..." button
    // has an action but no outlet, so it cannot be reached from here.
    std::weak_ptr<QorPlatform::AppKit::Button> m_OKButton, m_cancelButton, m_randomButton, m_resetButton,
        m_stitchOptionsButton, m_helpButton, m_playButton, m_ghostButton, m_addColourButton, m_deleteColourButton,
        m_moveUpButton, m_moveDownButton;
    std::weak_ptr<QorPlatform::AppKit::ImageView> m_colourImageView;
    // The layout forms the names of these boxes, and of the sliders and steppers below, as "m_"
    // plus a stem plus "TextBox", "Slider" or "Clicker". A renamed member needs the same change in
    // the stem.
    std::weak_ptr<QorPlatform::AppKit::TextField> m_percentDiameterTextBox, m_numPetalsTextBox, m_petalTypeTextBox,
        m_curvatureTextBox, m_rotationTextBox, m_numLinesTextBox, m_curvatureSpacingTextBox, m_rotationOffsetTextBox;
    std::weak_ptr<QorPlatform::AppKit::Slider> m_percentDiameterSlider, m_numPetalsSlider, m_petalTypeSlider,
        m_curvatureSlider, m_rotationSlider, m_numLinesSlider, m_curvatureSpacingSlider, m_rotationOffsetSlider;
    std::weak_ptr<QorPlatform::AppKit::Stepper> m_percentDiameterClicker, m_numPetalsClicker, m_petalTypeClicker,
        m_curvatureClicker, m_rotationClicker, m_numLinesClicker, m_curvatureSpacingClicker, m_rotationOffsetClicker;
    // The maximum size has a box and a stepper but no slider, and is shared by all colours, so it
    // stays outside the table of eight values.
    std::weak_ptr<QorPlatform::AppKit::TextField> m_dimensionTextBox;
    std::weak_ptr<QorPlatform::AppKit::Stepper> m_dimensionStepper;
    // Plain labels in the layout, for output only.
    std::weak_ptr<QorPlatform::AppKit::TextField> m_widthTextBox, m_heightTextBox, m_stitchCountTextBox,
        m_numColoursTextBox;

private:
    // One of the eight values: its controls and its engine accessors.
    struct ValueRow {
        // A pointer to member rather than to a control, so it has to be applied to an assistant
        // and then locked, as in (this->*row.box).lock().
        std::weak_ptr<QorPlatform::AppKit::TextField> QORSpiroAssistant::*box;
        std::weak_ptr<QorPlatform::AppKit::Slider> QORSpiroAssistant::*slider;
        std::weak_ptr<QorPlatform::AppKit::Stepper> QORSpiroAssistant::*clicker;
        // The result is optional: there may be no value to show, so test it before use. The setter
        // takes a plain int and cannot express that absence.
        QorSoftware::optional<int> (Params::*get)() const;
        void (Params::*set)(int);
    };
    // One constant table serves every assistant, since it names members and holds no controls of
    // its own.
    static const ValueRow kValueRows[8];
    // An index into kValueRows; inserting or moving rows there without changing it would apply the
    // petal handling to another value.
    static constexpr size_t kPetalCountRow = 1;
    void initMeasurementEditHelper();
    void controlMoved(const ObjectPtr& sender, bool fromSlider);
    int petalCountAt(int64_t index) const;
    int64_t petalIndexOf(int count) const;
    void setBoxInteger(QorPlatform::AppKit::TextField& box, int value);
    // Accepts any of the action methods, as they share one signature.
    void runGuarded(void (QORSpiroAssistant::*action)(const ObjectPtr&));

    // The ghost switch starts on, though it has no effect until there are two colours.
    bool m_ghostMode = true, m_changesMade = false, m_metric = true, m_rewriting = false, m_selecting = false;
    float m_dimension = 0;
    uint64_t m_redrawCount = 0;
    std::shared_ptr<QorPlatform::Graphics::Image> m_image, m_ghostImage;
    std::shared_ptr<QorMeasurementEditUnbinder> m_unbinder;
    QorSoftware::StitchCreation::SpirographUIResult m_spiroResult, m_spiroGhostResult;
    std::shared_ptr<Params> m_allSpiroParams;
    std::shared_ptr<QorPlatform::Foundation::Timer> m_redrawTimer, m_checkMaxDimsTimer;
    std::shared_ptr<QORSpiroStitchesOptions> m_stitchOptions;
    // Held by value, which is why the thread selector's full header is included above.
    ThreadSelectorSheet m_threadSheet;
};

// The assistant's layouts, registered with the library once.
void RegisterSpiroAssistantLayouts();
