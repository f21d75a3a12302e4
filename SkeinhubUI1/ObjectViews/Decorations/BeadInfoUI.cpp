/*
 * Holds bead settings in observable properties and converts them to and from the design model's
 * element and a keyed archive. The element counts in tenths (of a millimetre, of a degree) and the
 * properties in millimetres and whole degrees, except that the size stays in tenths inside a
 * dictionary entry. Both constructors and the import from an element go through the setters, which
 * announce each change to bound controls. The size list and the previews are not archived.
 */
#include "SkeinhubUI1/ObjectViews/Decorations/BeadInfoUI.h"

#include "Graphics/ColourWords.h"
#include "Platform/AppKit/TableView.h"
#include "Platform/Graphics/Image.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

using namespace QorPlatform;
using Foundation::Value;

namespace {

// Encoding and decoding share these names, and archives already stored contain them, so renaming
// one cuts off its stored value.
constexpr const char* kUuidKey = "uuid";
constexpr const char* kColourKey = "colour";
constexpr const char* kSelectedSizeKey = "selectedSize";
constexpr const char* kAngleKey = "angle";
constexpr const char* kSpacingKey = "spacing";
constexpr const char* kRotationModeKey = "rotationMode";

// A 16-bit field of the element; out-of-range and NaN values are limited to it rather
// than converted undefined.
uint16_t Field16(double v)
{
    // Only NaN differs from itself. std::clamp would hand it through, as both of its comparisons
    // are false.
    if (!(v == v))
        return 0;
    return uint16_t(std::clamp(v, 0.0, 65535.0));
}

Value ImageValue(const std::shared_ptr<Graphics::Image>& image)
{
    return image ? Value(Foundation::Make<AppKit::ImageValue>(image)) : Value();
}

// A size entry as the window makes it: a dictionary with a text under "description"
// and a number under "value".
bool IsSizeEntry(const Value& v)
{
    const auto* d = v.Dictionary();
    if (!d)
        return false;
    const auto value = d->find(BeadInfoUI::kValueKey);
    const auto description = d->find(BeadInfoUI::kDescriptionKey);
    // A missing description is accepted, but one that is not text is refused, and the value must
    // be a number.
    return value != d->end() && value->second.IsNumber() && (description == d->end() || description->second.String());
}

} // namespace

// The properties are read-only here and Bead's setters announce nothing, so a bead should be
// filled before it is put into a list that is shown.
void Bead::Describe(Foundation::ClassBuilder<Bead>& c)
{
    c.Property("image", [](const Bead& b) { return ImageValue(b.image()); })
        .Property("label", &Bead::label)
        .Property("tooltip", &Bead::tooltip);
}

// The size and the packed colour are computed, so they are declared dependent: a new selectedSize
// also counts as a change of size, and a new colour as one of colorref.
void BeadInfoUI::Describe(Foundation::ClassBuilder<BeadInfoUI>& c)
{
    c.Property("uuid", &BeadInfoUI::uuid, &BeadInfoUI::setUuid)
        .Property("colour", &BeadInfoUI::colour, &BeadInfoUI::setColour)
        .Property("sizes", &BeadInfoUI::sizes, &BeadInfoUI::setSizes)
        .Property("selectedSize", &BeadInfoUI::selectedSize, &BeadInfoUI::setSelectedSize)
        .Property("spacing", &BeadInfoUI::spacing, &BeadInfoUI::setSpacing)
        .Property("angle", &BeadInfoUI::angle, &BeadInfoUI::setAngle)
        .Property("rotationMode", &BeadInfoUI::rotationMode, &BeadInfoUI::setRotationMode)
        .Property("previewTopDown", [](const BeadInfoUI& b) { return ImageValue(b.previewTopDown()); })
        .Property("previewPerspective", [](const BeadInfoUI& b) { return ImageValue(b.previewPerspective()); })
        .Property("size", &BeadInfoUI::size)
        .Property("colorref", &BeadInfoUI::colorref)
        .DependentKeys("size", {"selectedSize"})
        .DependentKeys("colorref", {"colour"});
}

BeadInfoUI::BeadsElement BeadInfoUI::DefaultBeadsElement()
{
    BeadsElement e;
    e.Size = 100;
    e.Spacing = 105;
    e.Colour = {192, 32, 32};
    e.Rotation = 0;
    e.FollowLine = true;
    return e;
}

BeadInfoUI::BeadInfoUI() { setFromBeadsElement(DefaultBeadsElement()); }

BeadInfoUI::BeadInfoUI(Foundation::KeyedUnarchiver& coder)
{
    setUuid(coder.DecodeObjectOfClasses({Foundation::kStringClassName}, kUuidKey).AsString());
    setColour(coder.DecodeColour(kColourKey));
    const Value size = coder.DecodeObjectOfClasses(Foundation::PropertyListClasses(), kSelectedSizeKey);
    // A dropped entry leaves the selection nil; size() then gives 0, and the window chooses the
    // bead's default size.
    setSelectedSize(IsSizeEntry(size) ? size : Value());
    setAngle(coder.DecodeInt32(kAngleKey));
    setSpacing(coder.DecodeFloat(kSpacingKey));
    setRotationMode(coder.DecodeInt32(kRotationModeKey));
}

