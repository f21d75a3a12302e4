#include "SkeinhubUI1/DesignAssistants/Monogram/MAModel.h"

#include "CanFileManager/DesignObjectsSatinLike.h"
#include "CanFileManager/MyObjectWrapper.h"
#include "GeometryDrawing/MeasurementFormat.h"
#include "Fundamentals/SettingsProvider/Singleton.h"
#include "Fundamentals/TextConversions.h"
#include "Localization/ProgramStrings.h"
#include "Monogramming/MonogramSummary/SummaryTextOSX.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/TableView.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "SkeinhubUI1/Core/ConfigureSettingsBase.h"
#include "SkeinhubUI1/Core/EmbroideryDrawing.h"
#include "SkeinhubUI1/Core/NSQorEmbThread.h"
#include "SkeinhubUI1/ObjectViews/Registry/CanObjViews.h"

#include <filesystem>

using namespace QorPlatform;
using Foundation::KeyValueChange;
using Foundation::Value;
using QorSoftware::Localization::ProgramLocalizedString;
namespace Mono = QorSoftware::Lettering::Monogramming;

namespace {

constexpr int32_t kTenthsPerMm = 10;
constexpr uint32_t kFullLetterDefaultLayout = 84;
constexpr int32_t kDefaultSpacingMm = 2;
constexpr uint32_t kDefaultMarginMm = 6;
constexpr uint32_t kSatinLineKind = 1;
// The border kinds of the pages (1 to 4) in the description's numbering.
constexpr uint32_t kDescriptionBorderKind[] = {1, 0, 2, 3};

std::wstring Wide(const std::string& text) { return QorSoftware::ExpandUtf8(text); }
std::string Narrow(const std::wstring& text) { return QorSoftware::Utf16ToUtf8(text); }

QorPlatform::Foundation::UserDefaults* StandardDefaults()
{
    auto app = AppKit::Application::Shared();
    return app ? app->Defaults() : nullptr;
}

// The wrapped object of a satin-like wrapper entry; null for any other entry.
ShapeListObjects::MyObject* Wrapped(ShapeListObjects::MyObject& object)
{
    auto* wrapper = object.GetAsContinuousSatinLike();
    return wrapper ? wrapper->GetOneObj() : nullptr;
}

ShapeListObjects::MyObjectWrapper* EntryAt(const ShapeListObjects::CShapeList& list, int64_t index)
{
    if (index < 0 || size_t(index) >= list.size())
        return nullptr;
    return std::next(list.entries().begin(), index)->get();
}

std::shared_ptr<ShapeListObjects::MyObject> CloneShared(const ShapeListObjects::MyObject& object)
{
    return std::shared_ptr<ShapeListObjects::MyObject>(object.Clone());
}

} // namespace

void MAModel::Describe(Foundation::ClassBuilder<MAModel>& c)
{
    c.Property("isMetric", &MAModel::isMetric)
        .Property("realSize", &MAModel::realSize)
        .Property("previewImage",
                  [](const MAModel& m) {
                      return m.m_previewImage ? Value(Foundation::Make<AppKit::ImageValue>(m.m_previewImage)) : Value();
                  })
        .Property("fontErrorMessage", &MAModel::fontErrorMessage)
        .Property("stitchCount", &MAModel::stitchCount)
        .Property("colorCount", &MAModel::colorCount)
        .Property("designWidthStr", &MAModel::designWidthStr)
        .Property("designHeightStr", &MAModel::designHeightStr)
        .Property("designWidthTooltip", &MAModel::designWidthTooltip)
        .Property("designHeightTooltip", &MAModel::designHeightTooltip)
        .Property("envelopeCategory", &MAModel::envelopeCategory)
        .Property("envelopeName", &MAModel::envelopeName)
        .Property("hasSecondLetter", &MAModel::hasSecondLetter)
        .Property("hasThirdLetter", &MAModel::hasThirdLetter)
        .Property("hasSmallLetters", &MAModel::hasSmallLetters)
        .Property("monogramType", &MAModel::monogramType, &MAModel::setMonogramType)
        .Property("firstLetter", &MAModel::firstLetter, &MAModel::setFirstLetter)
        .Property("secondLetter", &MAModel::secondLetter, &MAModel::setSecondLetter)
        .Property("thirdLetter", &MAModel::thirdLetter, &MAModel::setThirdLetter)
        .Property("fullLetterHeight", &MAModel::fullLetterHeight, &MAModel::setFullLetterHeight)
        .Property("fullLetterWidthPercent", &MAModel::fullLetterWidthPercent, &MAModel::setFullLetterWidthPercent)
        .Property("fullLetterSpacing1", &MAModel::fullLetterSpacing1, &MAModel::setFullLetterSpacing1)
        .Property("fullLetterSpacing2", &MAModel::fullLetterSpacing2, &MAModel::setFullLetterSpacing2)
        .Property("useAlternativeSmallStyle", &MAModel::useAlternativeSmallStyle,
                  &MAModel::setUseAlternativeSmallStyle)
        .Property("smallLetterHeight", &MAModel::smallLetterHeight, &MAModel::setSmallLetterHeight)
        .Property("smallLetterWidthPercent", &MAModel::smallLetterWidthPercent, &MAModel::setSmallLetterWidthPercent)
        .Property("useBorder", &MAModel::useBorder, &MAModel::setUseBorder)
        .Property("borderStitchType", &MAModel::borderStitchType, &MAModel::setBorderStitchType)
        .Property("borderMargin", &MAModel::borderMargin, &MAModel::setBorderMargin)
        .Property("borderRoundedCorners", &MAModel::borderRoundedCorners, &MAModel::setBorderRoundedCorners)
        .Property("borderForIndividualLetter", &MAModel::borderForIndividualLetter,
                  &MAModel::setBorderForIndividualLetter)
        .Property("borderColor", &MAModel::borderColor, &MAModel::setBorderColor)
        .Property("borderAddApplique", &MAModel::borderAddApplique, &MAModel::setBorderAddApplique);
}

