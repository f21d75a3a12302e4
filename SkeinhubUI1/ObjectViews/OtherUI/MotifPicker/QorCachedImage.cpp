/*
 * Makes a picture lazily and hands it over between two queues. Reading the image returns whatever
 * is held and, while nothing has been asked for, queues a block that moves the state to making and
 * calls the delegate. A second block on the main queue stores the result and sets the state to
 * ready. Both blocks hold the object weakly, so a queued making does not keep it alive.
 */
#include "SkeinhubUI1/ObjectViews/OtherUI/MotifPicker/QorCachedImage.h"

#include "Platform/AppKit/TableView.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/SerialQueue.h"
#include "Platform/Graphics/Image.h"

using QorPlatform::Foundation::Value;

namespace {
// The class-wide lock of the getter: the first read queues exactly one making.
std::mutex g_readLock;
} // namespace

void QorCachedImage::Describe(QorPlatform::Foundation::ClassBuilder<QorCachedImage>& c)
{
    c.Property("state", &QorCachedImage::state, &QorCachedImage::setState)
        .Property("image", &QorCachedImage::imageValue);
}

QorPlatform::Foundation::SerialQueue& QorCachedImage::Queue()
{
    // The program's end stops it before the catalogues thumbnails read are destroyed.
    static QorPlatform::Foundation::SerialQueue queue("net.qorsoftware.thumbnails");
    return queue;
}

int QorCachedImage::state() const
{
    std::lock_guard lock(m_lock);
    return m_state;
}

void QorCachedImage::setState(int state)
{
    std::lock_guard lock(m_lock);
    m_state = state;
}

std::shared_ptr<QorPlatform::Graphics::Image> QorCachedImage::image() const
{
    std::lock_guard read(g_readLock);
    std::shared_ptr<QorPlatform::Graphics::Image> held;
    bool request = false;
    {
        std::lock_guard lock(m_lock);
        held = m_image;
        request = m_state == kNotRequested;
    }
    if (request) {
        std::weak_ptr<QorCachedImage> weak =
            std::const_pointer_cast<QorCachedImage>(std::static_pointer_cast<const QorCachedImage>(shared_from_this()));
        Queue().Async([weak] {
            auto self = weak.lock();
            if (!self)
                return;
            {
                std::lock_guard lock(self->m_lock);
                // Several reads may queue a block before the first one runs; this test lets one of
                // them go on and also drops a holder already marked as done with.
                if (self->m_state != kNotRequested)
                    return;
                self->m_state = kMaking;
            }
            auto delegate = self->m_delegate.lock();
            auto made = delegate ? delegate->make(*self) : nullptr;
            self.reset(); // the main queue's turn decides whether the holder is still wanted
            QorPlatform::Foundation::DispatchAsyncMain([weak, made] {
                if (auto holder = weak.lock()) {
                    if (holder->state() == kDoneWith)
                        return;
                    // The picture goes in before the state says ready. A null picture ends as
                    // ready too, so a failed making is not tried again.
                    holder->setImage(made);
                    holder->setState(kReady);
                }
            });
        });
    }
    return held;
}

void QorCachedImage::setImage(std::shared_ptr<QorPlatform::Graphics::Image> image)
{
    // Declared before the lock and so destroyed after it is released: an observer told at that
    // point can read the image without blocking on the non-recursive m_lock.
    QorPlatform::Foundation::KeyValueChange change(*this, "image");
    std::lock_guard lock(m_lock);
    m_image = std::move(image);
}

Value QorCachedImage::imageValue() const
{
    auto held = image();
    return held ? Value(QorPlatform::Foundation::Make<QorPlatform::AppKit::ImageValue>(held)) : Value();
}
