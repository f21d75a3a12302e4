// A second program of the suite on the desktop's clipboard, for the clipboard tests:
// --copy N copies a design of N stitches with its hoop and title and stays until another
// program takes the clipboard; --paste waits for a copied design, pastes it and prints
// what arrived.
#include "SkeinhubUI1/Core/HoopIdentifier.h"
#include "SkeinhubUI1/Core/QORPasteboard.h"
#include "SkeinhubUI1/Core/tests/ClipboardFixture.h"

#include "Hoops/HoopDatabaseOSX.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Pasteboard.h"
#include "Platform/AppKit/Qt/QtApplication.h"
#include "Platform/Foundation/RunLoop.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace AppKit = QorPlatform::AppKit;
namespace Foundation = QorPlatform::Foundation;

namespace {

constexpr double kCheckSeconds = 0.05;
// The limit for either role; a copier nobody pastes from and a paster that finds nothing both end
// by it.
constexpr double kWaitSeconds = 30;

// The application delegate for both roles. A copyStitches above 0 makes it the copier, otherwise
// it pastes; one repeating timer drives either role to its end, and ok carries the outcome to the
// exit code.
class Peer : public Foundation::Object {
    QOR_OBJECT(Peer, Foundation::Object)
public:
    static void Describe(Foundation::ClassBuilder<Peer>& c)
    {
        // Registered under the name the application calls on its delegate, so the work starts only
        // once the application is up.
        c.Method("applicationDidFinishLaunching:", [](Peer& p, const Foundation::Value&) { p.Launch(); });
    }
    void Launch()
    {
        if (copyStitches > 0) {
            // Natural is off and a hint is added, so the paster can check that both travel with
            // the hoop and are not just defaults.
            const auto hoop = QORHoopIdentifier::hoopWithIdentifier("UniLarge2", false, catalogue.get());
            hoop->setDictionaryValue(Foundation::Value("alpha_one"), kHoopUIHintKey);
            ok = QORPasteboard::sendQorEmbroideryToPasteboardWithDesigns({ClipboardFixture::Design(copyStitches)},
                                                                         hoop.get(), nullptr, nullptr,
                                                                         std::string("Rose"), {});
        }
        // The timer captures this, which holds because main keeps the peer until the application
        // has returned.
        Foundation::Timer::Scheduled(kCheckSeconds, true, [this](Foundation::Timer& t) {
            // Counts ticks rather than reading a clock: 30 s at 0.05 s a tick is about 600 ticks,
            // and late ticks stretch the wait.
            waited += kCheckSeconds;
            AppKit::Pasteboard& general = AppKit::Pasteboard::General();
            bool done = false;
            if (copyStitches > 0) {
                // The copier has to stay alive until then, since under X11 the owner of the
                // clipboard hands over the data when it is asked for.
                done = general.HoldsForeignContents();
            } else if (QORPasteboard::isQorEmbroideryPasteAvailable()) {
                done = true;
                Paste();
                // Taking the clipboard over tells the copying program it can go.
                general.ClearContents();
                general.SetString("pasted");
            }
            if (!done && waited < kWaitSeconds)
                return;
            // Running out of time leaves done false and so turns into a failure, even if the copy
            // itself went well.
            ok = ok && done;
            t.Invalidate();
            AppKit::Application::Shared()->Terminate();
        });
    }
    void Paste()
    {
        std::vector<std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign>> designs;
        std::shared_ptr<QORHoopIdentifier> hoop;
        std::string title;
        ok = QORPasteboard::readQorEmbroideryFromPasteboardToDesigns(designs, &hoop, nullptr, catalogue.get(), &title);
        const auto expected = ClipboardFixture::Design(2);
        // The test searches for this line word for word, so its fields and their order must change
        // in both places. Missing designs or a missing hoop print as 0, -1 or empty text instead
        // of being dereferenced.
        std::printf("pasted=%d designs=%zu stitches=%zu title=%s hoop=%s natural=%d width=%g height=%g hint=%s\n", ok,
                    designs.size(), designs.empty() ? std::size_t(0) : designs[0]->GetStitchCount(), title.c_str(),
                    hoop ? hoop->hoopId().c_str() : "", hoop ? int(hoop->isNatural()) : -1,
                    hoop ? hoop->hoopSize().width : 0.0, hoop ? hoop->hoopSize().height : 0.0,
                    hoop ? hoop->dictionaryValueForKey(kHoopUIHintKey).AsString().c_str() : "");
        if (!designs.empty() && designs[0]->GetStitchCount() > 1)
            std::printf("second=%d,%d\n", designs[0]->GetStitchAt(1).pt.x, designs[0]->GetStitchAt(1).pt.y);
        // Output to a pipe is buffered, so it is pushed out before the application is told to
        // terminate.
        std::fflush(stdout);
    }

    int copyStitches = 0;
    std::shared_ptr<const QorSoftware::Hoops::IDatabase> catalogue = ClipboardFixture::MakeCatalogue();
    double waited = 0;
    bool ok = true;
};

} // namespace

int main(int argc, char** argv)
{
    auto peer = Foundation::Make<Peer>();
    if (argc == 3 && std::string(argv[1]) == "--copy")
        peer->copyStitches = std::atoi(argv[2]);
    else if (!(argc == 2 && std::string(argv[1]) == "--paste")) {
        std::fprintf(stderr, "usage: ui_core_clipboard_peer --copy N | --paste\n");
        return 2;
    }
    // Set before the application runs, so the database is in place by the time Launch copies or
    // the timer pastes.
    QorSoftware::Hoops::MockHoopDatabaseForPlatform::Set(peer->catalogue);
    // An argument count of 1 passes on the program name alone and keeps --copy and --paste from
    // being taken as application options.
    const int status = AppKit::QtBackend::RunApplication(1, argv, peer);
    QorSoftware::Hoops::MockHoopDatabaseForPlatform::Set(nullptr);
    // A failure of the application itself wins; otherwise 0 means the role was fulfilled and 1
    // that it failed or timed out.
    return status != 0 ? status : peer->ok ? 0 : 1;
}