MAModel::MAModel() = default;

MAModel::~MAModel()
{
    if (m_refreshPreviewTimer)
        m_refreshPreviewTimer->Invalidate();
}

void MAModel::setUp()
{
    {
        auto settings = Foundation::Make<QORConfigureSettingsBase>();
        m_isMetric = settings->IsMetricAsBool();
    }
    m_realSize = QORConfigureSettingsBase::CurrentRealSize();
    m_envelopes = Mono::MakeEnvelopeData();
}

std::shared_ptr<MAModel> MAModel::init()
{
    auto model = Foundation::Make<MAModel>();
    model->setUp();
    model->loadDefaults();
    model->updatePreview();
    return model;
}

std::shared_ptr<MAModel> MAModel::initWithMonogramData(const Data& data)
{
    auto model = Foundation::Make<MAModel>();
    model->setUp();
    model->initializeFromMonogramData(data);
    model->updatePreview();
    return model;
}

// ---- settings files

bool MAModel::saveMGA(const std::string& path)
{
    std::lock_guard guard(m_mutex);
    // A letter typed within the delay before Done is not yet in the description.
    m_data.SetMonogramString(lettersText());
    return m_data.Save(Wide(path)) == Mono::RecordOk;
}

bool MAModel::loadMGA(const std::string& path)
{
    Data fresh;
    const int result = fresh.Load(Wide(path));
    if (result != Mono::RecordOk) {
        // Kept in place: a later Done writes the user's file anew.
        if (result != Mono::RecordCannotOpen)
            Foundation::Log("Monogram settings %s not used (error %d)", path.c_str(), result);
        return false;
    }
    return initializeFromMonogramData(fresh);
}

void MAModel::loadDefaults()
{
    std::lock_guard guard(m_mutex);
    lockUpdatePreview();
    std::string chosen;
    const auto* defaults = StandardDefaults();
    const std::string user = QorSoftware::SettingsProvider::NSSettingsProviderPath(kUserSettingsPathKey);
    std::error_code error;
    if (defaults && defaults->BoolForKey(kUseUserSettingsKey) && !user.empty() &&
        std::filesystem::exists(user, error))
        chosen = user;
    if (chosen.empty()) {
        const std::string system = QorSoftware::SettingsProvider::NSSettingsProviderPath(kSystemSettingsPathKey);
        if (!system.empty() && std::filesystem::exists(system, error))
            chosen = system;
    }
    if (chosen.empty() || !loadMGA(chosen))
        setDefaults();
    unlockUpdatePreview();
}

