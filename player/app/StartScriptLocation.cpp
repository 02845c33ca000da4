/*
 * Turns the argument a title is started with into the path of its start script, or into an outcome
 * that says why there is none. The argument becomes a native name and then a storage path; a plain
 * file is taken as the script itself, while a folder or disc image is opened and searched for one.
 * The newest error from before the steps is remembered, which lets a failure be told apart as an
 * unreadable disc image or something missing.
 */
#include "app/StartScriptLocation.h"

#include "app/DiscStartScript.h"
#include "core/ErrorReporting.h"
#include "storage/DiscImageName.h"
#include "storage/Folders.h"

namespace KOLVO {

namespace {

// The newest error, when it is a disc image's reported since before.
bool DiscProblem(const ErrorTree* before, String& problem)
{
    const ErrorTree* error = CurrentErrorRoot().Newest();
    if (!error || error == before || error->Code() != kErrorDiscImage)
        return false;
    problem = error->Description();
    return true;
}

} // namespace

StartScriptLocation LocateStartScript(const String& argument)
{
    // Taken before anything is opened, so that an old disc error is not blamed on this argument.
    const ErrorTree* before = CurrentErrorRoot().Newest();
    StartScriptLocation location;
    location.native = ProgramRelativePath(argument);
    String storage = NativeToStoragePath(location.native);
    if (storage.IsEmpty()) {
        location.outcome = StartScriptLocation::Outcome::NotLocal;
        return location;
    }
    if (!location.path.Navigate(storage)) {
        location.outcome = DiscProblem(before, location.problem) ? StartScriptLocation::Outcome::DiscUnreadable
                                                                 : StartScriptLocation::Outcome::NoFolder;
        return location;
    }
    bool image = !location.path.IsDirectory() && location.path.IsFile() && IsDiscImageName(location.path.Text());
    if (location.path.IsDirectory() || image) {
        String native = location.native;
        // Trailing slashes go, but a lone "/" stays: "/games/title//" becomes "/games/title".
        while (native.Length() > 1 && native[native.Length() - 1] == u'/')
            native = native.Substring(0, native.Length() - 1);
        location.native = native;
        RefPointer<Directory> title = location.path.OpenDirectory(false);
        if (!title) {
            location.outcome = DiscProblem(before, location.problem) ? StartScriptLocation::Outcome::DiscUnreadable
                                                                     : StartScriptLocation::Outcome::NoStartScript;
            return location;
        }
        Path inside;
        if (!FindDiscStartScript(*title, inside)) {
            location.outcome = StartScriptLocation::Outcome::NoStartScript;
            return location;
        }
        location.path = inside;
        // From here on messages name the script inside, not the folder or image that was given.
        location.native = StorageToNativePath(inside.FullText(true));
    }
    location.outcome = StartScriptLocation::Outcome::Found;
    return location;
}

} // namespace KOLVO
