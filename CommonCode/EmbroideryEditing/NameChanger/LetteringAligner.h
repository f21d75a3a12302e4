#pragma once
// Keeps a lettering at its alignment point across a change of its text or properties:
// made before the change, CorrectAlignment after it moves the lettering back so that the
// anchor (left, middle or right edge by the alignment, vertical middle) is where it was.
// Only letterings on the horizontal block envelope are corrected.
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"
#include "Lettering/LetterLib/EnvelopeValue.h"

#include <functional>
#include <memory>
#include <utility>

namespace QorSoftware::EmbroideryEditing {

template <class Element, class Properties>
class CLetteringAligner {
public:
    using PropertiesFn = std::function<Properties(Element&)>;
    using RectangleFn = std::function<optional<CommonTypes::RectI>(Element&)>;

    struct AlignmentState {
        optional<CommonTypes::RectI> rectangle;
        LetterLib::EnvelopeValue envelope;
    };

    static constexpr uint32_t kHorizontalBlockEnvelope = 22;

    CLetteringAligner(std::shared_ptr<Element> element, PropertiesFn properties, RectangleFn rectangle)
        : m_properties(std::move(properties)), m_rectangle(std::move(rectangle)), m_element(std::move(element)),
          m_initialProperties(m_properties(*m_element)), m_initialState(GetAlignmentState())
    {
    }

    AlignmentState GetAlignmentState() const
    {
        AlignmentState state;
        state.rectangle = m_rectangle(*m_element);
        state.envelope = m_properties(*m_element).envelope;
        return state;
    }

    void CorrectAlignment()
    {
        const Properties current = m_properties(*m_element);
        auto offset = Offset(GetAlignmentState(), current);
        if (!offset)
            return;
        m_element->Offset(offset->first, offset->second, false);
        // One more pass catches what rounding of the moved tracker left; never a third.
        offset = Offset(GetAlignmentState(), current);
        if (offset)
            m_element->Offset(offset->first, offset->second, false);
    }

private:
    static optional<CommonTypes::PointI> Anchor(const AlignmentState& state, int alignment)
    {
        if (!state.rectangle)
            return {};
        const CommonTypes::RectI& r = *state.rectangle;
        const int32_t x = alignment == 0 ? r.left : alignment == 2 ? r.right : (r.left + r.right) / 2;
        return CommonTypes::PointI{x, (r.top + r.bottom) / 2};
    }

    optional<std::pair<float, float>> Offset(const AlignmentState& now, const Properties& current) const
    {
        if (m_initialState.envelope.kind != kHorizontalBlockEnvelope ||
            now.envelope.kind != m_initialState.envelope.kind)
            return {};
        const auto before = Anchor(m_initialState, current.alignment);
        const auto after = Anchor(now, current.alignment);
        if (!before || !after)
            return {};
        const int32_t dx = before->x - after->x;
        const int32_t dy = before->y - after->y;
        if (dx == 0 && dy == 0)
            return {};
        return std::pair<float, float>{float(dx), float(dy)};
    }

    PropertiesFn m_properties;
    RectangleFn m_rectangle;
    std::shared_ptr<Element> m_element;
    Properties m_initialProperties;
    AlignmentState m_initialState;
};

} // namespace QorSoftware::EmbroideryEditing
