/*
 * Answers questions about fill patterns by number: which numbers exist, where a user pattern
 * stands in its list, and what a pattern or a density gradient looks like. Calls read a snapshot
 * of the installed services and fall back to the process-wide databases, holding the database lock
 * while they use one. A sample is made by stitching a real pattern fill on a rectangle and passing
 * its needle points to a callback. A bump reaches the user database first and the registered
 * listeners after it.
 */
#include "CanFileManager/FillPatternCatalogue.h"

#include "CanFileManager/CreateStitches/CreateStitchesContext.h"
#include "CanFileManager/DesignObjectsFillType.h"
#include "CanFileManager/FillPatternImpl.h"
#include "CanFileManager/GradientDistribution.h"
#include "Fundamentals/InstalledSlot.h"
#include "Maths/Rounding.h"
#include "Qh4/Emb/ColourDataConversion.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace ShapeListObjects {

using QorSoftware::optional;

namespace {

QorSoftware::InstalledSlot<FillPatternServices>& InstalledServices()
{
    static QorSoftware::InstalledSlot<FillPatternServices> services;
    return services;
}

FillPatternServices Services() { return InstalledServices().Get(); }

constexpr uint32_t kReadAll = 1073741824;
// Pattern number 500 + n is user fill n, so 501 is user fill 1; 500 itself is still looked up on
// the system side.
constexpr int32_t kUserFillBase = 500;

// The installed stand-in or the process-wide database; call with the lock held.
ISystemFills* SystemFills(const FillPatternServices& services, ISystemFills::Lock& lock)
{
    return services.systemFills ? services.systemFills : lock.get();
}
IUserFills* UserFills(const FillPatternServices& services, IUserFills::Lock& lock)
{
    return services.userFills ? services.userFills : lock.get();
}

} // namespace

void SetFillPatternServices(FillPatternServices services) { InstalledServices().Set(std::move(services)); }

FillPatternServices GetFillPatternServices() { return Services(); }

