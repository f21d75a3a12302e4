/*
 * Keeps the settings of a word sculpt and turns changes to them into a border design and a list of
 * word designs, made by jobs on a processing queue. A setter that goes through Compare stores its
 * value and marks one or both designs dirty: MarkDirty raises a generation counter, tells the
 * receivers and queues a job with its own copy of the settings. The job reports through one
 * notification centre shared by the controllers, and ControllerState takes the result only while
 * its generation is current. No job makes the merged preview: GetTotalDesignForPreview builds it
 * on demand, and GetTotalDesigns and TotalDesignReady depend on that call.
 */
#include "WordSculpt/WordSculptController.h"

#include "Fundamentals/InstalledSlot.h"
#include "Fundamentals/NotificationCentre.h"
#include "Fundamentals/ProcessingQueue.h"
#include "Platform/Foundation/Log.h"
#include "Qh4/Emb/MergeDesigns.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>

namespace QorSoftware::WordSculpt {

namespace {

using Controller = IWordSculptController;
using Designs = Controller::Designs;
using Flags = Controller::Flags;

// Stands for "no preview merged yet". The generation counters start at 0, so a pair of zeros here
// would pass for a finished preview.
constexpr uint32_t kNoPreview = 0xFFFFFFFFu;
constexpr wchar_t kRecommendedDefaultFont[] = L"948ce860a10749d289da4a1358ce3f8d";

// Force gets past the muting of updates; NoForce is dropped while they are muted.
enum class EForceUpdate { NoForce = 0, Force = 1 };
// The values set the sort order of the waiting jobs: a tag compares by class first and by
// generation second.
enum ProcessingClass : int32_t { WordsJob = 1, BorderJob = 2 };
using JobTag = std::pair<ProcessingClass, uint32_t>;

// The reports of every controller's jobs. Deliveries and changes to the observers are
// serialised, so a controller that has removed its observer is never reached again.
struct DesignMadeCentre {
    using Centre =
        CNotificationCentre<void(const void*, const Designs&, const Data&, uint32_t, Controller::ENotification, Flags)>;
    // Recursive, so a receiver called during a delivery can cause another report, or remove an
    // observer, on the same thread without blocking itself.
    std::recursive_mutex mutex;
    Centre centre;

