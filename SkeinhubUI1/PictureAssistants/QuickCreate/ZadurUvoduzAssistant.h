#pragma once
// The quick-create assistant: from a picture (chosen and cropped here, or handed over by
// the caller) to an embroidery, a traced design or a border. Callers show it as a sheet
// and, on the finish code, take finalDesign or the object shapes as VOD bytes.
#include "SkeinhubUI1/Assistants/Window/QorAssistantWindow.h"
#include "SkeinhubUI1/PictureAssistants/Common/PictureAssistantWindowSupport.h"

#include "Platform/Foundation/Geometry.h"
#include "Qh4/Emb/EmbSubDesign.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QCAModel;
namespace QorPlatform::Graphics {
class Image;
}

class __attribute__((visibility("default"))) ZadurUvoduzAssistant : public QorAssistantWindow,
                                                                    public QorPictureServicesRequestor {
    QOR_OBJECT(ZadurUvoduzAssistant, QorAssistantWindow)
public:
    static constexpr const char* kHelpIdentifier = "QuickDesignAssistant";
    // The hoop record of the VOD bytes: no name, 1000 x 1000.
    static constexpr uint32_t kVodHoopSide = 1000;
    static void Describe(QorPlatform::Foundation::ClassBuilder<ZadurUvoduzAssistant>& c);

    // The picture is chosen and cropped in the assistant; the size in millimetres.
    explicit ZadurUvoduzAssistant(QorPlatform::Foundation::Size sizeMm);
    // The caller's picture (a drawing's background) becomes the original picture and the
    // picture pages are left out.
    ZadurUvoduzAssistant(std::shared_ptr<QorPlatform::Graphics::Image> picture, QorPlatform::Foundation::Size sizeMm);
    ~ZadurUvoduzAssistant() override;

    // A copy of the model's output design the caller owns; none without one.
    std::unique_ptr<QorSoftware::Qh4::IEmbSubDesign> finalDesign();
    // The object shapes built anew (fitted to the output size when asked) in a VOD
    // container with an empty 1000 x 1000 hoop record; none only when nothing was written.
    std::optional<std::vector<uint8_t>> getShapesAsVODWithSizeAndPositionCorrection(bool sizeAndPositionCorrection);
    const std::shared_ptr<QCAModel>& model() const { return m_model; }

    // The window also takes dropped pictures.
    void WindowDidLoad() override;

protected:
    std::shared_ptr<QorPlatform::Foundation::Object> servicesRequestor() override { return shared_from_this(); }
    std::shared_ptr<QorPictureModel> servicesPictureModel() override;

private:
    void CommonInit(QorPlatform::Foundation::Size sizeMm);

    std::shared_ptr<QCAModel> m_model;
};
