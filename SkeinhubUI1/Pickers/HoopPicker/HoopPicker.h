/*
 * Runs the sheet as a window controller that is also the data source and delegate of its own hoop
 * table. The choice narrows step by step: the selected brand gives the machine groups, the
 * selected group gives the hoop rows, and a row with an orientation gives the hoop; in the other
 * mode a typed width and height take their place. Both ways meet in currentHoop, whose result
 * decides whether OK is available. Units, catalogue, filter and opening hoop are supplied before
 * the window loads.
 */
#pragma once
// The sheet in which the user chooses a design's hoop: a brand of the catalogue (or the
// user's favourites, "My Hoops"), one of its machines, a hoop of that machine and its
// orientation; or a hoop of a typed size. OK ends with 1 and `currentHoop` is the
// choice.
#include "Platform/AppKit/Controllers.h"
#include "Platform/AppKit/TableView.h"
#include "Platform/Foundation/IndexSet.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "SkeinhubUI1/Core/MeasurementEditHelper.h"
#include "SkeinhubUI1/Pickers/HoopPicker/HoopPickerItems.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace QorPlatform::AppKit {
// Forward declarations are enough here because the controls are held only through weak_ptr, which
// accepts an incomplete type. Code that calls into a control needs its full header.
class Box;
class Button;
class ImageView;
class PopUpButton;
class SegmentedControl;
class Stepper;
class TextField;
} // namespace QorPlatform::AppKit
namespace QorPlatform::Graphics {
class Image;
}
class QORHoopIdentifier;

