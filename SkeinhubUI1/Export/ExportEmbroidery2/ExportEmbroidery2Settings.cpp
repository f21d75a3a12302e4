/*
 * Holds the export dialog's options and publishes them by string key. Describe registers a getter,
 * and for writable keys a setter, through Prop, which also records the key, so
 * DescribedPropertyNames can list what was registered. The setters pass the member, its key and
 * the new value to SetObserved, so the key used there must match the registered one. A new object
 * starts from the stored export preferences plus a few fixed defaults. Setting the hoop or the
 * designs recomputes whether the input lies in natural orientation.
 */
#include "SkeinhubUI1/Export/ExportEmbroidery2/ExportEmbroidery2Settings.h"

#include "Fundamentals/EnumConverter.h"
#include "SkeinhubUI1/Core/HoopIdentifier.h"
#include "SkeinhubUI1/Core/QorHelpers.h"

#include <filesystem>

using namespace QorSoftware::ExportEmbroideryOSX;
using QorPlatform::Foundation::ClassBuilder;
using QorPlatform::Foundation::SetObserved;
using QorPlatform::Foundation::Value;

namespace QorSoftware::ExportEmbroideryOSX {

const char* to_string(EOptimizeStitchLengthSensitivity sensitivity)
{
    static const EnumConverter<EOptimizeStitchLengthSensitivity> texts(
        {{eSensitivityLow, "low"}, {eSensitivityMedium, "medium"}, {eSensitivityHigh, "high"}}, eSensitivityLow, "???");
    return texts.ToString(sensitivity);
}

} // namespace QorSoftware::ExportEmbroideryOSX

namespace {

// Indexed by EFormats, so the order must follow the enum: entry 5 is "disableShv" because eShv is
// 5. The same strings are the property keys in Describe and the keys setDisabled passes on. An
// entry left out would be a null pointer that Prop then tries to store as a string.
const char* const kDisableKeys[kEE2FormatCount] = {
    "disableQh4", "disableVp3", "disablePes", "disablePec", "disableXxx", "disableShv", "disableVip",
    "disableHus", "disableJef", "disableSew", "disableExp", "disablePcs", "disableDst", "disableToy",
};

using S = ExportEmbroidery2Settings;

// The test is for presence, not for the boolean: a flag holding false becomes Value(false), and
// only an unset one becomes nil. ToFlag reverses this, so "off" and "not set" stay distinct across
// a read and a write.
Value FlagValue(const S::Flag& f) { return f ? Value(*f) : Value(); }
S::Flag ToFlag(const Value& v) { return v.IsNil() ? S::Flag() : S::Flag(v.AsBool()); }
Value TextValue(const S::Text& t) { return t ? Value(*t) : Value(); }
S::Text ToText(const Value& v) { return v.IsNil() ? S::Text() : S::Text(v.AsString()); }

// The sensitivity preference is stored as the value the optimiser uses.
int32_t SensitivityOfPreference(int32_t stored)
{
    // 140 gives medium and 120 gives high; any other stored number, 0 included, falls back to low.
    switch (stored) {
    case 140: return eSensitivityMedium;
    case 120: return eSensitivityHigh;
    default: return eSensitivityLow;
    }
}

// Every key the class describes, in order, so the options listing can be checked
// against it.
std::vector<std::string>& DescribedNames()
{
    // Created on first use, so it exists whenever Describe runs. Prop only appends, so a second
    // run of Describe would list the keys twice.
    static std::vector<std::string> names;
    return names;
}

// Records the key, then hands the accessors on unchanged. Passing a getter alone registers a key
// without a setter, as "hoopId" does.
template <class... A> void Prop(ClassBuilder<S>& c, const char* key, A&&... accessors)
{
    DescribedNames().push_back(key);
    c.Property(key, std::forward<A>(accessors)...);
}

// The setter captures the key as a bare pointer, so it must outlive the registered class. String
// literals and the kDisableKeys entries do; the c_str() of a temporary would not.
template <class M> void Scalar(ClassBuilder<S>& c, const char* key, M S::*member)
{
    Prop(c, 
        key, [member](const S& s) { return s.*member; },
        [member, key](S& s, M v) { SetObserved(s, key, s.*member, v); });
}

void FlagProperty(ClassBuilder<S>& c, const char* key, S::Flag S::*member)
{
    Prop(c, 
        key, [member](const S& s) { return FlagValue(s.*member); },
        [member, key](S& s, const Value& v) { SetObserved(s, key, s.*member, ToFlag(v)); });
}

void TextProperty(ClassBuilder<S>& c, const char* key, S::Text S::*member)
{
    Prop(c, 
        key, [member](const S& s) { return TextValue(s.*member); },
        [member, key](S& s, const Value& v) { SetObserved(s, key, s.*member, ToText(v)); });
}

} // namespace

