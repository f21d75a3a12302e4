#pragma once
// The stitch coordinates window: the visible stitches of the main window's active
// design, one row each (number, colour, X, Y, length, command), absolute or as steps
// from the previous stitch; typing a new X or Y moves that stitch in the document.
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

inline constexpr const char* kStitchCoordinatesLayout = "StitchCoordinates";
// A burst of colour, visibility or range changes rebuilds the table once, this long
// after the last one.
inline constexpr double kStitchCoordinatesRebuildDelay = 0.05;

// One row of the table.
class Stitch : public QorPlatform::Foundation::Object {
    QOR_OBJECT(Modify::Stitch, QorPlatform::Foundation::Object)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<Stitch>& c);
    Stitch() = default;
    Stitch(uint32_t index, uint32_t colour, std::string x, std::string y, std::string length, std::string command);
    uint32_t index() const { return m_index; }
    uint32_t colour() const { return m_colour; }
    const std::string& xCoordinate() const { return m_x; }
    void setXCoordinate(std::string x);
    const std::string& yCoordinate() const { return m_y; }
    void setYCoordinate(std::string y);
    const std::string& length() const { return m_length; }
    const std::string& command() const { return m_command; }

private:
    uint32_t m_index = 0, m_colour = 0;
    std::string m_x, m_y, m_length, m_command;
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
    static bool isMetric();
    void changeAbsolute() { setupDesigns(); }

    void BuildWindow(QorPlatform::AppKit::LayoutContext& context);
    void WindowDidLoad() override;

private:
    void RowEdited(const std::shared_ptr<Stitch>& row);

    std::vector<std::shared_ptr<Stitch>> m_stitches;
    std::vector<QorPlatform::Foundation::ObservationToken> m_rowTokens, m_retiredRowTokens;
    std::vector<QorPlatform::Foundation::NotificationCenter::Token> m_tokens;
    std::weak_ptr<Modify::Document> m_currentDoc;
    std::weak_ptr<QorPlatform::AppKit::TableView> m_table;
    bool m_absolutePoints = true;
};

void RegisterStitchCoordinatesLayout();

} // namespace Modify
