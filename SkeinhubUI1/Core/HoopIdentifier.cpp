/*
 * Keeps a hoop as a dictionary of id, orientation and size and derives the rest from it: names,
 * catalogue references, picture areas, drawing and the archived bytes. Width and height are stored
 * as for the hoop turned a quarter, whatever its orientation; factories that start from a natural
 * size swap the two on the way in, and hoopSize swaps them back for a natural hoop. IsUsable
 * decides whether a dictionary names a hoop, and archive reading, picture areas and drawing ask it
 * first. Lookups and drawing in the catalogue go through Guarded, so a throwing catalogue yields
 * an empty result and a log line.
 */
#include "SkeinhubUI1/Core/HoopIdentifier.h"

#include "GeometryDrawing/MeasurementArrow.h"
#include "Fundamentals/TextEncodings.h"
#include "Hoops/HoopDatabase.h"
#include "Hoops/HoopDatabaseOSX.h"
#include "Hoops/HoopDrawing.h"
#include "Localization/ILocalization.h"
#include "Platform/Foundation/KeyedArchive.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Graphics/DrawingHandlerImageRep.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"

#include <algorithm>
#include <cmath>
#include <functional>

using QorPlatform::Foundation::Value;
using QorPlatform::Graphics::Color;
using QorPlatform::Graphics::GraphicsContext;
using QorPlatform::Graphics::RectF;
using QorPlatform::Graphics::SizeF;
using QorSoftware::CommonTypes::RectI;
using namespace QorSoftware::Hoops;

namespace {

// In order of preference: defaultHoopWithDatabase uses the index as the rank, and its loop bound
// and the ranks 2 and 3 there depend on there being two entries.
const char* const kPreferredHoops[] = {"UniLarge2", "UniStandard1"};

// Text without a translation is shown as the English key itself.
std::string Localized(const std::string& key) { return QorSoftware::Localization::TranslateEnglishText(key).value_or(key); }

// A nil value counts as missing, so callers test one pointer for both. The pointer leads into the
// dictionary and is good only until that entry is changed or removed.
const Value* Find(const QORHoopIdentifier::Dictionary& d, const char* key)
{
    const auto it = d.find(key);
    return it == d.end() || it->second.IsNil() ? nullptr : &it->second;
}

// A Bool is turned away explicitly, so a stored true cannot pass as a size or an orientation of 1.
bool IsNumberValue(const Value* v) { return v && v->IsNumber() && v->GetKind() != Value::Kind::Bool; }

// The stored size value as a float; 0 for what is no number.
float SizeValue(const Value* v) { return IsNumberValue(v) ? static_cast<float>(v->AsDouble()) : 0.0f; }

bool UsableSize(const Value* v)
{
    if (!IsNumberValue(v))
        return false;
    const double d = v->AsDouble();
    return std::isfinite(d) && d > 0 && d <= kMaxHoopSize;
}

// Zero stands for no size. The range test comes before the cast, so negative, NaN and huge values
// never reach it; 1000.4 gives 1000 and 0.4 gives 0.
uint32_t RoundedUnsigned(double v) { return v > 0 && v <= kMaxHoopSize ? static_cast<uint32_t>(std::lround(v)) : 0u; }

// Numbers hash by value, as they compare.
std::size_t HashOf(const Value& v)
{
    if (v.IsNumber()) {
        const double d = v.AsDouble();
        // Whole numbers go through int64_t so that an integer 1000 and a double 1000.0 share a
        // hash. The bound lies below 2^63, about 9.22e18, beyond which the cast would be
        // undefined.
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e18)
            return std::hash<int64_t>()(static_cast<int64_t>(d));
        return std::hash<double>()(d);
    }
    if (const std::string* s = v.String())
        return std::hash<std::string>()(*s);
    // Other kinds share one hash, which is allowed: equal values still hash alike, and equality
    // tells the others apart.
    return 0;
}

// At most `max` bytes, cut at a character boundary, with an ellipsis when cut.
std::string Shortened(const std::string& text, unsigned max)
{
    if (text.size() <= max)
        return text;
    std::size_t cut = max;
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut moves back to a first
    // byte. "Café" has 5 bytes; with max 4 the cut falls on the second byte of é, moves to 3 and
    // gives "Caf…". The ellipsis adds three bytes beyond max.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return text.substr(0, cut) + "\xE2\x80\xA6";
}

