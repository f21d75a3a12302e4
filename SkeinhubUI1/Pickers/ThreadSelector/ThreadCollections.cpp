/*
 * Turns the thread-colour database into entries that lists can show, sort and search. The
 * ThreadCollections constructor reads the ranges once into entry strings; both range lists are
 * built afresh from these on each call, parsed by setStr and sorted with one shared comparison.
 * loadUpManufacturer takes such an entry, queries with its two numbers and replaces the held
 * threads. A ThreadItem guards its thread and size with a lock that is not recursive, so its
 * methods must not hold it while they call one another.
 */
#include "SkeinhubUI1/Pickers/ThreadSelector/ThreadCollections.h"

#include "Databases/NearestColour.h"
#include "Databases/ThreadColourDB.h"
#include "Fundamentals/TextConversions.h"
#include "Platform/AppKit/TableView.h"
#include "Platform/Foundation/TextComparison.h"
#include "Platform/Graphics/DrawingHandlerImageRep.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/Core/ImageHelpers.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace Foundation = QorPlatform::Foundation;
namespace Graphics = QorPlatform::Graphics;
using QorSoftware::Qh4::CEmbThread;

namespace {

constexpr std::size_t kInitialCapacity = 64;
constexpr int kEntryParts = 4;
constexpr double kColourMatchPenalty = 1e-8;

// The leading decimal integer as the C conversion reads it, kept inside int32.
int32_t IntValue(const std::string& text)
{
    errno = 0;
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    // Text without leading digits reads as 0, and a number too large even for strtoll arrives here
    // at its limit, so "99999999999" ends as 2147483647.
    return int32_t(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

// Red is the low byte: 0x0000C0 gives red 192 / 255, about 0.75, with green and blue 0.
Graphics::Color ColourOfWord(uint32_t bgr)
{
    return Graphics::Color{double(bgr & 0xFF) / 255.0, double((bgr >> 8) & 0xFF) / 255.0,
                           double((bgr >> 16) & 0xFF) / 255.0, 1.0};
}

// Hue, saturation and brightness (each 0 to 1) of 8-bit red, green and blue.
void HSB(double r, double g, double b, double& h, double& s, double& v)
{
    // The channels must come in as fractions of 1, because the largest of them becomes the
    // brightness unchanged.
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
    v = mx;
    s = mx > 0 ? d / mx : 0;
    // A grey has no hue, and the divisions below would be by zero.
    if (d <= 0) {
        h = 0;
        return;
    }
    if (mx == r)
        h = (g - b) / d;
    else if (mx == g)
        h = 2 + (b - r) / d;
    else
        h = 4 + (r - g) / d;
    h /= 6;
    // Reds that lean to blue come out negative and wrap round: 1, 0, 0.5 gives -0.5 / 6, about
    // -0.083, and so 0.917.
    if (h < 0)
        h += 1;
}

} // namespace

std::string ThreadDisplayText(const std::string& text)
{
    // Most texts are plain ASCII and pass as they are.
    if (std::all_of(text.begin(), text.end(), [](char c) { return c > 0 && c < 0x7F; }))
        return text;
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        if (text[at] == '\0') {
            ++at;
            continue;
        }
        char32_t cp = 0;
        // A length of 0 marks an ill-formed sequence. Only one byte is then skipped, so that
        // decoding can resume at the very next one: "A", a stray 0xFF and "B" become "A", U+FFFD
        // and "B".
        const std::size_t n = QorSoftware::DecodeUtf8Sequence(text, at, cp);
        if (n == 0) {
            QorSoftware::AppendUtf8(0xFFFD, out);
            ++at;
            continue;
        }
        out.append(text, at, n);
        at += n;
    }
    return out;
}

// ---- Manufacturer

void Manufacturer::Describe(Foundation::ClassBuilder<Manufacturer>& c)
{
    // The four parsed values have no setter; they follow "str", so a change of it is also a change
    // of each of them to observers.
    c.Property("str", &Manufacturer::str, &Manufacturer::setStr)
        .Property("displayOrder", &Manufacturer::displayOrder, &Manufacturer::setDisplayOrder)
        .Property("whichDB", &Manufacturer::whichDB)
        .Property("manufacturerID", &Manufacturer::manufacturerID)
        .Property("description", &Manufacturer::description)
        .Property("manufacturerName", &Manufacturer::manufacturerName)
        .DependentKeys("whichDB", {"str"})
        .DependentKeys("manufacturerID", {"str"})
        .DependentKeys("description", {"str"})
        .DependentKeys("manufacturerName", {"str"});
}

Manufacturer::Manufacturer(std::string str, int displayOrder) : m_displayOrder(displayOrder) { setStr(std::move(str)); }

std::string Manufacturer::EntryString(int32_t whichDB, int32_t manufacturerID, const std::string& name)
{
    return std::to_string(whichDB) + ";" + std::to_string(manufacturerID) + ";0;" + name;
}

std::string Manufacturer::SeparatorEntryString() { return EntryString(0, 0, kThreadRangeSeparatorText); }

void Manufacturer::setStr(std::string str)
{
    // Stays in scope until the function returns, by the early exit too, so the change spans the
    // text and all the parts parsed from it.
    Foundation::KeyValueChange change(*this, "str");
    m_str = std::move(str);
    // The name is the fourth part and keeps any ";" of its own, so that a range whose
    // name holds one can still be read back and chosen.
    std::size_t cuts[kEntryParts - 1];
    std::size_t from = 0;
    // Finds the first three semicolons. In "1;12;0;A;B" they are at 1, 4 and 6, which gives
    // database 1, ID 12 and the name "A;B"; the third part is not read.
    for (int i = 0; i < kEntryParts - 1; ++i) {
        cuts[i] = m_str.find(';', from);
        if (cuts[i] == std::string::npos) {
            // With fewer than three semicolons the parts are reset but the text itself stays, so
            // str() still returns what was set.
            m_whichDB = m_manufacturerID = -1;
            m_name.clear();
            return;
        }
        from = cuts[i] + 1;
    }
    m_whichDB = IntValue(m_str.substr(0, cuts[0]));
    m_manufacturerID = IntValue(m_str.substr(cuts[0] + 1, cuts[1] - cuts[0] - 1));
    m_name = m_str.substr(cuts[2] + 1);
}

// A string is compared with the whole entry text, not with the name, and two entries are equal by
// text even when their display orders differ.
bool Manufacturer::isEqual(const Foundation::Value& other) const
{
    if (const std::string* s = other.String())
        return *s == m_str;
    if (const auto m = other.As<Manufacturer>())
        return m->m_str == m_str;
    return other.AsObject().get() == this;
}

int Manufacturer::compareCaselessFavouringMyThreads(const Manufacturer& other) const
{
    if (m_displayOrder != other.m_displayOrder)
        return m_displayOrder < other.m_displayOrder ? -1 : 1;
    // The larger database number goes first. The separator carries database 0, so at equal display
    // order the ranges of database 1 come before it and those of database 0 after it.
    if (m_whichDB != other.m_whichDB)
        return m_whichDB > other.m_whichDB ? -1 : 1;
    // The separator heads the ranges of its own order and database whichever side it is
    // on, so the order stays one a sort can rely on: the line falls between the user's
    // ranges and the system ones.
    if (isSeparator() != other.isSeparator())
        return isSeparator() ? -1 : 1;
    // Names that fold to the same text compare as 0, and the stable sort then leaves them in the
    // order they came.
    const std::string a = Foundation::FoldedUtf8(m_name, true, false), b = Foundation::FoldedUtf8(other.m_name, true, false);
    return a < b ? -1 : (a == b ? 0 : 1);
}

int threadSerialNumberCompare(const std::string& a, const std::string& b)
{
    return Foundation::CompareLocalizedStandard(a, b);
}

// ---- ThreadItem

void ThreadItem::Describe(Foundation::ClassBuilder<ThreadItem>& c)
{
    c.Property("serialNumber", &ThreadItem::serialNumber)
        .Property("name", &ThreadItem::name)
        .Property("manufacturer", &ThreadItem::manufacturer)
        .Property("nickname", &ThreadItem::nickname)
        .Property("tooltip", &ThreadItem::tooltip)
        .Property("extraProperties", &ThreadItem::extraProperties)
        .Property("imageSize", &ThreadItem::imageSize, &ThreadItem::setImageSize);
    c.Property("image", &ThreadItem::imageObject);
    c.Property("colourData", &ThreadItem::colourData);
}

Foundation::Value ThreadItem::imageObject() const
{
    return Foundation::Value(Foundation::Make<QorPlatform::AppKit::ImageValue>(image()));
}

ThreadItem::ThreadItem() : m_extra(std::make_shared<Foundation::DictionaryObject>()) {}

// A null thread gives an item with a default thread, not a null item.
std::shared_ptr<ThreadItem> ThreadItem::threadItemWithEmbThread(const CEmbThread* thread, Foundation::Size size)
{
    auto item = Foundation::Make<ThreadItem>();
    if (thread)
        item->m_thread = *thread;
    item->m_size = size;
    return item;
}

CEmbThread ThreadItem::embThread() const
{
    std::lock_guard lock(m_lock);
    return m_thread;
}

void ThreadItem::setEmbThread(const CEmbThread& thread)
{
    // Declared before the lock so that it is destroyed after it: observers told at that point can
    // call colourData(), which takes the same lock, without a deadlock.
    Foundation::KeyValueChange change(*this, "colourData");
    std::lock_guard lock(m_lock);
    m_thread = thread;
}

int64_t ThreadItem::colourData() const
{
    std::lock_guard lock(m_lock);
    return m_thread.colours.empty() ? -1 : int64_t(m_thread.colours.front().rgb);
}

Foundation::Size ThreadItem::imageSize() const
{
    std::lock_guard lock(m_lock);
    return m_size;
}

void ThreadItem::setImageSize(Foundation::Size size)
{
    std::lock_guard lock(m_lock);
    m_size = size;
}

// Searches and sorts read these for every thread of a range: only the text is copied.
std::string ThreadItem::serialNumber() const
{
    std::lock_guard lock(m_lock);
    return ThreadDisplayText(m_thread.serialNumber);
}

std::string ThreadItem::manufacturer() const
{
    std::lock_guard lock(m_lock);
    return ThreadDisplayText(m_thread.manufacturerName);
}

std::string ThreadItem::nickname() const
{
    std::lock_guard lock(m_lock);
    return ThreadDisplayText(m_thread.nickName);
}

// Each getter locks for itself, so the lock must not be held here.
std::string ThreadItem::tooltip() const { return manufacturer() + "\u2028" + serialNumber() + " " + nickname(); }

std::shared_ptr<Graphics::Image> ThreadItem::image() const
{
    // Works on copies, so the lock is free again while the picture is drawn.
    const CEmbThread thread = embThread();
    const Foundation::Size size = imageSize();
    if (auto image = QorHelpers::ImageFromEmbThread(&thread, Graphics::SizeF{size.width, size.height}))
        return image;
    return std::make_shared<Graphics::Image>(Graphics::SizeF{1, 1});
}

std::shared_ptr<Graphics::Image> ThreadItem::image2d() const
{
    const CEmbThread thread = embThread();
    const Foundation::Size size = imageSize();
    const Graphics::Color colour = ColourOfWord(thread.colours.empty() ? 0 : thread.colours.front().rgb);
    // The handler captures the colour by value: it does not need the item to live on, and a later
    // setEmbThread does not alter this picture.
    return Graphics::DrawingHandlerImageRep::ImageWithSize(
        Graphics::SizeF{size.width, size.height}, false, [colour](Graphics::RectF rect) {
            const auto context = Graphics::GraphicsContext::CurrentContext();
            // The inset takes a whole point from each side length, so a rectangle of 1 or less
            // would have nothing left to fill. A 60 x 12 picture is filled over 59 x 11.
            if (!context || rect.width <= 1 || rect.height <= 1)
                return false;
            context->FillRect(Graphics::RectF{rect.x + 0.5, rect.y + 0.5, rect.width - 1, rect.height - 1}, colour,
                              Graphics::CompositingOperation::SourceOver);
            return true;
        });
}

double ThreadItem::imageValue()
{
    {
        // This lock ends with its block because image() below locks again through embThread() and
        // imageSize().
        std::lock_guard lock(m_lock);
        if (m_sortKey)
            return *m_sortKey;
        // Marks the key as begun: a call that arrives while the picture is being drawn returns 0
        // and does not draw it a second time.
        m_sortKey = 0.0;
    }
    const auto picture = image();
    // One pixel shared by every item, white before each picture is drawn into it.
    static std::mutex pixelLock;
    static uint32_t pixel = 0;
    static const std::shared_ptr<Graphics::GraphicsContext> context = Graphics::GraphicsContext::WithPixels(&pixel, 1, 1, 1.0);
    double key = 0;
    if (picture && context) {
        std::lock_guard lock(pixelLock);
        context->FillRect(Graphics::RectF{0, 0, 1, 1}, Graphics::Color{1, 1, 1, 1}, Graphics::CompositingOperation::Copy);
        context->DrawImage(*picture, Graphics::RectF{0, 0, 1, 1}, Graphics::CompositingOperation::SourceOver, 1.0);
        // Drawing has to be finished before the pixel is read.
        context->Flush();
        double h = 0, s = 0, v = 0;
        // The pixel holds red in bits 16 to 23 and blue in the low byte, the reverse of a thread's
        // colour word.
        HSB(double((pixel >> 16) & 0xFF) / 255.0, double((pixel >> 8) & 0xFF) / 255.0, double(pixel & 0xFF) / 255.0, h, s,
            v);
        // The factors just under 4 and 3 keep a full 1.0 in the top band, 3 or 2. Brightness and
        // hue together stay below 128, so they never outweigh a saturation band. Saturation 0.8,
        // brightness 0.6 and hue 0.1 give 3 * 128 + 1 * 32 + 0.1 = 416.1.
        key = std::floor(s * 3.999) * 128 + std::floor(v * 2.999) * 32 + h;
    }
    std::lock_guard lock(m_lock);
    m_sortKey = key;
    return key;
}

double ThreadItem::distanceTo(const CEmbThread& wanted, uint32_t wantedColour) const
{
    std::lock_guard lock(m_lock);
    // Compares the stored texts, not their display forms, and gives 0 even when wantedColour
    // differs from the thread's own colour.
    if (m_thread.serialNumber == wanted.serialNumber && m_thread.manufacturerName == wanted.manufacturerName)
        return 0;
    const uint32_t own = m_thread.colours.empty() ? 0 : m_thread.colours.front().rgb;
    return CdbCompareColours(own, wantedColour) + kColourMatchPenalty;
}

// ---- ThreadCollections

ThreadCollections::ThreadCollections()
{
    m_manufacturers.reserve(kInitialCapacity);
    m_threads.reserve(kInitialCapacity);
    auto db = std::make_unique<QorSoftware::Data::CThreadColourDB>();
    // On failure the local database object is released and m_threadDB stays null, which
    // isDatabaseOpen() and loadUpManufacturer() go by.
    if (!db->TryOpen(true))
        return;
    m_myThreadRanges = db->EnumerateMyThreadRanges(true);
    m_manufacturerRecords = db->EnumerateManufacturers();
    for (const auto& m : m_manufacturerRecords)
        m_manufacturers.push_back(Manufacturer::EntryString(m.whichDb, m.id, m.name));
    m_threadDB = std::move(db);
}

// Defined here because the header only declares CThreadColourDB, and the unique_ptr needs the full
// type to delete it.
ThreadCollections::~ThreadCollections() = default;

namespace {

void SortEntries(ThreadCollections::ManufacturerList& list)
{
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        return a->compareCaselessFavouringMyThreads(*b) < 0;
    });
}

} // namespace