    void Report(const void* sender, const Designs& designs, const Data& data, uint32_t generation,
                Controller::ENotification what, Flags flags)
    {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        centre.Notify(sender, designs, data, generation, what, std::move(flags));
    }
};

DesignMadeCentre& g_notifyDesignMade()
{
    static DesignMadeCentre centre;
    return centre;
}

InstalledSlot<BwdShapeExchange>& InstalledExchange()
{
    static InstalledSlot<BwdShapeExchange> slot;
    return slot;
}

// Hands out the exchange by value, so a caller goes on with the one it fetched even if another is
// installed meanwhile.
BwdShapeExchange GetBwdShapeExchange()
{
    return InstalledExchange().Get();
}

Flags FailedFlags()
{
    return std::set<Controller::ENotificationFlags>{Controller::DesignFailed};
}

void ScheduleRegenerateBorderDesign(const void* sender, const Data& data, uint32_t generation)
{
    // A stitch type without an entry and an entry holding null both mean that no border is wanted.
    const auto it = data.stitchProperties.objects.find(data.stitchType);
    if (it == data.stitchProperties.objects.end() || !it->second) {
        // Up to date with no border, so the total design still comes.
        g_notifyDesignMade().Report(sender, Designs{nullptr}, data, generation, Controller::BorderDesignReady, {});
        return;
    }
    // The list has exactly one entry, null until a border is made. OnDesignMade ignores a border
    // report of any other length, so a failure must keep that entry too.
    Designs designs{nullptr};
    Flags flags;
    try {
        BorderDesignResult border = CreateBorderDesign(data);
        designs[0] = std::shared_ptr<Qh4::IEmbSubDesign>(std::move(border.design));
        if (border.reduced)
            flags = std::set<Controller::ENotificationFlags>{Controller::BorderReducedToFit};
    } catch (const std::exception& e) {
        QorPlatform::Foundation::Log("Word sculpt border failed: %s", e.what());
        designs[0] = nullptr;
        flags = FailedFlags();
    }
    // Reported after a failure as well: the null border then counts as the result of this
    // generation, and the preview can still be made from the words alone.
    g_notifyDesignMade().Report(sender, designs, data, generation, Controller::BorderDesignReady, flags);
}

void ScheduleRegenerateWordsDesign(const void* sender, const Data& data, uint32_t generation)
{
    // Sent from within the job, so receivers hear of the start when the work begins and not when
    // the job is queued.
    g_notifyDesignMade().Report(sender, {}, data, generation, Controller::WordsDesignsStarted, {});
    Designs designs;
    Flags flags;
    try {
        designs = CreateWordsDesigns(data);
    } catch (const std::exception& e) {
        QorPlatform::Foundation::Log("Word sculpt words failed: %s", e.what());
        designs.clear();
        flags = FailedFlags();
    }
    g_notifyDesignMade().Report(sender, designs, data, generation, Controller::WordsDesignsReady, flags);
}

// Keeps the newest job of each class, the border job at the back so it runs first.
IProcessingQueue::ManipulationFn MakeQueueManipulationFn()
{
    return [](IProcessingQueue::PendingList& pending) {
        if (pending.empty())
            return;
        auto tagOf = [](const IProcessingQueue::PendingList::value_type& entry) {
            // The pointer form of any_cast gives null for a foreign tag instead of throwing. Such
            // entries get class 0, sort to the front and are never pruned below.
            const JobTag* tag = boost::any_cast<JobTag>(&entry.first);
            return tag ? *tag : JobTag{ProcessingClass(0), 0};
        };
        // For example, border 5, words 3, border 6, words 4 sort to words 3, words 4, border 5,
        // border 6; the pruning below leaves words 4 and border 6.
        std::stable_sort(pending.begin(), pending.end(),
                         [&](const auto& a, const auto& b) { return tagOf(a) < tagOf(b); });
        for (ProcessingClass kind : {BorderJob, WordsJob}) {
            optional<uint32_t> newest;
            for (const auto& entry : pending)
                if (tagOf(entry).first == kind)
                    newest = std::max(newest.value_or(0), tagOf(entry).second);
            if (!newest)
                continue;
            // Drops the older jobs of this class, whose reports OnDesignMade would discard anyway.
            // Jobs with an equal generation all stay.
            pending.erase(std::remove_if(pending.begin(), pending.end(),
                                         [&](const auto& entry) {
                                             const JobTag tag = tagOf(entry);
                                             return tag.first == kind && tag.second != *newest;
                                         }),
                          pending.end());
        }
    };
}

// An uploaded shape document and the shape read from it. The three fields are set together by
// SetShapeFromBwdFileBytes and reset together by SetShapeByIndex.
struct EditState {
    bool hasEditedDocument = false;
    std::vector<uint8_t> bytes;
    optional<Shape> editedShape;
};

// What the jobs' reports reach, held apart from the controller so that an observer
// only ever sees it through a weak reference.
struct ControllerState {
    // Passed to the receivers as their first argument, and only while `closed` is false, since the
    // state can outlive the controller during a delivery.
    Controller* owner = nullptr;

    // Guards the settings, the edit state, the designs and the preview.
    std::mutex mutex;
    Data data;
    EditState editState;
    std::shared_ptr<Qh4::IEmbSubDesign> borderDesign;
    Designs wordsDesigns;
    // The border and words generations, in that order, from which previewDesign was merged.
    std::pair<uint32_t, uint32_t> previewGenerations{kNoPreview, kNoPreview};
    std::shared_ptr<Qh4::IEmbSubDesign> previewDesign;

    // These two go up each time a design is marked dirty. The next two hold the generation of the
    // stored result, so a design is up to date when its two counters are equal.
    std::atomic<uint32_t> borderGeneration{0};
    std::atomic<uint32_t> wordsGeneration{0};
    std::atomic<uint32_t> borderDesignGeneration{0};
    std::atomic<uint32_t> wordsDesignsGeneration{0};

    // Held while receivers change and while they are called, never with `mutex`.
    std::recursive_mutex receiversMutex;
    CNotificationCentre<void(Controller*, Controller::ENotification, Flags)> receivers;

    // Set as the controller is destroyed: its receivers are not called again.
    bool closed = false;

