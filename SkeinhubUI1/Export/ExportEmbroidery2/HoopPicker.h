#pragma once
// The sheet in which the PES and JEF pages let the user pick the machine and the hoop the
// file names: a manufacturer (PES), a machine and one of its hoops.
#include "Platform/AppKit/Controllers.h"
#include "Platform/AppKit/TableView.h"
#include "SkeinhubUI1/Export/ExportEmbroidery2/HoopPickerHelper.h"

#include <optional>
#include <string>
#include <vector>

inline constexpr const char* kBrotherHoopLayout = "BrotherHoop";
inline constexpr const char* kJanomeHoopLayout = "JanomeHoop";

namespace QorPlatform::AppKit {
class ArrayController;
class PopUpButton;
class Stepper;
class TextField;
} // namespace QorPlatform::AppKit
class QorMeasurementEditUnbinder;

// The sizes a user-sized hoop may have, in millimetres.
inline constexpr float kExportHoopPickerMinSizeMm = 10, kExportHoopPickerMaxSizeMm = 2000;

// A hoop row as the hoop table shows it, by key: "description", "machineId", "hoopId".
class ExportHoopPickerWCRowObject : public QorPlatform::Foundation::Object {
    QOR_OBJECT(ExportHoopPickerWCRowObject, QorPlatform::Foundation::Object)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<ExportHoopPickerWCRowObject>& c);
    ExportHoopPickerWCRowObject() = default;
    explicit ExportHoopPickerWCRowObject(ExportHoopPickerWCHelperObject row) : row(std::move(row)) {}
    ExportHoopPickerWCHelperObject row;
};

// The machine table shows the machines offered and the hoop table the chosen machine's
// hoops, each through its array controller; a row picked in either (by click or arrow
// key) is the chosen machine or hoop. Return confirms and Escape cancels.
class ExportHoopPickerWC : public QorPlatform::AppKit::WindowController, public QorPlatform::AppKit::TableViewDelegate {
    QOR_OBJECT(ExportHoopPickerWC, QorPlatform::AppKit::WindowController)
public:
    using Row = ExportHoopPickerWCHelperObject;
    static void Describe(QorPlatform::Foundation::ClassBuilder<ExportHoopPickerWC>& c);
    explicit ExportHoopPickerWC(const ExportHoopPickerWCHelper& list);
    ~ExportHoopPickerWC() override;
    void WindowDidLoad() override;

    const std::vector<std::string>& manufacturers() const { return m_manufacturers; }
    const std::string& selectedManufacturer() const { return m_manufacturer; }
    void setSelectedManufacturer(const std::string& m) { m_manufacturer = m; }
    const std::vector<Row>& hoopGroups() const { return m_groups; }
    // The machine rows, as the machine table shows them.
    const std::shared_ptr<QorPlatform::AppKit::ArrayController>& hoopGroupsArrayController() const { return m_groupsController; }
    int64_t selectedHoopGroupIndex() const { return m_groupIndex; }
    void setSelectedHoopGroupIndex(int64_t index);
    const std::vector<Row>& hoopSizesArray() const { return m_sizes; }
    // All hoop rows, arranged to the chosen machine's.
    const std::shared_ptr<QorPlatform::AppKit::ArrayController>& hoopSizesArrayController() const { return m_sizesController; }
    // The hoops of the chosen machine, as the table shows them.
    const std::vector<Row>& shownHoopSizes() const { return m_shown; }
    int64_t selectedHoopSize() const { return m_sizeIndex; }
    void setSelectedHoopSizes(int64_t index);

    void setupManufacturerPopup();
    void manufacturerDidChange(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void updateHoopSizesAfterGroupChange();
    void chooseHoopSize();
    void clickedOK(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void clickedCancel(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);

    std::string chosenMachineId, chosenHoopId;
    std::optional<int32_t> chosenHoopFileVersion;
    float hoopWidth = 100, hoopHeight = 100; // millimetres
    bool isMetric = true, enterHoopSize = false, automatic = false;

    // While either is on, no hoop row is chosen: the table shows none selected.
    void setEnterHoopSize(bool on);
    void setAutomatic(bool on);
    void setHoopWidth(float mm) { QorPlatform::Foundation::SetObserved(*this, "hoopWidth", hoopWidth, mm); }
    void setHoopHeight(float mm) { QorPlatform::Foundation::SetObserved(*this, "hoopHeight", hoopHeight, mm); }

    // The manufacturer popup.
    void manufacturerPopupChanged(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);

    // The machine and hoop tables: a selection made by the user.
    void SelectionDidChange(QorPlatform::AppKit::TableView& table, const QorPlatform::Foundation::IndexSet& selection) override;

private:
    void refreshControls();
    void removeBindings();
    void showRows(QorPlatform::AppKit::ArrayController& controller, const std::vector<Row>& rows);

    ExportHoopPickerWCHelper m_list;
    std::vector<std::string> m_manufacturers{"Brother", "Baby Lock"};
    std::string m_manufacturer;
    std::vector<Row> m_groups, m_sizes, m_shown;
    int64_t m_groupIndex = 0, m_sizeIndex = -1;
    bool m_showingSelection = false;
    std::shared_ptr<QorMeasurementEditUnbinder> m_unbinder;
    std::shared_ptr<QorPlatform::AppKit::ArrayController> m_sizesController, m_groupsController;
    std::weak_ptr<QorPlatform::AppKit::PopUpButton> m_manufacturerPopup;
    std::weak_ptr<QorPlatform::AppKit::TableView> m_groupTable, m_hoopTable;
    std::weak_ptr<QorPlatform::AppKit::TextField> m_widthField, m_heightField;
    std::weak_ptr<QorPlatform::AppKit::Stepper> m_widthStepper, m_heightStepper;
};