void MAModel::setDefaults()
{
    if (auto* defaults = StandardDefaults())
        defaults->RegisterDefaults({{kUseUserSettingsKey, Value(false)}});
    std::lock_guard guard(m_mutex);
    lockUpdatePreview();
    setMonogramType(int32_t(kFullLetterDefaultLayout));
    const auto categories = envelopeCategories();
    if (!categories.empty()) {
        const auto names = envelopesByCategory(categories.front());
        if (!names.empty())
            setEnvelope(names.front(), categories.front());
    }
    setFirstLetter("A");
    setSecondLetter("B");
    setThirdLetter("C");
    setFullFont(kDefaultFullFont, false);
    setFullLetterWidthPercent(kDefaultWidthPercent);
    setFullLetterSpacing1(kDefaultSpacingMm);
    setFullLetterSpacing2(kDefaultSpacingMm);
    setUseAlternativeSmallStyle(true);
    setSmallFont(kDefaultSmallFont, false);
    setSmallLetterWidthPercent(kDefaultWidthPercent);
    setUseBorder(true);
    setBorderStitchType(kSatinLineKind);
    setBorderMargin(kDefaultMarginMm);
    setBorderRoundedCorners(true);
    setBorderForIndividualLetter(false);
    setBorderColor(NSQorEmbThread::fromEmbThread(QorSoftware::Qh4::MakeSoldierBlue()));
    unlockUpdatePreview();
}

MAModel::Data MAModel::defaultDescription(const Mono::EnvelopeData& envelopes)
{
    Data d;
    d.m_lettering.m_layout = kFullLetterDefaultLayout;
    Mono::EnumCategories(envelopes, [&](const std::wstring& category) {
        if (!d.m_lettering.m_envelopeName.empty())
            return;
        Mono::EnumEnvelopes(
            envelopes, category,
            [&](const std::wstring& name) {
                if (d.m_lettering.m_envelopeName.empty()) {
                    d.m_lettering.m_envelopeCategory = category;
                    d.m_lettering.m_envelopeName = name;
                }
            },
            kFullLetterDefaultLayout);
    });
    d.m_lettering.m_letters = L"ABC";
    d.m_monogram.m_largeFont.m_fontId = kDefaultFullFont;
    d.m_monogram.m_largeFont.m_widthPercent = int32_t(kDefaultWidthPercent);
    d.m_monogram.m_spacing1 = d.m_monogram.m_spacing2 = kDefaultSpacingMm * kTenthsPerMm;
    d.m_monogram.m_separateSmallFont = true;
    d.m_monogram.m_smallFont.m_fontId = kDefaultSmallFont;
    d.m_monogram.m_smallFont.m_widthPercent = int32_t(kDefaultWidthPercent);
    d.m_monogram.m_useBorder = 1;
    d.m_monogram.m_border.m_type = kDescriptionBorderKind[kSatinLineKind - 1];
    d.m_monogram.m_border.m_margin = int32_t(kDefaultMarginMm) * kTenthsPerMm;
    d.m_monogram.m_border.m_rounded = true;
    d.m_monogram.m_border.m_individual = false;
    d.m_monogram.m_border.m_thread = QorSoftware::Qh4::MakeSoldierBlue();
    return d;
}

void MAModel::saveUserData()
{
    const std::string path = QorSoftware::SettingsProvider::NSSettingsProviderPath(kUserSettingsPathKey);
    if (path.empty() || !saveMGA(path))
        return;
    if (auto* defaults = StandardDefaults()) {
        defaults->SetObject(kUseUserSettingsKey, Value(true));
        defaults->Synchronize();
    }
}

