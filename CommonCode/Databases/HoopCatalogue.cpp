/*
 * Turns hoop references into bytes and back, and answers questions about a referenced hoop by
 * asking the catalogue the reference points to. A reference holds only the hoop's id, so its areas
 * are looked up again on each call and then turned to match its orientation. The byte form leaves
 * the catalogue out, and whoever reads a reference back supplies one. Writer and reader must keep
 * the same field order, since nothing but the leading mark identifies the layout.
 */
#include "Databases/HoopCatalogue.h"

#include "Fundamentals/ByteReader.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace QorSoftware::Hoops {

namespace {

// The largest length that the 16-bit fields written by HoopRefToBytes can hold.
constexpr std::size_t kMaxTextBytes = std::numeric_limits<std::uint16_t>::max();
// The cosine of a right angle in double precision: turning uses it as the system does.
constexpr double kQuarterTurnCosine = 6.123233995736766e-17;

// The cast cuts towards zero, so half is added to the magnitude first: 2.5 gives 3 and -2.5 gives
// -3.
std::int32_t RoundHalfAway(double v)
{
    return v > 0 ? static_cast<std::int32_t>(v + 0.5) : -static_cast<std::int32_t>(0.5 - v);
}

// (x, y) becomes (y, -x), in the rounded arithmetic of the rotation.
CommonTypes::RectI Turned(const CommonTypes::RectI& r)
{
    const auto turn = [](double x, double y, std::int32_t& nx, std::int32_t& ny) {
        nx = RoundHalfAway(x * kQuarterTurnCosine + y);
        ny = RoundHalfAway(y * kQuarterTurnCosine - x);
    };
    // Two opposite corners are turned, after which they may no longer be top left and bottom
    // right, so the rectangle is rebuilt from minimum and extent. For example (0, 0, 100, 50) has
    // corners turning to (0, 0) and (50, -100), which gives left 0, top -100, right 50, bottom 0.
    std::int32_t x1, y1, x2, y2;
    turn(r.left, r.top, x1, y1);
    turn(r.right, r.bottom, x2, y2);
    CommonTypes::RectI out;
    out.left = std::min(x1, x2);
    out.top = std::min(y1, y2);
    out.right = out.left + std::abs(x2 - x1);
    out.bottom = out.top + std::abs(y2 - y1);
    return out;
}

std::vector<CommonTypes::RectI> TurnedIfAsked(std::vector<CommonTypes::RectI> rects, const HoopRef& ref, bool rotate)
{
    if (rotate && ref.orientation != HoopOrientation::Natural)
        for (auto& r : rects)
            r = Turned(r);
    return rects;
}

// Reads a 16-bit length and that many bytes. The length is compared with what remains before the
// text is resized, so a record cut short fails without a needless allocation.
bool ReadText(ByteReader& in, std::string& text)
{
    std::uint16_t length = 0;
    if (!in.Get16(length) || in.Remaining() < length)
        return false;
    text.resize(length);
    return in.Get(text.data(), length);
}

} // namespace

// A field added to Machine must be added here too, or copies lose it without any error. Because
// the copy operations are declared, the type has no implicit move, and moving a Machine copies it.
Machine::Machine(const Machine& other)
    : identifier(other.identifier), displayName(other.displayName), hoopList(other.hoopList),
      manufacturer(other.manufacturer), brotherMachineType(other.brotherMachineType),
      janomeMachineType(other.janomeMachineType)
{
}

std::vector<Machine> IDatabase::GetMachines(const std::string& manufacturer) const
{
    // The explicit optional selects the other overload; passing the plain string would call this
    // function again without end.
    return GetMachines(optional<std::string>(manufacturer));
}

bool IDatabase::Draw(const std::string& hoopId, float width, float height, DrawTarget target,
                     const std::vector<QORHoopDrawType>& types, const DbDrawInfo& info, void* context,
                     const FRect* rect, HoopOrientation orientation) const
{
    // Parts drawn before a failing one stay drawn, so false does not mean that the target is
    // untouched.
    for (const QORHoopDrawType type : types)
        if (!Draw(hoopId, width, height, target, type, info, context, rect, orientation))
            return false;
    return true;
}

