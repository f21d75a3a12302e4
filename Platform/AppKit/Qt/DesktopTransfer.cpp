// The desktop's clipboard and drag and drop for the model's pasteboards and dragging
// sessions.
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Dragging.h"
#include "Platform/AppKit/Pasteboard.h"
#include "Platform/AppKit/Qt/QtApplication.h"
#include "Platform/AppKit/Qt/QtBackend.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/ExceptionReport.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Graphics/Image.h"

#include <QClipboard>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QPixmap>
#include <QPointer>

namespace QorPlatform::AppKit::QtBackend {

namespace {

// Carries data both ways between the model's pasteboards and Qt's clipboard and drags. Outgoing
// contents are wrapped in ModelMimeData, which reads the pasteboard on request; incoming ones are
// wrapped in DesktopContents, which the model reads as foreign contents. ClipboardMirror listens
// on both sides and keeps its own exports from coming back as imports. Drag events on a
// WindowSurface go through SessionFor to either the model's own running drag or a foreign session,
// and the operation it answers is translated to a Qt drop action. This record describes the latest
// outgoing drag.
DesktopDragRecord g_lastDrag;

// The model's pasteboard as the desktop sees it: formats from the table, data asked of
// the pasteboard (and so of a lazy owner) only when the desktop asks, and only while
// the pasteboard still holds the contents this was made for.
class ModelMimeData final : public QMimeData {
public:
    explicit ModelMimeData(std::shared_ptr<Pasteboard> pasteboard)
        : m_pasteboard(std::move(pasteboard)), m_changeCount(m_pasteboard->ChangeCount())
    {
    }
    QStringList formats() const override
    {
        QStringList out;
        if (Current())
            for (const std::string& mime : m_pasteboard->DesktopMimeTypes())
                out << QString::fromStdString(mime);
        return out;
    }
    // Goes through formats(), so an outdated object denies every format as well.
    bool hasFormat(const QString& mime) const override { return formats().contains(mime); }

protected:
    QVariant retrieveData(const QString& mime, QMetaType type) const override
    {
        if (!Current())
            return {};
        // Stays empty unless the assignment inside the guarded call completes, so a failed read
        // and a format without data both answer with an invalid variant.
        std::optional<std::vector<uint8_t>> data;
        Foundation::RunGuarded("clipboard data", [&] { data = m_pasteboard->DesktopDataForMimeType(mime.toStdString()); });
        if (!data)
            return {};
        // This constructor copies the bytes, which the returned variant needs since the vector
        // ends with this call.
        QByteArray bytes(reinterpret_cast<const char*>(data->data()), qsizetype(data->size()));
        // A request for a string gets the bytes decoded as UTF-8; other requests get the raw
        // bytes.
        if (type.id() == QMetaType::QString)
            return QString::fromUtf8(bytes);
        return bytes;
    }

private:
    // Foreign contents are refused too: offering them back would present the desktop's own data as
    // the model's.
    bool Current() const { return m_pasteboard->ChangeCount() == m_changeCount && !m_pasteboard->HoldsForeignContents(); }
    std::shared_ptr<Pasteboard> m_pasteboard;
    int64_t m_changeCount;
};

// Desktop data by MIME type: the clipboard's current contents, or a drag's (valid only
// while its events last; rebound on each).
class DesktopContents final : public ForeignContents {
public:
    explicit DesktopContents(const QMimeData* data = nullptr) : m_data(data) {}
    void Rebind(const QMimeData* data) { m_data = data; }
    std::vector<std::string> MimeTypes() const override
    {
        std::vector<std::string> out;
        if (const QMimeData* d = Data())
            for (const QString& f : d->formats())
                out.push_back(f.toStdString());
        return out;
    }
    std::size_t SizeOfMimeType(const std::string& mime) override
    {
        const QMimeData* d = Data();
        // The size is found by fetching the whole data, so asking for it can cost as much as
        // reading it.
        return d ? std::size_t(d->data(QString::fromStdString(mime)).size()) : 0;
    }
    std::optional<std::vector<uint8_t>> DataForMimeType(const std::string& mime) override
    {
        const QMimeData* d = Data();
        // Tells a missing format (nullopt) from a present but empty one (an empty vector).
        if (!d || !d->hasFormat(QString::fromStdString(mime)))
            return std::nullopt;
        const QByteArray bytes = d->data(QString::fromStdString(mime));
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    }

private:
    const QMimeData* Data() const
    {
        // A drag's data comes first. The clipboard's is looked up anew on each call, because Qt
        // may replace that object whenever the clipboard changes.
        if (m_data)
            return m_data.data();
        return m_clipboard ? QGuiApplication::clipboard()->mimeData() : nullptr;
    }
    // Clears itself when Qt destroys the drag's data; a drag's contents then read as empty, since
    // m_clipboard is false for them.
    QPointer<const QMimeData> m_data;

public:
    bool m_clipboard = false;
};

// Remembers the foreign drag between events. The contents object is the one given to the session,
// so rebinding it here changes what the session reads; the weak pointer doesn't prolong the
// session.
struct ForeignDrag {
    std::weak_ptr<DraggingSession> session;
    std::shared_ptr<DesktopContents> contents;
};
ForeignDrag& CurrentForeignDrag()
{
    static ForeignDrag drag;
    return drag;
}

// The session a desktop drag over a surface belongs to: the model's own desktop drag,
// else the one from another program (begun at its first event, whatever it was).
std::shared_ptr<DraggingSession> SessionFor(const QMimeData* data, Qt::DropActions possible)
{
    auto current = DraggingSession::Current();
    // The model's own drag comes back through the same surface events. Returning its session keeps
    // it from being taken for another program's.
    if (current && current->IsRunByBackend())
        return current;
    auto& foreign = CurrentForeignDrag();
    // The same foreign drag goes on, but each Qt event may bring a different data object, so the
    // contents are rebound before use.
    if (current && current == foreign.session.lock()) {
        foreign.contents->Rebind(data);
        return current;
    }
    foreign.contents = std::make_shared<DesktopContents>(data);
    auto session = DraggingSession::BeginForeign(foreign.contents, OperationsForDropActions(unsigned(possible.toInt())));
    foreign.session = session;
    return session;
}

unsigned Moved(WindowSurface& surface, QDropEvent* e)
{
    auto window = surface.ModelWindow();
    if (!window)
        return kDragOperationNone;
    auto session = SessionFor(e->mimeData(), e->possibleActions());
    // Remains none if the guarded call fails, which the callers turn into a refusal.
    unsigned operation = kDragOperationNone;
    Foundation::RunGuarded("drag", [&] {
        operation = session->MovedTo(window, surface.ToModel(e->position()), TranslateModifiers(unsigned(e->modifiers())));
    });
    if (auto* s = Session::Current())
        s->Wake();
    return operation;
}

void Answer(QDropEvent* e, unsigned operation)
{
    const unsigned action = DropActionForOperation(operation);
    if (action == 0) {
        e->setDropAction(Qt::IgnoreAction);
        e->ignore();
        return;
    }
    e->setDropAction(Qt::DropAction(action));
    e->accept();
}

} // namespace

// Qt has fewer actions than the model has operations, so several fold into one: copy and generic
// become CopyAction; move, private and delete become MoveAction.
unsigned DropActionsForOperations(unsigned mask)
{
    unsigned actions = 0;
    if (mask & (kDragOperationCopy | kDragOperationGeneric))
        actions |= Qt::CopyAction;
    if (mask & (kDragOperationMove | kDragOperationPrivate | kDragOperationDelete))
        actions |= Qt::MoveAction;
    if (mask & kDragOperationLink)
        actions |= Qt::LinkAction;
    return actions;
}

// Widens each action to every operation that folds into it, so a round trip can gain bits: generic
// alone becomes CopyAction and returns as copy plus generic. Callers that need the source's real
// limits must mask the result, as RunDraggingSession does.
unsigned OperationsForDropActions(unsigned actions)
{
    unsigned mask = kDragOperationNone;
    if (actions & Qt::CopyAction)
        mask |= kDragOperationCopy | kDragOperationGeneric;
    if (actions & Qt::MoveAction)
        mask |= kDragOperationMove | kDragOperationPrivate | kDragOperationDelete;
    if (actions & Qt::LinkAction)
        mask |= kDragOperationLink;
    return mask;
}

// Picks a single action by priority: move, then copy or generic, then link, then private or
// delete. A mask of copy and move thus gives MoveAction, and an empty one gives IgnoreAction.
unsigned DropActionForOperation(unsigned operation)
{
    if (operation & kDragOperationMove)
        return Qt::MoveAction;
    if (operation & (kDragOperationCopy | kDragOperationGeneric))
        return Qt::CopyAction;
    if (operation & kDragOperationLink)
        return Qt::LinkAction;
    if (operation & (kDragOperationPrivate | kDragOperationDelete))
        return Qt::MoveAction;
    return Qt::IgnoreAction;
}

const DesktopDragRecord& LastDesktopDrag() { return g_lastDrag; }

std::optional<std::vector<uint8_t>> DesktopClipboardData(const std::string& mime)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    const QString name = QString::fromStdString(mime);
    if (!data || !data->hasFormat(name))
        return std::nullopt;
    const QByteArray bytes = data->data(name);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

void SetDesktopClipboard(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& formats)
{
    // Not deleted here: the clipboard takes ownership in setMimeData.
    auto* data = new QMimeData;
    for (const auto& [mime, bytes] : formats)
        data->setData(QString::fromStdString(mime), QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
    QGuiApplication::clipboard()->setMimeData(data);
}

// ---- The clipboard ----

ClipboardMirror::ClipboardMirror()
{
    // The lambda captures this, so the destructor must disconnect it; the same goes for the
    // pasteboard's change handler.
    m_connection = QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, [this] { DesktopChanged(); });
    Pasteboard::General().SetChangeHandler([this](Pasteboard&) { ModelChanged(); });
    // What another program copied before this one started.
    if (const QMimeData* data = QGuiApplication::clipboard()->mimeData(); data && !data->formats().isEmpty())
        DesktopChanged();
}

ClipboardMirror::~ClipboardMirror()
{
    Pasteboard::General().SetChangeHandler(nullptr);
    QObject::disconnect(m_connection);
}

void ClipboardMirror::ModelChanged()
{
    // Setting the clipboard can emit dataChanged before setMimeData returns. The flag makes
    // DesktopChanged ignore that signal, which would otherwise import the export just made.
    m_exporting = true;
    auto general = Pasteboard::WithName(kGeneralPasteboardName);
    QGuiApplication::clipboard()->setMimeData(new ModelMimeData(general));
    m_exporting = false;
}

void ClipboardMirror::DesktopChanged()
{
    // The cast covers signals that arrive after the flag is cleared: while the clipboard still
    // holds our own ModelMimeData there is nothing to import.
    if (m_exporting || dynamic_cast<const ModelMimeData*>(QGuiApplication::clipboard()->mimeData()))
        return;
    auto contents = std::make_shared<DesktopContents>();
    // Leaves the data pointer null and reads the live clipboard instead, so nothing is fetched
    // from the other program until the model asks.
    contents->m_clipboard = true;
    Pasteboard::General().TakeForeignContents(contents);
}

// ---- Drags ----

bool DesktopBackend::RunDraggingSession(DraggingSession& session)
{
    // The drag starts from the surface of the current event's window. Without an event, window or
    // surface, false is returned before anything is recorded or the session touched.
    const Event* event = Application::Shared()->CurrentEvent();
    auto window = event ? event->window.lock() : nullptr;
    WindowSurface* surface = window ? SurfaceFor(*window) : nullptr;
    if (!surface)
        return false;
    // Keeps the session alive through exec, which handles events and may lead to the other owners
    // letting it go.
    auto keep = std::static_pointer_cast<DraggingSession>(session.shared_from_this());
    // Qt may delete the drag object itself, so the pointer is checked again after exec.
    QPointer<QDrag> drag = new QDrag(surface);
    auto* data = new ModelMimeData(session.DraggingPasteboard());
    drag->setMimeData(data);
    g_lastDrag = {};
    for (const QString& f : data->formats())
        g_lastDrag.formats.push_back(f.toStdString());
    for (const DraggingItem& item : session.Items()) {
        if (!item.image)
            continue;
        const QImage image = ToolkitImage(*item.image);
        if (image.isNull())
            break;
        drag->setPixmap(QPixmap::fromImage(image));
        // The pointer's place in the image, from its top left.
        const double height = item.image->Size().height;
        // The offset's y goes upward from the image's bottom, while Qt measures the hot spot down
        // from the top. An offset of (-10, -20) with a height of 32 gives the hot spot (10, 12).
        const QPoint hot(int(std::lround(-session.ImageOffset().x)), int(std::lround(session.ImageOffset().y + height)));
        drag->setHotSpot(hot);
        g_lastDrag.hasPixmap = true;
        g_lastDrag.hotSpotX = hot.x();
        g_lastDrag.hotSpotY = hot.y();
        break;
    }
    // Both masks are offered because the drop may land inside or outside the program, which isn't
    // known yet.
    const unsigned actions = DropActionsForOperations(session.SourceMask(DraggingContext::OutsideApplication) |
                                                      session.SourceMask(DraggingContext::WithinApplication));
    g_lastDrag.supportedActions = actions;
    ++g_lastDrag.runs;
    // Blocks until the drag ends, with the surfaces' drag events handled meanwhile. If the source
    // allows nothing, no drag runs and the session ends below with no operation.
    const Qt::DropAction result = actions ? drag->exec(Qt::DropActions(int(actions))) : Qt::IgnoreAction;
    if (drag)
        drag->deleteLater();
    // A drop on one of our surfaces ended the session already; elsewhere the desktop's
    // answer stands.
    if (!session.HasEnded()) {
        // Limits the widened answer to what the source allows outside. MoveAction widens to move,
        // private and delete; if the source allows just delete there, delete is reported. With
        // several left, the first in the loop's order wins.
        const unsigned chosen = OperationsForDropActions(unsigned(result)) & session.SourceMask(DraggingContext::OutsideApplication);
        unsigned operation = kDragOperationNone;
        for (unsigned o : {kDragOperationMove, kDragOperationCopy, kDragOperationLink, kDragOperationGeneric,
                           kDragOperationPrivate, kDragOperationDelete})
            if (chosen & o) {
                operation = o;
                break;
            }
        session.EndedByBackend(operation);
    }
    return true;
}

void WindowSurface::dragEnterEvent(QDragEnterEvent* e)
{
    // Accepted always, so that the moves and the drop come here; each move answers.
    const unsigned operation = Moved(*this, e);
    e->setDropAction(Qt::DropAction(DropActionForOperation(operation)));
    e->accept();
}

void WindowSurface::dragMoveEvent(QDragMoveEvent* e) { Answer(e, Moved(*this, e)); }

void WindowSurface::dragLeaveEvent(QDragLeaveEvent*)
{
    auto session = DraggingSession::Current();
    auto window = ModelWindow();
    if (!session || !window)
        return;
    Foundation::RunGuarded("drag", [&] {
        // The model's own session merely leaves this window and stays current, as the pointer may
        // enter another of its surfaces.
        session->ExitedWindow(*window);
        // A drag from another program that left has ended for us; it begins anew on the
        // next enter.
        if (session->IsForeign())
            session->Cancel();
    });
}

void WindowSurface::dropEvent(QDropEvent* e)
{
    auto window = ModelWindow();
    if (!window)
        return e->ignore();
    // The move before the drop enters the destination when no enter came.
    Moved(*this, e);
    // Finds the session the move above used or began, instead of starting a second one.
    auto session = SessionFor(e->mimeData(), e->possibleActions());
    unsigned operation = kDragOperationNone;
    Foundation::RunGuarded("drop", [&] { operation = session->Drop(); });
    Answer(e, operation);
    if (auto* s = Session::Current())
        s->Wake();
}

} // namespace QorPlatform::AppKit::QtBackend