const std::vector<std::string>& ExportEmbroidery2Settings::DescribedPropertyNames()
{
    (void)StaticClass();
    // The list fills only while Describe runs, so the class is requested first and its result
    // dropped.
    return DescribedNames();
}

const char* EE2DisableKey(int32_t format) { return IsEE2Format(format) ? kDisableKeys[format] : nullptr; }

void ExportEmbroidery2Settings::Describe(ClassBuilder<S>& c)
{
    Prop(c, "selectedFormat", &S::selectedFormat, [](S& s, int32_t v) { s.setSelectedFormat(v); });
    // Goes through setFilename, so a path written by key is cut down too: "/a/rose.qh4" is stored
    // as "rose".
    Prop(c, "filename", &S::filename, [](S& s, const std::string& v) { s.setFilename(v); });
    FlagProperty(c, "optimizeCombine_vpx", &S::optimizeCombine_vpx);
    FlagProperty(c, "optimizeRemoveOverlap", &S::optimizeRemoveOverlap);
    FlagProperty(c, "optimizeColorSort", &S::optimizeColorSort);
    FlagProperty(c, "optimizeProcessStitchLength", &S::optimizeProcessStitchLength);
    // Read and written as one value: the sheet edits both fields together.
    Prop(c, 
        "optimizeStitchLengthOptions",
        [](const S& s) {
            return Value(QorPlatform::Foundation::ValueDictionary{
                {"sensitivity", Value(s.optimizeStitchLengthOptions.sensitivity)},
                {"minSigStitchLength", Value(s.optimizeStitchLengthOptions.minSigStitchLength)}});
        },
        [](S& s, const Value& v) {
            // Starts from the current pair, so a dictionary may carry just one of the keys: with
            // {1, 6} stored, a sensitivity of 2 alone gives {2, 6}. A value that is no dictionary
            // leaves the pair as it was. Ranges are not checked here; MakeExportSettings replaces
            // a sensitivity outside 0 to 2.
            OptimizeStitchLengthOptions o = s.optimizeStitchLengthOptions;
            if (const auto* d = v.Dictionary()) {
                if (auto it = d->find("sensitivity"); it != d->end())
                    o.sensitivity = int32_t(it->second.AsInteger());
                if (auto it = d->find("minSigStitchLength"); it != d->end())
                    o.minSigStitchLength = int32_t(it->second.AsInteger());
            }
            SetObserved(s, "optimizeStitchLengthOptions", s.optimizeStitchLengthOptions, o);
        });
    Scalar(c, "decorationOptions", &S::decorationOptions);
    Scalar(c, "combineAvailability", &S::combineAvailability);
    Scalar(c, "removeOverlapAvailability", &S::removeOverlapAvailability);
    Scalar(c, "splittingOptionsAvailability", &S::splittingOptionsAvailability);
    Scalar(c, "exportDecoInUI", &S::exportDecoInUI);
    Scalar(c, "qh4UseHoop", &S::qh4UseHoop);
    Scalar(c, "stitchesRotate90Clockwise", &S::stitchesRotate90Clockwise);
    FlagProperty(c, "hoopOrntRotateToNatural", &S::hoopOrntRotateToNatural);
    FlagProperty(c, "hoopOrntFlipForFelting", &S::hoopOrntFlipForFelting);
    Scalar(c, "hoopOrntAutoFlipForFelting", &S::hoopOrntAutoFlipForFelting);
    Scalar(c, "shvOutputType", &S::shvOutputType);
    TextProperty(c, "shvFloppySaveToFolder", &S::shvFloppySaveToFolder);
    TextProperty(c, "shvFloppyDevice", &S::shvFloppyDevice);
    TextProperty(c, "shvUsbStickDevice", &S::shvUsbStickDevice);
    Scalar(c, "splittingMethod", &S::splittingMethod);
    // Shown as signed although stored unsigned, so a negative preference survives the round trip:
    // -1 is held as 2^64 - 1 and reads back as -1.
    Prop(c, 
        "splittingTolerance", [](const S& s) { return int64_t(s.splittingTolerance); },
        [](S& s, int64_t v) { SetObserved(s, "splittingTolerance", s.splittingTolerance, uint64_t(v)); });
    Scalar(c, "splittingStraightLineCompensation", &S::splittingStraightLineCompensation);
    Scalar(c, "splittingAddAlignmentStitchesForTurnable", &S::splittingAddAlignmentStitchesForTurnable);
    Prop(c, 
        "pesVersionChosen", [](const S& s) { return s.pesVersionChosen ? Value(int64_t(*s.pesVersionChosen)) : Value(); },
        [](S& s, const Value& v) {
            SetObserved(s, "pesVersionChosen", s.pesVersionChosen,
                        v.IsNil() ? std::optional<int64_t>() : std::optional<int64_t>(v.AsInteger()));
        });
    Scalar(c, "pesHoopId", &S::pesHoopId);
    Scalar(c, "pesHoopWidth", &S::pesHoopWidth);
    Scalar(c, "pesHoopHeight", &S::pesHoopHeight);
    Scalar(c, "pesHoopEnterSize", &S::pesHoopEnterSize);
    Scalar(c, "pesHoopIsRotated90", &S::pesHoopIsRotated90);
    Scalar(c, "pesDesignNeedsRotate90", &S::pesDesignNeedsRotate90);
    Scalar(c, "pesMachineIsIndustrialNotHome", &S::pesMachineIsIndustrialNotHome);
    TextProperty(c, "jefHoopId", &S::jefHoopId);
    TextProperty(c, "jefMachineId", &S::jefMachineId);
    Scalar(c, "jefHoopAutomatic", &S::jefHoopAutomatic);
    Scalar(c, "jefHoopIsInNatural", &S::jefHoopIsInNatural);
    Scalar(c, "jefDesignNeedsRotate90", &S::jefDesignNeedsRotate90);
    // The format number is captured by value, since the lambdas outlive the loop. Writes go
    // through setDisabled, which uses the same key from the table.
    for (int32_t f = 0; f < kEE2FormatCount; ++f)
        Prop(c, 
            kDisableKeys[f], [f](const S& s) { return s.disabled(f); }, [f](S& s, bool on) { s.setDisabled(f, on); });
    // The hoop and the designs are no key-value values; they are listed by name only.
    Prop(c, "hoopId", [](const S& s) { return Value(s.hoopId() ? s.hoopId()->description() : std::string()); });
    Scalar(c, "nextButtonTitle", &S::nextButtonTitle);
    Prop(c, "exportInputSource", [](const S& s) { return int64_t(s.designs().size()); });
    // Reads the raw state, so listing the properties does not settle it: 2 shows here until a hoop
    // or design decides it or inputDesignIsInNaturalOrientation() is called.
    Prop(c, "inputDesignIsInNaturalOrientation", [](const S& s) { return int32_t(s.rawInputDesignIsInNaturalOrientation()); });
}

