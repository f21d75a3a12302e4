/*
 * Pairs a thread with the palette colour it stands for and keeps a small picture of each. The
 * title and the colour's picture are made once, while the thread's picture is taken again each
 * time the observed colourData changes.
 */
#include "SkeinhubUI1/Assistants/ImageToDesign/ImageToDesignHelper.h"

#include "SkeinhubUI1/Pickers/ThreadSelector/ThreadCollections.h"

#include "Platform/AppKit/TableView.h"
#include "Platform/Graphics/DrawingHandlerImageRep.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <cmath>

namespace Foundation = QorPlatform::Foundation;
namespace Graphics = QorPlatform::Graphics;

void I2DThreadItem::Describe(Foundation::ClassBuilder<I2DThreadItem>& c)
{
    c.Property("ti", &I2DThreadItem::ti)
        .Property("title", &I2DThreadItem::title)
        .Property("threadImage", [](const I2DThreadItem& item) {
            return Foundation::Value(Foundation::Make<QorPlatform::AppKit::ImageValue>(item.threadImage()));
        })
        .Property("originalColorImage", [](const I2DThreadItem& item) {
            return Foundation::Value(Foundation::Make<QorPlatform::AppKit::ImageValue>(item.originalColorImage()));
        });
}

std::shared_ptr<I2DThreadItem> I2DThreadItem::MakeWithThread(std::shared_ptr<ThreadItem> thread, Color colour)
{
    // Two steps, because initWithThread calls shared_from_this, which needs an object already
    // owned by a shared_ptr.
    auto item = Foundation::Make<I2DThreadItem>();
    item->initWithThread(std::move(thread), colour);
    return item;
}

void I2DThreadItem::initWithThread(std::shared_ptr<ThreadItem> thread, Color colour)
{
    // A null thread becomes a blank one, so the later uses of m_ti need no test.
    m_ti = thread ? std::move(thread) : Foundation::Make<ThreadItem>();
    m_title = m_ti->manufacturer() + " " + m_ti->serialNumber() + " " + m_ti->nickname();
    m_originalColor = colour;
    createImage();
    m_threadImage = m_ti->image();
    // Weak, because the item keeps the observation and a strong capture would keep the item alive
    // for good.
    std::weak_ptr<I2DThreadItem> self = std::static_pointer_cast<I2DThreadItem>(shared_from_this());
    m_colourObservation = Foundation::Observe(m_ti, "colourData", 0, [self](const Foundation::ObservedChange&) {
        if (auto item = self.lock()) {
            Foundation::KeyValueChange change(*item, "threadImage");
            item->m_threadImage = item->m_ti->image();
        }
    });
}

void I2DThreadItem::createImage()
{
    // A whole number of points, three more than the thread picture is high.
    const double side = std::trunc(m_ti->imageSize().height + 3);
    // Copied by value, as the handler may draw after the item is gone.
    const Color colour = m_originalColor;
    m_originalColorImage = Graphics::DrawingHandlerImageRep::ImageWithSize(
        Graphics::SizeF{side + 2, side + 2}, false, [side, colour](Graphics::RectF) {
            const auto context = Graphics::GraphicsContext::CurrentContext();
            if (!context)
                return false;
            context->FillRect(Graphics::RectF{0.5, 0.5, side + 1, side + 1}, Color{0, 0, 0, 1},
                              Graphics::CompositingOperation::SourceOver);
            // The smaller square leaves a black edge two points wide on the two far sides: with
            // side 20, black runs from 0.5 to 21.5 and the colour from 0.5 to 19.5.
            context->FillRect(Graphics::RectF{0.5, 0.5, side - 1, side - 1}, colour,
                              Graphics::CompositingOperation::SourceOver);
            return true;
        });
}