bool MAModel::initializeFromMonogramData(const Data& data)
{
    std::lock_guard guard(m_mutex);
    lockUpdatePreview();
    setMonogramType(int32_t(data.m_lettering.m_layout));

    const std::string category = Narrow(data.m_lettering.m_envelopeCategory);
    const std::string name = Narrow(data.m_lettering.m_envelopeName);
    const auto names = envelopesByCategory(category);
    if (std::find(names.begin(), names.end(), name) != names.end()) {
        setEnvelope(name, category);
    } else if (const auto categories = envelopeCategories(); !categories.empty()) {
        const auto first = envelopesByCategory(categories.front());
        if (!first.empty())
            setEnvelope(first.front(), categories.front());
    }

    const std::wstring& letters = data.m_lettering.m_letters;
    const wchar_t fallback[] = {L'A', L'B', L'C'};
    for (size_t i = 0; i < 3; ++i)
        setLetter(i, Narrow(std::wstring(1, letters.size() > i ? letters[i] : fallback[i])));

    const Mono::MonogramData& mono = data.m_monogram;
    setFullFont(mono.m_largeFont.m_fontId, mono.m_largeFont.m_isUserFont);
    setFullLetterHeight(uint32_t(mono.m_largeFont.m_size / kTenthsPerMm));
    setFullLetterWidthPercent(uint32_t(mono.m_largeFont.m_widthPercent));
    setFullLetterSpacing1(mono.m_spacing1 / kTenthsPerMm);
    setFullLetterSpacing2(mono.m_spacing2 / kTenthsPerMm);
    for (const bool full : {true, false}) {
        const Mono::Font& from = full ? mono.m_largeFont : mono.m_smallFont;
        if (!full) {
            setUseAlternativeSmallStyle(mono.m_separateSmallFont);
            setSmallFont(from.m_fontId, from.m_isUserFont);
            setSmallLetterWidthPercent(uint32_t(from.m_widthPercent));
        }
        // Only when the font itself was taken over do its own colours and properties fit.
        if (font(full).m_fontId != from.m_fontId)
            continue;
        font(full).m_threads = from.m_threads;
        int64_t index = 0;
        for (const auto& entry : from.m_shapeLists[0].entries()) {
            if (entry && entry->object) {
                auto* inner = Wrapped(*entry->object);
                setFontProperty(full, inner ? CloneShared(*inner) : entry->object, index);
            }
            ++index;
        }
    }

    const Mono::Border& border = mono.m_border;
    setUseBorder(mono.m_useBorder == 1);
    for (uint32_t kind = 1; kind <= 4; ++kind)
        if (kDescriptionBorderKind[kind - 1] == border.m_type)
            setBorderStitchType(kind);
    setBorderMargin(uint32_t(border.m_margin / kTenthsPerMm));
    setBorderRoundedCorners(border.m_rounded);
    setBorderForIndividualLetter(border.m_individual);
    setBorderColor(NSQorEmbThread::fromEmbThread(border.m_thread));
    setBorderAddApplique(border.m_applique);
    setBorderApplique(border.m_appliqueSelection);
    setBorderAppliqueOptions(border.m_appliqueOptions);
    auto properties = border.GetBorderProperties();
    setBorderStitchProperties(properties.get());
    unlockUpdatePreview();
    return true;
}

// ---- regeneration

void MAModel::lockUpdatePreview()
{
    std::lock_guard guard(m_mutex);
    ++m_lockCount;
}

void MAModel::unlockUpdatePreview()
{
    std::lock_guard guard(m_mutex);
    if (m_lockCount > 0)
        --m_lockCount;
}

bool MAModel::hasPendingPreview() const { return m_refreshPreviewTimer && m_refreshPreviewTimer->IsValid(); }

void MAModel::updatePreviewWithDelay(bool delay)
{
    std::lock_guard guard(m_mutex);
    if (!canUpdatePreview())
        return;
    if (m_refreshPreviewTimer) {
        m_refreshPreviewTimer->Invalidate();
        m_refreshPreviewTimer.reset();
    }
    if (!delay) {
        updatePreviewTimerFunc();
        return;
    }
    std::weak_ptr<MAModel> weak = std::static_pointer_cast<MAModel>(shared_from_this());
    m_refreshPreviewTimer = Foundation::Timer::Scheduled(kPreviewDelay, false, [weak](Foundation::Timer&) {
        if (auto model = weak.lock())
            model->updatePreviewTimerFunc();
    });
}

