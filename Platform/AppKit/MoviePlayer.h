#pragma once
// Short looping clips in the user interface: an item holds a clip read whole, a player
// plays its current item on the main run loop's clock (so frames advance on a test clock
// too) and announces the end of play, and a movie view shows the player's current
// picture, fitted into its bounds.
#include "Platform/AppKit/Indicators.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Video/ClipReader.h"

#include <memory>
#include <string>

namespace QorPlatform::AppKit {

// Posted by the player with the item as its object when the item has played to its end.
inline constexpr const char* kMoviePlayerItemDidPlayToEndTimeNotification = "MoviePlayerItemDidPlayToEndTimeNotification";

class MoviePlayerItem : public Foundation::Object {
    QOR_OBJECT(MoviePlayerItem, Foundation::Object)
public:
    // Null, with one log line, for a file that does not give a clip.
    static std::shared_ptr<MoviePlayerItem> WithPath(const std::string& utf8Path);
    explicit MoviePlayerItem(std::shared_ptr<const Video::Clip> clip, std::string path = {});

    const std::string& Path() const { return m_path; }
    const Video::Clip& GetClip() const { return *m_clip; }
    double Duration() const { return m_clip->duration; }
    double CurrentTime() const { return m_time; }
    // Clamped to the clip.
    void SeekToTime(double seconds);
    // The picture shown at the current time.
    size_t CurrentPictureIndex() const;

private:
    std::shared_ptr<const Video::Clip> m_clip;
    std::string m_path;
    double m_time = 0;
};

class MoviePlayer : public Foundation::Object {
    QOR_OBJECT(MoviePlayer, Foundation::Object)
public:
    static void Describe(Foundation::ClassBuilder<MoviePlayer>& c);
    // How often a playing player looks at the clock, in seconds.
    static constexpr double kTickInterval = 1.0 / 60;

    MoviePlayer() = default;
    ~MoviePlayer() override;

    const std::shared_ptr<MoviePlayerItem>& CurrentItem() const { return m_item; }
    // Pauses; the new item (or none) starts where it was.
    void ReplaceCurrentItem(std::shared_ptr<MoviePlayerItem> item);
    void Play();
    void Pause();
    bool IsPlaying() const { return m_timer != nullptr; }
    void SeekToTime(double seconds);
    // Observable: the current item's picture index, -1 without an item.
    int64_t CurrentPictureIndex() const;

private:
    void Tick();
    void Announce();
    std::shared_ptr<MoviePlayerItem> m_item;
    std::shared_ptr<Foundation::Timer> m_timer;
    double m_startClock = 0, m_startTime = 0;
};

class MovieView : public ImageView {
    QOR_OBJECT(MovieView, ImageView)
public:
    using ImageView::ImageView;
    const std::shared_ptr<MoviePlayer>& Player() const { return m_player; }
    // Shows the player's pictures as they change; null shows nothing.
    void SetPlayer(std::shared_ptr<MoviePlayer> player);

private:
    void ShowCurrentPicture();
    std::shared_ptr<MoviePlayer> m_player;
    Foundation::ObservationToken m_observation;
    int64_t m_shownIndex = -1;
};

} // namespace QorPlatform::AppKit
