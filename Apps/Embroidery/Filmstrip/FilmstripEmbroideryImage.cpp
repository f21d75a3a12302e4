#include "Apps/Embroidery/Filmstrip/FilmstripEmbroideryImage.h"

#include "EmbroideryEditing/Window/FilmstripThumbnail.h"
#include "Graphics/ColourMap32bit.h"
#include "Graphics/PlatformImageBridge.h"
#include "Platform/AppKit/Indicators.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/SerialQueue.h"

#include <cmath>
#include <map>

namespace QorSoftware::Studio {

using namespace QorPlatform;
namespace PG = QorPlatform::Graphics;

namespace {

// The request counter and the latest request of each image view, under one lock.
struct Requests {
    std::mutex mutex;
    uint64_t counter = 0;
    std::map<std::weak_ptr<AppKit::ImageView>, uint64_t, std::owner_less<std::weak_ptr<AppKit::ImageView>>> latest;
};

Requests& TheRequests()
{
    static Requests requests;
    return requests;
}

int32_t TargetSide(double points)
{
    return std::isfinite(points) && points >= 1 ? int32_t(std::min(points, double(kFilmstripImageMaxSide))) : 0;
}

} // namespace

std::shared_ptr<FilmstripEmbroideryImage> FilmstripEmbroideryImage::makeWithImageView(
    const std::shared_ptr<AppKit::ImageView>& imageView, EmbroideryEditing::BaseElementDrawFunction drawFunction,
    Foundation::Size targetSize)
{
    std::shared_ptr<FilmstripEmbroideryImage> request(new FilmstripEmbroideryImage());
    request->m_imageView = imageView;
    {
        auto& requests = TheRequests();
        std::lock_guard lock(requests.mutex);
        request->m_id = ++requests.counter;
        requests.latest[imageView] = request->m_id;
    }
    std::weak_ptr<FilmstripEmbroideryImage> weak = request;
    request->setImageMaker([weak, targetSize, drawFunction = std::move(drawFunction)]() -> std::shared_ptr<PG::Image> {
        auto self = weak.lock();
        if (!self)
            return nullptr;
        auto& requests = TheRequests();
        const std::weak_ptr<AppKit::ImageView> view = self->imageView();
        {
            std::lock_guard lock(requests.mutex);
            const auto it = requests.latest.find(view);
            if (it == requests.latest.end() || it->second != self->m_id)
                return BlankImage();
        }
        // The entry goes once this request is done with, unless a newer one took it.
        struct Prune {
            const std::weak_ptr<AppKit::ImageView>& view;
            uint64_t id;
            ~Prune()
            {
                auto& requests = TheRequests();
                std::lock_guard lock(requests.mutex);
                const auto it = requests.latest.find(view);
                if (it != requests.latest.end() && it->second == id)
                    requests.latest.erase(it);
            }
        } prune{view, self->m_id};
        return RenderDrawing(drawFunction, targetSize);
    });
    return request;
}

void FilmstripEmbroideryImage::addItemForProcessing(const std::shared_ptr<FilmstripEmbroideryImage>& request)
{
    if (!request)
        return;
    getOperationQueue().Async([request]() mutable {
        const ImageMaker maker = request->imageMaker();
        auto image = maker ? maker() : nullptr;
        if (!image) {
            // The image view is let go of on the main thread, as everything of the model.
            Foundation::DispatchAsyncMain([request = std::move(request)] {});
            return;
        }
        auto set = [request = std::move(request), image = std::move(image)] {
            if (auto view = request->imageView())
                view->SetImage(image);
        };
        if (Foundation::IsMainThread())
            set();
        else
            Foundation::DispatchAsyncMain(std::move(set));
    });
}

Foundation::SerialQueue& FilmstripEmbroideryImage::getOperationQueue()
{
    static Foundation::SerialQueue queue(kFilmstripImageQueueLabel);
    return queue;
}

std::shared_ptr<AppKit::ImageView> FilmstripEmbroideryImage::imageView() const
{
    std::lock_guard lock(m_mutex);
    return m_imageView;
}

FilmstripEmbroideryImage::ImageMaker FilmstripEmbroideryImage::imageMaker() const
{
    std::lock_guard lock(m_mutex);
    return m_maker;
}

void FilmstripEmbroideryImage::setImageMaker(ImageMaker maker)
{
    std::lock_guard lock(m_mutex);
    m_maker = std::move(maker);
}

std::shared_ptr<PG::Image> FilmstripEmbroideryImage::BlankImage()
{
    return std::make_shared<PG::Image>(PG::SizeF{1, 1});
}

std::shared_ptr<PG::Image> FilmstripEmbroideryImage::RenderDrawing(
    const EmbroideryEditing::BaseElementDrawFunction& drawFunction, Foundation::Size targetSize)
{
    const CommonTypes::SizeI target{TargetSide(targetSize.width), TargetSide(targetSize.height)};
    if (!drawFunction.draw || target.width < kFilmstripImageMinSide || target.height < kFilmstripImageMinSide)
        return BlankImage();
    EmbroideryEditing::IFilmstripDesignReader::Item row;
    row.drawing = drawFunction;
    // Rendered straight into pixels, edged and cropped there: no picture to convert first.
    const auto picture = EmbroideryEditing::MakeFilmstripThumbnail(row, target);
    if (!picture)
        return BlankImage();
    auto image = std::make_shared<PG::Image>();
    if (!QorSoftware::Graphics::NSImageFromCM32(*image, *picture, QorSoftware::Graphics::eNSImageColorspace_CalibratedRGB,
                                                 QorSoftware::Graphics::eNSImageNotFlipped))
        return BlankImage();
    return image;
}

std::size_t FilmstripEmbroideryImage::PendingImageViewCount()
{
    auto& requests = TheRequests();
    std::lock_guard lock(requests.mutex);
    return requests.latest.size();
}

} // namespace QorSoftware::Studio
