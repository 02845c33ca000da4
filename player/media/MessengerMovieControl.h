#pragma once

#include "core/Containers.h"
#include "media/MessengerMediaControl.h"
#include "media/MoviePlayer.h"
#include "script/Script.h"

namespace KOLVO {

// A control that plays a sequence of movies, each optionally with a sound,
// in its rectangle (script class "MovieControl"): an embedded movie player
// draws into a bitmap that the control's body shows. The items from the
// script and the messages survive unloading and are realized again on the
// next load; the player exists while the control is live.
class MessengerMovieControl : public MessengerMediaControl {
public:
    // A movie, a sound, or both (either reference may be empty).
    struct Item {
        Fragment movie;
        Fragment sound;
    };

    // Adds an item for each "Movie" and "Sound" key of the section; the
    // first failed addition stops it.
    class MovieEnumerator : public Script::KeyEnumerator {
    public:
        explicit MovieEnumerator(MessengerMovieControl& control)
            : m_control(control)
        {
        }
        bool Key(const Script::Key& key, const String& value, BasicArray<Fragment>& fragments) override;
        bool Failed() const { return m_failed; }

    private:
        MessengerMovieControl& m_control;
        bool m_failed { false };
    };

    MessengerMovieControl(const String& name, Messenger* parent, Script* script);

    bool ApplyScript(ControlManager* manager) override;
    bool LoadResources() override;
    void ReleaseResources() override;
    void ClearResources() override;

    // Clears the control, then adds the movie alone.
    virtual bool SetMovie(const Fragment& name);
    virtual bool AddSound(const Fragment& name);
    virtual bool AddMovie(const Fragment& name);
    virtual bool AddMovieWithSound(const Fragment& movie, const Fragment& sound);

    const BasicList<Item>& GetItems() const { return m_items; }
    MoviePlayer* GetMoviePlayer() const { return m_moviePlayer.Get(); }

protected:
    int ExecuteMediaMessage(const Fragment& action) override;

private:
    // Live: realized at once, and recorded only when that works.
    bool AddItem(const Item& item);
    bool Realize(const Item& item);

    BasicList<Item> m_items;
    RefPointer<MoviePlayer> m_moviePlayer;
};

} // namespace KOLVO