    // Holds the receivers' lock for the whole call, so the destructor, which sets `closed` under
    // the same lock, waits for a call running on another thread.
    void Notify(Controller::ENotification what, const Flags& flags)
    {
        std::lock_guard<std::recursive_mutex> lock(receiversMutex);
        if (!closed)
            receivers.Notify(owner, what, flags);
    }

    // Sends TotalDesignReady only if a preview has already been merged for the current
    // generations. A receiver brings that about by calling GetTotalDesignForPreview while it
    // handles the preceding BorderDesignReady or WordsDesignsReady.
    void TotalCheck(const Flags& flags)
    {
        bool ready;
        {
            std::lock_guard<std::mutex> lock(mutex);
            ready = previewGenerations == std::make_pair(borderGeneration.load(), wordsGeneration.load());
        }
        if (ready)
            Notify(Controller::TotalDesignReady, flags);
    }

    void OnDesignMade(const Designs& designs, uint32_t generation, Controller::ENotification what, const Flags& flags)
    {
        switch (what) {
        case Controller::BorderDesignReady:
            if (designs.size() != 1)
                return;
            {
                std::lock_guard<std::mutex> lock(mutex);
                // A result that was overtaken is dropped: if border job 3 ends after a change has
                // raised the counter to 4, its design is ignored and the report of job 4 counts.
                if (generation != borderGeneration.load())
                    return;
                borderDesign = designs.front();
                borderDesignGeneration.store(generation);
            }
            // Called after `mutex` is released. Receivers may call getters that lock it, and it is
            // not recursive, so notifying under it would deadlock.
            Notify(Controller::BorderDesignReady, flags);
            TotalCheck(flags);
            return;
        case Controller::WordsDesignsReady:
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (generation != wordsGeneration.load())
                    return;
                wordsDesigns = designs;
                wordsDesignsGeneration.store(generation);
            }
            Notify(Controller::WordsDesignsReady, flags);
            TotalCheck(flags);
            return;
        case Controller::WordsDesignsStarted:
            // Passed on without a generation check, as it stores nothing.
            Notify(Controller::WordsDesignsStarted, flags);
            return;
        default:
            return;
        }
    }
};

class WordSculptController final : public IWordSculptController {
public:
    WordSculptController()
    {
        m_state->owner = this;
        m_shapes = MakeShapes();
        m_colorThemes = MakeColorThemes();
        m_queue = MakeProcessingQueue();
        m_queue->SetQueueManipulationFn(MakeQueueManipulationFn());
        ProcessingQueues::singleton().queues.push_back(m_queue);
        {
            // Muted so that choosing the first shape neither raises a generation nor queues a job;
            // the earlier muting is then restored.
            const bool muted = IsDirtyUpdateMuted();
            SetDirtyUpdateMuted(true);
            SetShapeByIndex(0);
            SetDirtyUpdateMuted(muted);
        }
        std::weak_ptr<ControllerState> weak = m_state;
        // The address of the state serves only as an identity to compare with the sender of a
        // report; it is never dereferenced.
        const void* self = m_state.get();
        auto& centre = g_notifyDesignMade();
        std::lock_guard<std::recursive_mutex> lock(centre.mutex);
        m_designMadeToken = centre.centre.AddObserver(
            [weak, self](const void* sender, const Designs& designs, const Data&, uint32_t generation,
                         ENotification what, Flags flags) {
                // The centre is shared, so this observer also sees the reports of other
                // controllers' jobs and must pass over them.
                if (sender != self)
                    return;
                if (auto state = weak.lock())
                    state->OnDesignMade(designs, generation, what, flags);
            });
    }

    ~WordSculptController() override
    {
        {
            // This lock is released before the centre's is taken. A job's report locks the centre
            // first and the receivers second, so holding both here in the opposite order could
            // deadlock with the queue's thread.
            std::lock_guard<std::recursive_mutex> lock(m_state->receiversMutex);
            m_state->closed = true;
        }
        if (m_designMadeToken != 0) {
            auto& centre = g_notifyDesignMade();
            std::lock_guard<std::recursive_mutex> lock(centre.mutex);
            centre.centre.RemoveObserver(m_designMadeToken);
        }
        // Waiting jobs are dropped; the one running ends on the queue's thread while the
        // caller goes on.
        m_queue->SetQueueManipulationFn([](IProcessingQueue::PendingList& pending) { pending.clear(); });
        m_queue->Finish();
        m_queue.reset();
    }