ExportEmbroidery2Settings::ExportEmbroidery2Settings() : ExportEmbroidery2Settings(QorSoftware::ObjC::ReadSharedExportPreferences()) {}

ExportEmbroidery2Settings::ExportEmbroidery2Settings(const QorSoftware::ObjC::ExportSettings& e)
{
    // Members not assigned here keep the defaults from their declarations, such as format 0 and an
    // unsettled orientation.
    optimizeCombine_vpx = e.combine;
    optimizeRemoveOverlap = e.removeOverlap;
    optimizeColorSort = e.colorSort;
    optimizeProcessStitchLength = e.optimizeStitchLength;
    optimizeStitchLengthOptions.sensitivity = SensitivityOfPreference(e.optimizeParams.stitchLengthSensitivity);
    optimizeStitchLengthOptions.minSigStitchLength = e.optimizeParams.minStitchLength;
    decorationOptions = int32_t(e.decorations);
    hoopOrntRotateToNatural = e.hoopOrientationRotateToNatural;
    // Starts off whatever the preferences say; only the automatic flip is taken from them.
    // MakeExportSettings turns this flag into flipDesign.
    hoopOrntFlipForFelting = false;
    hoopOrntAutoFlipForFelting = e.hoopAutoFlipForFelting;
    shvOutputType = usbStickDevice;
    splittingMethod = int32_t(e.splitParams.method);
    // Sign-extended, as the option is unsigned: a negative preference stays huge here
    // and is held in range where the export settings are made.
    splittingTolerance = uint64_t(int64_t(e.splitParams.intelligentTolerance));
    splittingStraightLineCompensation = e.splitParams.straightLineCompensation;
    splittingAddAlignmentStitchesForTurnable = e.addAlignmentStitchesForTurnableHoop;
    pesHoopId = "BrotherInnov_100x100";
    pesVersionChosen = 2;
    pesHoopWidth = pesHoopHeight = 1000;
    jefHoopAutomatic = false;
    qh4UseHoop = true;
    nextButtonTitle = QorUIFramework_BnTextNext();
}

