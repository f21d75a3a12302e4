#pragma once
// The assistants' table of a design element's threads: the position, a satin swatch and
// the effect's icon per row, the thread's description as each row's tool tip, and a
// click that opens the thread chooser as a sheet and puts a confirmed choice in its row.
#include "Fundamentals/Optional.h"
#include "Platform/AppKit/TableView.h"
#include "Platform/AppKit/ToolTip.h"
#include "Qh4Values/EmbThread.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace QorPlatform::AppKit {
class Window;
}
namespace QorPlatform::Graphics {
class Image;
}

inline constexpr const char* kColorTableNumberColumn = "number";
inline constexpr const char* kColorTableColorColumn = "color";
inline constexpr const char* kColorTableEffectColumn = "effect";
inline constexpr const char* kColorTableChangedAction = "onTableColorChanged:";
inline constexpr int kColorTableSwatchWidth = 125;
inline constexpr int kColorTableSwatchHeight = 25;
inline constexpr double kColorTableSmallColumnWidth = 30;

// The thread chooser the table opens; the pickers library installs the real one.
class IQorThreadChooser {
public:
    virtual ~IQorThreadChooser() = default;
    virtual void setInitialThread(const QorSoftware::optional<QorSoftware::Qh4::CEmbThread>& thread) = 0;
    virtual QorSoftware::optional<QorSoftware::Qh4::CEmbThread> selectedThread() const = 0;
    // The window shown as the sheet, the chooser its content.
    virtual std::shared_ptr<QorPlatform::AppKit::Window> sheetWindow() = 0;
};
using QorThreadChooserFactory = std::function<std::shared_ptr<IQorThreadChooser>(bool withEffects, bool isMetric)>;
// Null until installed; without one a click opens nothing.
void SetQorThreadChooserFactory(QorThreadChooserFactory factory);
// The icon of a thread's colour effect; null for none. Null until installed.
using QorEffectIconForThread = std::function<std::shared_ptr<QorPlatform::Graphics::Image>(const QorSoftware::Qh4::CEmbThread&)>;
void SetQorEffectIconForThread(QorEffectIconForThread icon);

class __attribute__((visibility("default"))) QorColorTableView : public QorPlatform::AppKit::TableView,
                                                                 public QorPlatform::AppKit::TableViewDataSource,
                                                                 public QorPlatform::AppKit::TableViewDelegate,
                                                                 public QorPlatform::AppKit::ToolTipOwner {
    QOR_OBJECT(QorColorTableView, QorPlatform::AppKit::TableView)
public:
    using CEmbThread = QorSoftware::Qh4::CEmbThread;
    static void Describe(QorPlatform::Foundation::ClassBuilder<QorColorTableView>& c);

    explicit QorColorTableView(QorPlatform::Foundation::Rect frame = {});
    void initialize();
    // Columns, target and action taken over; the target given before becomes the
    // receiver of the colour-changed action.
    void awakeFromNib();
    void AwakeFromLayout() override { awakeFromNib(); }

    void setColors(const std::vector<CEmbThread>* colors);
    const std::vector<CEmbThread>* colors() const { return &m_colors; }
    uint64_t numberOfRows() const { return m_colors.size(); }
    void reloadData();
    void onRowClicked(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);

    bool isMetric() const { return m_isMetric; }
    void setIsMetric(bool on) { m_isMetric = on; }
    bool showEffects() const { return m_showEffects; }
    void setShowEffects(bool on) { m_showEffects = on; }
    int64_t lastModifiedColorIndex() const { return m_lastModifiedColorIndex; }
    void setLastModifiedColorIndex(int64_t index) { m_lastModifiedColorIndex = index; }
    // Rows whose tool-tip area is registered since the last reload.
    std::size_t registeredToolTipCount() const { return m_toolTips.size(); }

    // Data source, delegate and tool-tip owner of its own.
    using TableView::NumberOfRows;
    uint64_t NumberOfRows(QorPlatform::AppKit::TableView&) override { return numberOfRows(); }
    QorPlatform::Foundation::Value ObjectValueFor(QorPlatform::AppKit::TableView&, QorPlatform::AppKit::TableColumn& column,
                                                  uint64_t row) override;
    void PreparedCellAtColumn(QorPlatform::AppKit::TableView&, QorPlatform::AppKit::TableColumn& column, uint64_t row,
                              QorPlatform::Foundation::Value& value) override;
    std::string StringForToolTip(QorPlatform::AppKit::View& view, int64_t tag, QorPlatform::Foundation::Point point,
                                 const QorPlatform::Foundation::Value& userData) override;

    // A satin swatch of the thread, 125 x 25; null when it cannot be drawn.
    static std::shared_ptr<QorPlatform::Graphics::Image> SwatchImage(const CEmbThread& thread);

private:
    void SheetEnded(long response);

    std::recursive_mutex m_lock;
    std::vector<CEmbThread> m_colors;
    std::weak_ptr<QorPlatform::Foundation::Object> m_colorSelectionTarget;
    std::map<uint64_t, int64_t> m_toolTips; // row -> tool-tip tag
    std::atomic<bool> m_isMetric{true};
    std::atomic<bool> m_showEffects{true};
    std::atomic<int64_t> m_lastModifiedColorIndex{0};
    bool m_awoken = false;
    std::shared_ptr<IQorThreadChooser> m_chooser;
    std::shared_ptr<QorPlatform::AppKit::Window> m_sheet; // kept until the sheet ends
};