    // Receivers must expect calls on different threads: the dirty notices come on the thread that
    // changes a setting, the started and ready ones from within a job. The lock is recursive, so a
    // receiver can register or unregister others during a call.
    NotificationToken RegisterNotificationReceiver(Receiver receiver) override
    {
        std::lock_guard<std::recursive_mutex> lock(m_state->receiversMutex);
        return NotificationToken(m_state->receivers.AddObserver(std::move(receiver)));
    }

    void UnregisterNotificationReceiver(NotificationToken token) override
    {
        std::lock_guard<std::recursive_mutex> lock(m_state->receiversMutex);
        m_state->receivers.RemoveObserver(int32_t(token));
    }

    std::vector<Shape> GetShapes() override { return m_shapes; }

    // Going back to a listed shape discards an uploaded document, which would otherwise keep
    // replacing data.shape in MarkDirty. An index past the list gives an empty Shape.
    void SetShapeByIndex(uint32_t index) override
    {
        bool changed;
        {
            std::lock_guard<std::mutex> lock(m_state->mutex);
            m_state->data.shape = index < m_shapes.size() ? m_shapes[index] : Shape{};
            m_state->editState = EditState{};
            changed = m_state->data.shapeIndex != int32_t(index);
            if (changed)
                m_state->data.shapeIndex = int32_t(index);
        }
        if (changed)
            Both();
    }

    // Returns an uploaded document byte for byte; otherwise the current shape is written out at
    // the set width and height. The result is empty when no writer is installed or the shape
    // yields no path.
    std::vector<uint8_t> GetEditableBwdFileBytes() override
    {
        Shape shape;
        int32_t width, height;
        {
            std::lock_guard<std::mutex> lock(m_state->mutex);
            if (m_state->editState.hasEditedDocument)
                return m_state->editState.bytes;
            shape = m_state->data.shape;
            width = m_state->data.width;
            height = m_state->data.height;
        }
        // The settings were copied under the lock, so building and writing the path does not hold
        // up other callers.
        const BwdShapeExchange exchange = GetBwdShapeExchange();
        if (!exchange.write)
            return {};
        const auto path = BwdShape::PathForShape(shape, width, height);
        return path ? exchange.write(*path) : std::vector<uint8_t>{};
    }

    // An empty result means success. The bytes are read and turned into a shape before anything is
    // stored, so a document that fails leaves the earlier shape and edit state as they were.
    optional<EShapeFromBwdError> SetShapeFromBwdFileBytes(std::vector<uint8_t> bytes) override
    {
        const BwdShapeExchange exchange = GetBwdShapeExchange();
        if (!exchange.read)
            return EShapeFromBwdError::Unreadable;
        optional<BwdNode> root;
        try {
            root = exchange.read(bytes);
        } catch (const std::exception&) {
            return EShapeFromBwdError::Unreadable;
        }
        if (!root)
            return EShapeFromBwdError::Unreadable;
        auto [shape, error] = BwdShape::ShapeFromTree(*root);
        if (!shape)
            return error;
        {
            std::lock_guard<std::mutex> lock(m_state->mutex);
            m_state->editState.hasEditedDocument = true;
            m_state->editState.bytes = std::move(bytes);
            m_state->editState.editedShape = std::move(shape);
        }
        // Forced, so a new document is drawn even while updates are muted.
        SetDirtyForWordsDesigns(EForceUpdate::Force);
        SetDirtyForBorderDesign(EForceUpdate::Force);
        return {};
    }

    void SetColorThemeByIndex(uint32_t index) override
    {
        // An index past the list gives an empty theme, and so no colours.
        const ColorTheme theme = index < m_colorThemes.size() ? m_colorThemes[index] : ColorTheme{};
        bool changed;
        {
            std::lock_guard<std::mutex> lock(m_state->mutex);
            m_currentColorTheme = theme;
            m_state->data.colors = theme.colors;
            changed = m_state->data.colorThemeIndex != int32_t(index);
            if (changed)
                m_state->data.colorThemeIndex = int32_t(index);
        }
        if (changed)
            Both();
    }

