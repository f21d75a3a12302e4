#pragma once
// The two process-wide channels between the filmstrip and the document windows:
// the filmstrip's user actions to the application, and the application's "reread
// your rows" to the filmstrip. Every message names its document, so several open
// documents share the channels; a receiver ignores messages of other documents.
#include "Fundamentals/Optional.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace QorSoftware::EmbroideryEditing {

struct FSToAppMsg {
    enum Kind : std::int32_t {
        SelectDesigns = 0,
        Drag = 1,
    };
    // No design in front of the drop.
    static constexpr std::uint32_t kNoDesign = 0xFFFFFFFFu;

    const void* document = nullptr;
    std::int32_t kind = SelectDesigns;
    std::vector<std::uint32_t> designIndices; // select: 0-based, sewing order
    // Drag: the design in front of the drop (or kNoDesign), the design at the drop
    // (or the number of designs behind the last row).
    optional<std::pair<std::uint32_t, std::uint32_t>> dragPositions;
};

struct AppToFSMsg {
    enum Kind : std::int32_t {
        DocumentChanged = 0,
        SelectionChanged = 1,
    };
    const void* document = nullptr;
    std::int32_t kind = DocumentChanged;
};

// The observers of one channel. Notify made inside an access function is delivered
// once that function has returned and the channel's lock is released, to the
// observers registered then, so an observer may use either channel again (and send,
// add or remove observers) without a deadlock. Observer tokens count up from 1.
template <class Msg>
class CFilmstripChannel {
public:
    using Token = std::int32_t;
    using Callback = std::function<void(const Msg&)>;

    Token AddObserver(Callback callback);
    void RemoveObserver(Token token);
    void Notify(const Msg& message) { m_outbox.push_back(message); }

    // The hub's side.
    struct Entry {
        Token token;
        std::shared_ptr<Callback> callback;
    };
    std::vector<Msg> TakeOutbox() { return std::exchange(m_outbox, {}); }
    const std::vector<Entry>& Entries() const { return m_entries; }
    bool IsRegistered(Token token) const;

private:
    std::vector<Entry> m_entries;
    std::vector<Msg> m_outbox;
    Token m_lastToken = 0;
};

using FSToAppChannel = CFilmstripChannel<FSToAppMsg>;
using AppToFSChannel = CFilmstripChannel<AppToFSMsg>;

// Calls the function with the channel under the channel's own lock; an empty
// function throws std::bad_function_call. An observer's exception reaches the caller
// and the later observers of that message are not called.
void AccessFSToAppNtfy(const std::function<void(FSToAppChannel&)>& access);
void AccessAppToFSNtfy(const std::function<void(AppToFSChannel&)>& access);

// The drag positions of a drop at row `dropRow` of `rows` rows, given each row's
// first and last design position (equal for a design row).
std::pair<std::uint32_t, std::uint32_t> FilmstripDropPositions(
    const std::vector<std::pair<std::uint32_t, std::uint32_t>>& rowDesigns, std::uint32_t dropRow,
    std::uint32_t designCount);

} // namespace QorSoftware::EmbroideryEditing
