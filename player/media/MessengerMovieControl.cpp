/*
 * Keeps a list of movie and sound items and, while the control is live, builds them into one
 * embedded movie player. Items from script keys and from messages pass through AddItem, which
 * realizes them at once when live and otherwise just records them for LoadResources to realize in
 * list order. The first item realized makes the player. It is held twice, here for appending and
 * in the base class for the transport messages, so both references must be set and dropped
 * together.
 */
#include "media/MessengerMovieControl.h"

#include "media/Movie.h"
#include "media/MoviePlayer.h"
#include "messenger/ActionResult.h"
#include "render/Bitmap.h"
#include "render/ControlBody.h"

namespace KOLVO {

namespace {

bool Is(const Fragment& fragment, std::u16string_view word)
{
    return !fragment.IsQuoted() && fragment.Hash() == KeywordHash(word) && fragment.View() == word;
}

// Two names are equal when neither sorts before the other, which applies the script's own key
// ordering.
bool NameIs(const String& name, const char16_t* word)
{
    return !Script::KeyLess::Compare(name, String(word)) && !Script::KeyLess::Compare(String(word), name);
}

} // namespace

bool MessengerMovieControl::MovieEnumerator::Key(const Script::Key& key, const String&, BasicArray<Fragment>& fragments)
{
    Fragment none;
    bool added = true;
    // A "Movie" key with fragments a and b makes the item { a, b }, while "Sound" with b makes {
    // none, b }. Keys of other names are passed over and the enumeration goes on.
    if (NameIs(key.name, u"Movie"))
        added = m_control.AddItem(
            { fragments.empty() ? none : fragments[0], fragments.size() > 1 ? fragments[1] : none });
    else if (NameIs(key.name, u"Sound"))
        added = m_control.AddItem({ none, fragments.empty() ? none : fragments[0] });
    m_failed = !added;
    return added;
}

MessengerMovieControl::MessengerMovieControl(const String& name, Messenger* parent, Script* script)
    : MessengerMediaControl(name, parent, script)
{
}

bool MessengerMovieControl::ApplyScript(ControlManager* manager)
{
    if (!MessengerMediaControl::ApplyScript(manager))
        return false;
    Script* script = GetScript();
    if (!script || !script->FindSection(GetSectionName()))
        return true;
    MovieEnumerator items(*this);
    // Failed tells of a refused item whatever EnumerateKeys answers for a run that was stopped
    // early.
    return script->EnumerateKeys(GetSectionName(), items) && !items.Failed();
}

bool MessengerMovieControl::Realize(const Item& item)
{
    if (!m_moviePlayer) {
        RecursiveObjectFactory* factory = ManagerFactory();
        MoviePlayer::CreateArgs args;
        RefPointer<MoviePlayer> player = factory ? factory->CreateAs<MoviePlayer>(&args) : nullptr;
        if (!player)
            return false;
        // Given before the player gets any item, so the stored loop and volume hold from the
        // start.
        ApplySettings(*player);
        m_moviePlayer = player;
        SetPlayer(player.Get());
    }
    RefPointer<Movie> movie;
    RefPointer<Movie> sound;
    // Both files are opened before the player is changed, so a missing sound does not leave its
    // movie appended without it.
    if (!LoadMovie(item.movie, movie) || !LoadMovie(item.sound, sound))
        return false;
    // An item with neither reference adds nothing and still succeeds.
    bool added = true;
    if (movie && sound)
        added = m_moviePlayer->AppendWithSound(movie.Get(), sound.Get());
    else if (movie)
        added = m_moviePlayer->Append(movie.Get());
    else if (sound)
        added = m_moviePlayer->LaySound(sound.Get());
    if (!added)
        return false;
    // Having no bitmap or no body is not a failure; the item stays added.
    if (RefPointer<Bitmap> bitmap = m_moviePlayer->GetBitmap())
        if (ControlBody* body = GetControlBody())
            body->SetBitmap(bitmap.Get(), nullptr);
    return true;
}

bool MessengerMovieControl::AddItem(const Item& item)
{
    // Realized before it is recorded: an item that fails here would otherwise stay in the list and
    // make every later load fail while its file does not open.
    if (IsLive() && !Realize(item))
        return false;
    m_items.push_back(item);
    return true;
}

bool MessengerMovieControl::LoadResources()
{
    if (!MessengerMediaControl::LoadResources())
        return false;
    for (const Item& item : m_items)
        if (!Realize(item)) {
            // One failing item fails the load. The player built from the items before it is
            // dropped, but the list itself is kept.
            ReleaseResources();
            return false;
        }
    return true;
}

void MessengerMovieControl::ReleaseResources()
{
    // Were this reference kept, Realize would go on appending to a player that the transport
    // messages no longer reach.
    m_moviePlayer = nullptr;
    MessengerMediaControl::ReleaseResources();
}

void MessengerMovieControl::ClearResources()
{
    m_items.clear();
    MessengerMediaControl::ClearResources();
}

bool MessengerMovieControl::SetMovie(const Fragment& name)
{
    // The clearing is not undone, so if the new movie fails the control is left without items.
    ClearControl();
    return AddItem({ name, Fragment() });
}

bool MessengerMovieControl::AddSound(const Fragment& name)
{
    return AddItem({ Fragment(), name });
}

bool MessengerMovieControl::AddMovie(const Fragment& name)
{
    return AddItem({ name, Fragment() });
}

bool MessengerMovieControl::AddMovieWithSound(const Fragment& movie, const Fragment& sound)
{
    return AddItem({ movie, sound });
}

int MessengerMovieControl::ExecuteMediaMessage(const Fragment& action)
{
    auto answer = [](bool ok) { return ok ? kActionDone : kActionFailed; };
    const BasicArray<Fragment>& args = action.Children();
    if (Is(action, u"Movie")) {
        // "Movie" without an argument is a request to clear, while "Append" and "AppendSound"
        // without one fail.
        if (args.empty()) {
            ClearControl();
            return kActionDone;
        }
        return answer(SetMovie(args[0]));
    }
    if (Is(action, u"Append")) {
        if (args.empty())
            return kActionFailed;
        // A second argument is the first one's sound, so "Append" with two arguments adds one
        // item, not two.
        return answer(args.size() > 1 ? AddMovieWithSound(args[0], args[1]) : AddMovie(args[0]));
    }
    // Our own message for a sound-only item.
    if (Is(action, u"AppendSound")) {
        if (args.empty())
            return kActionFailed;
        return answer(AddSound(args[0]));
    }
    return kActionNotHandled;
}

} // namespace KOLVO