void MAModel::updatePreviewTimerFunc()
{
    std::lock_guard guard(m_mutex);
    m_data.SetMonogramString(lettersText());
    const std::wstring script =
        Mono::GetScript(*m_envelopes, Wide(m_envelopeCategory), Wide(m_envelopeName));
    Mono::CMonogramming engine;
    m_designs = engine.CreateMonogram(script, m_data);
    ++m_regenerations;
    Foundation::SetObserved(*this, "fontErrorMessage", m_fontErrorMessage,
                            engine.GetFontError() != 0 ? ProgramLocalizedString(kFontDamagedMessage) : std::string());

    uint64_t stitches = 0, colours = 0;
    for (const auto& d : m_designs) {
        stitches += d->GetStitchCount();
        colours += d->GetColourCount();
    }
    const auto bounds = m_designs.empty() ? QorSoftware::CommonTypes::RectI{}
                                          : QorSoftware::Qh4::GetBounds(m_designs, QorSoftware::Qh4::EGetBounds::Stitches);
    const float width = float(bounds.right - bounds.left) / kTenthsPerMm;
    const float height = float(bounds.bottom - bounds.top) / kTenthsPerMm;
    using QorSoftware::EmbroideryEditing::MmFormatterType;
    const auto shown = MmFormatterType(m_isMetric ? 1 : 3);
    const auto other = MmFormatterType(m_isMetric ? 3 : 1);
    Foundation::SetObserved(*this, "stitchCount", m_stitchCount, uint32_t(stitches));
    Foundation::SetObserved(*this, "colorCount", m_colorCount, uint32_t(colours));
    using QorSoftware::EmbroideryEditing::QorMeasurementGetValueString;
    Foundation::SetObserved(*this, "designWidthStr", m_designWidthStr, QorMeasurementGetValueString(width, shown, false));
    Foundation::SetObserved(*this, "designHeightStr", m_designHeightStr,
                            QorMeasurementGetValueString(height, shown, false));
    Foundation::SetObserved(*this, "designWidthTooltip", m_designWidthTooltip,
                            QorMeasurementGetValueString(width, other, false));
    Foundation::SetObserved(*this, "designHeightTooltip", m_designHeightTooltip,
                            QorMeasurementGetValueString(height, other, false));
    Foundation::SetObserved(*this, "smallLetterHeight", m_smallLetterHeight,
                            uint32_t(std::max(engine.GetLetterHeight(), 0) / kTenthsPerMm));

    const QorSoftware::Qh4::COneOrManyDesigns many(m_designs);
    const auto params = QorSoftware::Qh4::Drawing::EmbStitchDrawingParams::Make3D(
        QorSoftware::Qh4::Drawing::CutOutFill(), -1, QorSoftware::Qh4::Drawing::NoFlags, {});
    Make3DBitmapScaleAndMaxDim scale;
    scale.maxDimension = Make3DBitmapScaleAndMaxDim::defaultMax();
    Foundation::SetObserved(*this, "previewImage", m_previewImage,
                            EmbroideryDrawing::Make3DBitmapFromEmbDesignWithScale(scale, &many, &params, nullptr));
    m_refreshPreviewTimer.reset();
}

// ---- envelopes

std::vector<std::string> MAModel::envelopeCategories() const
{
    std::vector<std::string> out;
    Mono::EnumCategories(*m_envelopes, [&](const std::wstring& c) { out.push_back(Narrow(c)); });
    return out;
}

std::vector<std::string> MAModel::envelopesByCategory(const std::string& category) const
{
    std::vector<std::string> out;
    Mono::EnumEnvelopes(
        *m_envelopes, Wide(category), [&](const std::wstring& n) { out.push_back(Narrow(n)); },
        uint32_t(m_monogramType));
    return out;
}

void MAModel::setEnvelope(const std::string& name, const std::string& category)
{
    std::lock_guard guard(m_mutex);
    m_data.m_lettering.m_envelopeCategory = Wide(category);
    m_data.m_lettering.m_envelopeName = Wide(name);
    if (name == m_envelopeName && category == m_envelopeCategory)
        return;
    Foundation::SetObserved(*this, "envelopeCategory", m_envelopeCategory, category);
    Foundation::SetObserved(*this, "envelopeName", m_envelopeName, name);
    updatePreview();
}

// ---- type and letters

void MAModel::setMonogramType(int32_t type)
{
    std::lock_guard guard(m_mutex);
    m_data.m_lettering.m_layout = uint32_t(type);
    // The same type again keeps the envelope chosen for it.
    if (type == m_monogramType)
        return;
    Foundation::SetObserved(*this, "monogramType", m_monogramType, type);
    Foundation::SetObserved(*this, "hasSecondLetter", m_hasSecondLetter, m_data.m_lettering.HasSecondLetter());
    Foundation::SetObserved(*this, "hasThirdLetter", m_hasThirdLetter, m_data.m_lettering.HasThirdLetter());
    Foundation::SetObserved(*this, "hasSmallLetters", m_hasSmallLetters, m_data.m_lettering.HasSmallLetters());
    lockUpdatePreview();
    for (const auto& category : envelopeCategories()) {
        const auto names = envelopesByCategory(category);
        if (!names.empty()) {
            setEnvelope(names.front(), category);
            break;
        }
    }
    unlockUpdatePreview();
    updatePreview();
}

std::string MAModel::firstLetter() const { return Narrow(m_letters[0]); }
std::string MAModel::secondLetter() const { return Narrow(m_letters[1]); }
std::string MAModel::thirdLetter() const { return Narrow(m_letters[2]); }