// Runs a catalogue call and turns a std::exception into a logged, empty result of the same type.
// That type must be constructible from {}, and callers cannot tell a failure from an empty answer.
template <class F> auto Guarded(F&& f) -> decltype(f())
{
    try {
        return f();
    } catch (const std::exception& e) {
        QorPlatform::Foundation::Log("QORHoopIdentifier: hoop catalogue failed: %s\n", e.what());
        return {};
    }
}

} // namespace

// Checks nothing: a null id is stored as empty text and the sizes go in as given, so the result
// may fail IsUsable. Nil sizes leave their keys out.
std::shared_ptr<QORHoopIdentifier> QORHoopIdentifier::hoopWithIdentifier(const char* hoopId, bool isNatural,
                                                                         const Value& rotatedWidth,
                                                                         const Value& rotatedHeight, const Value& uiHint,
                                                                         const IDatabase* database)
{
    auto hoop = std::make_shared<QORHoopIdentifier>();
    const std::string id = hoopId ? hoopId : "";
    hoop->m_dictionary[kHoopIdKey] = id;
    hoop->m_dictionary[kHoopOrientationKey] = isNatural ? 0 : 1;
    if (!uiHint.IsNil())
        hoop->m_dictionary[kHoopUIHintKey] = uiHint;
    // Must be set before FindHoops, which reads m_database.
    hoop->m_database = database;
    if (database) {
        const auto hoops = hoop->FindHoops(id);
        // The type is stored only when the id names exactly one hoop; with none or several the key
        // stays absent.
        if (hoops.size() == 1 && !hoops[0].type.empty())
            hoop->m_dictionary[kHoopTypeKey] = hoops[0].type;
    }
    hoop->setDictionaryValue(rotatedWidth, kHoopWidthKey);
    hoop->setDictionaryValue(rotatedHeight, kHoopHeightKey);
    return hoop;
}

// The temporary probe lends its guarded lookup. An id that matches several hoops is refused like
// an unknown one, since the size would be ambiguous.
std::shared_ptr<QORHoopIdentifier> QORHoopIdentifier::hoopWithIdentifier(const char* hoopId, bool isNatural,
                                                                         const IDatabase* database)
{
    if (!database || !hoopId)
        return nullptr;
    QORHoopIdentifier probe;
    probe.m_database = database;
    const auto hoops = probe.FindHoops(hoopId);
    if (hoops.size() != 1)
        return nullptr;
    // Height goes in as the rotated width. A hoop 1000 wide and 2000 high is stored as 2000 x
    // 1000; hoopSize then gives 1000 x 2000 when natural and 2000 x 1000 when rotated.
    return hoopWithIdentifier(hoopId, isNatural, hoops[0].naturalHeight, hoops[0].naturalWidth, Value(), database);
}

std::shared_ptr<QORHoopIdentifier> QORHoopIdentifier::enterSizeHoopWithWidth(int width, int height)
{
    // The process-wide catalogue lives for the process, so the pointer stays good.
    const auto db = QorSoftware::Hoops::UserInterfaceHoopCatalogue();
    // Swapped because the factory takes the turned size; hoopSize gives width x height again.
    return hoopWithIdentifier(kEnterSizeHoopId, true, height, width, "", db.get());
}

// Tries the remembered bytes, then the preferred hoop for new documents in rotated orientation,
// then the catalogue's default. Unreadable bytes are no error and fall through to the next choice.
// A remembered hoop is returned even without a catalogue; the other two need one.
std::shared_ptr<QORHoopIdentifier> QORHoopIdentifier::rememberedOrDefaultHoop(std::span<const uint8_t> remembered,
                                                                           const IDatabase* database)
{
    if (!remembered.empty()) {
        auto hoop = std::make_shared<QORHoopIdentifier>();
        hoop->setDatabase(database);
        if (hoop->setFromData(remembered))
            return hoop;
    }
    if (!database)
        return nullptr;
    if (auto preferred = hoopWithIdentifier(kPreferredNewDocumentHoopId, false, database))
        return preferred;
    return defaultHoopWithDatabase(database);
}

