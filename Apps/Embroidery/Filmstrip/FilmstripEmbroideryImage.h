#pragma once
// One thumbnail request of the filmstrip: the image view to fill and how to render its
// picture. Requests render on one background queue, one at a time in the order queued;
// only the latest request made for an image view renders, the ones it superseded give
// a blank 1 x 1 picture at once. Pictures reach the image views on the main thread.
#include "EmbroideryEditing/DesignElements/ElementInterfaces.h"
#include "Platform/Foundation/Geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace QorPlatform::AppKit {
class ImageView;
}
namespace QorPlatform::Foundation {
class SerialQueue;
}
namespace QorPlatform::Graphics {
class Image;
}

namespace QorSoftware::Studio {

inline constexpr const char* kFilmstripImageQueueLabel = "FilmstripEmbroideryImage";
// The target size of a row's picture (points).
inline constexpr QorPlatform::Foundation::Size kFilmstripImageTargetSize{140, 76};
// The limits of the picture's sides handed to the edging (pixels).
inline constexpr int32_t kFilmstripImageMinSide = 1, kFilmstripImageMaxSide = 500;

class FilmstripEmbroideryImage : public std::enable_shared_from_this<FilmstripEmbroideryImage> {
public:
    using ImageMaker = std::function<std::shared_ptr<QorPlatform::Graphics::Image>()>;

    // Takes the next request number and records it as the latest for the image view.
    // The drawing must own what it draws: it runs on the queue while the document
    // changes on the main thread.
    static std::shared_ptr<FilmstripEmbroideryImage> makeWithImageView(
        const std::shared_ptr<QorPlatform::AppKit::ImageView>& imageView,
        EmbroideryEditing::BaseElementDrawFunction drawFunction, QorPlatform::Foundation::Size targetSize);
    // Queues the request; its picture is set on the main thread once rendered.
    static void addItemForProcessing(const std::shared_ptr<FilmstripEmbroideryImage>& request);
    static QorPlatform::Foundation::SerialQueue& getOperationQueue();

    uint64_t imageCreationId() const { return m_id; }
    std::shared_ptr<QorPlatform::AppKit::ImageView> imageView() const;
    ImageMaker imageMaker() const;
    void setImageMaker(ImageMaker maker);

    // The picture of a drawing fitted into the target, edged; the blank picture for a
    // drawing without a callback or with an inverted rectangle.
    static std::shared_ptr<QorPlatform::Graphics::Image> RenderDrawing(
        const EmbroideryEditing::BaseElementDrawFunction& drawFunction, QorPlatform::Foundation::Size targetSize);
    static std::shared_ptr<QorPlatform::Graphics::Image> BlankImage();
    // Image views with a request still pending (tests).
    static std::size_t PendingImageViewCount();

private:
    FilmstripEmbroideryImage() = default;
    uint64_t m_id = 0;
    mutable std::mutex m_mutex;
    std::shared_ptr<QorPlatform::AppKit::ImageView> m_imageView;
    ImageMaker m_maker;
};

} // namespace QorSoftware::Studio
