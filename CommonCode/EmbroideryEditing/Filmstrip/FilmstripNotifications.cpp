/*
 * Queues messages while a channel is locked and delivers them once the lock is released. Access
 * runs the caller's function on the channel, takes the messages it queued and a copy of the
 * observer list, then calls the observers without the lock. Each direction has its own mutex and
 * channel in one shared hub. A separate helper turns a drop row into the two design positions that
 * a drag message carries.
 */
#include "EmbroideryEditing/Filmstrip/FilmstripNotifications.h"

#include <algorithm>
#include <mutex>

namespace QorSoftware::EmbroideryEditing {

template <class Msg>
typename CFilmstripChannel<Msg>::Token CFilmstripChannel<Msg>::AddObserver(Callback callback)
{
    // The callback is shared so that the entries copied by Access keep it alive even if its
    // observer is removed while messages are going out.
    m_entries.push_back(Entry{++m_lastToken, std::make_shared<Callback>(std::move(callback))});
    return m_lastToken;
}

template <class Msg>
void CFilmstripChannel<Msg>::RemoveObserver(Token token)
{
    const auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.token == token; });
    if (it != m_entries.end())
        m_entries.erase(it);
}

template <class Msg>
bool CFilmstripChannel<Msg>::IsRegistered(Token token) const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.token == token; });
}

// The member bodies are in this source file, so each message type needs its explicit instantiation
// here to link elsewhere.
template class CFilmstripChannel<FSToAppMsg>;
template class CFilmstripChannel<AppToFSMsg>;

namespace {

template <class Msg>
struct Guarded {
    std::mutex mutex;
    CFilmstripChannel<Msg> channel;
};

struct Hub {
    Guarded<FSToAppMsg> toApp;
    Guarded<AppToFSMsg> toFilmstrip;
};

Hub& hub()
{
    static std::once_flag once;
    static std::unique_ptr<Hub> instance;
    std::call_once(once, [] { instance = std::make_unique<Hub>(); });
    return *instance;
}

template <class Msg>
void Access(Guarded<Msg>& guarded, const std::function<void(CFilmstripChannel<Msg>&)>& access)
{
    if (!access)
        throw std::bad_function_call();
    std::vector<Msg> outbox;
    std::vector<typename CFilmstripChannel<Msg>::Entry> observers;
    {
        std::lock_guard<std::mutex> guard(guarded.mutex);
        try {
            // The mutex is not recursive, so this function must not open the same channel again.
            access(guarded.channel);
        } catch (...) {
            guarded.channel.TakeOutbox(); // what the failed access meant to send is dropped
            throw;
        }
        outbox = guarded.channel.TakeOutbox();
        if (outbox.empty())
            return;
        observers = guarded.channel.Entries();
    }
    for (const Msg& message : outbox)
        for (const auto& entry : observers) {
            {
                // One removed by an earlier observer is not called.
                std::lock_guard<std::mutex> guard(guarded.mutex);
                if (!guarded.channel.IsRegistered(entry.token))
                    continue;
            }
            (*entry.callback)(message);
        }
}

} // namespace

void AccessFSToAppNtfy(const std::function<void(FSToAppChannel&)>& access) { Access(hub().toApp, access); }

void AccessAppToFSNtfy(const std::function<void(AppToFSChannel&)>& access) { Access(hub().toFilmstrip, access); }

std::pair<std::uint32_t, std::uint32_t> FilmstripDropPositions(
    const std::vector<std::pair<std::uint32_t, std::uint32_t>>& rowDesigns, std::uint32_t dropRow,
    std::uint32_t designCount)
{
    // In front: the row's design, or a group row's last; at the drop: its design, or a group's first.
    const std::size_t rows = rowDesigns.size();
    // With rows {0,2}, {0,0}, {1,1}, {2,2}, {3,3} and 4 designs, a drop at row 4 gives {2, 3}, and
    // a drop at row 5 or beyond gives {3, 4}.
    const std::uint32_t before =
        dropRow == 0 || rows == 0 ? FSToAppMsg::kNoDesign : rowDesigns[std::min<std::size_t>(dropRow, rows) - 1].second;
    const std::uint32_t at = dropRow < rows ? rowDesigns[dropRow].first : designCount;
    return {before, at};
}

} // namespace QorSoftware::EmbroideryEditing
