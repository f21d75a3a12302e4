/*
 * Plays a clip by moving an item's time along with the clock and showing the picture due at that
 * time. The player's repeating timer computes the time from a start pair, clock and item time,
 * taken in Play and again on a seek. When the picture index changes it announces
 * "currentPictureIndex", which the view observes to build a new image. The item holds the
 * position, so it outlasts a pause.
 */
#include "Platform/AppKit/MoviePlayer.h"

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/Image.h"

#include <algorithm>
#include <cmath>

namespace QorPlatform::AppKit {

// Item

std::shared_ptr<MoviePlayerItem> MoviePlayerItem::WithPath(const std::string& utf8Path)
{
    // A clip that can't be read is logged and gives null, so callers must check the result.
    std::string error;
    auto clip = Video::ReadClip(utf8Path, &error);
    if (!clip) {
        Foundation::Log("movie %s: %s\n", utf8Path.c_str(), error.c_str());
        return nullptr;
    }
    return std::make_shared<MoviePlayerItem>(std::move(clip), utf8Path);
}

MoviePlayerItem::MoviePlayerItem(std::shared_ptr<const Video::Clip> clip, std::string path)
    : m_clip(std::move(clip)), m_path(std::move(path))
{
}

void MoviePlayerItem::SeekToTime(double seconds)
{
    // Infinities and not-a-number go to 0, not to the nearer end; finite times are clamped to the
    // clip.
    m_time = std::isfinite(seconds) ? std::clamp(seconds, 0.0, m_clip->duration) : 0.0;
}

size_t MoviePlayerItem::CurrentPictureIndex() const
{
    const auto& pictures = m_clip->pictures;
    // The last picture whose time has come.
    auto it = std::upper_bound(pictures.begin(), pictures.end(), m_time,
                               [](double t, const Video::ClipPicture& p) { return t < p.time; });
    return it == pictures.begin() ? 0 : size_t(it - pictures.begin()) - 1;
}

// Player

void MoviePlayer::Describe(Foundation::ClassBuilder<MoviePlayer>& c)
{
    c.Property("currentPictureIndex", &MoviePlayer::CurrentPictureIndex);
}

MoviePlayer::~MoviePlayer()
{
    if (m_timer)
        m_timer->Invalidate();
}

int64_t MoviePlayer::CurrentPictureIndex() const { return m_item ? int64_t(m_item->CurrentPictureIndex()) : -1; }

void MoviePlayer::Announce()
{
    // The index is computed from the item's time and has no setter to notify observers, so both
    // calls are made by hand once the time has changed.
    WillChangeValueForKey("currentPictureIndex");
    DidChangeValueForKey("currentPictureIndex");
}

void MoviePlayer::ReplaceCurrentItem(std::shared_ptr<MoviePlayerItem> item)
{
    // The start clock and time belong to the old item, so the timer must stop before the new one
    // is put in.
    Pause();
    m_item = std::move(item);
    Announce();
}

void MoviePlayer::Play()
{
    // The timer doubles as the playing flag, so a second Play neither starts another timer nor
    // resets the start.
    if (!m_item || m_timer)
        return;
    m_startClock = Foundation::Clock::Current().Now();
    m_startTime = m_item->CurrentTime();
    // A strong pointer in the callback would let the timer keep the player alive, and the
    // destructor that stops the timer would not run.
    std::weak_ptr<Foundation::Object> weak = weak_from_this();
    m_timer = Foundation::Timer::Scheduled(kTickInterval, true, [weak](Foundation::Timer&) {
        if (auto self = std::static_pointer_cast<MoviePlayer>(weak.lock()))
            self->Tick();
    }, Foundation::kCommonModes);
}

void MoviePlayer::Pause()
{
    if (!m_timer)
        return;
    m_timer->Invalidate();
    m_timer.reset();
}

void MoviePlayer::SeekToTime(double seconds)
{
    if (!m_item)
        return;
    m_item->SeekToTime(seconds);
    // Without a new start pair the next tick would undo the seek. Started at 0 and sought to 8
    // after 3 seconds, it would jump back to about 3.
    m_startClock = Foundation::Clock::Current().Now();
    m_startTime = m_item->CurrentTime();
    Announce();
}

void MoviePlayer::Tick()
{
    if (!m_item)
        return Pause();
    const int64_t before = CurrentPictureIndex();
    // The time is worked out from the start, not added up per tick, so late or missed ticks cause
    // no drift.
    m_item->SeekToTime(m_startTime + (Foundation::Clock::Current().Now() - m_startClock));
    if (CurrentPictureIndex() != before)
        Announce();
    if (m_item->CurrentTime() >= m_item->Duration()) {
        // Stopping before the post lets an observer seek and call Play again, which would do
        // nothing while the timer was still set.
        Pause();
        auto item = m_item;
        Foundation::NotificationCenter::Default().Post(kMoviePlayerItemDidPlayToEndTimeNotification, item);
    }
}

// View

void MovieView::SetPlayer(std::shared_ptr<MoviePlayer> player)
{
    m_observation.Cancel();
    m_player = std::move(player);
    m_shownIndex = -1;
    if (!m_player) {
        SetImage(nullptr);
        return;
    }
    // The view owns the observation, so its callback holds the view weakly to avoid a cycle. The
    // view must already be owned by a shared_ptr here, or the callback would find nothing.
    std::weak_ptr<Foundation::Object> weak = weak_from_this();
    m_observation = Foundation::Observe(m_player, "currentPictureIndex", Foundation::kObserveInitial,
                                        [weak](const Foundation::ObservedChange&) {
                                            if (auto self = std::static_pointer_cast<MovieView>(weak.lock()))
                                                self->ShowCurrentPicture();
                                        });
}

void MovieView::ShowCurrentPicture()
{
    const auto& item = m_player ? m_player->CurrentItem() : nullptr;
    const int64_t index = m_player ? m_player->CurrentPictureIndex() : -1;
    if (!item || index < 0) {
        m_shownIndex = -1;
        SetImage(nullptr);
        return;
    }
    if (index == m_shownIndex && Image())
        return;
    const Video::Clip& clip = item->GetClip();
    auto rep = Graphics::BitmapImageRep::Create(clip.width, clip.height, 8, 4, true, false,
                                                Graphics::ColorSpaceName::SRGB, 0, 0, 0);
    if (!rep)
        return;
    rep->FromPremultipliedARGB32(clip.pictures[size_t(index)].argb.data(), clip.width);
    auto image = std::make_shared<Graphics::Image>(Graphics::SizeF{double(clip.width), double(clip.height)});
    image->AddRepresentation(rep);
    // Recorded only once the image is built, so if the bitmap can't be created the next
    // announcement tries again.
    m_shownIndex = index;
    SetImage(std::move(image));
}

} // namespace QorPlatform::AppKit
