#pragma once
// The realistic stitch picture of each object list, rendered once for the zoom of the
// moment and drawn again at every redraw until a change of the list invalidates it.
#include "CanFileManager/ShapeListStitchPass.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Graphics/DevicePictureCache.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace QorSoftware::VodApp {
class CVodList;
}
namespace QorSoftware::Qh4 {
class CEmbSubDesign;
}

namespace QorSoftware::Create {

// The picture's byte budget: shrunk above the first, grown below the second.
inline constexpr double kStitchPictureMaxBytes = 33554432;
inline constexpr double kStitchPictureMinBytes = 1048576;
// Design units added round the stitch bounds on every side.
inline constexpr int32_t kStitchPictureMargin = 5;
inline constexpr float kStitchPictureMaxZoom = 2;
// A gap no jump reaches: the picture's stitches get no ties and trims.
inline constexpr int32_t kStitchPictureNoTieGap = 16777216;
// The document flags that invalidate a list's picture.
inline constexpr uint32_t kStitchPictureInvalidatingFlags = 0x7D;
// Invalidated pictures kept so that the next picture of their list, when its stitches
// are the same (a change of selection or of flags only), is not drawn again.
inline constexpr size_t kStitchPicturesKeptForUpdate = 2;

struct StitchPicturePixels;

struct StitchPictureEntry {
    std::shared_ptr<QorPlatform::Graphics::Image> image;
    // What it was rendered from, for an update after the list changes.
    std::shared_ptr<const StitchPicturePixels> pixels;
    QorPlatform::Graphics::RectF rect{}; // design units
    // The picture in device pixels for the zoom and scroll of the last draw, so that a
    // redraw composites it without resampling (used under the cache's lock).
    std::shared_ptr<QorPlatform::Graphics::DevicePictureCache> onScreen =
        std::make_shared<QorPlatform::Graphics::DevicePictureCache>();
};

// The picture's pixel size and render scale for a device size (two passes).
struct StitchPictureSize {
    int64_t width = 0;
    int64_t height = 0;
    double scale = 1;
    bool empty = true;
};
StitchPictureSize StitchPictureSizeFor(double deviceWidth, double deviceHeight);

// The list whose stitches the picture shows: hidden and edited entries give way to
// colour changes carrying the thread in force, so the thread sequence stays.
VodApp::CVodList ListForStitchPicture(const VodApp::CVodList& list);
// Automatic ties off, the tie gap out of reach.
ShapeListObjects::CreateStitchesParams StitchPictureParams();

// The list's thread picture as the renderer gives it for a context transform:
// premultiplied ABGR words, rows top to bottom, and the design rectangle it covers.
struct StitchPicturePixels {
    std::vector<uint32_t> abgr;
    int32_t width = 0;
    int32_t height = 0;
    QorPlatform::Graphics::RectF rect{}; // design units
    // The stitches drawn and how, so that a later picture can start from this one.
    std::shared_ptr<const Qh4::CEmbSubDesign> design;
    float zoom = 0;
    bool natural = true;
    // Pixels drawn for this picture: all of them, or none when the earlier one served.
    int64_t drawnPixels = 0;
};
// An earlier picture of the list at the same size and zoom serves again when the list's
// stitches and threads are the same.
std::optional<StitchPicturePixels> RenderStitchPicture(const VodApp::CVodList& list, bool hoopIsNaturalNotRot90,
                                                       const QorPlatform::Graphics::AffineMatrix& ctm,
                                                       const StitchPicturePixels* earlier = nullptr);

// The renderer's premultiplied ABGR words, rows top to bottom, as the cached picture:
// rows reversed for the flipped canvas, in the drawing target's layout so that every
// redraw paints from it without a converted copy. Null for no pixels.
std::shared_ptr<QorPlatform::Graphics::Image> StitchPictureImage(const uint32_t* abgr, int32_t width, int32_t height);
// The same picture through the plain bridge (premultiplied RGBA bytes): the check of
// the one above.
std::shared_ptr<QorPlatform::Graphics::Image> StitchPictureImagePlain(std::vector<uint32_t> abgr, int32_t width,
                                                                      int32_t height);

class StitchDisplayCache {
public:
    // The shared cache, made on first use.
    static StitchDisplayCache& instance();
    static void drawShapeList3d(const VodApp::CVodList& list, bool hoopIsNaturalNotRot90,
                                QorPlatform::Graphics::GraphicsContext& context);
    static void invalidateCache2(const VodApp::CVodList& list);

    void draw(const VodApp::CVodList& list, bool hoopIsNaturalNotRot90, QorPlatform::Graphics::GraphicsContext& context);
    void invalidate(uint32_t listId);
    void docBumped(const QorPlatform::Foundation::Notification& note);
    // Renders and stores the entry; nothing (and the null marker stored) for no picture.
    std::optional<StitchPictureEntry> makeAndStoreCacheWithShapeList3d(const VodApp::CVodList& list,
                                                                       bool hoopIsNaturalNotRot90,
                                                                       const QorPlatform::Graphics::AffineMatrix& ctm);

    // Tests: the entries held, by list id (a null picture for the marker).
    std::size_t EntryCount() const { return m_entries.size(); }
    bool HasEntry(uint32_t listId) const { return m_entries.count(listId) != 0; }
    const std::optional<StitchPictureEntry>* Entry(uint32_t listId) const;

private:
    StitchDisplayCache();
    std::map<uint32_t, std::optional<StitchPictureEntry>> m_entries;
    // Invalidated pictures by list id, the latest last.
    std::vector<std::pair<uint32_t, std::shared_ptr<const StitchPicturePixels>>> m_invalidated;
    QorPlatform::Foundation::NotificationCenter::Token m_observer;
};

} // namespace QorSoftware::Create