void BeadInfoUI::EncodeWithCoder(Foundation::KeyedArchiver& coder) const
{
    coder.EncodeValue(Value(m_uuid), kUuidKey);
    coder.EncodeColour(m_colour, kColourKey);
    coder.EncodeValue(m_selectedSize, kSelectedSizeKey);
    coder.EncodeInt32(m_angle, kAngleKey);
    coder.EncodeFloat(m_spacing, kSpacingKey);
    coder.EncodeInt32(m_rotationMode, kRotationModeKey);
}

// A rotation of 457 becomes 45 degrees, the tenths being dropped. The size entry gets an empty
// description, as the text depends on the bead; the window later swaps in the listed entry of the
// same value.
void BeadInfoUI::setFromBeadsElement(const BeadsElement& e)
{
    setAngle(int32_t(e.Rotation / 10));
    setColour({e.Colour.r / 255.0, e.Colour.g / 255.0, e.Colour.b / 255.0, 1.0});
    setSelectedSize(SizeEntry("", e.Size));
    setSpacing(float(e.Spacing) / 10.0f);
    setUuid(e.BeadType);
    setRotationMode(e.FollowLine ? 0 : 1);
}

BeadInfoUI::BeadsElement BeadInfoUI::qh4BeadsElement() const
{
    BeadsElement e;
    // Modulo 2^16 as the field holds it; a stored angle can be any 32-bit number.
    e.Rotation = uint16_t(int64_t(m_angle) * 10);
    const uint32_t packed = colorref();
    e.Colour = {uint8_t(packed & 0xFF), uint8_t((packed >> 8) & 0xFF), uint8_t((packed >> 16) & 0xFF)};
    e.Size = Field16(size());
    // Adding a half before truncating rounds to the nearest tenth. A spacing of 33 is held as the
    // float 3.3, slightly below the true value; times 10 it would truncate to 32, but with the
    // half it gives 33 again.
    e.Spacing = Field16(std::trunc(double(m_spacing) * 10.0 + 0.5));
    e.BeadType = m_uuid;
    e.FollowLine = m_rotationMode == 0;
    return e;
}

// The key given to each of these setters must be the property name in Describe, or bindings miss
// the change.
void BeadInfoUI::setUuid(std::string uuid) { Foundation::SetObserved(*this, "uuid", m_uuid, std::move(uuid)); }
void BeadInfoUI::setColour(Colour colour) { Foundation::SetObserved(*this, "colour", m_colour, colour); }
void BeadInfoUI::setSizes(Value sizes) { Foundation::SetObserved(*this, "sizes", m_sizes, std::move(sizes)); }
void BeadInfoUI::setSelectedSize(Value size)
{
    Foundation::SetObserved(*this, "selectedSize", m_selectedSize, std::move(size));
}
void BeadInfoUI::setSpacing(float mm) { Foundation::SetObserved(*this, "spacing", m_spacing, mm); }
void BeadInfoUI::setAngle(int32_t degrees) { Foundation::SetObserved(*this, "angle", m_angle, degrees); }
void BeadInfoUI::setRotationMode(int32_t mode) { Foundation::SetObserved(*this, "rotationMode", m_rotationMode, mode); }
void BeadInfoUI::setPreviewTopDown(std::shared_ptr<Graphics::Image> image)
{
    // The change object lives until the end of the scope and so spans the assignment.
    Foundation::KeyValueChange change(*this, "previewTopDown");
    m_previewTopDown = std::move(image);
}
void BeadInfoUI::setPreviewPerspective(std::shared_ptr<Graphics::Image> image)
{
    Foundation::KeyValueChange change(*this, "previewPerspective");
    m_previewPerspective = std::move(image);
}

// Without a dictionary or a value the result is 0; a negative value also gives 0, and one beyond
// 32 bits the largest that fits.
uint32_t BeadInfoUI::size() const
{
    const auto* d = m_selectedSize.Dictionary();
    if (!d)
        return 0;
    const auto it = d->find(kValueKey);
    const int64_t v = it == d->end() ? 0 : it->second.AsInteger();
    return uint32_t(std::clamp<int64_t>(v, 0, UINT32_MAX));
}

// Red goes into the lowest byte and alpha is left out: the bytes 192, 32, 32 pack to 0x002020C0.
uint32_t BeadInfoUI::colorref() const
{
    const Graphics::Color c{m_colour.red, m_colour.green, m_colour.blue, m_colour.alpha};
    const auto rgba = QorSoftware::Graphics::NSColorToRGBA(&c);
    return uint32_t(rgba.red) | uint32_t(rgba.green) << 8 | uint32_t(rgba.blue) << 16;
}

Value BeadInfoUI::SizeEntry(const std::string& description, int64_t value)
{
    return Value(Foundation::ValueDictionary{{kDescriptionKey, Value(description)}, {kValueKey, Value(static_cast<long long>(value))}});
}