std::shared_ptr<QORHoopIdentifier> QORHoopIdentifier::defaultHoopWithDatabase(const IDatabase* database)
{
    if (!database)
        return nullptr;
    const auto best = Guarded([&]() -> std::optional<Hoop> {
        std::optional<Hoop> kept;
        // One worse than the worst real rank, so the first hoop met is always taken.
        int keptRank = 3;
        for (const Manufacturer& m : database->GetManufacturers()) {
            for (const Machine& machine : database->GetMachines(m.id)) {
                for (const Hoop& hoop : database->GetHoops(machine.hoopList)) {
                    int rank = 2;
                    for (int i = 0; i < 2; ++i)
                        if (hoop.id == kPreferredHoops[i])
                            rank = i;
                    // Strictly less, so the first of equally ranked hoops stays. For hoops X,
                    // UniStandard1, UniLarge2 the ranks are 2, 1, 0 and each replaces the one
                    // before; a second UniLarge2 would change nothing.
                    if (rank < keptRank) {
                        kept = hoop;
                        keptRank = rank;
                    }
                }
            }
        }
        // An exception during the scan loses what was kept so far: Guarded then returns an empty
        // optional and the caller gets null.
        return kept;
    });
    if (!best)
        return nullptr;
    return hoopWithIdentifier(best->id.c_str(), true, best->naturalHeight, best->naturalWidth, Value(), database);
}

std::shared_ptr<QORHoopIdentifier> QORHoopIdentifier::hoopFromHoopRef(const HoopRef& ref, const IDatabase* database)
{
    const bool natural = ref.orientation == HoopOrientation::Natural;
    // A reference holds the size as used, so only a natural one is swapped into the stored, turned
    // form. This is the inverse of getHoopRef.
    const uint32_t w = natural ? ref.height : ref.width;
    const uint32_t h = natural ? ref.width : ref.height;
    return hoopWithIdentifier(ref.id.c_str(), natural, w, h, ref.uiHint, database);
}

std::shared_ptr<QORHoopIdentifier> QORHoopIdentifier::hoopIdentifierWithData(std::span<const uint8_t> data,
                                                                             const IDatabase* database)
{
    auto hoop = std::make_shared<QORHoopIdentifier>();
    // The result is ignored on purpose of the contract: after a failure the dictionary is simply
    // still empty, and IsUsable tells the caller so.
    hoop->setFromData(data);
    hoop->setDatabase(database);
    return hoop;
}

Color QORHoopIdentifier::overlapBrushForColor(Color colour, float /*imageScale*/)
{
    // Moves a channel half of its distance to 1: 0.2 becomes 0.2 + 0.8 * 0.5 = 0.6. The alpha of
    // the given colour is not used.
    const auto lighter = [](double c) { return c + (1.0 - c) * 0.5; };
    return Color{lighter(colour.red), lighter(colour.green), lighter(colour.blue), 0.8};
}

Value QORHoopIdentifier::dictionaryValueForKey(const std::string& key) const
{
    const auto it = m_dictionary.find(key);
    return it == m_dictionary.end() ? Value() : it->second;
}

void QORHoopIdentifier::setDictionaryValue(const Value& value, const std::string& key)
{
    if (value.IsNil())
        m_dictionary.erase(key);
    else
        m_dictionary[key] = value;
}

void QORHoopIdentifier::replaceDictionary(Dictionary dictionary) { m_dictionary = std::move(dictionary); }

std::vector<uint8_t> QORHoopIdentifier::data() const
{
    // If archiving fails the result is empty, which setFromData rejects.
    return QorPlatform::Foundation::ArchivedDataWithRootObject(Value(m_dictionary)).value_or(std::vector<uint8_t>());
}

// The member is assigned only after the bytes have been decoded and the dictionary has passed
// IsUsable, so a failure keeps the former hoop. The catalogue pointer is not part of the data and
// stays as it was.
bool QORHoopIdentifier::setFromData(std::span<const uint8_t> data)
{
    if (data.empty())
        return false;
    std::string error;
    const auto root = QorPlatform::Foundation::UnarchivedRootObject(data, &error);
    if (!root) {
        QorPlatform::Foundation::Log("QORHoopIdentifier: unreadable hoop data: %s\n", error.c_str());
        return false;
    }
    const Dictionary* d = root->Dictionary();
    if (!d || !IsUsable(*d)) {
        QorPlatform::Foundation::Log("QORHoopIdentifier: the stored hoop is no hoop\n");
        return false;
    }
    m_dictionary = *d;
    return true;
}

