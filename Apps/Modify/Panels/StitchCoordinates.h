#pragma once
// The stitch coordinates window: the visible stitches of the main window's active
// design, one row each (number, colour, X, Y, length, command), absolute or as steps
// from the previous stitch; typing a new X or Y moves that stitch in the document.
#include "GeometryDrawing/MeasurementFormat.h"
#include "Platform/AppKit/Controllers.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace QorPlatform::AppKit {
class TableView;
}

namespace Modify {

class Document;
class StitchCoordinates;

inline constexpr const char* kStitchCoordinatesLayout = "StitchCoordinates";
// A burst of colour, visibility or range changes rebuilds the table once, this long
// after the last one.
inline constexpr double kStitchCoordinatesRebuildDelay = 0.05;

// One row of the table. A row made from its values formats its texts when first asked
// (the table asks only for the rows it shows); typing a new X or Y goes to the window
// that made it.
class Stitch : public QorPlatform::Foundation::Object {
    QOR_OBJECT(Modify::Stitch, QorPlatform::Foundation::Object)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<Stitch>& c);
    Stitch() = default;
    Stitch(uint32_t index, uint32_t colour, std::string x, std::string y, std::string length, std::string command);
    // Millimetres, shown through `format`.
    Stitch(uint32_t index, uint32_t colour, float xMm, float yMm, float lengthMm,
           QorSoftware::EmbroideryEditing::MmFormatterType format, std::string command);
    uint32_t index() const { return m_index; }
    uint32_t colour() const { return m_colour; }
    const std::string& xCoordinate() const { return Text(m_x, 1, m_xMm); }
    void setXCoordinate(std::string x);
    const std::string& yCoordinate() const { return Text(m_y, 2, m_yMm); }
    void setYCoordinate(std::string y);
    const std::string& length() const { return Text(m_length, 4, m_lengthMm); }
    const std::string& command() const { return m_command; }

private:
    friend class StitchCoordinates;
    const std::string& Text(std::string& text, uint8_t bit, float mm) const;
    void Edited();

    uint32_t m_index = 0, m_colour = 0;
    float m_xMm = 0, m_yMm = 0, m_lengthMm = 0;
    QorSoftware::EmbroideryEditing::MmFormatterType m_format{};
    mutable uint8_t m_pending = 0; // texts not formatted yet: 1 x, 2 y, 4 length
    mutable std::string m_x, m_y, m_length;
    std::string m_command;
    std::weak_ptr<StitchCoordinates> m_owner;
    uint64_t m_generation = 0;
};

class StitchCoordinates : public QorPlatform::AppKit::WindowController {
    QOR_OBJECT(Modify::StitchCoordinates, QorPlatform::AppKit::WindowController)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<StitchCoordinates>& c);
    StitchCoordinates();
    ~StitchCoordinates() override;
    static std::shared_ptr<StitchCoordinates> Make();

    const std::vector<std::shared_ptr<Stitch>>& stitches() const { return m_stitches; }
    void setStitches(std::vector<std::shared_ptr<Stitch>> stitches);
    bool absolutePoints() const { return m_absolutePoints; }
    void setAbsolutePoints(bool on);
    std::shared_ptr<Modify::Document> currentDoc() const { return m_currentDoc.lock(); }
    std::shared_ptr<QorPlatform::AppKit::TableView> table() const { return m_table.lock(); }

    void awakeFromNib();
    void windowWillClose();
    void windowChanged(const QorPlatform::Foundation::Notification& note);
    void bumpForDocumentChange(const QorPlatform::Foundation::Notification& note);
    void respondToNewDocument(const std::shared_ptr<Modify::Document>& document);
    void scheduleSetupDesigns();
    void setupDesigns();
    // The rows as setupDesigns makes them, every text formatted at once (the check of the
    // rows above, which format when asked).
    std::vector<std::shared_ptr<Stitch>> formattedRowsPlain() const;
    static bool isMetric();
    void changeAbsolute() { setupDesigns(); }

    void BuildWindow(QorPlatform::AppKit::LayoutContext& context);
    void WindowDidLoad() override;

private:
    friend class Stitch;
    void RowEdited(const std::shared_ptr<Stitch>& row);
    template <class MakeRow> std::vector<std::shared_ptr<Stitch>> MakeRows(MakeRow&& make) const;

    std::vector<std::shared_ptr<Stitch>> m_stitches;
    // Rows report edits while their set or the one after it is shown: the edit that
    // caused a rebuild may still be reporting.
    uint64_t m_generation = 0;
    std::vector<QorPlatform::Foundation::NotificationCenter::Token> m_tokens;
    std::weak_ptr<Modify::Document> m_currentDoc;
    std::weak_ptr<QorPlatform::AppKit::TableView> m_table;
    bool m_absolutePoints = true;
};

void RegisterStitchCoordinatesLayout();

} // namespace Modify