HoopRef HoopRef::Make(const std::string& id, HoopOrientation orientation, std::uint32_t width, std::uint32_t height,
                      const std::string& uiHint, std::shared_ptr<const IDatabase> database)
{
    HoopRef ref;
    ref.id = id;
    ref.orientation = orientation;
    ref.uiHint = uiHint;
    ref.database = std::move(database);
    ref.width = width;
    ref.height = height;
    return ref;
}

HoopRef HoopRef::MakeEnterSizeHoop(std::uint32_t width, std::uint32_t height, const std::string& uiHint,
                                   std::shared_ptr<const IDatabase> database)
{
    return Make(kEnterSizeHoopId, HoopOrientation::Natural, width, height, uiHint, std::move(database));
}

void HoopRef::EnterSizeAssertCheck() const
{
    // Only a comparison: references to the enter-size hoop carry their own size.
    [[maybe_unused]] const bool enterSize = IsEnterSizeHoop();
}

void HoopRef::SwapOrientation()
{
    if (IsEnterSizeHoop())
        return;
    if (orientation == HoopOrientation::Natural)
        orientation = HoopOrientation::Rotated;
    else if (orientation == HoopOrientation::Rotated)
        orientation = HoopOrientation::Natural;
    else
        return;
    std::swap(width, height);
}

std::vector<CommonTypes::RectI> HoopRef::GetOverlapHoops(bool rotate) const
{
    if (!database)
        return {};
    // The lookup returns only known ids, so with one id asked the list is either empty or holds
    // just this hoop.
    const auto hoops = database->GetHoops({id});
    if (hoops.empty())
        return {};
    return TurnedIfAsked(hoops.front().overlapAreas, *this, rotate);
}

std::vector<CommonTypes::RectI> HoopRef::GetMultipartHoopAreas(bool rotate) const
{
    if (!database)
        return {};
    const auto hoops = database->GetHoops({id});
    if (hoops.empty())
        return {};
    // Only the areas are kept, in catalogue order; the colours of the parts are dropped.
    std::vector<CommonTypes::RectI> areas;
    for (const auto& part : hoops.front().multiparts)
        areas.push_back(part.area);
    return TurnedIfAsked(std::move(areas), *this, rotate);
}

std::unique_ptr<std::vector<std::uint8_t>> HoopRefToBytes(const HoopRef& ref)
{
    // A longer text would wrap its length field and corrupt the record.
    if (ref.id.size() > kMaxTextBytes || ref.uiHint.size() > kMaxTextBytes)
        return nullptr;
    // The fixed fields take 29 bytes: mark 16, two lengths of 2, orientation 1, width and height 4
    // each. An id of two bytes with an empty hint therefore makes 31.
    ByteWriter out;
    out.Put(QorHoopRefV1, kHoopRefMarkLength);
    out.Put16(static_cast<unsigned>(ref.id.size()));
    out.Put(ref.id.data(), ref.id.size());
    out.Put8(static_cast<std::uint32_t>(ref.orientation) & 0xFF);
    out.Put16(static_cast<unsigned>(ref.uiHint.size()));
    out.Put(ref.uiHint.data(), ref.uiHint.size());
    out.Put32(ref.width);
    out.Put32(ref.height);
    return std::make_unique<std::vector<std::uint8_t>>(std::move(out.Bytes()));
}

std::unique_ptr<HoopRef> HoopRefFromBytes(const std::vector<std::uint8_t>& bytes,
                                          std::shared_ptr<const IDatabase> database)
{
    ByteReader in{std::span<const std::uint8_t>(bytes)};
    char mark[kHoopRefMarkLength];
    if (!in.Get(mark, sizeof mark) || std::memcmp(mark, QorHoopRefV1, sizeof mark) != 0)
        return nullptr;
    auto ref = std::make_unique<HoopRef>();
    std::uint8_t orientation = 0;
    // The fields are read in the order they were written, and the first one that fails ends the
    // chain. The partly filled reference is then destroyed, so callers never see one.
    if (!ReadText(in, ref->id) || !in.Get8(orientation) || !ReadText(in, ref->uiHint) || !in.Get32(ref->width) ||
        !in.Get32(ref->height))
        return nullptr;
    // The byte is taken over without a range check, so code that uses the orientation must cope
    // with values other than the two named ones.
    ref->orientation = static_cast<HoopOrientation>(orientation);
    ref->database = std::move(database);
    return ref;
}

} // namespace QorSoftware::Hoops
