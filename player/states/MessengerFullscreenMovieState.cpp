/*
 * Plays the movies and sounds named by a script section over the viewport and moves on when
 * playback stops. Enter makes a player, lets MovieEnumerator fill it from the section's keys, then
 * lays a black control over the content layer and starts playing. That control does no more than
 * stop the player; Update sees on its next call that nothing is playing and triggers the action,
 * so a skip and a natural end share one path. Leave drops the references to both.
 */
#include "states/MessengerFullscreenMovieState.h"

#include "core/ObjectRegistry.h"
#include "media/Movie.h"
#include "media/MoviePlayer.h"
#include "render/ControlBody.h"
#include "render/ControlManager.h"
#include "script/ScriptContext.h"
#include "states/State.h"
#include "states/StateErrors.h"

namespace KOLVO {

namespace {

// Error values of the full-screen movie state, after the other states'.
enum : uint32_t {
    kMovieStateErrorNoViewport = 101,
    kMovieStateErrorNoPlayer = 102,
    kMovieStateErrorFile = 103,
    kMovieStateErrorSequence = 104,
    kMovieStateErrorBackground = 105,
};

constexpr uint32_t kLeftButton = 0;
constexpr uint32_t kSpace = 32;

// Two names are equal when neither orders before the other, which gives the same A-Z folding as
// key lookup: "MOVIE" matches "Movie".
bool NameIs(const String& name, const char16_t* word)
{
    String other(word);
    return !Script::KeyLess::Compare(name, other) && !Script::KeyLess::Compare(other, name);
}

ControlManager* ViewportManager()
{
    RefPointer<Object> viewport = ObjectRegistry::Instance().Get(kRegistryViewport);
    return viewport ? FindNearest<ControlManager>(*viewport) : nullptr;
}

} // namespace

MessengerFullscreenMovieState::BgControl::BgControl(MoviePlayer* player)
    : m_player(player)
{
}

void MessengerFullscreenMovieState::BgControl::ButtonUp(Point, uint32_t button)
{
    if (button == kLeftButton && m_player)
        m_player->Stop();
}

void MessengerFullscreenMovieState::BgControl::Character(uint32_t code, bool)
{
    if (code == kSpace && m_player)
        m_player->Stop();
}

MessengerFullscreenMovieState::MovieEnumerator::MovieEnumerator(
    MessengerFullscreenMovieState& state, MoviePlayer& player, ControlManager& manager)
    : m_state(state)
    , m_player(player)
    , m_manager(manager)
{
}

// An empty reference succeeds with a null movie, so Key can ask for both parts without testing
// which is present. A false return has already been reported through Fail.
bool MessengerFullscreenMovieState::MovieEnumerator::LoadMovie(const Fragment& reference, RefPointer<Movie>& movie)
{
    movie = nullptr;
    if (reference.IsEmpty())
        return true;
    RecursiveObjectFactory* factory = m_manager.GetFactory();
    Movie::LoadArgs args;
    if (!ResolveFile(reference, args.path))
        return m_state.Fail(
            kMovieStateErrorFile, String(u"the movie file ") + reference.TextString() + u" is not found");
    movie = factory ? factory->CreateAs<Movie>(&args) : nullptr;
    if (!movie)
        return m_state.Fail(
            kMovieStateErrorFile, String(u"the movie file ") + reference.TextString() + u" cannot be opened");
    return true;
}

bool MessengerFullscreenMovieState::MovieEnumerator::Key(
    const Script::Key& key, const String&, BasicArray<Fragment>& fragments)
{
    // Stands in for absent fragments; it must outlive the references bound to it below.
    Fragment none;
    bool isMovie = NameIs(key.name, u"Movie");
    // Other keys, such as Mode, share the section, so they are passed over without stopping the
    // walk.
    if (!isMovie && !NameIs(key.name, u"Sound"))
        return true;
    const Fragment& first = fragments.empty() ? none : fragments[0];
    // A Movie key with fragments a, b plays a with b as its sound; a Sound key with a leaves the
    // movie empty and loads a as the sound. Further fragments are ignored.
    const Fragment& second = isMovie && fragments.size() > 1 ? fragments[1] : none;
    RefPointer<Movie> movie;
    RefPointer<Movie> sound;
    if (!LoadMovie(isMovie ? first : none, movie) || !LoadMovie(isMovie ? second : first, sound)) {
        // Returning false merely stops the walk; the flag is what tells Enter that the stop was a
        // failure.
        m_failed = true;
        return false;
    }
    // Stays true when both references were empty, so a key that names no file adds nothing and
    // does not fail the entry.
    bool added = true;
    if (movie && sound)
        added = m_player.AppendWithSound(movie.Get(), sound.Get());
    else if (movie)
        added = m_player.Append(movie.Get());
    else if (sound)
        added = m_player.LaySound(sound.Get());
    if (!added) {
        m_failed = true;
        return m_state.Fail(kMovieStateErrorSequence, String(u"the player refuses ") + key.value);
    }
    return true;
}

MessengerFullscreenMovieState::MessengerFullscreenMovieState(const String& name, Messenger* parent, Script* script)
    : MessengerState(name, parent, script)
{
}

// Returns false in every case, so that a caller can report and give up in one statement.
bool MessengerFullscreenMovieState::Fail(uint32_t value, const String& why)
{
    ReportStateError(value, Describe() + u": " + why);
    return false;
}

int MessengerFullscreenMovieState::ReadMode()
{
    BasicArray<Fragment>* fragments = nullptr;
    Script* script = GetScript();
    if (!script || !script->GetKey(GetSectionName(), String(u"Mode"), fragments) || !fragments || fragments->empty())
        return MoviePlayer::kNatural;
    const Fragment& mode = (*fragments)[0];
    if (mode.IsQuoted())
        return MoviePlayer::kNatural;
    // The hash rules out most other words cheaply and the text comparison settles a collision.
    // Unlike key names, the word is matched with its case: "full" falls through to kNatural.
    if (mode.Hash() == KeywordHash(u"Full") && mode.View() == u"Full")
        return MoviePlayer::kFull;
    if (mode.Hash() == KeywordHash(u"Half") && mode.View() == u"Half")
        return MoviePlayer::kHalf;
    if (mode.Hash() == KeywordHash(u"Double") && mode.View() == u"Double")
        return MoviePlayer::kDouble;
    return MoviePlayer::kNatural;
}

bool MessengerFullscreenMovieState::Enter()
{
    Script* script = GetScript();
    // Without a script no player is made, and the first Update triggers the action.
    if (!script)
        return true;
    MoviePlayer::FullscreenCreateArgs args;
    args.mode = ReadMode();
    ControlManager* manager = ViewportManager();
    Control* content = manager ? manager->GetContentLayer() : nullptr;
    if (!content || !content->GetBody())
        return Fail(kMovieStateErrorNoViewport, u"there is no viewport to play the movie in");
    RecursiveObjectFactory* factory = manager->GetFactory();
    m_player = factory ? factory->CreateAs<MoviePlayer>(&args) : nullptr;
    if (!m_player)
        return Fail(kMovieStateErrorNoPlayer, u"no movie player can be made");

    MovieEnumerator sequence(*this, *m_player, *manager);
    // Either failure drops the partly filled player, so a failed entry leaves nothing held.
    if (!script->EnumerateKeys(GetSectionName(), sequence) || sequence.Failed()) {
        m_player = nullptr;
        return false;
    }
    // With nothing to play, the entry succeeds without a background or a call to Play, and Update
    // is left to move on.
    if (m_player->GetDuration() == 0)
        return true;

    RefPointer<BgControl> background(new BgControl(m_player.Get()));
    // The control's body is used only after Attach has succeeded, and m_background is set only
    // then, so a refused control is released on return.
    if (!background->Attach(content, nullptr)) {
        m_player = nullptr;
        return Fail(kMovieStateErrorBackground, u"the movie's background cannot be shown");
    }
    m_background = background;
    ControlBody* body = background->GetBody();
    Size size = content->GetBody()->GetSize();
    // The size is read once, at entry: a content layer of 1280 by 720 gives bounds of 0, 0, 1280,
    // 720.
    body->SetBounds({ 0, 0, size.width, size.height });
    body->SetColor(0, 0, 0, 1);
    body->SetCursorShape(0, 1);
    body->SetEnabled(true);
    body->SetActive(true);
    body->SetTransparent(false);
    body->AddInputFlags(kInputMouse | kInputFocus);
    body->SetVisible(true);
    body->SetFocus(true);
    m_player->Play();
    return true;
}

void MessengerFullscreenMovieState::Update()
{
    if (!m_player || !m_player->IsPlaying())
        Trigger(kScriptActionOffset + 0);
}

bool MessengerFullscreenMovieState::Leave()
{
    // The control holds its own reference to the player, so both must be dropped before the player
    // can go.
    m_background = nullptr;
    m_player = nullptr;
    return true;
}

} // namespace KOLVO
