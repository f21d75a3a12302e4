#pragma once
// The photo-stitch assistant: from a photograph, through the type, the picture pages, the
// design size, the thread colours and the type's options, to a photo-stitch design. The
// program that opens it shows it as a sheet and, on the finish code, asks for finalDesign.
#include "SkeinhubUI1/Assistants/Window/QorAssistantWindow.h"
#include "SkeinhubUI1/PictureAssistants/Common/PictureAssistantWindowSupport.h"

#include "Platform/Foundation/Geometry.h"

#include <memory>

class PSAModel;
namespace QorSoftware {
class IDesign;
}

class __attribute__((visibility("default"))) ZizidUzavevAssistant : public QorAssistantWindow,
                                                                    public QorPictureServicesRequestor {
    QOR_OBJECT(ZizidUzavevAssistant, QorAssistantWindow)
public:
    static constexpr const char* kHelpIdentifier = "ZizidUzavevAssistant";
    static void Describe(QorPlatform::Foundation::ClassBuilder<ZizidUzavevAssistant>& c);

    // The initial design size in millimetres.
    explicit ZizidUzavevAssistant(QorPlatform::Foundation::Size initialSizeMm);
    ~ZizidUzavevAssistant() override;

    // The model's design (generated now when there is none); empty without a model or a
    // design with stitches. A legacy stitch list in 0.1 mm.
    std::shared_ptr<QorSoftware::IDesign> finalDesign();
    const std::shared_ptr<PSAModel>& model() const { return m_model; }

    // The window also takes dropped pictures.
    void WindowDidLoad() override;

protected:
    std::shared_ptr<QorPlatform::Foundation::Object> servicesRequestor() override { return shared_from_this(); }
    std::shared_ptr<QorPictureModel> servicesPictureModel() override;

private:
    std::shared_ptr<PSAModel> m_model;
};
