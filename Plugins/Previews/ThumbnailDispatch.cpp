/*
 * Picks the drawing route for a design by the kind its file name gives and passes the outcome to
 * the caller's callbacks. The VOD and stitch routes make a picture and end in ReportPicture, or
 * log the place and end in Failed; the BWD handler gets both callbacks and reports for itself.
 * Kinds without a route of their own fall through the switch to the stitch route.
 */
#include "Plugins/Previews/ThumbnailDispatch.h"

#include "Plugins/Previews/BwdThumbnail.h"
#include "Plugins/Previews/DrawDocument.h"
#include "Plugins/Previews/MinimalSettingsProvider.h"
#include "Plugins/Previews/VodThumbnail.h"
#include "SharedCode/FileTypes.h"

#include <new>

namespace QorSoftware::Previews {

namespace {

using namespace skeinhubui1;

// Kinds whose pictures come from subsystems this suite does not have yet.
void NotYetDrawn(const std::string& path, ILogThing& log, const char* what, Error code, const OnError& onError)
{
    // The log gets the source place and the callback gets the cause, so each failure branch makes
    // both calls itself: __LINE__ in a shared helper would give the helper's line.
    FailToLog(__LINE__, __FILE__, log);
    Failed(std::string(what) + " failed to create an image.", path, code, onError);
}

void ReportPicture(std::shared_ptr<Graphics::CColourMap32bit> image, SizeD maximumSize, ILogThing& log,
                   const OnOk& onOk)
{
    // The drawing function takes its share of the image before the pointer is moved into onOk; in
    // the other order it would hold null and draw nothing.
    DrawingFunction draw = MakeDrawingFunction(image, maximumSize.width, maximumSize.height);
    log_on_ok(log);
    onOk(maximumSize, std::move(draw), std::move(image));
}

void StitchRoute(const std::string& path, SizeD maximumSize, ILogThing& log, const OnOk& onOk,
                 const OnError& onError)
{
    std::shared_ptr<Graphics::CColourMap32bit> image;
    Error code = DocumentNotRead;
    bool ok = false;
    try {
        QORDrawDocument document;
        // The size goes in before the read, because the picture is taken from the document as soon
        // as the read returns.
        document.imageWidth = maximumSize.width;
        document.imageHeight = maximumSize.height;
        ok = document.readFromPath(path);
        // This share keeps the picture alive after the document goes out of scope at the end of
        // the try block.
        image = document.image;
        if (!ok) {
            FailToLog(__LINE__, __FILE__, log);
            Failed("Error while loading", path, code, onError);
            return;
        }
    } catch (const std::bad_alloc&) {
        FailToLog(__LINE__, __FILE__, log);
        Failed("Out of memory while loading", path, DocumentNotRead, onError);
        return;
    } catch (...) {
        FailToLog(__LINE__, __FILE__, log);
        Failed("C++ exception while loading", path, DocumentNotRead, onError);
        return;
    }
    // Stands outside the try block, so an exception from onOk reaches the caller and is not
    // reported as a loading failure after a success. A document that was read but has no picture
    // also comes here: its drawing function draws nothing and returns true.
    ReportPicture(std::move(image), maximumSize, log, onOk);
}

// Every failure of a VOD object file, whatever its cause, is the one error of its kind.
void VodRoute(const std::string& path, SizeD maximumSize, ILogThing& log, const OnOk& onOk, const OnError& onError)
{
    std::shared_ptr<Graphics::CColourMap32bit> image;
    try {
        image = vod::GenerateThumbnailForURL_VOD(path, maximumSize);
    } catch (...) {
        // An exception is turned into the null result, so both share the one failure branch below.
        image.reset();
    }
    if (!image) {
        FailToLog(__LINE__, __FILE__, log);
        Failed("GenerateThumbnailForURL_VOD failed to create an image.", path, VodNoPicture, onError);
        return;
    }
    ReportPicture(std::move(image), maximumSize, log, onOk);
}

} // namespace

void HandleThumbnailRequest(const std::string& path, SizeD maximumSize, SizeD minimumSize, ILogThing& log,
                            const OnOk& onOk, const OnError& onError)
{
    const Services::FileKind* kind = Services::FileKindOfFile(path);
    if (kind == nullptr) {
        Failed("unknown kind of file", path, UnknownType, onError);
        return;
    }
    log.Log([&](std::ostream& out) {
        out << "fileURL: " << path << "\n"
            << "minimumSize: " << minimumSize.width << "," << minimumSize.height << "\n"
            << "maximumSize: " << maximumSize.width << "," << maximumSize.height << "\n"
            << "contentTypeUTI: " << kind->typeIdentifier << "\n";
    });
    // Each case sets its code before it calls its route, so the catch-all below reports the kind
    // that threw. UnknownType (30) remains for an exception from InitSettingsProvider_Once, before
    // a route is chosen.
    Error routeCode = UnknownType;
    try {
        InitSettingsProvider_Once();
        switch (kind->route) {
        case Services::PreviewRoute::Bwd:
            routeCode = BwdNoPicture;
            bwd::handle_bwd(log, path, minimumSize, maximumSize, onOk, onError);
            return;
        case Services::PreviewRoute::Vod:
            routeCode = VodNoPicture;
            VodRoute(path, maximumSize, log, onOk, onError);
            return;
        case Services::PreviewRoute::Krz:
            routeCode = KrzNoPicture;
            NotYetDrawn(path, log, "KRZ preview", KrzNoPicture, onError);
            return;
        default:
            break;
        }
    } catch (...) {
        FailToLog(__LINE__, __FILE__, log);
        Failed("C++ exception while loading", path, routeCode, onError);
        return;
    }
    // Runs after the try block because the stitch route catches its own loading exceptions and
    // tells lack of memory from other causes.
    StitchRoute(path, maximumSize, log, onOk, onError);
}

} // namespace QorSoftware::Previews
