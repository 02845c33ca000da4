/*
 * Plays movies drawn by weight, one after another, in the control's body. ApplyScript fills two
 * lists that share an index, one of file references and one of movies with weights; LoadResources
 * starts watching the updater, and Update draws the next candidate whenever the player is at its
 * end. Nothing plays until a first PlayCandidate, normally from "Play", has made the player. A
 * movie is opened when first needed and kept until the resources are released.
 */
#include "media/MessengerAmbientMovieControl.h"

#include "core/Clock.h"
#include "core/Random.h"
#include "media/MediaErrors.h"
#include "media/MessengerMediaControl.h"
#include "media/Movie.h"
#include "media/MoviePlayer.h"
#include "messenger/ActionResult.h"
#include "render/BaseControlManagerUpdater.h"
#include "render/Bitmap.h"
#include "render/ControlBody.h"
#include "render/ControlManager.h"
#include "script/FragmentStream.h"
#include "script/ScriptContext.h"
#include "script/ScriptKeyEnumerators.h"

namespace KOLVO {

namespace {

// Quoted text never counts as an action word. The hash is a quick filter, and the text comparison
// settles it, since different words can share a hash.
bool Is(const Fragment& fragment, std::u16string_view word)
{
    return !fragment.IsQuoted() && fragment.Hash() == KeywordHash(word) && fragment.View() == word;
}

} // namespace

MessengerAmbientMovieControl::MessengerAmbientMovieControl(const String& name, Messenger* parent, Script* script)
    : MessengerControl(name, parent, script)
{
}

MessengerAmbientMovieControl::~MessengerAmbientMovieControl()
{
    UpdateObserver::Detach();
}

bool MessengerAmbientMovieControl::ApplyScript(ControlManager* manager)
{
    if (!MessengerControl::ApplyScript(manager))
        return false;
    Script* script = GetScript();
    if (!script || !script->FindSection(GetSectionName()))
        return true;
    ScriptKeyFragmentsEnumerator keys;
    script->EnumerateKeys(GetSectionName(), String(u"Movie"), keys);
    for (const BasicArray<Fragment>& value : keys.fragments) {
        if (value.empty() || value[0].IsEmpty())
            continue;
        // This value stands unless ReadUnsigned writes another.
        uint32_t weight = 1;
        FragmentStream stream(value);
        stream.NextFragment();
        stream.ReadUnsigned(weight);
        // Both lists must grow together, because an index from Choose is used for either; the
        // movie stays null until PlayCandidate opens it.
        m_names.push_back(value[0]);
        m_movies.push_back({ nullptr, float(weight) });
    }
    return true;
}

bool MessengerAmbientMovieControl::LoadResources()
{
    if (!MessengerControl::LoadResources())
        return false;
    ControlBody* body = GetControlBody();
    ControlManager* manager = body ? body->GetManager() : nullptr;
    if (!m_movies.empty() && manager)
        Observe(manager->GetUpdater());
    return true;
}

void MessengerAmbientMovieControl::ReleaseResources()
{
    // The references and weights stay, so after the next load the same candidates can be opened
    // again.
    for (auto& candidate : m_movies)
        candidate.first = nullptr;
    m_moviePlayer = nullptr;
    UpdateObserver::Detach();
    MessengerControl::ReleaseResources();
}

void MessengerAmbientMovieControl::Update()
{
    if (m_moviePlayer && m_moviePlayer->IsAtEnd()) {
        // A draw of -1 changes nothing: the player is still at its end, so the next update draws
        // again.
        int chosen = Choose();
        if (chosen >= 0)
            PlayCandidate(size_t(chosen));
    }
}

int MessengerAmbientMovieControl::Choose()
{
    float sum = 0;
    for (const auto& candidate : m_movies)
        sum += candidate.second;
    SeedRandom(TimeGetTime());
    float c = float(DrawRandom()) * (1.0f / 32767.0f) * sum;
    // Each weight is taken off c, and the candidate that brings it below zero wins. With weights 1
    // and 3 and c at 2.5, the first leaves 1.5 and the second -0.5, so index 1 is chosen.
    for (size_t i = 0; i < m_movies.size(); ++i) {
        c -= m_movies[i].second;
        if (c < 0)
            return int(i);
    }
    // Reached when c equals the whole sum, as it also does when the list is empty or the weights
    // are all 0.
    return -1;
}

bool MessengerAmbientMovieControl::PlayCandidate(size_t index)
{
    if (index >= m_movies.size())
        return false;
    ControlBody* body = GetControlBody();
    ControlManager* manager = body ? body->GetManager() : nullptr;
    RecursiveObjectFactory* factory = manager ? manager->GetFactory() : nullptr;
    if (!factory)
        return false;
    // A reference into the list, so a movie opened here is found again the next time this index is
    // drawn.
    RefPointer<Movie>& movie = m_movies[index].first;
    if (!movie) {
        const Fragment& name = m_names[index];
        Movie::LoadArgs args;
        if (!ResolveFile(name, args.path)) {
            ReportError(
                kErrorMediaLoad, String(u"The movie ") + ReferenceText(name) + u" of " + Describe() + u" is not found");
            return false;
        }
        movie = factory->CreateAs<Movie>(&args);
        if (!movie) {
            ReportError(kErrorMediaLoad,
                String(u"The movie ") + ReferenceText(name) + u" of " + Describe() + u" cannot be opened");
            return false;
        }
    }
    if (!m_moviePlayer) {
        MoviePlayer::CreateArgs args;
        m_moviePlayer = factory->CreateAs<MoviePlayer>(&args);
        if (!m_moviePlayer)
            return false;
        // A looping player would not come to rest at its end, which is what Update waits for.
        m_moviePlayer->SetLooping(false);
    }
    // Append adds to what the player holds, so the previous movie must go first for this one to
    // play alone.
    m_moviePlayer->Unload();
    if (!m_moviePlayer->Append(movie.Get()) || !m_moviePlayer->Play())
        return false;
    // The body cannot be null here, since the factory was reached through it.
    body->SetBitmap(m_moviePlayer->GetBitmap().Get(), nullptr);
    return true;
}

int MessengerAmbientMovieControl::Execute(const Fragment& action, Messenger* sender)
{
    if (Is(action, u"Play")) {
        // With a player already made, "Play" carries on with its current movie and draws no new
        // one.
        if (m_moviePlayer)
            return m_moviePlayer->Play() ? kActionDone : kActionFailed;
        // The first play takes the first candidate, whatever the weights.
        if (m_movies.empty())
            return kActionDone;
        return PlayCandidate(0) ? kActionDone : kActionFailed;
    }
    if (Is(action, u"Pause")) {
        if (!m_moviePlayer)
            return kActionDone;
        return m_moviePlayer->Pause() ? kActionDone : kActionFailed;
    }
    return MessengerControl::Execute(action, sender);
}

} // namespace KOLVO