std::shared_ptr<QORHoopIdentifier> QORHoopIdentifier::copy() const { return std::make_shared<QORHoopIdentifier>(*this); }

std::string QORHoopIdentifier::description() const
{
    Dictionary d = m_dictionary;
    // Added to a copy, so the derived entry never gets into the stored form.
    d["isNatural"] = isNatural();
    return QorPlatform::Foundation::WritePropertyList(Value(d)).value_or("{}");
}

std::string QORHoopIdentifier::hoopId() const
{
    const Value* v = Find(m_dictionary, kHoopIdKey);
    return v && v->String() ? *v->String() : std::string();
}

bool QORHoopIdentifier::isNatural() const
{
    const Value* v = Find(m_dictionary, kHoopOrientationKey);
    return IsNumberValue(v) && v->AsInteger() == 0;
}

SizeF QORHoopIdentifier::rawHoopSize() const
{
    return {SizeValue(Find(m_dictionary, kHoopWidthKey)), SizeValue(Find(m_dictionary, kHoopHeightKey))};
}

SizeF QORHoopIdentifier::hoopSize() const
{
    const SizeF raw = rawHoopSize();
    // The stored size is the turned one, so it is already right for a rotated hoop and is swapped
    // for a natural one.
    return isNatural() ? SizeF{raw.height, raw.width} : raw;
}

// No catalogue, an empty id, an unknown id and a throwing catalogue may all end in an empty list;
// callers treat these cases alike.
std::vector<Hoop> QORHoopIdentifier::FindHoops(const std::string& id) const
{
    if (!m_database || id.empty())
        return {};
    return Guarded([&] { return m_database->GetHoops(std::vector<std::string>{id}); });
}

SizeF QORHoopIdentifier::hoopGraphicSize() const
{
    const std::string id = hoopId();
    // The enter-size hoop has no fixed size, so its area comes from the stored size below, as it
    // does for ids the catalogue does not find.
    if (IsUsable() && id != kEnterSizeHoopId) {
        const auto hoops = FindHoops(id);
        if (!hoops.empty()) {
            // A hoop without a graphic of its own name uses its id as the graphic's.
            const std::string graphicId = hoops[0].graphicId.empty() ? hoops[0].id : hoops[0].graphicId;
            const FRect b = Guarded([&] { return m_database->GetGraphic(graphicId); }).bbox;
            // The catalogue's box is that of the natural hoop, so width and height change places
            // for a rotated one.
            return isNatural() ? SizeF{double(b.right - b.left), double(b.bottom - b.top)}
                               : SizeF{double(b.bottom - b.top), double(b.right - b.left)};
        }
    }
    const SizeF s = IsUsable() ? hoopSize() : SizeF{};
    // With a size of 1000 x 2000 this gives 1500 x 2500. An unusable dictionary gives the bare
    // margins, 500 x 500.
    return {s.width + kHoopSizeMargin, s.height + kHoopSizeMargin};
}

RectI QORHoopIdentifier::hoopGraphicRect() const
{
    const std::string id = hoopId();
    if (IsUsable() && id != kEnterSizeHoopId) {
        const auto hoops = FindHoops(id);
        if (!hoops.empty()) {
            const std::string graphicId = hoops[0].graphicId.empty() ? hoops[0].id : hoops[0].graphicId;
            const FRect b = Guarded([&] { return m_database->GetGraphic(graphicId); }).bbox;
            // Casting a float beyond the int32_t range is undefined, so non-finite values and
            // those from 2.0e9 up become 0. Others are cut towards zero.
            const auto i = [](float v) { return std::isfinite(v) && std::fabs(v) < 2.0e9f ? int32_t(v) : 0; };
            if (isNatural())
                return RectI{i(b.left), i(b.top), i(b.right), i(b.bottom)};
            // A quarter turn that takes (x, y) to (y, -x). The box -500, -1000, 600, 1100 becomes
            // -1000, -600, 1100, 500: 1100 x 2100 turns into 2100 x 1100. Negating exchanges left
            // and right, which keeps the top edge below the bottom edge in value.
            return RectI{i(b.top), i(-b.right), i(b.bottom), i(-b.left)};
        }
    }
    const SizeF s = IsUsable() ? hoopSize() : SizeF{};
    const int32_t W = int32_t(std::lround(s.width + kHoopRectMargin));
    const int32_t H = int32_t(std::lround(s.height + kHoopRectMargin));
    // Centred on the origin. The second half is taken as W - W / 2 so that odd sizes lose nothing:
    // a width of 1001 gives W = 1601 and edges -800 and 801.
    return RectI{-(W / 2), -(H / 2), W - W / 2, H - H / 2};
}