    // An uploaded shape takes precedence over the one chosen by index; with neither, the size is 1
    // by 1. The lock is held to the end because the pointer may lead into the edit state.
    SizeI GetSizeOfCurrentShape(bool rotated) override
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        const Data& d = m_state->data;
        const Shape* shape = nullptr;
        if (m_state->editState.editedShape)
            shape = &*m_state->editState.editedShape;
        else if (d.shapeIndex >= 0 && std::size_t(d.shapeIndex) < m_shapes.size())
            shape = &m_shapes[std::size_t(d.shapeIndex)];
        if (!shape)
            return {1, 1};
        return rotated ? shape->Size(d.angle) : shape->Size(0);
    }

    void SetAngle(int32_t v) override { Compare(&Data::angle, v, true); }
    void SetStitchType(EStitchType v) override { Compare(&Data::stitchType, v, true); }
    EStitchType GetStitchType() override { return Read(&Data::stitchType); }

    void SetStitchProperties(EStitchType type, StitchObject object) override
    {
        {
            std::lock_guard<std::mutex> lock(m_state->mutex);
            m_state->data.stitchProperties.Set(type, std::move(object));
        }
        // Marked without comparing old and new, so setting the same object again also makes a new
        // border.
        SetDirtyForBorderDesign(EForceUpdate::NoForce);
    }

