#pragma once

#include "app/Updater.h"
#include "controls/MessengerControl.h"
#include "core/Containers.h"
#include "core/RefPointer.h"
#include "media/Movie.h"
#include "media/MoviePlayer.h"

namespace KOLVO {

// A control that plays, one after another, movies chosen at random by
// weight (script class "AmbientMovieControl"). It keeps its candidates'
// references and weights for its whole life; while live it watches the
// control manager's updater, holds the movies it has played and one
// embedded player.
class MessengerAmbientMovieControl : public MessengerControl, public UpdateObserver {
public:
    MessengerAmbientMovieControl(const String& name, Messenger* parent, Script* script);
    ~MessengerAmbientMovieControl() override;

    int Execute(const Fragment& action, Messenger* sender) override;
    bool ApplyScript(ControlManager* manager) override;
    bool LoadResources() override;
    void ReleaseResources() override;
    // At the end of a movie, chooses the next.
    void Update() override;

    // Draws the candidate by weight; -1 when the draw falls past the last.
    int Choose();
    // Loads the candidate when needed and plays it alone.
    bool PlayCandidate(size_t index);

    const BasicArray<Fragment>& GetNames() const { return m_names; }
    MoviePlayer* GetMoviePlayer() const { return m_moviePlayer.Get(); }

private:
    BasicArray<Fragment> m_names;
    BasicArray<Pair<RefPointer<Movie>, float>> m_movies;
    RefPointer<MoviePlayer> m_moviePlayer;
};

} // namespace KOLVO
