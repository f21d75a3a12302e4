/*
 * Shows the stitches of the document in front as an editable table. Window and document
 * notifications lead to setupDesigns, at once or after a short delay, which walks the design's
 * stitches, makes a row for each visible one and publishes the new list to the bound table. An
 * edited coordinate takes the opposite path: the row's setter reports to the controller, which
 * parses both texts and asks the document to move the stitch. Each rebuild has a generation
 * number, so rows that were replaced long ago can no longer change the document.
 */
#include "Apps/Modify/Panels/StitchCoordinates.h"

#include "Apps/Modify/Doc/Document.h"
#include "Apps/Modify/SharedData.h"
#include "GeometryDrawing/MeasurementFormat.h"
#include "Maths/LinePrimitives.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Bindings.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/DocumentController.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/TableView.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/RunLoop.h"
#include "SkeinhubUI1/Core/DocumentBump.h"
#include "SkeinhubUI1/Core/MeasurementEditHelper.h"
#include "StEdCommon/Algorithms/StitchPositions.h"

#include <cmath>

namespace Modify {

using namespace QorPlatform;
using namespace QorSoftware;
using Foundation::MakeRect;
using Foundation::Value;

// ---- rows

void Stitch::Describe(Foundation::ClassBuilder<Stitch>& c)
{
    // Only the two coordinates have setters, which matches the columns that BuildWindow marks as
    // editable.
    c.Property("index", &Stitch::index)
        .Property("colour", &Stitch::colour)
        .Property("xCoordinate", &Stitch::xCoordinate, &Stitch::setXCoordinate)
        .Property("yCoordinate", &Stitch::yCoordinate, &Stitch::setYCoordinate)
        .Property("length", &Stitch::length)
        .Property("command", &Stitch::command);
}

Stitch::Stitch(uint32_t index, uint32_t colour, std::string x, std::string y, std::string length, std::string command)
    : m_index(index), m_colour(colour), m_x(std::move(x)), m_y(std::move(y)), m_length(std::move(length)),
      m_command(std::move(command))
{
}

// Keeps the numbers and puts off making their texts: 7 sets three bits, one per text still to be
// formatted. Long designs then pay only for the rows that are actually read.
Stitch::Stitch(uint32_t index, uint32_t colour, float xMm, float yMm, float lengthMm,
               EmbroideryEditing::MmFormatterType format, std::string command)
    : m_index(index), m_colour(colour), m_xMm(xMm), m_yMm(yMm), m_lengthMm(lengthMm), m_format(format), m_pending(7),
      m_command(std::move(command))
{
}

// Formats on first request and clears the bit, so later calls return the kept text. With 7
// pending, asking for bit 2 leaves 5.
const std::string& Stitch::Text(std::string& text, uint8_t bit, float mm) const
{
    if (m_pending & bit) {
        text = EmbroideryEditing::QorMeasurementGetValueString(mm, m_format, false);
        m_pending &= uint8_t(~bit);
    }
    return text;
}

void Stitch::setXCoordinate(std::string x)
{
    // The bit is cleared before the new text goes in; otherwise the next read would format the old
    // number over what was typed.
    m_pending &= uint8_t(~1);
    Foundation::SetObserved(*this, "xCoordinate", m_x, std::move(x));
    // Comes after the text is stored, because RowEdited reads the coordinates back from the row.
    Edited();
}

void Stitch::setYCoordinate(std::string y)
{
    m_pending &= uint8_t(~2);
    Foundation::SetObserved(*this, "yCoordinate", m_y, std::move(y));
    Edited();
}

// Accepts rows of the current generation and the one before it. With the owner at 5, a row from 4
// or 5 is reported and one from 3 is ignored, so an edit still open during a single rebuild is not
// lost. A row without a living owner reports nothing.
void Stitch::Edited()
{
    auto owner = m_owner.lock();
    if (owner && m_generation + 1 >= owner->m_generation)
        owner->RowEdited(std::static_pointer_cast<Stitch>(shared_from_this()));
}

// ---- the controller

void StitchCoordinates::Describe(Foundation::ClassBuilder<StitchCoordinates>& c)
{
    c.Property("stitches",
               [](const StitchCoordinates& sc) {
                   // A new array on each read, but its entries are the controller's own row
                   // objects, so edits in the table reach them directly.
                   Foundation::ValueArray rows;
                   rows.reserve(sc.m_stitches.size());
                   for (const auto& s : sc.m_stitches)
                       rows.push_back(Value(std::static_pointer_cast<Foundation::Object>(s)));
                   return Value(std::move(rows));
               })
        .Property("absolutePoints", &StitchCoordinates::absolutePoints, &StitchCoordinates::setAbsolutePoints)
        .Action("changeAbsolute:", [](StitchCoordinates& sc, const std::shared_ptr<Foundation::Object>&) { sc.changeAbsolute(); })
        .Method("setupDesigns", [](StitchCoordinates& sc, const Value&) { sc.setupDesigns(); })
        .Method("windowWillClose:", [](StitchCoordinates& sc, const Value&) { sc.windowWillClose(); })
        .Method("windowWillReturnUndoManager:", [](StitchCoordinates& sc, const Value& window) -> Value {
            // Undo here undoes the shown document's edits.
            if (auto doc = sc.currentDoc())
                return Value(std::static_pointer_cast<Foundation::Object>(doc->GetUndoManager()));
            (void)window;
            return Value();
        });
}

StitchCoordinates::StitchCoordinates() : WindowController(kStitchCoordinatesLayout) {}

StitchCoordinates::~StitchCoordinates()
{
    m_tokens.clear();
}

// The layout is registered before the controller is made, since the constructor refers to it by
// name.
std::shared_ptr<StitchCoordinates> StitchCoordinates::Make()
{
    RegisterStitchCoordinatesLayout();
    return Foundation::Make<StitchCoordinates>();
}

// An unchanged value is not announced. The rows are not rebuilt here, so a caller that wants new
// coordinates has to see to that as well.
void StitchCoordinates::setAbsolutePoints(bool on)
{
    if (on != m_absolutePoints)
        Foundation::SetObserved(*this, "absolutePoints", m_absolutePoints, on);
}

bool StitchCoordinates::isMetric() { return SharedData::configureSettings().IsMetricAsBool(); }

void StitchCoordinates::BuildWindow(AppKit::LayoutContext& context)
{
    auto self = std::static_pointer_cast<StitchCoordinates>(shared_from_this());
    // A panel: it becomes key, never main, so the document window stays the one shown.
    auto window = Foundation::Make<AppKit::Panel>(MakeRect(0, 0, 520, 420));
    window->SetTitle("Stitch Coordinates");
    auto content = window->ContentView();
    auto scroll = Foundation::Make<AppKit::ScrollView>(MakeRect(0, 40, 520, 380));
    scroll->SetHasVerticalScroller(true);
    scroll->SetAutoresizingMask(AppKit::kViewWidthSizable | AppKit::kViewHeightSizable);
    auto table = Foundation::Make<AppKit::TableView>(MakeRect(0, 0, 520, 380));
    table->SetIdentifier("stitch-coordinates-table");
    struct ColumnSpec {
        const char* key;
        const char* title;
        double width;
        bool editable;
    };
    // The key is the column's identifier and also the path read from each row, so it has to match
    // a property of Stitch. The widths add up to 520, the width of the table.
    for (const ColumnSpec& spec : {ColumnSpec{"index", "Stitch", 70, false}, ColumnSpec{"colour", "Color", 60, false},
                                   ColumnSpec{"xCoordinate", "X", 90, true}, ColumnSpec{"yCoordinate", "Y", 90, true},
                                   ColumnSpec{"length", "Length", 80, false}, ColumnSpec{"command", "Command", 130, false}}) {
        auto column = Foundation::Make<AppKit::TableColumn>(spec.key);
        column->SetTitle(spec.title);
        column->SetWidth(spec.width);
        column->SetEditable(spec.editable);
        column->SetValueKeyPath(spec.key);
        table->AddTableColumn(column);
    }
    scroll->SetDocumentView(table);
    content->AddSubview(scroll);
    auto absolute = Foundation::Make<AppKit::Button>(MakeRect(12, 10, 240, 22));
    absolute->SetButtonType(AppKit::ButtonType::Switch);
    absolute->SetTitle("Absolute coordinates");
    absolute->SetIdentifier("stitch-coordinates-absolute");
    absolute->SetTarget(self);
    absolute->SetAction(Foundation::Sel("changeAbsolute:"));
    content->AddSubview(absolute);
    // The controller keeps the window and its table alive, so the bindings hold the controller
    // weakly to avoid a circle of owners.
    AppKit::Bind(table, "content", self, "stitches", {}, AppKit::ObservedHold::Weak);
    AppKit::Bind(absolute, "value", self, "absolutePoints", {}, AppKit::ObservedHold::Weak);
    m_table = table;
    context.Connect("window", window);
}

void StitchCoordinates::WindowDidLoad()
{
    if (auto window = GetWindow())
        window->SetDelegate(shared_from_this());
    awakeFromNib();
}

// Subscribes to the notifications and then loads the current document. Each call adds further
// observers, so it should run once per window.
void StitchCoordinates::awakeFromNib()
{
    // The observers hold the controller weakly, so a subscription neither keeps it alive nor calls
    // into one that is gone.
    std::weak_ptr<StitchCoordinates> weak = std::static_pointer_cast<StitchCoordinates>(shared_from_this());
    auto& centre = Foundation::NotificationCenter::Default();
    for (const char* name : {AppKit::kWindowDidBecomeMainNotification, AppKit::kWindowDidResignMainNotification})
        m_tokens.push_back(centre.AddObserver(name, nullptr, [weak](const Foundation::Notification& note) {
            if (auto sc = weak.lock())
                sc->windowChanged(note);
        }));
    m_tokens.push_back(centre.AddObserver(ObjC::kDocBumpedNotification, nullptr, [weak](const Foundation::Notification& note) {
        if (auto sc = weak.lock())
            sc->bumpForDocumentChange(note);
    }));
    // A document may already be in front when this window opens, and no notification will come for
    // it. Without one the table starts empty.
    auto current = AppKit::DocumentController::Shared() ? AppKit::DocumentController::Shared()->CurrentDocument() : nullptr;
    respondToNewDocument(std::dynamic_pointer_cast<Modify::Document>(current));
}

// Lets go of the document and leaves an empty list.
void StitchCoordinates::windowWillClose() { respondToNewDocument(nullptr); }

// Works out which document is now in front. A window resigning main leaves doc null and so clears
// the table, until another document window becomes main.
void StitchCoordinates::windowChanged(const Foundation::Notification& note)
{
    std::shared_ptr<Modify::Document> doc;
    if (note.name == AppKit::kWindowDidBecomeMainNotification)
        if (auto window = std::dynamic_pointer_cast<AppKit::Window>(note.object))
            if (auto wc = window->GetWindowController())
                doc = std::dynamic_pointer_cast<Modify::Document>(wc->Document());
    // Its own window becoming main leaves the table as it is.
    if (note.name == AppKit::kWindowDidBecomeMainNotification && !doc)
        if (auto window = std::dynamic_pointer_cast<AppKit::Window>(note.object); window && IsWindowLoaded() && window == GetWindow())
            return;
    // The same document coming forward again keeps its rows and saves a rebuild.
    if (doc != currentDoc())
        respondToNewDocument(doc);
}

void StitchCoordinates::bumpForDocumentChange(const Foundation::Notification& note)
{
    // The observer hears changes from every document, so those not shown here are dropped.
    auto doc = currentDoc();
    if (!doc || note.object.get() != doc.get())
        return;
    const auto flags = ObjC::ChangedFlagsFromDocBumped(note);
    // Changed stitches or designs rebuild at once, because the row numbers may no longer fit. A
    // notification without flags is treated the same way, as the change is unknown. Changes to
    // colour or visibility can wait for the delayed rebuild.
    if (!flags || (*flags & (kChangedDesignList | kChangedStitches)))
        respondToNewDocument(doc);
    else if (*flags & (kChangedThreadColours | kChangedColourVisibility | kChangedVisibleRange))
        scheduleSetupDesigns();
}

void StitchCoordinates::respondToNewDocument(const std::shared_ptr<Modify::Document>& document)
{
    m_currentDoc = document;
    setupDesigns();
}

void StitchCoordinates::scheduleSetupDesigns()
{
    auto self = shared_from_this();
    // Dropping the waiting request first turns a burst of changes into one rebuild, counted from
    // the last change. The selector name has to stay the one declared in Describe.
    Foundation::CancelPreviousPerformRequests(self, Foundation::Sel("setupDesigns"), {});
    Foundation::PerformAfterDelay(self, Foundation::Sel("setupDesigns"), {}, kStitchCoordinatesRebuildDelay);
}

namespace {

std::string CommandTextOfStitch(const Qh4::CEmbStitch& stitch, const Qh4::IEmbSubDesign& design, uint32_t colour)
{
    switch (stitch.stitchType) {
    case Qh4::EmbStitchType::ColourChange: {
        // A colour index beyond the design's list still gets a plain label, so GetColour is never
        // asked for a colour that is not there.
        if (colour >= design.GetColourCount())
            return "Color";
        const auto thread = design.GetColour(colour);
        return "Color " + thread.manufacturerName + " " + thread.serialNumber;
    }
    case Qh4::EmbStitchType::Stop:
        return "Stop";
    case Qh4::EmbStitchType::Trim:
        return "Trim";
    case Qh4::EmbStitchType::Applique:
        // The two escaped bytes are the UTF-8 form of é.
        return "Appliqu\xC3\xA9";
    default:
        return {};
    }
}

} // namespace

// Walks the design once and lets the caller decide how a row is made, so both kinds of row share
// the same numbers. Without a document, an active entry, a reader or any stitch the result is
// empty.
template <class MakeRow> std::vector<std::shared_ptr<Stitch>> StitchCoordinates::MakeRows(MakeRow&& make) const
{
    std::vector<std::shared_ptr<Stitch>> rows;
    auto doc = currentDoc();
    auto entry = doc ? doc->EligibleActiveEntry() : nullptr;
    if (!entry)
        return rows;
    const auto& design = *entry->zudizoRuzodeDesign;
    const Qh4::IEmbSubDesign& sub = *design.subDesign;
    auto reader = sub.GetStitchReader();
    const bool absolute = m_absolutePoints;
    const auto formatter = EmbroideryEditing::QorMakeHiFormatter(isMetric());
    uint32_t s = 0, c = 0;
    if (!reader)
        return rows;
    StEdAlgorithms::GetStartPosition(*reader, s, c);
    if (reader->IsDone())
        return rows;
    // The first stitch is its own predecessor, so in relative mode it shows 0, 0 and a length of
    // 0.
    Qh4::CEmbStitch previous = reader->GetCurrentItem();
    for (; !reader->IsDone(); StEdAlgorithms::GetNextPosition(*reader, s, c)) {
        Qh4::CEmbStitch current = reader->GetCurrentItem();
        if (StEdAlgorithms::IsVisibleInDesign(design, s, c)) {
            // Positions are in tenths of a millimetre. With x going from 100 to 125 the row shows
            // 12.5 in absolute mode and 2.5 in relative mode.
            const double x = (double(current.pt.x) - (absolute ? 0.0 : double(previous.pt.x))) / 10.0;
            const double y = (double(current.pt.y) - (absolute ? 0.0 : double(previous.pt.y))) / 10.0;
            const double d = Maths::DistanceBetween2Points(previous.pt, current.pt);
            // Rounds to the nearest tenth of a millimetre, halves upward: a distance of 12.5 units
            // becomes 13 and shows as 1.3.
            const double length = (d > 0 ? std::floor(d + 0.5) : -std::floor(0.5 - d)) / 10.0;
            // Stitches and colours count from 1 for the reader; RowEdited takes the 1 off again.
            rows.push_back(make(s + 1, c + 1, float(x), float(y), float(length), formatter, CommandTextOfStitch(current, sub, c)));
        }
        // Moves on for hidden stitches too, so a relative offset is measured from the stitch
        // before it in the design and not from the row above.
        previous = std::move(current);
    }
    return rows;
}

// Makes rows that hold numbers and format them later, then hands them to setStitches, which
// replaces the old list.
void StitchCoordinates::setupDesigns()
{
    setStitches(MakeRows([](uint32_t index, uint32_t colour, float x, float y, float length,
                            EmbroideryEditing::MmFormatterType format, std::string command) {
        return Foundation::Make<Stitch>(index, colour, x, y, length, format, std::move(command));
    }));
}

// Formats each text right away and returns the rows without publishing them. They get no owner
// here, so editing one does not reach the document.
std::vector<std::shared_ptr<Stitch>> StitchCoordinates::formattedRowsPlain() const
{
    return MakeRows([](uint32_t index, uint32_t colour, float x, float y, float length,
                       EmbroideryEditing::MmFormatterType format, std::string command) {
        auto text = [format](float mm) { return EmbroideryEditing::QorMeasurementGetValueString(mm, format, false); };
        return Foundation::Make<Stitch>(index, colour, text(x), text(y), text(length), std::move(command));
    });
}

void StitchCoordinates::setStitches(std::vector<std::shared_ptr<Stitch>> stitches)
{
    // Raised before the rows are stamped, so the new ones carry the current number and the list
    // being replaced is exactly one behind.
    ++m_generation;
    std::weak_ptr<StitchCoordinates> weak = std::static_pointer_cast<StitchCoordinates>(shared_from_this());
    for (const auto& row : stitches) {
        // Weak, because the controller already owns the rows.
        row->m_owner = weak;
        row->m_generation = m_generation;
    }
    WillChangeValueForKey("stitches");
    m_stitches = std::move(stitches);
    DidChangeValueForKey("stitches");
}

// Turns an edited row into a change of the document. Both coordinates are parsed even if only one
// was typed, because the move needs the pair.
void StitchCoordinates::RowEdited(const std::shared_ptr<Stitch>& row)
{
    auto doc = currentDoc();
    // Index 0 would wrap round to a huge number once 1 is subtracted below.
    if (!doc || row->index() == 0)
        return;
    float x = 0, y = 0;
    // A text that is no measurement moves nothing and stays as typed; one without a
    // digit is none (the lenient reader would take "" or "abc" as 0).
    auto parse = [](const std::string& text, float& mm) {
        return text.find_first_of("0123456789") != std::string::npos && QorGetMeasurementValueFromString(text, isMetric(), &mm);
    };
    if (!parse(row->xCoordinate(), x) || !parse(row->yCoordinate(), y))
        return;
    // The mode is passed along so that the document reads the pair as the table shows it, as a
    // position or as an offset from the stitch before.
    doc->editStitchIndex(row->index() - 1, x, y, m_absolutePoints);
}

// Can be called repeatedly, as Make does for each controller; only the first call registers. The
// builder does nothing for an owner of another type.
void RegisterStitchCoordinatesLayout()
{
    if (AppKit::HasLayout(kStitchCoordinatesLayout))
        return;
    AppKit::RegisterLayout(kStitchCoordinatesLayout, [](AppKit::LayoutContext& context) {
        if (auto sc = std::dynamic_pointer_cast<StitchCoordinates>(context.Owner()))
            sc->BuildWindow(context);
    });
}

} // namespace Modify
