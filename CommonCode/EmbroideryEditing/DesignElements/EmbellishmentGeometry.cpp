#include "EmbroideryEditing/DesignElements/EmbellishmentGeometry.h"

#include "EmbroideryEditing/DesignElements/ElementDrawing.h"
#include "EmbroideryEditing/DesignElements/TrackerDrawing.h"
#include "EmbroideryEditing/LocalizedString.h"
#include "Fundamentals/TextEncodings.h"
#include "Qh4/Emb/EmbSubDesign.h"

namespace QorSoftware::EmbroideryEditing::EmbellishmentGeometry {

using CommonTypes::PointF;

namespace {

std::wstring ReadText(const Qh4::IEmbSubDesign& design, Qh4::EmbTextType type)
{
    const std::wstring separator(1, L'\u2028');
    return design.HasTextType(type) ? Utf8ToUtf16(design.GetDesignText(type, separator)) : std::wstring();
}

} // namespace

void WriteTexts(Qh4::IEmbSubDesign& design, const std::wstring& notes, const std::wstring& settings)
{
    design.SetDesignText(Qh4::EmbTextType::Notes, optional<std::string>(Utf16ToUtf8(notes)));
    design.SetDesignText(Qh4::EmbTextType::Settings, optional<std::string>(Utf16ToUtf8(settings)));
}

std::wstring ReadNotes(const Qh4::IEmbSubDesign& design) { return ReadText(design, Qh4::EmbTextType::Notes); }

std::wstring ReadSettings(const Qh4::IEmbSubDesign& design) { return ReadText(design, Qh4::EmbTextType::Settings); }

void DrawRotateTracker(IDrawContext& context, float zoom, const CommonTypes::RectI& rect,
                       const Maths::AffineTransform& transform, PointF rotatePoint)
{
    TrackerDrawing::Colours colours = TrackerDrawing::ColoursOf(context, kTrackerKind, true);
    colours.underneath.reset();
    TrackerDrawing::DrawRectRotateTracker(context, zoom, TrackerRectOf(rect), transform, rotatePoint, colours,
                                          kRotateHandleRadius, kRotationCentreSize);
}

LineHandleLook BlackOnWhite()
{
    const IDrawContext::dcRGBA white{1.0f, 1.0f, 1.0f, 1.0f};
    return LineHandleLook{IDrawContext::dcRGBA{0.0f, 0.0f, 0.0f, 1.0f}, white, white, true};
}

void DrawLineWithHandles(IDrawContext& context, const std::vector<PointF>& points, const std::vector<int32_t>& kinds,
                         float zoom, const LineHandleLook& look)
{
    if (points.size() > 1)
        context.DrawCurveShape(points, kinds, points.size(), look.line, 1.0f / zoom, {}, false, false,
                               look.underneath);
    DrawPointHandles(context, points, kinds, zoom, look);
}

void DrawPointHandles(IDrawContext& context, const std::vector<PointF>& points, const std::vector<int32_t>& kinds,
                      float zoom, const LineHandleLook& look)
{
    for (size_t i = 0; i < points.size(); ++i) {
        if (i < kinds.size() && kinds[i] != 0)
            context.DrawSquareCenteredOnPoint(points[i], Maths::AffineTransform{}, zoom, look.line, look.fill,
                                              kPointHandleHalfSide, look.underneath);
        else if (look.ellipses)
            context.DrawEllipseCenteredOnPoint(points[i], zoom, look.line, look.fill, kPointHandleHalfSide,
                                               kPointHandleHalfSide, look.underneath);
        else
            context.DrawCircleCenteredOnPoint(points[i], zoom, look.line, look.fill, kPointHandleHalfSide,
                                              look.underneath);
    }
}

bool BuildCombineOrPropertiesMenu(CContextMenuBuilder& builder, bool severalSelected)
{
    using Localization::StringID;
    if (severalSelected)
        builder.AddTopMostMenuItem(ContextMenuCommand::CombineSelected, GetLocalizedString(StringID::CombineSelected),
                                   nullptr, nullptr, nullptr);
    else
        builder.AddTopMostMenuItem(ContextMenuCommand::ShowProperties, GetLocalizedString(StringID::Properties),
                                   nullptr, nullptr, nullptr);
    return true;
}

} // namespace QorSoftware::EmbroideryEditing::EmbellishmentGeometry