    StitchObject GetStitchProperties(EStitchType type) override
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        const auto& objects = m_state->data.stitchProperties.objects;
        const auto it = objects.find(type);
        return it == objects.end() ? nullptr : it->second;
    }

    // Replaces the whole set but marks nothing dirty: the new objects reach a border only with the
    // next job, for instance through ForceBorderDesignUpdate.
    void SetAllStitchProperties(std::vector<std::pair<EStitchType, StitchObject>> all) override
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->data.stitchProperties.objects.clear();
        for (auto& [type, object] : all)
            m_state->data.stitchProperties.Set(type, std::move(object));
    }

    std::vector<std::pair<EStitchType, StitchObject>> GetAllStitchProperties() override
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        const auto& objects = m_state->data.stitchProperties.objects;
        return {objects.begin(), objects.end()};
    }

    void SetWidth(int32_t v) override { Compare(&Data::width, v, true); }
    void SetHeight(int32_t v) override { Compare(&Data::height, v, true); }

    // Stored without marking a design dirty; the next job queued for any other reason carries the
    // new hoop size.
    void SetHoopSize(int32_t width, int32_t height) override
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->data.hoopWidth = width;
        m_state->data.hoopHeight = height;
    }

    int32_t GetWidth() override { return Read(&Data::width); }
    int32_t GetHeight() override { return Read(&Data::height); }

    std::shared_ptr<Qh4::IEmbSubDesign> GetDesignForBorder() override
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        return m_state->borderDesign;
    }

    // Also true before the first job, when both counters are 0 and the border is still null.
    bool IsDesignForBorderIsUpToDate() override
    {
        return m_state->borderDesignGeneration.load() == m_state->borderGeneration.load();
    }

    void SetText(const std::wstring& v) override { Compare(&Data::text, v, false); }
    std::vector<std::wstring> GetWordsList() override { return Copy().GetWordsList(); }
    void SetUpperCaseOnly(bool v) override { Compare(&Data::upperCaseOnly, v, false); }
    void SetUseWordsOnlyOnce(bool v) override { Compare(&Data::useWordsOnlyOnce, v, false); }
    void SetFontSize(int32_t v) override { Compare(&Data::fontSize, v, false); }
    void SetFontUsage(EFontsUsage v) override { Compare(&Data::fontsUsage, v, false); }
    void SetMirror(bool v) override { Compare(&Data::mirror, v, true); }

    // With OneFont a new font remakes the words. With AllFonts it is only remembered, since the
    // stored value is not remade into a design until the next job. With any other usage the call
    // does nothing.
    void SetOneFontUUID(const std::string& uuid) override
    {
        const EFontsUsage usage = Read(&Data::fontsUsage);
        if (usage == EFontsUsage::OneFont) {
            Compare(&Data::oneFontUUID, uuid, false);
        } else if (usage == EFontsUsage::AllFonts) {
            std::lock_guard<std::mutex> lock(m_state->mutex);
            m_state->data.oneFontUUID = uuid;
        }
    }

    std::vector<std::pair<std::wstring, std::string>> GetFontUUIDsNames() override
    {
        return Copy().GetFontUUIDsNames();
    }

    std::wstring GetRecommendedDefaultFontUUID() const override { return kRecommendedDefaultFont; }

    void SetOrientation(Lettering::WordSculptSettings::Orientation v) override
    {
        Compare(&Data::orientation, v, false);
    }

    std::vector<ColorTheme> GetColorThemes() override { return m_colorThemes; }

    Designs GetDesignsForWords() override
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        return m_state->wordsDesigns;
    }

    // Returns the cached preview if it fits the current generations, null while either design is
    // out of date, and otherwise merges the border and the words now. The merge runs under the
    // lock, so other calls that need the settings wait for it.
    std::shared_ptr<Qh4::IEmbSubDesign> GetTotalDesignForPreview() override
    {
        ControllerState& s = *m_state;
        // Read before the merge and stored with it. If a setting changes meanwhile, the preview
        // carries the old pair, and the next call and TotalCheck see that it is out of date.
        const std::pair<uint32_t, uint32_t> read{s.borderGeneration.load(), s.wordsGeneration.load()};
        std::lock_guard<std::mutex> lock(s.mutex);
        if (read == s.previewGenerations)
            return s.previewDesign;
        if (s.borderDesignGeneration.load() != read.first || s.wordsDesignsGeneration.load() != read.second)
            return nullptr;
        // A copy, so that putting the border in front leaves the stored words list unchanged.
        Designs list = s.wordsDesigns;
        if (s.borderDesign)
            list.insert(list.begin(), s.borderDesign);
        const Designs merged = Qh4::StitchAlgorithms::MergeMultipleDesigns(list, true, true, Qh4::StitchAlgorithms::AlignmentBehaviour(0));
        // Recorded even when the merge does not give exactly one design, so that null is cached
        // and the merge is not repeated until a generation changes.
        s.previewGenerations = read;
        s.previewDesign = merged.size() == 1 ? merged.front() : nullptr;
        return s.previewDesign;
    }

    // Gives the separate designs, border first, but only after GetTotalDesignForPreview has run
    // for the current generations; until then the list is empty, even if both designs are ready.
    Designs GetTotalDesigns() override
    {
        ControllerState& s = *m_state;
        const std::pair<uint32_t, uint32_t> read{s.borderGeneration.load(), s.wordsGeneration.load()};
        std::lock_guard<std::mutex> lock(s.mutex);
        if (read != s.previewGenerations)
            return {};
        Designs list = s.wordsDesigns;
        if (s.borderDesign)
            list.insert(list.begin(), s.borderDesign);
        return list;
    }

    void SetMargin(int32_t v) override
    {
        // A negative margin would reach the placement as a huge unsigned offset.
        if (v < 0)
            return;
        Compare(&Data::margin, v, false);
    }

    bool IsDesignsForWordsIsUpToDate() override
    {
        return m_state->wordsDesignsGeneration.load() == m_state->wordsGeneration.load();
    }

    void ForceWordsDesignsUpdate() override { SetDirtyForWordsDesigns(EForceUpdate::Force); }
    void ForceBorderDesignUpdate() override { SetDirtyForBorderDesign(EForceUpdate::Force); }

    // A request for the next seed wins over a given value. A value equal to the stored one changes
    // nothing and queues no job.
    void SetSeed(Seed seed) override
    {
        bool changed = false;
        {
            std::lock_guard<std::mutex> lock(m_state->mutex);
            int32_t& stored = m_state->data.seed;
            if (seed.takeNext) {
                // Added as unsigned because signed overflow is undefined: 2147483647 is followed
                // by -2147483648.
                stored = int32_t(uint32_t(stored) + 1u);
                changed = true;
            } else if (seed.seedValue && *seed.seedValue != stored) {
                stored = *seed.seedValue;
                changed = true;
            }
        }
        if (changed)
            SetDirtyForWordsDesigns(EForceUpdate::NoForce);
    }

    bool IsDirtyUpdateMuted() override { return m_dirtyUpdateMuted.load(); }
    void SetDirtyUpdateMuted(bool muted) override { m_dirtyUpdateMuted.store(muted); }

