#pragma once
// A document's tool options the tool bars, menus and tools bind to: what new areas get
// (fill, outline, appliqué, shape), the selection mode, and the current tool as one
// boolean key per tool button.
#include "Apps/Create/Tools/ButtonDefs.h"
#include "Platform/Foundation/Object.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace QorPlatform::Graphics {
class Image;
}
class QORShapePopover;

namespace QorSoftware::Create {

class AllTools;
class DezudizovDocument;

struct ObjectInfo {
    const char* image;
    int32_t type;
};
template <class Tag> struct ToolInfo {
    const char* key;
    Tag tag;
};

class ToolProperties : public QorPlatform::Foundation::Object {
    QOR_OBJECT(ToolProperties, QorPlatform::Foundation::Object)
public:
    using ImagePtr = std::shared_ptr<QorPlatform::Graphics::Image>;
    static void Describe(QorPlatform::Foundation::ClassBuilder<ToolProperties>& c);
    static const std::vector<ObjectInfo>& objectPictures();
    static const std::vector<ToolInfo<ButtonDefs>>& toolIdentifiers();
    static const std::vector<std::string>& selectModeKeys();
    // The refresh of the tool keys after a write, in seconds.
    static constexpr double kToolKeyRefreshDelay = 0.1;

    ToolProperties();
    ~ToolProperties() override;

    void setAllTools(const std::shared_ptr<AllTools>& tools);
    std::shared_ptr<AllTools> allTools() const { return m_allTools.lock(); }
    void setDoc(const std::shared_ptr<DezudizovDocument>& doc);
    std::shared_ptr<DezudizovDocument> doc() const { return m_doc.lock(); }
    void docWasBumped();

    int32_t selectMode() const { return m_selectMode; }
    void setSelectMode(int32_t mode);
    int32_t areaFillType() const { return m_areaFillType; }
    void setAreaFillType(int32_t type);
    int32_t areaLineType() const { return m_areaLineType; }
    void setAreaLineType(int32_t type);
    int32_t areaAppliqueIsOn() const { return m_areaAppliqueIsOn; }
    void setAreaAppliqueIsOn(int32_t on);
    int32_t areaFillIsOn() const { return m_areaFillIsOn; }
    void setAreaFillIsOn(int32_t on);
    int32_t areaLineIsOn() const { return m_areaLineIsOn; }
    void setAreaLineIsOn(int32_t on);
    int32_t selectedShape() const { return m_selectedShape; }
    void setSelectedShape(int32_t shape);
    const ImagePtr& imageForFillType() const { return m_imageForFillType; }
    const ImagePtr& imageForLineType() const { return m_imageForLineType; }
    const ImagePtr& imageForCurrentShape() const { return m_imageForCurrentShape; }
    const ImagePtr& imageForTraceGroup() const { return m_imageForTraceGroup; }
    const ImagePtr& imageForEmbossGroup() const { return m_imageForEmbossGroup; }
    const ImagePtr& imageForVadadaderGroup() const { return m_imageForVadadaderGroup; }
    const ImagePtr& imageForDeleteLineGroup() const { return m_imageForDeleteLineGroup; }
    const std::string& nameForFillType() const { return m_nameForFillType; }
    const std::string& nameForLineType() const { return m_nameForLineType; }
    const std::shared_ptr<QORShapePopover>& shapePopover() const { return m_shapePopover; }

    bool isBezierMode() const;
    void setIsBezierMode(bool on);
    void bumpAllProperties();
    void bumpToolIs();

    QorPlatform::Foundation::Value ValueForUndefinedKey(const std::string& key) override;
    void SetValueForUndefinedKey(const QorPlatform::Foundation::Value& value, const std::string& key) override;

private:
    void applyAtLeastOneRule(int reason);
    void refreshNameForFillType();
    void refreshNameForLineType();

    int32_t m_selectMode = 0;
    std::function<void()> m_allToolsObserverCleanup;
    int32_t m_areaFillType = 0;
    int32_t m_areaLineType = 0;
    int32_t m_areaAppliqueIsOn = 0;
    int32_t m_selectedShape = 0;
    int32_t m_areaFillIsOn = 0;
    int32_t m_areaLineIsOn = 0;
    ImagePtr m_imageForFillType, m_imageForLineType;
    std::weak_ptr<AllTools> m_allTools;
    std::weak_ptr<DezudizovDocument> m_doc;
    ImagePtr m_imageForCurrentShape;
    ImagePtr m_imageForTraceGroup, m_imageForEmbossGroup, m_imageForVadadaderGroup, m_imageForDeleteLineGroup;
    std::string m_nameForFillType, m_nameForLineType;
    std::shared_ptr<QORShapePopover> m_shapePopover;
    bool m_refreshPending = false;
};

} // namespace QorSoftware::Create