bool QORHoopIdentifier::isEqual(const QORHoopIdentifier* other) const
{
    if (other == this)
        return true;
    return other && isEqualToHoop(*other);
}

bool QORHoopIdentifier::isEqualToHoop(const QORHoopIdentifier& other) const
{
    for (const char* key : {kHoopIdKey, kHoopOrientationKey, kHoopWidthKey, kHoopHeightKey}) {
        const Value* a = Find(m_dictionary, key);
        const Value* b = Find(other.m_dictionary, key);
        if (!a || !b) {
            // A key missing on both sides, or nil there, counts as equal; missing on one side only
            // makes the hoops differ.
            if (a != b && (a || b))
                return false;
            continue;
        }
        if (!(*a == *b))
            return false;
    }
    return true;
}

// Uses the same four keys as isEqualToHoop and skips missing ones, so equal hoops hash alike; a
// key added to one must be added to the other. XOR ignores order, so 2000 x 1000 and 1000 x 2000
// with the same id and orientation collide and are told apart by equality.
std::size_t QORHoopIdentifier::hash() const
{
    std::size_t h = 0;
    for (const char* key : {kHoopIdKey, kHoopOrientationKey, kHoopWidthKey, kHoopHeightKey})
        if (const Value* v = Find(m_dictionary, key))
            h ^= HashOf(*v);
    return h;
}

// Passes the size as used, rounded to whole units; an unusable dictionary gives 0 x 0. The
// enter-size hoop is made without an orientation, as its size is already the turned one.
HoopRef QORHoopIdentifier::getHoopRef() const
{
    const bool usable = IsUsable();
    const SizeF s = usable ? hoopSize() : SizeF{};
    const uint32_t w = RoundedUnsigned(s.width), h = RoundedUnsigned(s.height);
    const Value* hint = Find(m_dictionary, kHoopUIHintKey);
    const std::string uiHint = hint && hint->String() ? *hint->String() : std::string();
    const auto db = QorSoftware::Hoops::UserInterfaceHoopCatalogue();
    const std::string id = hoopId();
    if (id == kEnterSizeHoopId)
        return HoopRef::MakeEnterSizeHoop(w, h, uiHint, db);
    return HoopRef::Make(id, isNatural() ? HoopOrientation::Natural : HoopOrientation::Rotated, w, h, uiHint, db);
}

// The hint may hold a machine id or a group name. It is first looked up as a machine id, and only
// if that finds no group may the hint itself be returned.
QorSoftware::optional<std::string> QORHoopIdentifier::getHoopGroupAllowingHoopUIHintReturn(bool allowUIHint) const
{
    const Value* v = Find(m_dictionary, kHoopUIHintKey);
    if (!v || !v->String() || v->String()->empty())
        return {};
    const std::string& hint = *v->String();
    if (m_database) {
        const auto group = Guarded([&] { return HoopGroupFromMachineID(*m_database, hint); });
        if (group)
            return group;
    }
    // Takes the hint for a group name when it starts with an ASCII capital and a small letter:
    // "Large" passes, while "LX5" and "l5" do not.
    if (allowUIHint && hint.size() > 1 && hint[0] >= 'A' && hint[0] <= 'Z' && hint[1] >= 'a' && hint[1] <= 'z')
        return hint;
    return {};
}

