/*
 * Picks the script a title starts with from the launcher settings below its root, and falls back
 * to Start.ini when they are absent, do not load or name no usable file. FileBelow makes the final
 * check for both choices.
 */
#include "app/DiscStartScript.h"

#include "core/CommandLine.h"
#include "storage/Config.h"

namespace KOLVO {

namespace {

bool Setting(const Config& settings, const String& key, String& value)
{
    return settings.GetValue(String(u"PC"), key, value) || settings.GetValue(String(u"Common"), key, value);
}

String Slashed(String text)
{
    text.ReplaceAll(u"\\", u"/");
    return text;
}

// The file a name gives below the root, when it is one. A name climbing
// out of the root would reach the folder holding the image or disc.
bool FileBelow(Directory& root, const String& name, Path& found)
{
    BasicArray<String> names = Directory::SplitPath(name);
    Directory::Normalize(names);
    if (names.empty() || names.front() == String(u".."))
        return false;
    Path path(&root, String());
    if (!path.Navigate(name) || !path.IsFile())
        return false;
    // Written only on success, so a refused launcher name leaves the caller's path untouched for
    // the Start.ini attempt.
    found = path;
    return true;
}

} // namespace

bool FindDiscStartScript(Directory& root, Path& startScript)
{
    Config launcher;
    Path settings(&root, String());
    if (settings.Navigate(u"Launcher/Launcher.ini") && settings.IsFile() && launcher.Load(settings, false)) {
        String commandLine;
        if (Setting(launcher, u"CmdLine", commandLine)) {
            String script = StartScriptArgument(SplitCommandArguments(commandLine));
            if (!script.IsEmpty()) {
                String exe;
                // The result is ignored because "Exe" is optional: without it the folder is empty
                // and the script is looked for at the root. "Bin\Game.exe" gives "Bin/", so the
                // script "Demo.ini" becomes "Bin/Demo.ini".
                Setting(launcher, u"Exe", exe);
                exe = Slashed(exe);
                uint32_t slash = exe.FindLast(u'/');
                String folder = slash == String::npos ? String() : exe.Substring(0, slash + 1);
                if (FileBelow(root, folder + script, startScript))
                    return true;
            }
        }
    }
    return FileBelow(root, String(u"Start.ini"), startScript);
}

} // namespace KOLVO
