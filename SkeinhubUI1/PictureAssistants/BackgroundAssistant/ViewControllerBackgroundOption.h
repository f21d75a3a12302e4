#pragma once
// The background assistant's first page: load one of the stored backgrounds or make a
// new one from a picture, and of which kind (garment, quilt block or fabric), with a
// picture of the kind. The choices reach the two properties through the page's layout.
#include "SkeinhubUI1/Assistants/PageContainer/AssistantPageController.h"

#include <cstdint>
#include <memory>

namespace QorPlatform::AppKit {
class ImageView;
}
namespace QorPlatform::Graphics {
class Image;
}

class __attribute__((visibility("default"))) ViewControllerBackgroundOption : public AssistantPageController {
    QOR_OBJECT(ViewControllerBackgroundOption, AssistantPageController)
public:
    static constexpr const char* kNibName = "ViewControllerBackgroundOption";
    // Load options.
    enum : uint32_t { kLoadExisting = 0, kNewFromPicture = 1 };

    static void Describe(QorPlatform::Foundation::ClassBuilder<ViewControllerBackgroundOption>& c);
    static std::shared_ptr<ViewControllerBackgroundOption> init(const std::shared_ptr<QorPlatform::AppKit::WindowController>& controller);
    ViewControllerBackgroundOption();
    void ViewDidLoad() override;

    // The picture resource of an assistant kind (1 to 3); null for others.
    static const char* ImageResourceForType(uint64_t type);

    uint32_t loadOption() const { return m_loadOption; }
    void setLoadOption(uint32_t option);
    uint32_t backgroundType() const { return m_backgroundType; }
    // A kind of 1 to 3 also shows its picture; other values leave the picture.
    void setBackgroundType(uint32_t type);
    const std::shared_ptr<QorPlatform::Graphics::Image>& backgroundTypeImage() const { return m_backgroundTypeImage; }
    void setBackgroundTypeImage(std::shared_ptr<QorPlatform::Graphics::Image> image);

    std::weak_ptr<QorPlatform::AppKit::ImageView> mTypeImage;

private:
    uint32_t m_loadOption = kLoadExisting;
    uint32_t m_backgroundType = 1;
    std::shared_ptr<QorPlatform::Graphics::Image> m_backgroundTypeImage;
};
