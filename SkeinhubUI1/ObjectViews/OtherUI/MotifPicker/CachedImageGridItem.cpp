/*
 * Builds grid cells and keeps each one's picture in step with the item it represents. Make sets up
 * observers that call Show when the represented object or the selection changes. Show picks the
 * cached image for the current state, watches it for a picture that arrives later and displays
 * what is there now.
 */
#include "SkeinhubUI1/ObjectViews/OtherUI/MotifPicker/CachedImageGridItem.h"

#include "Platform/AppKit/Indicators.h"

using namespace QorPlatform;

void CachedImageGridItem::Describe(Foundation::ClassBuilder<CachedImageGridItem>& c)
{
    c.Property("selected", [](const CachedImageGridItem& i) { return i.IsSelected(); });
}

std::shared_ptr<AppKit::CollectionViewItem> CachedImageGridItem::Make(Foundation::Rect thumbnailFrame, double edge,
                                                                      int tag)
{
    auto item = Foundation::Make<CachedImageGridItem>();
    auto view = Foundation::Make<AppKit::View>(Foundation::MakeRect(0, 0, edge, edge));
    auto picture = Foundation::Make<AppKit::ImageView>(thumbnailFrame);
    picture->SetTag(tag);
    view->AddSubview(picture);
    item->SetView(view);
    item->m_picture = picture;
    std::weak_ptr<CachedImageGridItem> weak = item;
    // Held weakly because the item owns the tokens of these observations.
    const auto refresh = [weak](const Foundation::ObservedChange&) {
        if (auto self = weak.lock())
            self->Show();
    };
    item->m_represented = Foundation::Observe(item, "representedObject", Foundation::kObserveNew, refresh);
    item->m_selected = Foundation::Observe(item, "selected", Foundation::kObserveNew, refresh);
    return item;
}

void CachedImageGridItem::Show()
{
    auto represented = RepresentedObject().As<Foundation::Object>();
    const auto cached = represented ? represented->ValueForKey(IsSelected() ? "imageSelected" : "image").As<QorCachedImage>()
                                    : nullptr;
    // Show also runs from the arrival observer itself. Observing anew only when the cached image
    // differs spares that observer from being replaced each time a picture arrives.
    if (cached != m_cached) {
        m_cached = cached;
        std::weak_ptr<CachedImageGridItem> weak = std::static_pointer_cast<CachedImageGridItem>(shared_from_this());
        m_arrival = cached ? Foundation::Observe(cached, "image", Foundation::kObserveNew,
                                                 [weak](const Foundation::ObservedChange&) {
                                                     if (auto self = weak.lock())
                                                         self->Show();
                                                 })
                           : Foundation::ObservationToken();
    }
    // A null image is passed on as well, so a reused cell does not keep the former item's picture.
    if (auto picture = m_picture.lock())
        picture->SetImage(cached ? cached->image() : nullptr);
}
