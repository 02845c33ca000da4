#pragma once

#include "core/RefPointer.h"
#include "media/Movie.h"
#include "media/MoviePlayer.h"
#include "render/Control.h"
#include "script/Script.h"
#include "states/MessengerState.h"

namespace KOLVO {

class ControlManager;

// A state that plays a movie sequence over the whole viewport (script class
// "FullscreenMovieState"); a left click or the space bar skips it, and when
// it stops the state triggers its script action 0. While current it holds
// its full-screen player and the black background control that catches the
// skip; every entry builds the sequence afresh.
class MessengerFullscreenMovieState : public MessengerState {
public:
    // Covers the viewport in black under the movie and stops the player on
    // a left button release or a space. Owned by the state; holds the player.
    class BgControl : public Control {
    public:
        explicit BgControl(MoviePlayer* player);
        void ButtonUp(Point point, uint32_t button) override;
        void Character(uint32_t code, bool repeat) override;

    private:
        RefPointer<MoviePlayer> m_player;
    };

    // Adds the "Movie" and "Sound" keys of the section to the player, in
    // key order; a file that does not load, or a refused addition, stops it
    // and counts as a failure.
    class MovieEnumerator : public Script::KeyEnumerator {
    public:
        MovieEnumerator(MessengerFullscreenMovieState& state, MoviePlayer& player, ControlManager& manager);
        bool Key(const Script::Key& key, const String& value, BasicArray<Fragment>& fragments) override;
        bool Failed() const { return m_failed; }

    private:
        bool LoadMovie(const Fragment& reference, RefPointer<Movie>& movie);

        MessengerFullscreenMovieState& m_state;
        MoviePlayer& m_player;
        ControlManager& m_manager;
        bool m_failed { false };
    };

    MessengerFullscreenMovieState(const String& name, Messenger* parent, Script* script);

    bool Enter() override;
    void Update() override;
    // Never: it watches its movie every tick, and the movie's ticks run anyway.
    bool IsQuiet() override { return false; }
    bool Leave() override;

    // The first fragment of "Mode": "Full" 3, "Half" 2, "Double" 1, else 0.
    int ReadMode();

    MoviePlayer* GetPlayer() const { return m_player.Get(); }
    BgControl* GetBackground() const { return m_background.Get(); }

private:
    bool Fail(uint32_t value, const String& why);

    RefPointer<MoviePlayer> m_player;
    RefPointer<BgControl> m_background;
};

} // namespace KOLVO
