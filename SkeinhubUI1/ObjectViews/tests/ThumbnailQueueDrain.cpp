// Thumbnails still being made when a test process ends would read the fill and motif
// catalogues while the program's end destroys them: the queue is emptied and waited for
// once the tests have run, before the process ends.
#include "SkeinhubUI1/ObjectViews/OtherUI/MotifPicker/QorCachedImage.h"

#include "Platform/Foundation/SerialQueue.h"

#include <gtest/gtest.h>

namespace {

class ThumbnailQueueDrain : public ::testing::Environment {
public:
    void TearDown() override
    {
        auto& queue = QorCachedImage::Queue();
        queue.CancelAll();
        queue.Drain();
    }
};

[[maybe_unused]] ::testing::Environment* const kThumbnailQueueDrain =
    ::testing::AddGlobalTestEnvironment(new ThumbnailQueueDrain);

} // namespace
