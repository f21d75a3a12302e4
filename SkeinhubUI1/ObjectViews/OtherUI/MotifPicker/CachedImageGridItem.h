#pragma once
// One cell of a thumbnail grid (the motif picker, the shape popover): the represented
// item's "image", or its "imageSelected" while selected, both QorCachedImage, shown in
// the cell's tagged image view as the background queue delivers them.
#include "Platform/AppKit/CollectionView.h"
#include "SkeinhubUI1/ObjectViews/OtherUI/MotifPicker/QorCachedImage.h"

namespace QorPlatform::AppKit {
class ImageView;
}

class CachedImageGridItem : public QorPlatform::AppKit::CollectionViewItem {
    QOR_OBJECT(CachedImageGridItem, QorPlatform::AppKit::CollectionViewItem)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<CachedImageGridItem>& c);
    // A square cell of the given edge holding an image view of the frame and tag.
    static std::shared_ptr<QorPlatform::AppKit::CollectionViewItem> Make(QorPlatform::Foundation::Rect thumbnailFrame,
                                                                        double edge, int tag);

private:
    void Show();

    std::weak_ptr<QorPlatform::AppKit::ImageView> m_picture;
    std::shared_ptr<QorCachedImage> m_cached;
    QorPlatform::Foundation::ObservationToken m_represented, m_selected, m_arrival;
};