void MAModel::setLetter(size_t position, const std::string& text)
{
    static const char* const kKeys[] = {"firstLetter", "secondLetter", "thirdLetter"};
    std::lock_guard guard(m_mutex);
    const std::wstring wide = Wide(text);
    const std::wstring kept = wide.empty() ? std::wstring() : wide.substr(0, 1);
    if (kept == m_letters[position])
        return;
    Foundation::SetObserved(*this, kKeys[position], m_letters[position], kept);
    updatePreviewWithDelay(true);
}

std::wstring MAModel::lettersText() const
{
    std::wstring text;
    for (const auto& letter : m_letters)
        text += letter.size() == 1 ? letter : std::wstring(L"?");
    return text;
}

// ---- fonts

Mono::Font& MAModel::font(bool full) { return full ? m_data.m_monogram.m_largeFont : m_data.m_monogram.m_smallFont; }
const Mono::Font& MAModel::font(bool full) const
{
    return full ? m_data.m_monogram.m_largeFont : m_data.m_monogram.m_smallFont;
}

bool MAModel::setFullFont(const std::string& uuid, bool isUserFont)
{
    std::lock_guard guard(m_mutex);
    if (!m_data.SetLargeFont(Wide(uuid), isUserFont))
        return false;
    Foundation::SetObserved(*this, "fullLetterHeight", m_fullLetterHeight,
                            uint32_t(m_data.m_monogram.m_largeFont.m_size / kTenthsPerMm));
    updatePreview();
    return true;
}

bool MAModel::setSmallFont(const std::string& uuid, bool isUserFont)
{
    std::lock_guard guard(m_mutex);
    if (!m_data.SetSmallFont(Wide(uuid), isUserFont))
        return false;
    updatePreview();
    return true;
}

std::string MAModel::fullFontUUID() const { return m_data.m_monogram.m_largeFont.m_fontId; }
std::string MAModel::smallFontUUID() const { return m_data.m_monogram.m_smallFont.m_fontId; }

void MAModel::setFullLetterHeight(uint32_t mm)
{
    std::lock_guard guard(m_mutex);
    m_data.SetLargeLetterSize(int(mm) * kTenthsPerMm);
    if (mm == m_fullLetterHeight)
        return;
    Foundation::SetObserved(*this, "fullLetterHeight", m_fullLetterHeight, mm);
    updatePreviewWithDelay(true);
}

void MAModel::setFullLetterWidthPercent(uint32_t percent)
{
    std::lock_guard guard(m_mutex);
    m_data.SetLargeLetterWidth(int(percent));
    if (percent == m_fullLetterWidthPercent)
        return;
    Foundation::SetObserved(*this, "fullLetterWidthPercent", m_fullLetterWidthPercent, percent);
    updatePreviewWithDelay(true);
}

void MAModel::setFullLetterSpacing1(int32_t mm)
{
    std::lock_guard guard(m_mutex);
    m_data.SetMonogramSpacing1(mm * kTenthsPerMm);
    if (mm == m_fullLetterSpacing1)
        return;
    Foundation::SetObserved(*this, "fullLetterSpacing1", m_fullLetterSpacing1, mm);
    updatePreviewWithDelay(true);
}

void MAModel::setFullLetterSpacing2(int32_t mm)
{
    std::lock_guard guard(m_mutex);
    m_data.SetMonogramSpacing2(mm * kTenthsPerMm);
    if (mm == m_fullLetterSpacing2)
        return;
    Foundation::SetObserved(*this, "fullLetterSpacing2", m_fullLetterSpacing2, mm);
    updatePreviewWithDelay(true);
}

void MAModel::setUseAlternativeSmallStyle(bool on)
{
    std::lock_guard guard(m_mutex);
    m_data.m_monogram.m_separateSmallFont = on;
    if (on == m_useAlternativeSmallStyle)
        return;
    Foundation::SetObserved(*this, "useAlternativeSmallStyle", m_useAlternativeSmallStyle, on);
    updatePreview();
}

void MAModel::setSmallLetterHeight(uint32_t mm)
{
    std::lock_guard guard(m_mutex);
    m_data.SetSmallLetterSize(int(mm) * kTenthsPerMm);
    if (mm == m_smallLetterHeight)
        return;
    Foundation::SetObserved(*this, "smallLetterHeight", m_smallLetterHeight, mm);
    updatePreviewWithDelay(true);
}