// Accepts any number. Code that indexes by format has to test IsEE2Format itself, as setDisabled
// and MakeExportSettings do.
void ExportEmbroidery2Settings::setSelectedFormat(int32_t f) { SetObserved(*this, "selectedFormat", m_selectedFormat, f); }

void ExportEmbroidery2Settings::setFilename(const std::string& name)
{
    // Only the last extension goes: "rose.v2.qh4" gives "rose.v2". An empty name stays empty.
    std::string stem;
    if (!name.empty()) {
        std::filesystem::path p(name);
        // "a/b/" has an empty last component: the one before it names the file.
        if (!p.has_filename())
            p = p.parent_path();
        stem = p.stem().string();
    }
    SetObserved(*this, "filename", m_filename, std::move(stem));
}

void ExportEmbroidery2Settings::setDisabled(int32_t format, bool on)
{
    // A format outside 0 to 13 is ignored, which keeps both array accesses in bounds.
    if (IsEE2Format(format))
        SetObserved(*this, kDisableKeys[format], m_disabled[size_t(format)], on);
}

void ExportEmbroidery2Settings::disableAllFormats()
{
    for (int32_t f = 0; f < kEE2FormatCount; ++f)
        setDisabled(f, true);
}

void ExportEmbroidery2Settings::setHoopId(std::shared_ptr<QORHoopIdentifier> hoop)
{
    // The member must be set before the orientation is worked out, because that step reads it.
    m_hoop = std::move(hoop);
    initInputDesignIsInNaturalOrientation();
}

void ExportEmbroidery2Settings::setExportInputSource(const ExportInputSource& source)
{
    m_input = source;
    initInputDesignIsInNaturalOrientation();
}

void ExportEmbroidery2Settings::initInputDesignIsInNaturalOrientation()
{
    // Without designs there is nothing to judge, so the earlier answer, or the initial 2, stays.
    // As both setters call this, the hoop and the designs may arrive in either order. With designs
    // but no hoop the answer is 1.
    if (m_input.designs.empty())
        return;
    m_natural = m_hoop ? int8_t(m_hoop->isNatural() ? 1 : 0) : int8_t(1);
}

int8_t ExportEmbroidery2Settings::inputDesignIsInNaturalOrientation()
{
    // Settling changes the member, which is why this getter is not const. The 1 is not final: a
    // later setHoopId or setExportInputSource with designs present overwrites it.
    if (m_natural == 2)
        m_natural = 1;
    return m_natural;
}
