/*
 * Keeps the launcher's settings, the title's languages and the user's choices, and looks up
 * localized texts. Init has to succeed first: it loads the launcher settings, then the user
 * settings, whose place depends on them, then finds the language folders and picks the current
 * one. Text lookups go through that language's folder. The language and the agreement are set in
 * the user settings in memory and written at once, with a failure described in m_saveProblem.
 */
#include "LocHelper.h"

#include "LauncherSystem.h"

#include "core/CommandLine.h"
#include "storage/Descriptor.h"
#include "storage/Folders.h"
#include "storage/SaveFile.h"
#include "storage/TextLocale.h"

namespace KOLVO {

namespace {

const String kUnnamed;
const String kLanguageKey(u"Language");
const String kEulaKey(u"EULA");

} // namespace

// Skips whitespace, takes the base from the prefix and leaves at on the first character that is no
// digit of that base. "0x1F" gives 31, "010" gives 8, and "08" gives 0 with at on the "8". Without
// digits the result is 0; a value beyond 32 bits wraps.
uint32_t ReadAutoBaseNumber(const String& text, uint32_t& at)
{
    uint32_t n = text.Length();
    while (at < n && IsWhitespace(text[at]))
        ++at;
    auto isHexDigit = [](char16_t c) {
        c = FoldAscii(c);
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
    };
    uint32_t base = 10;
    if (at < n && text[at] == u'0') {
        base = 8;
        // The "x" counts only with a hex digit after it: "0x" alone reads as 0 and leaves at on
        // the "x".
        if (at + 2 < n && FoldAscii(text[at + 1]) == u'x' && isHexDigit(text[at + 2])) {
            base = 16;
            at += 2;
        }
    }
    uint32_t value = 0;
    while (at < n) {
        char16_t c = FoldAscii(text[at]);
        uint32_t digit;
        if (c >= u'0' && c <= u'9')
            digit = uint32_t(c - u'0');
        else if (c >= u'a' && c <= u'z')
            digit = uint32_t(c - u'a') + 10;
        else
            break;
        if (digit >= base)
            break;
        value = value * base + digit;
        ++at;
    }
    return value;
}

LocHelper::LocHelper(LauncherSystem& system)
    : m_system(system)
{
}

bool LocHelper::Init(Directory* programFolder, String& problem)
{
    m_programFolder = programFolder;
    if (!m_programFolder) {
        problem = u"the launcher's folder is not available";
        return false;
    }
    String folderName = m_programFolder->GetName(true);
    Path settingsPath(m_programFolder.Get(), String());
    if (!settingsPath.Navigate(u"Launcher/Launcher.ini") || !m_launcherSettings.Load(settingsPath, false)) {
        problem = String(u"cannot read ") + StorageToNativePath(folderName) + u"/Launcher/Launcher.ini";
        return false;
    }
    // The user settings may not exist yet; a first save creates them.
    Path userPath = UserDataPath(false);
    if (!userPath.IsEmpty())
        m_userSettings.Load(userPath, false);

    m_launcherFolder = m_programFolder->OpenDirectory(String(u"Launcher"), false);
    if (!m_launcherFolder) {
        problem = String(u"no folder ") + StorageToNativePath(folderName) + u"/Launcher";
        return false;
    }
    BasicSet<Descriptor> entries;
    m_launcherFolder->Enumerate(u"*", entries);
    // A folder is a language only when it holds both tables, and its name is the code. The display
    // name stays empty because it depends on the current language; BuildLanguageList looks it up.
    for (const Descriptor& entry : entries) {
        if (!entry.IsDirectory())
            continue;
        RefPointer<Directory> folder = m_launcherFolder->OpenDirectory(entry.name, false);
        if (folder && folder->IsFile(kAppTable) && folder->IsFile(kLauncherTable))
            m_languages.push_back({ String(), entry.name });
    }

    // A saved language goes before the system's. If the title lacks the chosen one, English is
    // tried next, so a saved code without a folder does not lead back to the system's language.
    // Without English either, m_current is left as it was and Init still succeeds.
    String chosen;
    if (!m_userSettings.GetValue(kUnnamed, kLanguageKey, chosen))
        chosen = m_system.SystemLanguage();
    if (!SelectLanguage(chosen))
        SelectLanguage(u"en");
    return true;
}

bool LocHelper::LookupIn(const String& code, const String& file, const String& key, String& text)
{
    // Cleared first, so that the early returns do not leave the caller's old text in place.
    text.Clear();
    if (!m_launcherFolder || code.IsEmpty())
        return false;
    Path path(m_launcherFolder.Get(), code);
    if (!path.Navigate(file))
        return false;
    RefPointer<TextLocale> locale = GetTextLocale();
    return locale && locale->Lookup(path, key, text);
}

bool LocHelper::LocalizedText(const String& file, const String& key, String& text)
{
    return LookupIn(m_current, file, key, text);
}

String LocHelper::FormatLocalized(const String& key, const String& argument)
{
    String text;
    LocalizedText(kLauncherTable, key, text);
    return text.ReplaceAll(u"%s", argument);
}

// Ignores case but keeps the folder's own spelling: "da" selects a folder "DA" as "DA", which the
// language dialog then compares exactly. An unknown code leaves the current language in force.
bool LocHelper::SelectLanguage(const String& code)
{
    for (const Language& language : m_languages) {
        if (language.code.EqualsNoCase(code)) {
            m_current = language.code;
            return true;
        }
    }
    return false;
}

BasicArray<LocHelper::Language> LocHelper::BuildLanguageList()
{
    BasicArray<Language> list;
    for (const Language& language : m_languages) {
        Language entry { String(), language.code };
        // The current language's table may name the other languages, keyed by their codes; failing
        // that, the language's own table gives its English name. An entry is listed even if both
        // fail.
        if (!LocalizedText(kLauncherTable, language.code, entry.name) || entry.name.IsEmpty())
            LookupIn(language.code, kLauncherTable, u"LANGUAGE NAME IN ENGLISH", entry.name);
        list.push_back(entry);
    }
    return list;
}

bool LocHelper::SaveLanguage()
{
    m_userSettings.SetValue(kUnnamed, kLanguageKey, m_current);
    return SaveUserSettings();
}

bool LocHelper::IsEulaAccepted() const
{
    String value;
    return m_userSettings.GetValue(kUnnamed, kEulaKey, value) && value == String(u"yes");
}

bool LocHelper::AcceptEula()
{
    m_userSettings.SetValue(kUnnamed, kEulaKey, u"yes");
    return SaveUserSettings();
}

bool LocHelper::SaveUserSettings()
{
    m_saveProblem.Clear();
    // Only settings that carry no path get one here, with the folder made if needed; Init asks for
    // the path without creating anything.
    Path path = m_userSettings.GetPath();
    if (path.IsEmpty())
        path = UserDataPath(true);
    if (path.IsEmpty()) {
        m_saveProblem = u"cannot save the user settings: the folder \"KOLVO Company\" cannot be made";
        return false;
    }
    if (m_userSettings.Save(path, false))
        return true;
    m_saveProblem = String(u"cannot save ") + DisplayName(path) + u": " + m_userSettings.Problem();
    return false;
}

// Needs the launcher settings loaded, since "AppName" names the folder. An empty path means the
// place cannot be reached or, with create, cannot be made.
Path LocHelper::UserDataPath(bool create)
{
    RefPointer<Directory> data = GetFolder(kFolderApplicationData);
    if (!data)
        return Path();
    // The folder is named by "AppName" of "Common" alone.
    String appName;
    m_launcherSettings.GetValue(u"Common", u"AppName", appName);
    String folder = String(u"KOLVO Company/") + appName;
    if (create) {
        RefPointer<Directory> made = data->OpenDirectory(folder, true);
        if (!made)
            return Path();
        return Path(made.Get(), u"UserData.ini");
    }
    Path path(data.Get(), String());
    if (!path.Navigate(folder + u"/UserData.ini"))
        return Path();
    return path;
}

// A key in "PC" hides the same key in "Common", which is read only when "PC" lacks it.
bool LocHelper::GetSetting(const String& key, String& value) const
{
    return m_launcherSettings.GetValue(u"PC", key, value) || m_launcherSettings.GetValue(u"Common", key, value);
}

// True whenever the key exists, even if its text holds no number. Each part picks its own base:
// "6.1" gives 6 and 1, "7" gives 7 and 0, but "5.010" gives 5 and 8.
bool LocHelper::GetVersionSetting(const String& key, uint32_t& major, uint32_t& minor) const
{
    major = minor = 0;
    String text;
    if (!GetSetting(key, text))
        return false;
    uint32_t at = 0;
    major = ReadAutoBaseNumber(text, at);
    if (at < text.Length() && text[at] == u'.') {
        ++at;
        minor = ReadAutoBaseNumber(text, at);
    }
    return true;
}

// Splits the line back into separate arguments for the system, the first being the program; a line
// that names no program is refused before anything starts.
bool LocHelper::StartProgram(const String& commandLine, const String& folder, bool wait)
{
    BasicArray<String> arguments = SplitCommandLine(commandLine);
    if (arguments.empty() || arguments[0].IsEmpty())
        return false;
    return m_system.StartProcess(arguments, folder, wait);
}

} // namespace KOLVO