namespace FillPatternCatalogue {

int32_t GetFriendlyPatternIndex(int32_t pattern, int32_t firstUserIndex)
{
    IUserFills::Lock lock;
    IUserFills* user = UserFills(Services(), lock);
    if (user->GetNumberFillPatterns() == 0)
        return pattern;
    const std::vector<int32_t> numbers = user->GetUserFillNumbers(true, kUserFillBase);
    const auto it = std::find(numbers.begin(), numbers.end(), pattern);
    // With user numbers 501, 502 and 503 and a firstUserIndex of 200, pattern 503 stands at
    // position 2 and gives 202.
    return it == numbers.end() ? pattern : firstUserIndex + int32_t(it - numbers.begin());
}

// Can be called twice: null arrays give just the counts, from which the caller sizes the arrays of
// the second call. The categories are written when both of their arrays are given.
void GetSystemFillNumbers(uint32_t counts[2], int32_t* numbers, int32_t* categoryValues, const char** categoryNames)
{
    ISystemFills::Lock lock;
    ISystemFills* system = SystemFills(Services(), lock);
    const int32_t n = std::max(system->GetNumberFillPatterns(), 0);
    const std::vector<std::string>& categories = system->GetSystemFillsCategories();
    counts[0] = uint32_t(n);
    counts[1] = uint32_t(categories.size());
    if (numbers)
        for (int32_t i = 0; i < n; ++i)
            numbers[i] = i + 1;
    if (categoryValues && categoryNames)
        for (size_t i = 0; i < categories.size(); ++i) {
            // These point into the strings of the category list and are not copies; a caller that
            // keeps a name must copy it.
            categoryNames[i] = categories[i].c_str();
            categoryValues[i] = system->GetSystemFillsCategoryValue(categories[i]);
        }
}

// Works in two calls like GetSystemFillNumbers. User fills have no categories here, so counts[1]
// is 0 and the last two arrays stay untouched.
void GetUserFillNumbers(uint32_t counts[2], int32_t* numbers, int32_t*, const char**)
{
    IUserFills::Lock lock;
    const std::vector<int32_t> list = UserFills(Services(), lock)->GetUserFillNumbers(true, kUserFillBase);
    counts[0] = uint32_t(list.size());
    counts[1] = 0;
    if (numbers)
        std::copy(list.begin(), list.end(), numbers);
}

void GetFillsInformation(FillsInformation& system, FillsInformation& user)
{
    // One snapshot serves both halves, so a change of services during the call cannot mix two
    // installations.
    const FillPatternServices services = Services();
    ISystemFills::Lock systemLock;
    ISystemFills* fills = SystemFills(services, systemLock);
    for (int32_t i = 1, n = fills->GetNumberFillPatterns(); i <= n; ++i)
        system.fillNumbers.push_back(i);
    // The loop runs over its own copy of the names, so the lookups in its body cannot disturb the
    // list being walked.
    for (const std::string& name : std::vector<std::string>(fills->GetSystemFillsCategories())) {
        system.categoryNames.push_back(name);
        system.categoryValues.push_back(fills->GetSystemFillsCategoryValue(name));
    }
    // The system lock is still held here. Code that needs both must also take the system lock
    // first, or two threads could wait for each other.
    IUserFills::Lock userLock;
    user.fillNumbers = UserFills(services, userLock)->GetUserFillNumbers(true, kUserFillBase);
}

namespace {
std::mutex& BumpListenersLock()
{
    static std::mutex m;
    return m;
}
std::map<std::string, std::function<void()>>& BumpListeners()
{
    static std::map<std::string, std::function<void()>> listeners;
    return listeners;
}
} // namespace

void SetUserFillsBumpListener(const std::string& name, std::function<void()> listener)
{
    std::lock_guard guard(BumpListenersLock());
    if (listener)
        BumpListeners()[name] = std::move(listener);
    else
        BumpListeners().erase(name);
}

void BumpUserFillsDB()
{
    {
        IUserFills::Lock lock;
        UserFills(Services(), lock)->BumpForPossibleFillDbChange();
    }
    // The listeners are copied out and called with neither lock held, so one may read the user
    // fills or add and remove listeners itself. They run in name order, and one removed meanwhile
    // by another thread can still get this call.
    std::vector<std::function<void()>> listeners;
    {
        std::lock_guard guard(BumpListenersLock());
        for (const auto& [name, listener] : BumpListeners())
            listeners.push_back(listener);
    }
    for (const auto& listener : listeners)
        listener();
}

// The four arrays hold count entries each, and entry i of each goes into marker i. When the
// installed maker returns null, nothing is drawn.
void DrawPreview(IFillStitchDraw& drawer, float a, float b, float c, float d, bool multiColoured,
                 int32_t overallDensity, const float* positions, const float* densities,
                 const QorSoftware::Qh4::CEmbThread* threads, const float* halfways, uint32_t count)
{
    Properties::FillDensityData2Ex ex;
    Properties::FillDensityData2& data = ex.data;
    data.mode = multiColoured ? Properties::FillDensityData2::MultiColour : Properties::FillDensityData2::MultiDensity;
    data.baseDensity = overallDensity;
    data.markers.resize(count);
    for (uint32_t i = 0; i < count; ++i)
        Properties::FillDensityData2::Initialize(data.markers[i], positions[i], densities[i], halfways[i], threads[i]);
    const auto make = Services().makeGradientDistribution;
    if (auto distribution = make ? make() : std::make_unique<QorSoftware::CanFileManager::Private::CGradientDistribution>()) {
        distribution->SetDensityData(ex);
        distribution->GeneratePreview(drawer, a, b, c, d);
    }
}

void DrawPreview(IFillStitchDraw& drawer, float a, float b, float c, float d, bool multiColoured,
                 int32_t overallDensity, const float* positions, const float* densities,
                 const QorSoftware::ColourData* colours, const float* halfways, uint32_t count)
{
    std::vector<QorSoftware::Qh4::CEmbThread> threads;
    threads.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
        threads.push_back(QorSoftware::Qh4::ConvertColourDataToEmbThread(colours[i]));
    DrawPreview(drawer, a, b, c, d, multiColoured, overallDensity, positions, densities, threads.data(), halfways,
                count);
}

void GetStitchesForFillPattern0(int32_t spacing, int32_t, int32_t width, int32_t height,
                                const std::function<void(int32_t, int32_t)>& out)
{
    if (spacing <= 0 || width <= 0)
        return;
    // Rounded up, so the lines stand no further apart than asked: spacing 30 over width 100 gives
    // n = 129 / 30 = 4 and lines at 0, 25, 50, 75 and 100. As width is above 0, n is at least 1
    // and can be divided by.
    const int32_t n = int32_t((int64_t(spacing) + width - 1) / spacing);
    for (int32_t k = 0; k <= n; ++k) {
        const int32_t x = int32_t(int64_t(k) * width / n);
        out(x, 0);
        out(x, height);
    }
}

namespace {
std::unique_ptr<MyObject> MakePatternFill(const FillPatternSampleSettings& settings)
{
    const std::vector<ECurvePointType> corners(settings.outline.size(), ECurvePointType::CornerPoint);
    auto fill = std::make_unique<SFillStitch>(settings.outline.data(), PointTypeView(corners.data()),
                                              int32_t(settings.outline.size()));
    fill->SetDensityData(settings.density);
    fill->pattern = uint32_t(settings.pattern);
    fill->angle = settings.angle;
    fill->tileBitmapPoint = settings.tileBitmapPoint;
    return fill;
}
} // namespace

bool GetStitchesForFillPattern(int32_t pattern, int32_t density, int32_t angle, int32_t minWidth, int32_t minHeight,
                               int32_t maxWidth, int32_t maxHeight, const std::function<void(int32_t, int32_t)>& out,
                               bool failWhenMissing)
{
    const FillPatternServices services = Services();
    // A negative number becomes 0, which resolves to index 0 and so to pattern 1.
    const int32_t p = std::max(pattern, 0);
    int32_t w = 128, h = 128;
    optional<FillIconLayout> layout;
    bool missing = false;
    if (p <= kUserFillBase) {
        // The number resolves as the fill resolves it, so the sample is sized from the
        // page the fill tiles.
        ISystemFills::Lock lock;
        ISystemFills* fills = SystemFills(services, lock);
        const int32_t index = QorSoftware::ResolvePatternIndex(p, fills->GetNumberFillPatterns());
        // Lower indexes are drawn by rule and have no bitmap; their sample keeps the size of 128.
        if (index >= QorSoftware::kFirstSystemFillPage) {
            if (const auto bitmap = fills->GetBitmap(index)) {
                w = bitmap->GetSize().width;
                h = bitmap->GetSize().height;
                layout = fills->LookupIconify(index, w, h);
            } else {
                missing = true;
            }
        }
    } else {
        IUserFills::Lock lock;
        if (const auto bitmap = UserFills(services, lock)->GetBitmap(p - kUserFillBase, true)) {
            w = bitmap->GetSize().width;
            h = bitmap->GetSize().height;
        } else {
            missing = true;
        }
    }
    if (missing) {
        if (failWhenMissing)
            return false;
        w = h = 128;
    }
    // A layout of scale 0 would divide by zero: such a sample is sized as without one.
    if (layout && !(layout->scale > 0))
        layout.reset();

    const int32_t m = std::max(w, h);
    FillPatternSampleSettings settings;
    int32_t width, height;
    if (layout) {
        // One and a half times the larger bitmap side plus a margin, scaled by the layout: side
        // 128 at scale 100 gives (192 * 100 + 1000) / 100 = 202. The minimum and maximum sizes of
        // the caller do not apply on this path.
        const float side = float((int64_t(m) + m / 2) * 100 + 1000) / layout->scale;
        width = height = QorSoftware::Maths::TruncateToInt(side);
        settings.angle = layout->angle;
        settings.tileBitmapPoint = {QorSoftware::Maths::TruncateToInt(float(width) * layout->tileXPercent / 100.0f),
                                    QorSoftware::Maths::TruncateToInt(float(height) * layout->tileYPercent / 100.0f)};
    } else {
        const int32_t s = m + m / 2 + 10;
        // The maximum wins over both the minimum and the pattern's own size: a bitmap side of 128
        // asks for 202, and a maxWidth of 150 cuts it to 150.
        width = std::min(std::max(minWidth, s), maxWidth);
        height = std::min(std::max(minHeight, s), maxHeight);
        settings.angle = angle;
    }
    settings.outline = {{0, 0}, {width, 0}, {width, height}, {0, height}};
    settings.density.SetSingleDensity(density);
    const int32_t two[2] = {density, density};
    settings.density.SetMultiDensity(two, 2);
    settings.pattern = p;

    // The pattern fill object lives in this library; an installed maker (tests) stands in for it.
    std::unique_ptr<MyObject> fill =
        services.makePatternFill ? services.makePatternFill(settings) : MakePatternFill(settings);
    // A maker that gives no object fails the sample, whatever failWhenMissing says.
    if (!fill)
        return false;
    auto context = ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
    fill->CreateStitches(*context);
    auto buffer = fill->GetStitchBuffer();
    // The first read passes null and gets just the count. With no stitches the second read is left
    // out, because the data pointer of an empty vector may be null and would ask for the count
    // again.
    std::vector<QorSoftware::Qh4::CEmbStitch> stitches(buffer->GetStitches(nullptr, kReadAll));
    if (!stitches.empty())
        buffer->GetStitches(stitches.data(), uint32_t(stitches.size()));
    // Other stitch types are left out, so the callback sees plain needle points.
    for (const auto& s : stitches)
        if (s.stitchType == QorSoftware::Qh4::EmbStitchType::Stitch)
            out(s.pt.x, s.pt.y);
    return true;
}

} // namespace FillPatternCatalogue

} // namespace ShapeListObjects