class HoopPicker : public QorPlatform::AppKit::WindowController,
                   public QorPlatform::AppKit::TableViewDataSource,
                   public QorPlatform::AppKit::TableViewDelegate {
    QOR_OBJECT(HoopPicker, QorPlatform::AppKit::WindowController)
public:
    static constexpr const char* kLayoutName = "HoopPicker";
    // The limits are in millimetres whatever isMetric says: 10 mm is about 0.39 inch and 2000 mm
    // about 78.7 inches, so a size typed in inches must be converted before it is compared.
    static constexpr double kMinSize = 10, kMaxSize = 2000; // mm
    static constexpr double kPreviewDelay = 0.2;             // seconds after the last request
    using HoopFilter = std::function<bool(const QorSoftware::Hoops::Hoop&)>;

    static void Describe(QorPlatform::Foundation::ClassBuilder<HoopPicker>& c);
    HoopPicker();
    ~HoopPicker() override;

    // Before the window loads.
    void setIsMetric(bool on) { m_isMetric = on; }
    bool isMetric() const { return m_isMetric; }
    // The bare pointer is kept without ownership, so the caller must keep the catalogue alive for
    // as long as the picker may use it. It is null until this is called.
    void setHoopDb(const QorSoftware::Hoops::IDatabase* db) { m_hoopDb = db; }
    const QorSoftware::Hoops::IDatabase* hoopDb() const { return m_hoopDb; }
    // The short form turns usingFallbackHoop on; a caller who does not want that must use the form
    // with two arguments.
    void setHoopId(const std::shared_ptr<QORHoopIdentifier>& hoop) { setHoopId(hoop, true); }
    void setHoopId(const std::shared_ptr<QORHoopIdentifier>& hoop, bool usingFallbackHoop);
    // Until this is called the filter is an empty std::function, and calling an empty one throws
    // std::bad_function_call, so it has to be tested before use.
    void setHoopFilterBlock(HoopFilter filter) { m_filter = std::move(filter); }

    // The list getters return references into the picker, not copies. Copy the vector if it must
    // survive a refill of the list.
    const std::vector<std::shared_ptr<QORHoopManufacturer>>& brands() const { return m_brands; }
    const std::shared_ptr<QORHoopManufacturer>& selectedBrand() const { return m_selectedBrand; }
    const std::vector<std::shared_ptr<QORHoopMachine>>& machineGroups() const { return m_machineGroups; }
    const std::shared_ptr<QORHoopMachine>& selectedMachineGroup() const { return m_selectedMachineGroup; }
    const std::vector<std::shared_ptr<QORHoopItem>>& hoops() const { return m_hoops; }
    // Indices count rows of hoops(), so they have a meaning only together with the list they were
    // taken from; after a change of machine the same number can stand for another hoop.
    QorPlatform::Foundation::IndexSet selectedHoopIndices() const;
    void setSelectedHoopIndices(const QorPlatform::Foundation::IndexSet& indices);
    int orientation() const { return m_orientation; }
    void setOrientation(int orientation);
    double hoopWidth() const { return m_width; }
    // Hands the field and the new value to SetObserved under the key "hoopWidth". Assigning
    // m_width directly would skip that call, and renaming the property means changing the string
    // as well. The value is in millimetres and is passed on without a check against kMinSize and
    // kMaxSize.
    void setHoopWidth(double mm) { QorPlatform::Foundation::SetObserved(*this, "hoopWidth", m_width, mm); }
    double hoopHeight() const { return m_height; }
    void setHoopHeight(double mm) { QorPlatform::Foundation::SetObserved(*this, "hoopHeight", m_height, mm); }
    bool enterSize() const { return m_enterSize; }
    void setEnterSize(bool on);
    bool isFavouriteHoop() const { return m_isFavourite; }
    void setIsFavouriteHoop(bool on) { QorPlatform::Foundation::SetObserved(*this, "isFavouriteHoop", m_isFavourite, on); }
    bool isFavouriteHoopEnabled() const { return m_isFavouriteEnabled; }
    const std::vector<std::string>& favouriteHoops() const { return m_favourites; }

    // Null means that there is no choice to accept at the moment, so callers must test the result
    // before using it.
    std::shared_ptr<QORHoopIdentifier> currentHoop() const;
    std::shared_ptr<QORHoopIdentifier> enterSizeHoop() const;
    // Nil (empty) when no group is selected.
    std::string uiHint() const;
    // Worked out from currentHoop on each call instead of being stored, so there is no separate
    // flag to keep in step with the choice.
    bool isOkEnabled() const { return currentHoop() != nullptr; }
    // Behind the preview: the platform's control colour.
    QorPlatform::Foundation::Colour backgroundColour() const { return m_backgroundColour; }
    void setBackgroundColour(QorPlatform::Foundation::Colour c);
    std::shared_ptr<QorPlatform::Graphics::Image> hoopPreview() const;
    // The current hoop goes to the front of the recent list in the program's defaults.
    void saveHoop();

    // The actions share one signature and receive the sender as a plain Object; code that needs
    // the concrete control has to cast it and check the result.
    void brandChanged(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void machineGroupChanged(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void hoopOrOrientationChanged(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void clickFavouriteHoop(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void redrawHoop(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void hoopByMenuItem(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void clickOK(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void clickCancel(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void updateHoopPreview(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);

    void WindowDidLoad() override;
    bool AcceptsFirstResponder() const override { return true; }
    // A resized window draws its preview again.
    void windowDidResize(const QorPlatform::Foundation::Notification& notification);

    // The hoop table.
    uint64_t NumberOfRows(QorPlatform::AppKit::TableView& table) override;
    // The row is an index into the hoop list, so the table has to be reloaded whenever that list
    // changes, or it may ask for a row that is gone.
    QorPlatform::Foundation::Value ObjectValueFor(QorPlatform::AppKit::TableView& table,
                                                  QorPlatform::AppKit::TableColumn& column, uint64_t row) override;
    void SelectionDidChange(QorPlatform::AppKit::TableView& table,
                            const QorPlatform::Foundation::IndexSet& selection) override;

    // These do not keep the controls alive and start out empty. Lock each one and test it for null
    // before use, above all in code that can run before the window loads.
    std::weak_ptr<QorPlatform::AppKit::PopUpButton> brandPopUp, machineGroupPopUp;
    std::weak_ptr<QorPlatform::AppKit::SegmentedControl> orientationControl;
    std::weak_ptr<QorPlatform::AppKit::TextField> widthTF, heightTF;
    std::weak_ptr<QorPlatform::AppKit::Stepper> widthST, heightST;
    std::weak_ptr<QorPlatform::AppKit::ImageView> hoopPreviewView;
    std::weak_ptr<QorPlatform::AppKit::TableView> hoopTableView;
    std::weak_ptr<QorPlatform::AppKit::Box> previewBackground;

private:
    void initControlsFromHoopId(const std::shared_ptr<QORHoopIdentifier>& hoop);
    // The three lists depend on each other from top to bottom, brands, then machine groups, then
    // hoops, so a change in one makes those below it out of date.
    void initBrands();
    void initMachineGroups();
    void initHoops();
    void grabFavouriteHoops();
    void bumpFavouriteHoopValues();
    void bumpWidthHeightIfNotEnterSize();
    void EndWith(long code);

    const QorSoftware::Hoops::IDatabase* m_hoopDb = nullptr;
    HoopFilter m_filter;
    bool m_isMetric = true, m_enterSize = false, m_isFavourite = false, m_isFavouriteEnabled = false;
    int m_orientation = 0;
    // The starting size of 100 by 100 mm lies within kMinSize and kMaxSize.
    double m_width = 100, m_height = 100;
    std::vector<std::shared_ptr<QORHoopManufacturer>> m_brands;
    // Shared ownership keeps the selected brand alive even when m_brands is refilled, but it may
    // then be an object that is no longer in the list, so update both together. The same holds for
    // the machine group below.
    std::shared_ptr<QORHoopManufacturer> m_selectedBrand;
    std::vector<std::shared_ptr<QORHoopMachine>> m_machineGroups;
    std::shared_ptr<QORHoopMachine> m_selectedMachineGroup;
    // Each item fixes its unit when it is built and has no setter for it, so changing m_isMetric
    // does not rename rows that already exist; they have to be built again.
    std::vector<std::shared_ptr<QORHoopItem>> m_hoops;
    QorPlatform::Foundation::IndexSet m_selection;
    std::vector<std::string> m_favourites;
    std::shared_ptr<QORHoopIdentifier> m_hoopId;
    std::string m_firstBrand, m_firstMachineGroup, m_firstHoop;
    std::shared_ptr<QorMeasurementEditUnbinder> m_unbinder;
    bool m_fillingControls = false;
    QorPlatform::Foundation::Colour m_backgroundColour;
    QorPlatform::Foundation::NotificationCenter::Token m_resized;
};

// The layout of the hoop picker, registered with the library once.
void RegisterHoopPickerLayouts();
