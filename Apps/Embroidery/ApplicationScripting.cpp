/*
 * Turns design bytes into new untitled documents and listens on the session bus for designs sent
 * from a machine. A notification's text goes to handleOpenSendFromMachine, which decodes it and
 * hands the bytes and hoop details to openDocumentWithVpXFileBytes. That opens an empty document,
 * reads the bytes into it and only then applies the hoop that ChooseHandedOverHoop picks. The
 * single observer sits in one process-wide state behind a mutex, which setup, shutdown and the
 * test query share.
 */
#include "Apps/Embroidery/ApplicationScripting.h"

#include "Apps/Embroidery/AppDocumentController.h"
#include "Apps/Embroidery/Documents/EmbroideryDocument.h"
#include "Apps/Embroidery/Panels/SharedData.h"
#include "Apps/Embroidery/Windows/EmbroideryWindowsController.h"
#include "Fundamentals/IPC/CopyDataIPC.h"
#include "Fundamentals/serializing/SendFromMachineIPCStore.h"
#include "Platform/Foundation/DistributedNotifications.h"

#include <cmath>
#include <mutex>
#include <unistd.h>

namespace QorSoftware::Studio {

using namespace QorPlatform;

namespace {

// The length is tested first, so the reads up to id[3] stay inside the string. With the short form
// "BC", "EBC5x" matches; "EBCX" fails on its fourth character and "EBC" on its length.
bool IsProductIdOfBrand(const std::string& id, const char* shortForm)
{
    // One capital letter, the brand's two letters, one digit, then anything.
    return id.size() >= 4 && id[0] >= 'A' && id[0] <= 'Z' && id.compare(1, 2, shortForm) == 0 && id[3] >= '0' &&
           id[3] <= '9';
}

// The hand-over's observer while it lives.
struct SendFromMachineObserverGuard {
    // Takes over an id that is already registered. Copying is deleted because a second copy would
    // remove the same observer again.
    explicit SendFromMachineObserverGuard(Foundation::DistributedObserverId observer) : id(observer) {}
    ~SendFromMachineObserverGuard() { Foundation::RemoveDistributedNotificationObserver(id); }
    SendFromMachineObserverGuard(const SendFromMachineObserverGuard&) = delete;
    SendFromMachineObserverGuard& operator=(const SendFromMachineObserverGuard&) = delete;
    Foundation::DistributedObserverId id;
};

struct ScriptingState {
    std::mutex mutex;
    // Non-null exactly while the hand-over is observed; read and written under the mutex.
    std::unique_ptr<SendFromMachineObserverGuard> guard;
};

ScriptingState& Scripting()
{
    static ScriptingState state;
    return state;
}

} // namespace

Skeinhub::EHoopBrandKind HoopKindForProductId(const std::optional<std::string>& productId)
{
    // A missing id, or one that fits neither brand, ends at the shared kind below.
    if (productId && !IsProductIdOfBrand(*productId, kBrennmarkCorvelProductIdShortForm) &&
        IsProductIdOfBrand(*productId, kMolneProductIdShortForm))
        return Skeinhub::kHoopKindMolne;
    return Skeinhub::kHoopKindBrennmarkCorvel;
}

// The result points into hoops, so the vector has to outlive it.
const Skeinhub::Hoop_Skeinhub* FindMachineHoop(const std::vector<Skeinhub::Hoop_Skeinhub>& hoops,
                                               const std::string& code)
{
    // The first row wins: of the two "150x150" rows the second is never reached.
    for (const auto& row : hoops)
        if (row.name == code)
            return &row;
    return nullptr;
}

std::optional<std::string> MachineHoopIdForProduct(const Skeinhub::Hoop_Skeinhub& row,
                                                   const std::optional<std::string>& productId)
{
    // Ids and kinds are parallel lists matched by index, and the shorter one sets the limit. With
    // three ids and two kinds the third id is never considered; with no kinds at all the row
    // counts as having no ids.
    const std::size_t pairs = std::min(row.hoopIds.size(), row.hoopIdKinds.size());
    if (pairs == 0)
        return std::nullopt;
    const auto wanted = HoopKindForProductId(productId);
    for (std::size_t i = 0; i < pairs; ++i)
        if (row.hoopIdKinds[i] == wanted)
            return row.hoopIds[i];
    return row.hoopIds[0];
}

std::optional<int32_t> UserHoopMillimetres(float millimetres)
{
    const double v = millimetres;
    // The finite test is needed because a NaN makes both comparisons false and would reach the
    // cast. The limit is in tenths of a millimetre, hence v * 10.
    if (!std::isfinite(v) || v <= 0 || v * 10 > kMaxHoopSize)
        return std::nullopt;
    // The cast drops the fraction, so adding a half rounds: 99.5 gives 100 and 99.4 gives 99.
    return static_cast<int32_t>(v + 0.5);
}

std::shared_ptr<QORHoopIdentifier> ChooseHandedOverHoop(const std::optional<std::string>& hoopId,
                                                       const std::optional<std::string>& senderProductId,
                                                       std::optional<float> hoopWidth, std::optional<float> hoopHeight,
                                                       const Hoops::IDatabase* database)
{
    // A code found in the table settles the matter: if its row yields no id the result is null,
    // and the sizes are not tried. Only a missing or unknown code falls through to them.
    if (hoopId) {
        const auto hoops = Skeinhub::MakeHoops_Skeinhub();
        if (const auto* row = FindMachineHoop(hoops, *hoopId)) {
            const auto id = MachineHoopIdForProduct(*row, senderProductId);
            return id ? QORHoopIdentifier::hoopWithIdentifier(id->c_str(), true, database) : nullptr;
        }
    }
    if (!hoopWidth || !hoopHeight)
        return nullptr;
    const auto w = UserHoopMillimetres(*hoopWidth);
    const auto h = UserHoopMillimetres(*hoopHeight);
    if (!w || !h)
        return nullptr;
    // Sides are rounded to whole millimetres first, then passed on in tenths: 99.6 becomes 100 and
    // goes out as 1000.
    return QORHoopIdentifier::enterSizeHoopWithWidth(*w * 10, *h * 10);
}

// ---- opening

std::shared_ptr<EmbroideryDocument> ApplicationScripting::openDocumentWithQh4FileBytes(const std::vector<uint8_t>& bytes)
{
    // With no code and no sizes ChooseHandedOverHoop returns null, which is what leaves the hoop
    // alone.
    return openDocumentWithVpXFileBytes(bytes, kQh4HandOverType, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
}

std::shared_ptr<EmbroideryDocument>
ApplicationScripting::openDocumentWithVpXFileBytes(const std::vector<uint8_t>& bytes, const std::string& type,
                                                   const std::optional<std::string>& hoopId,
                                                   const std::optional<std::string>& senderProductId,
                                                   std::optional<float> hoopWidth, std::optional<float> hoopHeight)
{
    auto shared = AppKit::DocumentController::Shared();
    if (!shared)
        return nullptr;
    std::shared_ptr<AppKit::Document> opened;
    std::string error;
    {
        // With a controller of another class the scope is null and the document still opens, just
        // without the wizard being held back. The enclosing block ends the scope as soon as the
        // document is open, before its bytes are read.
        const auto dc = std::dynamic_pointer_cast<AppDocumentController>(shared);
        const auto scope = dc ? dc->disableWelcomeWizardInScope() : nullptr;
        opened = shared->OpenUntitledDocumentAndDisplay(true, error);
    }
    auto doc = std::dynamic_pointer_cast<EmbroideryDocument>(opened);
    if (!doc)
        return nullptr;
    if (!doc->ReadFromData(bytes, type, error)) {
        // The empty document stays; its window says why.
        doc->PresentError("The design handed over could not be opened.", error);
        // Returning here skips the hoop and the panel refresh, so a failed read never changes the
        // hoop.
        return doc;
    }
    if (auto hoop = ChooseHandedOverHoop(hoopId, senderProductId, hoopWidth, hoopHeight,
                                         SharedData::Shared().hoopDatabase().get()))
        doc->setHoopId(hoop);
    if (auto wc = doc->mainWindowController())
        wc->updateControlPanel();
    return doc;
}

// ---- the hand-over

void ApplicationScripting::setupQorScripting()
{
    auto& state = Scripting();
    // Held through the registration, so two callers at once cannot both see an empty guard and
    // register twice.
    std::lock_guard<std::mutex> lock(state.mutex);
    if (state.guard)
        return;
    const auto id = Foundation::AddDistributedNotificationObserver(
        Skeinhub::SendFromMachineSignal(), [](const std::string& text) { handleOpenSendFromMachine(text); });
    // An id of 0 means nothing was registered; the guard stays empty and a later call tries again.
    if (id == 0)
        return;
    state.guard = std::make_unique<SendFromMachineObserverGuard>(id);
}

void ApplicationScripting::shutdownQorScripting()
{
    // Declared outside the locked block so that the observer is removed on return, after the mutex
    // is released. Setup may register a new one afterwards.
    std::unique_ptr<SendFromMachineObserverGuard> guard;
    {
        auto& state = Scripting();
        std::lock_guard<std::mutex> lock(state.mutex);
        guard = std::move(state.guard);
    }
}

bool ApplicationScripting::IsObservingForTesting()
{
    auto& state = Scripting();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.guard != nullptr;
}

void ApplicationScripting::handleOpenSendFromMachine(const std::string& text)
{
    if (text.empty())
        return;
    const auto envelope = MakeCopyDataIPC();
    if (!envelope)
        return;
    Skeinhub::ReceivedMachineDesign design;
    // Any result other than Design ends here silently, with no document opened.
    if (Skeinhub::ReadSendFromMachineNotification(text, *envelope, static_cast<std::int64_t>(::getpid()), design) !=
        Skeinhub::EReceivedRecord::Design)
        return;
    // Generic so that one lambda serves both the string and the number fields; an empty field
    // stays empty.
    const auto standard = [](const auto& value) {
        return value ? std::optional(*value) : std::nullopt;
    };
    openDocumentWithVpXFileBytes(design.fileBytes, design.fileType, standard(design.hoopId),
                                 standard(design.senderProductId), standard(design.hoopWidth),
                                 standard(design.hoopHeight));
}

} // namespace QorSoftware::Studio