std::string QORHoopIdentifier::prettyName(unsigned maxHoopGroupLength, unsigned maxHoopNameLength, bool isMetric) const
{
    if (!m_database)
        return "???";
    if (!IsUsable())
        return {};
    const std::string id = hoopId();
    std::string group = Localized("Hoop");
    const auto machines = Guarded([&] { return m_database->GetMachines(QorSoftware::optional<std::string>()); });
    // The first machine that lists the hoop names the group, whatever the hint says; if none lists
    // it, the word "Hoop" stays.
    for (const Machine& machine : machines) {
        if (std::find(machine.hoopList.begin(), machine.hoopList.end(), id) != machine.hoopList.end()) {
            group = machine.displayName;
            break;
        }
    }
    std::string name = Localized("Enter Size");
    for (const Hoop& hoop : FindHoops(id)) {
        // The first entry with a millimetre name decides, and the loop ends there. If its type is
        // EnterSize, the translated "Enter Size" set above stays.
        if (hoop.nameMm.empty())
            continue;
        if (hoop.type != "EnterSize")
            name = isMetric ? hoop.nameMm : hoop.nameInch;
        break;
    }
    return Shortened(group, maxHoopGroupLength) + " - " + Shortened(name, maxHoopNameLength) + " - " +
           Localized(isNatural() ? "Natural" : "Rotated");
}

// Gate for both drawing methods. On success m_database is not null, which they rely on when they
// dereference it.
bool QORHoopIdentifier::CanDraw() const
{
    if (!m_database || m_dictionary.empty()) {
        // Raising here would end the program from inside a view's drawing.
        QorPlatform::Foundation::Log("%s: %s\n", kHoopIdentifierBadDrawName, kHoopIdentifierBadDrawReason);
        return false;
    }
    if (!IsUsable())
        return false;
    // The catalogue draws its enter-size hoop for ids it does not know; draw nothing.
    const std::string id = hoopId();
    return id == kEnterSizeHoopId || !FindHoops(id).empty();
}

void QORHoopIdentifier::drawInRect(RectF rect) const
{
    if (!CanDraw())
        return;
    const HoopForDraw d = GetHoopForDraw(*this);
    const FRect target{float(rect.x), float(rect.y), float(rect.x + rect.width), float(rect.y + rect.height)};
    const DbDrawInfo info{0.0f};
    for (const auto type : {QORHoopDrawType::Outline, QORHoopDrawType::OverlapAreas, QORHoopDrawType::Markers})
        Guarded([&] {
            return m_database->Draw(hoopId(), float(d.width), float(d.height), DrawTarget::CurrentContext, type, info,
                                    nullptr, &target, d.orientation);
        });
}

void QORHoopIdentifier::drawHoopForDrawType(int drawType, float zoomScale) const
{
    // Written as a negated comparison so that NaN is refused too; the division below needs a
    // finite zoom above 0.
    if (!CanDraw() || !(zoomScale > 0) || !std::isfinite(zoomScale))
        return;
    const HoopForDraw d = GetHoopForDraw(*this);
    // In hoop coordinates, so that the zoom cancels out: at zoom 2 the pen is 1.25 wide and
    // appears as 2.5.
    float penWidth = 2.5f / zoomScale;
    const auto type = static_cast<QORHoopDrawType>(drawType);
    if (type == QORHoopDrawType::OverlapAreas) {
        if (const auto context = GraphicsContext::CurrentContext()) {
            const auto m = context->CurrentTransform();
            // For an even scale s without rotation |a| + |d| is 2s, and after a quarter turn |b| +
            // |c| is 2s; the larger sum covers both. The pen becomes 2.5 * spread / (2 * zoom), so
            // s = 2 at zoom 2 gives 2.5 * 4 / 4 = 2.5. Without a context or with a zero spread the
            // plain width stays.
            const double spread = std::max(std::fabs(m.a) + std::fabs(m.d), std::fabs(m.b) + std::fabs(m.c));
            if (spread > 0)
                penWidth = float(2.5 / (2.0 * zoomScale / spread));
        }
    }
    const DbDrawInfo info{penWidth};
    // Drawn at every redraw of a work area: recorded once per hoop, size and pen width
    // (parsing the outline each time was a tenth of a redraw).
    Guarded([&] {
        return DrawHoopWithCaching(*m_database, hoopId(), float(d.width), float(d.height), DrawTarget::CurrentContext,
                                   {type}, info, nullptr, nullptr, d.orientation);
    });
}