private:
    template <class T>
    T Read(T Data::*field)
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        return m_state->data.*field;
    }

    // A snapshot under one lock, so lists derived from several settings are consistent and are
    // worked out after the lock is released.
    Data Copy()
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        return m_state->data;
    }

    // Stores a changed value and marks both designs, or the words alone.
    template <class T>
    void Compare(T Data::*field, const T& value, bool both)
    {
        {
            std::lock_guard<std::mutex> lock(m_state->mutex);
            if (m_state->data.*field == value)
                return;
            m_state->data.*field = value;
        }
        // Marked only after the lock above is released, because MarkDirty takes the same
        // non-recursive mutex and calls the receivers.
        if (both)
            SetDirtyForBorderDesign(EForceUpdate::NoForce);
        SetDirtyForWordsDesigns(EForceUpdate::NoForce);
    }

    void Both()
    {
        SetDirtyForBorderDesign(EForceUpdate::NoForce);
        SetDirtyForWordsDesigns(EForceUpdate::NoForce);
    }

    void SetDirtyForBorderDesign(EForceUpdate force) { MarkDirty(BorderJob, force); }
    void SetDirtyForWordsDesigns(EForceUpdate force) { MarkDirty(WordsJob, force); }

    // While updates are muted, an unforced call leaves no trace: the setting is stored, but the
    // generation stays and the old design still counts as up to date. Unmuting does not catch up;
    // a forced update or a later change has to.
    void MarkDirty(ProcessingClass kind, EForceUpdate force)
    {
        if (force == EForceUpdate::NoForce && m_dirtyUpdateMuted.load())
            return;
        ControllerState& s = *m_state;
        std::atomic<uint32_t>& generation = kind == BorderJob ? s.borderGeneration : s.wordsGeneration;
        // Raised before the receivers are told, so a receiver that asks during the dirty notice
        // already finds the design out of date.
        generation.fetch_add(1);
        s.Notify(kind == BorderJob ? BorderDesignDirty : WordsDesignsDirty, {});
        Data copy;
        {
            std::lock_guard<std::mutex> lock(s.mutex);
            copy = s.data;
            // The uploaded shape goes into the job's copy only; data.shape keeps the one chosen
            // from the list.
            if (s.editState.editedShape)
                copy.shape = *s.editState.editedShape;
        }
        const uint32_t current = generation.load();
        const void* sender = m_state.get();
        // The job owns its copy of the settings and touches neither the controller nor its state,
        // so it can still be running after the controller is destroyed.
        if (kind == BorderJob)
            m_queue->PushJob(JobTag{kind, current},
                             [copy, current, sender] { ScheduleRegenerateBorderDesign(sender, copy, current); });
        else
            m_queue->PushJob(JobTag{kind, current},
                             [copy, current, sender] { ScheduleRegenerateWordsDesign(sender, copy, current); });
    }

    // Shared so that a report being delivered can keep the state alive through its weak reference
    // while the controller goes away.
    std::shared_ptr<ControllerState> m_state = std::make_shared<ControllerState>();
    std::shared_ptr<IProcessingQueue> m_queue;
    // 0 means that no observer is registered, and the destructor then removes none.
    DesignMadeCentre::Centre::Token m_designMadeToken = 0;
    std::atomic<bool> m_dirtyUpdateMuted{false};
    // The shapes and colour themes are filled in the constructor and not changed afterwards, so
    // they are read without the lock.
    std::vector<Shape> m_shapes;
    std::vector<ColorTheme> m_colorThemes;
    ColorTheme m_currentColorTheme;
};

} // namespace

// The new controller has its first shape chosen but no job queued; the first unmuted change or
// forced update starts the work.
std::unique_ptr<IWordSculptController> CreateWordSculptController()
{
    return std::make_unique<WordSculptController>();
}

// One exchange serves all controllers. It is fetched anew for each document read or written, so a
// replacement counts from the next call on.
void SetBwdShapeExchange(BwdShapeExchange exchange)
{
    InstalledExchange().Set(std::move(exchange));
}

} // namespace QorSoftware::WordSculpt
