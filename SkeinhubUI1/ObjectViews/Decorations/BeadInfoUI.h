#pragma once
// The settings of bead decorations as the bead window edits them (bead, size, colour,
// spacing, angle, rotation), exchanged with the design model's bead element and kept
// between uses as a keyed archive; and one entry of the window's bead list.
#include "Graphics/QorResources/BeadInfo.h"
#include "Platform/Foundation/KeyedArchive.h"
#include "Platform/Foundation/Object.h"
#include "Qh4/Emb/RecreationParams/EmbBeadParam.h"

#include <cstdint>
#include <memory>
#include <string>

namespace QorPlatform::Graphics {
class Image;
}

class Bead : public QorPlatform::Foundation::Object {
    QOR_OBJECT(Bead, QorPlatform::Foundation::Object)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<Bead>& c);

    const QorSoftware::QorResources::IBeadInfo* beadInfo() const { return m_info.get(); }
    // Takes the description over; a previous one goes.
    void setBeadInfo(std::unique_ptr<QorSoftware::QorResources::IBeadInfo> info) { m_info = std::move(info); }
    const std::shared_ptr<QorPlatform::Graphics::Image>& image() const { return m_image; }
    void setImage(std::shared_ptr<QorPlatform::Graphics::Image> image) { m_image = std::move(image); }
    const std::string& label() const { return m_label; }
    void setLabel(std::string label) { m_label = std::move(label); }
    const std::string& tooltip() const { return m_tooltip; }
    void setTooltip(std::string tooltip) { m_tooltip = std::move(tooltip); }

private:
    std::unique_ptr<QorSoftware::QorResources::IBeadInfo> m_info;
    std::shared_ptr<QorPlatform::Graphics::Image> m_image;
    std::string m_label, m_tooltip;
};

class BeadInfoUI : public QorPlatform::Foundation::Object, public QorPlatform::Foundation::Coding {
    QOR_OBJECT(BeadInfoUI, QorPlatform::Foundation::Object)
public:
    using BeadsElement = QorSoftware::Qh4::RecreationParams::BeadsElement;
    using Colour = QorPlatform::Foundation::Colour;
    using Value = QorPlatform::Foundation::Value;

    // The keys of a size entry.
    static constexpr const char* kDescriptionKey = "description";
    static constexpr const char* kValueKey = "value";

    static void Describe(QorPlatform::Foundation::ClassBuilder<BeadInfoUI>& c);
    // The default element: size 100, spacing 105, colour (192, 32, 32), angle 0,
    // rotation flag on, no bead.
    static BeadsElement DefaultBeadsElement();

    BeadInfoUI();
    // The six archived values through their setters; a key of the wrong kind fails the
    // decode, and a size entry that is no size entry is dropped.
    explicit BeadInfoUI(QorPlatform::Foundation::KeyedUnarchiver& coder);
    void EncodeWithCoder(QorPlatform::Foundation::KeyedArchiver& coder) const override;

    void setFromBeadsElement(const BeadsElement& element);
    BeadsElement qh4BeadsElement() const;

    const std::string& uuid() const { return m_uuid; }
    void setUuid(std::string uuid);
    const Colour& colour() const { return m_colour; }
    void setColour(Colour colour);
    const Value& sizes() const { return m_sizes; }
    void setSizes(Value sizes);
    // A dictionary of "description" (text) and "value" (size in 0.1 mm), or nil.
    const Value& selectedSize() const { return m_selectedSize; }
    void setSelectedSize(Value size);
    float spacing() const { return m_spacing; }
    void setSpacing(float mm);
    int32_t angle() const { return m_angle; }
    void setAngle(int32_t degrees);
    int32_t rotationMode() const { return m_rotationMode; }
    void setRotationMode(int32_t mode);
    const std::shared_ptr<QorPlatform::Graphics::Image>& previewTopDown() const { return m_previewTopDown; }
    void setPreviewTopDown(std::shared_ptr<QorPlatform::Graphics::Image> image);
    const std::shared_ptr<QorPlatform::Graphics::Image>& previewPerspective() const { return m_previewPerspective; }
    void setPreviewPerspective(std::shared_ptr<QorPlatform::Graphics::Image> image);

    // The selected size's value; 0 without a selection.
    uint32_t size() const;
    // The colour packed 0x00BBGGRR.
    uint32_t colorref() const;

    // A size entry.
    static Value SizeEntry(const std::string& description, int64_t value);

private:
    std::string m_uuid;
    Colour m_colour;
    Value m_sizes, m_selectedSize;
    float m_spacing = 0;
    int32_t m_angle = 0, m_rotationMode = 0;
    std::shared_ptr<QorPlatform::Graphics::Image> m_previewTopDown, m_previewPerspective;
};
