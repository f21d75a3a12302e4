#pragma once
// The last page of the quick-create embroidery method: the fabric and stitch options, a
// swatch of the chosen fabric and the generated design shown on that fabric. Done is
// enabled exactly while the model has a picture of its design.
#include "SkeinhubUI1/Assistants/Window/QorAssistantPage.h"

#include "Platform/Foundation/Geometry.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/Image.h"
#include "Fundamentals/Optional.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace QorPlatform::AppKit {
class ImageView;
class PopUpButton;
} // namespace QorPlatform::AppKit
namespace QorPlatform::Graphics {
class GraphicsContext;
}
class QCAModel;
class QorViewPhoto;

class __attribute__((visibility("default"))) QCAStitchOptionsPage : public QorAssistantPage {
    QOR_OBJECT(QCAStitchOptionsPage, QorAssistantPage)
public:
    using Image = QorPlatform::Graphics::Image;
    static constexpr const char* kLayoutName = "QCAStitchOptionsPage";
    // The fabric swatch, in points.
    static constexpr double kSwatchWidth = 135, kSwatchHeight = 100;
    // The fabric types named on the page.
    static constexpr int32_t kFabricTypeCount = 5;
    static void Describe(QorPlatform::Foundation::ClassBuilder<QCAStitchOptionsPage>& c);

    explicit QCAStitchOptionsPage(std::shared_ptr<QCAModel> model);

    std::string nibName() const override { return kLayoutName; }
    std::string title() const override;
    std::optional<std::string> helpID() const override { return std::string("ZadurUvoduzAssistant_StitchOptions"); }
    bool isLastPage() const override { return true; }
    void initializePage(const std::shared_ptr<QorPlatform::Foundation::Object>& assistant) override;
    void activatePage() override;
    void deactivatePage() override;

    // The fabric choice's action: a new swatch, and the fabric under the design.
    void onFabricChanged(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    // Shows the model's design picture, making the design under the progress sheet when
    // there is none.
    void onRefreshPreview(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);

    const std::shared_ptr<QCAModel>& model() const { return m_model; }
    std::vector<std::string> fabricStrings() const;
    std::shared_ptr<Image> fabricPreview() const;
    std::shared_ptr<QorViewPhoto> preview() const { return ctrlPreview.lock(); }

    // Where the tiles of a texture of this size go: from the origin, right and up by its
    // sides rounded to whole points, until the swatch is covered. None for a side that
    // rounds below one point (or is no number).
    static std::vector<QorPlatform::Foundation::Point> SwatchTileOrigins(QorPlatform::Foundation::Size texture);
    // The swatch into a context of its size: the texture tiled at its own size, or the
    // flat colour (when there is one) where it cannot be tiled.
    static void DrawFabricSwatch(QorPlatform::Graphics::GraphicsContext& context, const std::shared_ptr<Image>& texture,
                                 QorSoftware::optional<QorPlatform::Graphics::Color> flat);
    static std::shared_ptr<Image> MakeFabricSwatch(const std::shared_ptr<Image>& texture,
                                                   QorSoftware::optional<QorPlatform::Graphics::Color> flat);

    std::weak_ptr<QorViewPhoto> ctrlPreview;
    std::weak_ptr<QorPlatform::AppKit::ImageView> ctrlFabricPreview;
    std::weak_ptr<QorPlatform::AppKit::PopUpButton> ctrlFabric;

private:
    void EnableDone();

    std::shared_ptr<QCAModel> m_model;
    QorPlatform::Foundation::ObservationToken m_observation;
    // Read by bindings; kept behind a lock as the platform's atomic properties are.
    mutable std::mutex m_lock;
    std::vector<std::string> m_fabricStrings;
    std::shared_ptr<Image> m_fabricPreview;
};

void RegisterQCAStitchOptionsPageLayout();
