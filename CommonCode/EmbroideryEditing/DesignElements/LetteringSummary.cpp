// A lettering's settings in words: the font or set, its category, size, scale,
// envelope and alignment, then the stitch settings of its letters.
#include "ObjectSummary/ObjectSummary.h"
#include "EmbroideryEditing/DesignElements/Lettering.h"
#include "EmbroideryEditing/LocalizedString.h"
#include "EmbroideryEditing/SettingsSummary.h"
#include "Fundamentals/QorResources/SuperDesignProperties.h"
#include "Fundamentals/TextEncodings.h"

#include <filesystem>

namespace QorSoftware::EmbroideryEditing {

using Localization::StringID;

namespace {

// Takes the name of the folder that holds the font file as the category: a path ending in
// Script/Anna.ext gives "Script". A bare file name has no parent folder and gives empty text.
std::wstring CategoryOf(const std::wstring& fontPath)
{
    if (fontPath.empty())
        return {};
    return std::filesystem::path(fontPath).parent_path().filename().wstring();
}

// Any value other than centre or right reads as Left, so an unknown alignment still yields a word.
std::wstring AlignmentName(int32_t alignment)
{
    switch (alignment) {
    case LetterLib::kAlignCentre:
        return GetLocalizedString(StringID::Center);
    case LetterLib::kAlignRight:
        return GetLocalizedString(StringID::Right);
    default:
        return GetLocalizedString(StringID::Left);
    }
}

} // namespace

// Builds the heading for the shape type first and then appends one summary per stitch object. When
// the resource is not found the whole text is empty, stitch settings included. letterParameters
// and stitchProperties are dereferenced directly, so both must be set beforehand.
std::wstring CLettering::AddToSettings() const
{
    const auto item = GetQorResItemByUUID(resourceUUID, shapeType);
    if (!item)
        return {};
    const LetterLib::LetterParameters& p = *letterParameters;
    // Truncated, as the percentages have always been shown; NaN and out-of-range
    // factors show as 0.
    auto percent = [](double factor) {
        // Both comparisons are false for NaN, so the conversion to int runs on values that fit;
        // converting others would be undefined behaviour. A factor of 1.259 shows as 125.
        const double v = factor * 100;
        return v > -2147483648.0 && v < 2147483648.0 ? int(v) : 0;
    };
    const int widthPercent = percent(p.letterWidth);
    const int heightPercent = percent(p.letterHeight);
    const std::wstring category = CategoryOf(fontFilePath);
    const std::wstring name = Utf8ToUtf16(item->GetDisplayName("en"));

    std::wstring text;
    // A shape type without a case here gets no heading, but its stitch settings still follow
    // below.
    switch (shapeType) {
    case FontLettering:
        text += GetLocalizedString(StringID::Lettering);
        text += FormatLocalized(StringID::Letters, p.letters);
        text += FormatLocalized(StringID::Category, category);
        text += FormatLocalized(StringID::FontSizeMmGap, name, p.letterSize, p.letterGap);
        text += FormatLocalized(StringID::WidthHeight_66, widthPercent, heightPercent);
        text += FormatLocalized(StringID::LineType, LetteringEnvelope::EnvelopeName(envelope));
        text += FormatLocalized(StringID::AlignmentLineSpacingMm, AlignmentName(p.alignment), p.lineSpacing);
        break;
    case SuperDesign: {
        // Declared outside the try block so that fields filled before an exception can still be
        // read after it.
        QorResources::SuperDesignProperties properties;
        try {
            QorResources::ExtractSuperDesignProperties(*item, "en", properties);
        } catch (const std::exception&) {
            // A malformed descriptor number: the set name stays as read so far.
        }
        const std::wstring setName = Utf8ToUtf16(properties.setName);
        // Reference characters come in runs of nine per style: offsets 0 to 8 give style 0, 9 to
        // 17 give style 1. An offset below zero wraps when made unsigned, -1 becoming 4294967295 /
        // 9 = 477218588, so the single size check below rejects it as well.
        const uint32_t styleIndex = uint32_t(p.refChar - int32_t(LetterLib::kReferenceA)) / 9u;
        text += GetLocalizedString(StringID::SuperDesign);
        text += FormatLocalized(StringID::Category, category);
        if (styleIndex < styleNames.size())
            text += FormatLocalized(StringID::SuperDesignSetNumberStyle, setName, designNumber, styleNames[styleIndex]);
        else
            text += FormatLocalized(StringID::SuperDesignSetNumber, setName, designNumber);
        text += FormatLocalized(StringID::SizeMmWidthHeight, p.letterSize, widthPercent, heightPercent);
        break;
    }
    case Frame:
        text += GetLocalizedString(StringID::FrameDesign);
        text += FormatLocalized(StringID::Category, category);
        text += FormatLocalized(StringID::FrameNumberSizeMm, name, designNumber, p.letterSize);
        text += FormatLocalized(StringID::WidthHeight_113, widthPercent, heightPercent);
        break;
    case Flourish:
        text += GetLocalizedString(StringID::FlourishDesign);
        text += FormatLocalized(StringID::FlourishNumberSizeMm, name, designNumber, p.letterSize);
        text += FormatLocalized(StringID::WidthHeight_121, widthPercent, heightPercent);
        break;
    }
    SummaryText target;
    // Entries without an object are skipped, and each summary ends with its own line break.
    for (const auto& entry : stitchProperties->entries())
        if (entry && entry->object)
            text += CanFileManager::SummaryText::GetObjectSummary(*entry->object, target, true, true) + L"\n";
    return text;
}

} // namespace QorSoftware::EmbroideryEditing