void MAModel::setSmallLetterWidthPercent(uint32_t percent)
{
    std::lock_guard guard(m_mutex);
    m_data.SetSmallLetterWidth(int(percent));
    if (percent == m_smallLetterWidthPercent)
        return;
    Foundation::SetObserved(*this, "smallLetterWidthPercent", m_smallLetterWidthPercent, percent);
    updatePreviewWithDelay(true);
}

// ---- border

void MAModel::setUseBorder(bool on)
{
    std::lock_guard guard(m_mutex);
    m_data.m_monogram.m_useBorder = on ? 1 : 0;
    if (on == m_useBorder)
        return;
    Foundation::SetObserved(*this, "useBorder", m_useBorder, on);
    updatePreview();
}

void MAModel::setBorderStitchType(uint32_t type)
{
    std::lock_guard guard(m_mutex);
    if (type >= 1 && type <= 4)
        m_data.m_monogram.m_border.m_type = kDescriptionBorderKind[type - 1];
    if (type == m_borderStitchType)
        return;
    Foundation::SetObserved(*this, "borderStitchType", m_borderStitchType, type);
    updatePreview();
}

void MAModel::setBorderMargin(uint32_t mm)
{
    std::lock_guard guard(m_mutex);
    m_data.SetBorderMargin(int(mm) * kTenthsPerMm);
    if (mm == m_borderMargin)
        return;
    Foundation::SetObserved(*this, "borderMargin", m_borderMargin, mm);
    updatePreviewWithDelay(true);
}

void MAModel::setBorderRoundedCorners(bool on)
{
    std::lock_guard guard(m_mutex);
    m_data.SetBorderRounded(on);
    if (on == m_borderRoundedCorners)
        return;
    Foundation::SetObserved(*this, "borderRoundedCorners", m_borderRoundedCorners, on);
    updatePreview();
}

void MAModel::setBorderForIndividualLetter(bool on)
{
    std::lock_guard guard(m_mutex);
    m_data.SetBorderForIndividual(on);
    if (on == m_borderForIndividualLetter)
        return;
    Foundation::SetObserved(*this, "borderForIndividualLetter", m_borderForIndividualLetter, on);
    updatePreview();
}

void MAModel::setBorderColor(const std::shared_ptr<NSQorEmbThread>& thread)
{
    std::lock_guard guard(m_mutex);
    const QorSoftware::Qh4::CEmbThread value = thread ? thread->embThread() : QorSoftware::Qh4::CEmbThread();
    const bool same = QorSoftware::Qh4::Equal_Simple(m_data.m_monogram.m_border.m_thread, value, true);
    m_data.m_monogram.m_border.m_thread = value;
    if (same && m_borderColor)
        return;
    Foundation::SetObserved(*this, "borderColor", m_borderColor, thread ? thread->copy() : thread);
    if (!same)
        updatePreview();
}

void MAModel::setBorderAddApplique(bool on)
{
    std::lock_guard guard(m_mutex);
    m_data.m_monogram.m_border.m_applique = on;
    if (on == m_borderAddApplique)
        return;
    Foundation::SetObserved(*this, "borderAddApplique", m_borderAddApplique, on);
    updatePreview();
}

void MAModel::setBorderApplique(const QorSoftware::AppliqueSelection& applique)
{
    std::lock_guard guard(m_mutex);
    m_data.m_monogram.m_border.m_appliqueSelection = applique;
    Foundation::SetObserved(*this, "borderApplique", m_borderApplique, applique);
    updatePreview();
}

void MAModel::setBorderAppliqueOptions(const QorSoftware::AppliqueOptions& options)
{
    std::lock_guard guard(m_mutex);
    m_data.m_monogram.m_border.m_appliqueOptions = options;
    Foundation::SetObserved(*this, "borderAppliqueOptions", m_borderAppliqueOptions, options);
    updatePreview();
}

std::unique_ptr<ShapeListObjects::MyObject> MAModel::borderStitchProperties() const
{
    std::lock_guard guard(m_mutex);
    return m_data.GetBorderProperties();
}

void MAModel::setBorderStitchProperties(const ShapeListObjects::MyObject* object)
{
    std::lock_guard guard(m_mutex);
    m_data.m_monogram.m_border.SetBorderProperties(object);
    updatePreview();
}

// ---- colours and stitch properties

