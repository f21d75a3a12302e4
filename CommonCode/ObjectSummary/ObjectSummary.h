#pragma once
// A short, localized description of the stitch settings of one object: a title naming
// its type, then one paragraph of label=value items, as plain text or a small RTF
// document.
#include "ObjectSummary/ISummaryText.h"
#include "ObjectSummary/TextFormatter.h"

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

namespace ShapeListObjects {
class MyObject;
namespace Properties {
class FillDensityData2;
}
} // namespace ShapeListObjects

namespace QorSoftware::CanFileManager::SummaryText {

// subObjects: an area's fill and line parts and a wrapper's object are described after
// it. Empty for an object of a type that has no summary.
std::wstring GetObjectSummary(const ShapeListObjects::MyObject& object, ISummaryText& text, bool subObjects,
                              bool plainText);

// The option texts an item can choose from.
inline constexpr unsigned kOptionSlots = 10;

// Up to ten option identifiers; the slots not given are empty identifiers.
class OptionIds {
public:
    OptionIds(std::initializer_list<std::reference_wrapper<const StringId>> ids);
    const StringId& operator[](unsigned slot) const;

private:
    std::array<const StringId*, kOptionSlots> m_ids{};
};

using OptionTexts = std::array<std::wstring, kOptionSlots>;

// One paragraph of items: opened when made, closed when destroyed (also on the way out
// of an exception). Every item is followed by a line break, or by the separator of
// plain text.
class CValuesScope {
public:
    CValuesScope(Private::ITextFormatter& formatter, ISummaryText& text);
    ~CValuesScope() noexcept(false);
    CValuesScope(const CValuesScope&) = delete;
    CValuesScope& operator=(const CValuesScope&) = delete;

    void AddValue(const StringId& label, int32_t value);
    void AddValue(const std::wstring& label, int32_t value);
    void AddString(const StringId& label, const std::wstring& value);
    // The option at the selector's position; an empty text for an empty slot and for a
    // selector past the ten slots (a damaged stored value).
    void AddOpt(const StringId& label, unsigned selector, const OptionIds& options);
    void AddOpt(const std::wstring& label, unsigned selector, const OptionTexts& options);
    // A length in 0.1 mm, in millimetres or inches by the text source's unit choice.
    void AddLenHi(const StringId& label, int32_t length);
    template <class Label, class Answer>
    void AddYesNo(const Label& label, bool value, const Answer& yes, const Answer& no)
    {
        AddOpt(label, value ? 1u : 0u, {no, yes});
    }
    std::wstring SummaryLenHi(const std::wstring& label, int32_t length) const;

    // The label text of an identifier: empty for an empty key.
    std::wstring LabelText(const StringId& id) const;
    Private::ITextFormatter& Formatter() const { return m_formatter; }
    ISummaryText& Text() const { return m_text; }

private:
    void AppendSummaryLenHi(std::wstring& item, const std::wstring& label, int32_t length) const;

    Private::ITextFormatter& m_formatter;
    ISummaryText& m_text;
    int m_uncaught;
    std::wstring m_item; // reused by every item of the paragraph
};

// label=value
std::wstring Summary(const std::wstring& label, int32_t value);
// label=the option at the selector (empty past the ten slots)
std::wstring SummaryOptions(const std::wstring& label, unsigned selector, const OptionTexts& options);
void AddYesNo(CValuesScope& scope, const StringId& label, bool value);
// Group, category and pattern of the motif, when the text source knows the motif.
void AddMotifInformation(ISummaryText& text, CValuesScope& scope, unsigned motifId);
// The density items of a fill by its density mode.
void SummaryShowDensity(CValuesScope& scope, const ShapeListObjects::Properties::FillDensityData2& density);
void Title(ISummaryText& text, Private::ITextFormatter& formatter, const StringId& title, bool plainText);
void Title(ISummaryText& text, Private::ITextFormatter& formatter, const std::wstring& title, bool plainText);

} // namespace QorSoftware::CanFileManager::SummaryText