// Nil entries count as missing: fatal for id, width and height, accepted for orientation, hint and
// type. It looks only at the dictionary, so a usable hoop may still be unknown to the catalogue.
bool QORHoopIdentifier::IsUsable(const Dictionary& d)
{
    const Value* id = Find(d, kHoopIdKey);
    if (!id || !id->String() || id->String()->empty())
        return false;
    if (!UsableSize(Find(d, kHoopWidthKey)) || !UsableSize(Find(d, kHoopHeightKey)))
        return false;
    if (const Value* o = Find(d, kHoopOrientationKey)) {
        if (!IsNumberValue(o) || (o->AsDouble() != 0.0 && o->AsDouble() != 1.0))
            return false;
    }
    for (const char* key : {kHoopUIHintKey, kHoopTypeKey})
        if (const Value* v = Find(d, key); v && !v->String())
            return false;
    return true;
}

namespace QorSoftware::Hoops {

// The test catalogue is asked for first, so the real one is not created while one is installed.
std::shared_ptr<const IDatabase> UserInterfaceHoopCatalogue()
{
    if (auto db = MockHoopDatabaseForPlatform::Get())
        return db;
    try {
        return HoopDatabaseOSXSingleton();
    } catch (const std::exception& e) {
        QorPlatform::Foundation::Log("QORHoopIdentifier: no hoop catalogue: %s\n", e.what());
        return nullptr;
    }
}


std::string MakeHoopName(const QORHoopIdentifier* identifier, signed char metric)
{
    if (!identifier || !identifier->database() || !identifier->IsUsable())
        return {};
    const auto hoops = Guarded([&] { return identifier->database()->GetHoops({identifier->hoopId()}); });
    if (hoops.empty())
        return {};
    return metric ? hoops[0].nameMm : hoops[0].nameInch;
}

std::string MakeHoopInfo(const QORHoopIdentifier* identifier, signed char metric, signed char orientation)
{
    if (!identifier || !identifier->IsUsable())
        return {};
    using EmbroideryEditing::MmFormatterType;
    // The sizes are divided by 10 below because they are held in 0.1 mm: 1000 goes to the
    // formatter as 100.
    const MmFormatterType type = MmFormatterType(metric ? 1 : 3);
    const SizeF s = identifier->hoopSize();
    const std::string w = EmbroideryEditing::QorMeasurementGetValueString(float(s.width / 10.0), type, false);
    const std::string h = EmbroideryEditing::QorMeasurementGetValueString(float(s.height / 10.0), type, false);
    std::string text = w + " x " + h;
    if (orientation)
        text += " - Orientation: " + Localized(identifier->isNatural() ? "Vertical" : "Horizontal");
    return text;
}

std::shared_ptr<QorPlatform::Graphics::Image> MakeHoopPreviewImage(const QORHoopIdentifier* identifier)
{
    if (!identifier)
        return std::make_shared<QorPlatform::Graphics::Image>();
    // The handler runs after this function has returned, so it holds a copy and later changes to
    // the identifier do not show. The copy shares the catalogue pointer, so the catalogue must
    // outlive the image as well.
    const auto hoop = identifier->copy();
    const RectI r = hoop->hoopGraphicRect();
    // Widened to double before subtracting, as the difference of two int32_t edges can overflow.
    const SizeF size{double(r.right) - r.left, double(r.bottom) - r.top};
    return QorPlatform::Graphics::DrawingHandlerImageRep::ImageWithSize(size, true, [hoop, r](RectF) {
        const auto context = GraphicsContext::CurrentContext();
        if (!context)
            return false;
        context->SaveState();
        // Moves the rectangle's left top corner to the origin. A hoop of 1000 x 2000 drawn from
        // its size alone has the edges -800, -1300, 800, 1300, so the image is 1600 x 2600 and the
        // shift is 800, 1300.
        context->ConcatTransform(QorPlatform::Graphics::AffineMatrix::Translation(-r.left, -r.top));
        for (const int type : {0, 2, 1})
            hoop->drawHoopForDrawType(type, 1.0f);
        context->RestoreState();
        return true;
    });
}

HoopForDraw GetHoopForDraw(const QORHoopIdentifier& identifier)
{
    const SizeF s = identifier.hoopSize();
    HoopForDraw d{s.width, s.height, HoopOrientation::Natural};
    // The enter-size hoop's width and height already are those of the turned hoop; marking it
    // rotated as well would turn it twice.
    if (identifier.hoopId() != kEnterSizeHoopId && !identifier.isNatural())
        d.orientation = HoopOrientation::Rotated;
    return d;
}

} // namespace QorSoftware::Hoops