ThreadCollections::ManufacturerList ThreadCollections::getManufacturerNames() const
{
    ManufacturerList list;
    list.reserve(m_manufacturers.size() + 1);
    for (const std::string& s : m_manufacturers)
        list.push_back(Foundation::Make<Manufacturer>(s));
    // Added before sorting, since the comparison finds its place. All entries here have display
    // order 0, so only database and name decide.
    list.push_back(Foundation::Make<Manufacturer>(Manufacturer::SeparatorEntryString()));
    SortEntries(list);
    return list;
}

ThreadCollections::ManufacturerList ThreadCollections::getManufacturerNamesMyThreadRanges() const
{
    ManufacturerList list;
    for (const std::string& s : m_manufacturers) {
        auto entry = Foundation::Make<Manufacturer>(s);
        const auto chosen = std::find_if(m_myThreadRanges.begin(), m_myThreadRanges.end(), [&](const auto& r) {
            // Both numbers must match, as an ID names a range only within its database. A chosen
            // range that has no manufacturer record never gets an entry.
            return r.manufacturerId == entry->manufacturerID() && r.whichDb == entry->whichDB();
        });
        if (chosen == m_myThreadRanges.end())
            continue;
        // Must be set before SortEntries, which compares the display order first.
        entry->setDisplayOrder(chosen->displayOrder);
        list.push_back(std::move(entry));
    }
    SortEntries(list);
    return list;
}

void ThreadCollections::loadUpManufacturer(const std::shared_ptr<Manufacturer>& manufacturer)
{
    // Cleared before the checks, so a null range or a closed database leaves an empty list and not
    // the threads of the previous range.
    m_threads.clear();
    if (!manufacturer || !m_threadDB)
        return;
    const auto threads = m_threadDB->EnumerateThreads(manufacturer->manufacturerID(), manufacturer->whichDB());
    m_threads.reserve(threads.size());
    for (const auto& t : threads)
        m_threads.push_back(
            ThreadItem::threadItemWithEmbThread(&t.thread, Foundation::Size{kThreadItemImageWidth, kThreadItemListImageHeight}));
}
