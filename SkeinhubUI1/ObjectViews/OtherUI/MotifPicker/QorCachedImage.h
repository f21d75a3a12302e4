#pragma once
// A picture made once, in the background, the first time it is read: motif and border
// shape thumbnails. The maker is asked on one process-wide serial queue and the picture
// is stored on the main queue, where observers of "image" see it arrive. A holder that
// is done with (or gone) before its turn is never drawn.
#include "Platform/Foundation/Object.h"

#include <memory>
#include <mutex>

namespace QorPlatform::Foundation {
class SerialQueue;
}
namespace QorPlatform::Graphics {
class Image;
}

class QorCachedImage;

class QorCachedImageMake {
public:
    virtual ~QorCachedImageMake() = default;
    // Called on the background queue; null for no picture.
    virtual std::shared_ptr<QorPlatform::Graphics::Image> make(QorCachedImage& cached) = 0;
};

class QorCachedImage : public QorPlatform::Foundation::Object {
    QOR_OBJECT(QorCachedImage, QorPlatform::Foundation::Object)
public:
    enum State : int { kNotRequested = 0, kMaking = 1, kDoneWith = 2, kReady = 3 };

    static void Describe(QorPlatform::Foundation::ClassBuilder<QorCachedImage>& c);
    explicit QorCachedImage(std::weak_ptr<QorCachedImageMake> delegate = {}) : m_delegate(std::move(delegate)) {}

    int state() const;
    void setState(int state);
    // The picture held now (null until ready); the first read queues its making.
    std::shared_ptr<QorPlatform::Graphics::Image> image() const;
    void setImage(std::shared_ptr<QorPlatform::Graphics::Image> image);
    // "image" as an object value, for bindings.
    QorPlatform::Foundation::Value imageValue() const;

    // The one queue every thumbnail is made on.
    static QorPlatform::Foundation::SerialQueue& Queue();

private:
    mutable std::mutex m_lock;
    int m_state = kNotRequested;
    std::shared_ptr<QorPlatform::Graphics::Image> m_image;
    std::weak_ptr<QorCachedImageMake> m_delegate;
};