const std::vector<QorSoftware::Qh4::CEmbThread>& MAModel::fullFontColors() const { return font(true).m_threads; }
const std::vector<QorSoftware::Qh4::CEmbThread>& MAModel::smallFontColors() const { return font(false).m_threads; }

void MAModel::setFontColor(bool full, const QorSoftware::Qh4::CEmbThread& thread, int64_t index)
{
    std::lock_guard guard(m_mutex);
    auto& threads = font(full).m_threads;
    if (index < 0 || size_t(index) >= threads.size())
        return;
    if (QorSoftware::Qh4::Equal_Simple(threads[size_t(index)], thread, true))
        return;
    threads[size_t(index)] = thread;
    updatePreview();
}

void MAModel::setFullFontColor(const QorSoftware::Qh4::CEmbThread& thread, int64_t index)
{
    setFontColor(true, thread, index);
}
void MAModel::setSmallFontColor(const QorSoftware::Qh4::CEmbThread& thread, int64_t index)
{
    setFontColor(false, thread, index);
}

size_t MAModel::fullFontPropertiesCount() const { return font(true).m_shapeLists[0].size(); }
size_t MAModel::smallFontPropertiesCount() const { return font(false).m_shapeLists[0].size(); }

MAModel::MyObjectPtr MAModel::fontPropertyAtIndex(bool full, int64_t index) const
{
    std::lock_guard guard(m_mutex);
    auto* entry = EntryAt(font(full).m_shapeLists[0], index);
    if (!entry || !entry->object)
        return nullptr;
    if (auto* inner = Wrapped(*entry->object))
        return CloneShared(*inner);
    return full ? CloneShared(*entry->object) : entry->object;
}

MAModel::MyObjectPtr MAModel::fullFontPropertyAtIndex(int64_t index) const { return fontPropertyAtIndex(true, index); }
MAModel::MyObjectPtr MAModel::smallFontPropertyAtIndex(int64_t index) const
{
    return fontPropertyAtIndex(false, index);
}

void MAModel::setFontProperty(bool full, const MyObjectPtr& object, int64_t index)
{
    std::lock_guard guard(m_mutex);
    auto* entry = EntryAt(font(full).m_shapeLists[0], index);
    if (object && entry && entry->object) {
        if (auto* inner = Wrapped(*entry->object))
            inner->CopyProperties(object.get());
        else if (full)
            entry->object->CopyProperties(object.get());
        else
            entry->object = object;
    }
    updatePreview();
}

void MAModel::setFullFontProperty(const MyObjectPtr& object, int64_t index) { setFontProperty(true, object, index); }
void MAModel::setSmallFontProperty(const MyObjectPtr& object, int64_t index) { setFontProperty(false, object, index); }

std::shared_ptr<AppKit::Menu> MAModel::fullFontPropertyMenu() const { return MenuOfCanObjects(font(true).m_shapeLists[0]); }
std::shared_ptr<AppKit::Menu> MAModel::smallFontPropertyMenu() const
{
    return MenuOfCanObjects(font(false).m_shapeLists[0]);
}

// ---- results

MAModel::SubDesigns MAModel::monogramDesigns()
{
    std::lock_guard guard(m_mutex);
    updatePreview();
    SubDesigns result;
    for (const auto& d : m_designs)
        if (auto copy = d ? d->Clone() : nullptr)
            result.push_back(std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign>(std::move(copy)));
    const size_t fullLetters = m_data.m_lettering.CountOfFullLetters();
    if (result.empty() || result.size() < fullLetters || fullLetters == 0)
        return result;
    QorSoftware::Lettering::Monogramming::SummaryTextOSX text(m_isMetric);
    result[result.size() - fullLetters]->SetDesignText(QorSoftware::Qh4::EmbTextType::Settings,
                                                        Narrow(m_data.GetSettingsString(text)));
    return result;
}

void MAModel::SetNilValueForKey(const std::string& key)
{
    if (key != "fullLetterWidthPercent" && key != "smallLetterWidthPercent")
        return;
    std::weak_ptr<MAModel> weak = std::static_pointer_cast<MAModel>(shared_from_this());
    const bool full = key == "fullLetterWidthPercent";
    Foundation::DispatchAsyncMain([weak, full] {
        if (auto model = weak.lock())
            full ? model->setFullLetterWidthPercent(kDefaultWidthPercent)
                 : model->setSmallLetterWidthPercent(kDefaultWidthPercent);
    });
}
