#pragma once
// The remove-background side of an assistant's model for the page tests: erasing and
// copying as the photo-stitch model does, with the stored result.
#include "SkeinhubUI1/Assistants/Pages/QorPageRemoveBackground.h"

#include "SkeinhubUI1/Assistants/tests/PageTestPictures.h"

namespace PageTests {

class BackgroundModel : public QorRemoveBackgroundModelProtocol {
public:
    std::shared_ptr<Image> removeBackgroundInput() override { return input; }
    std::shared_ptr<Image> removeBackgroundOutput() override { return output; }
    void setRemoveBackgroundOutput(std::shared_ptr<Image> image) override { output = std::move(image); }
    void eraseBackground(Image& image, const std::vector<PointI>& points, QorPlatform::Foundation::Size size) override
    {
        QorClearSquaresInPicture(image, points, size);
    }
    void setRemoveBackgroundImage(Image& target, const std::shared_ptr<Image>& image) override { ReplaceContent(target, image); }
    std::shared_ptr<Image> input, output;
};

} // namespace PageTests
