#pragma once

#include "core/Containers.h"
#include "core/RefPointer.h"
#include "core/String.h"
#include "storage/Config.h"
#include "storage/Directory.h"
#include "storage/Path.h"

namespace KOLVO {

class LauncherSystem;

// The launcher's files and choices: its settings ("Launcher/Launcher.ini"),
// its language folders, the current language and the user settings file it
// shares with the player. Part of the launcher's application object; holds
// references to the program's folder and the "Launcher" folder and borrows
// the system seam, which outlives it.
class LocHelper {
public:
    struct Language {
        String name;
        String code;
    };

    explicit LocHelper(LauncherSystem& system);

    // Loads the settings and finds the languages below programFolder, then
    // selects the remembered, the system's or the "en" language. False,
    // with what failed in problem, when the launcher's own files are missing.
    bool Init(Directory* programFolder, String& problem);

    // The text of key in the current language's table file.
    bool LocalizedText(const String& file, const String& key, String& text);
    // The "Launcher.loc" text of key with every "%s" replaced by argument.
    String FormatLocalized(const String& key, const String& argument);
    // Makes the language of that code (A-Z case ignored) current.
    bool SelectLanguage(const String& code);
    // Every language's display name in the current language (else in its
    // own), in folder-name order.
    BasicArray<Language> BuildLanguageList();
    const BasicArray<Language>& Languages() const { return m_languages; }
    const String& CurrentLanguage() const { return m_current; }

    bool SaveLanguage();
    bool IsEulaAccepted() const;
    bool AcceptEula();
    // Writes the user settings where they were loaded from, else to
    // UserDataPath(true). On failure SaveProblem() names the file and why.
    bool SaveUserSettings();
    const String& SaveProblem() const { return m_saveProblem; }
    // "KOLVO Company/<AppName>/UserData.ini" below the application-data
    // folder (creating the folders when asked); empty without that folder.
    Path UserDataPath(bool create);

    // A setting of "Launcher.ini": section "PC" first, then "Common".
    bool GetSetting(const String& key, String& value) const;
    // A setting holding a number, optionally "." and a second number.
    bool GetVersionSetting(const String& key, uint32_t& major, uint32_t& minor) const;

    // Starts the program of a command line split by the Windows rules, in
    // the folder; with wait, until it ends.
    bool StartProgram(const String& commandLine, const String& folder, bool wait);

    Directory* ProgramFolder() const { return m_programFolder.Get(); }
    Directory* LauncherFolder() const { return m_launcherFolder.Get(); }
    const Config& UserSettings() const { return m_userSettings; }

    static constexpr const char16_t* kAppTable = u"App.loc";
    static constexpr const char16_t* kLauncherTable = u"Launcher.loc";

private:
    bool LookupIn(const String& code, const String& file, const String& key, String& text);

    LauncherSystem& m_system;
    BasicArray<Language> m_languages;
    String m_current;
    RefPointer<Directory> m_programFolder;
    RefPointer<Directory> m_launcherFolder;
    Config m_userSettings;
    Config m_launcherSettings;
    String m_saveProblem;
};

// Reads an unsigned number as C's automatic base does: "0x" hexadecimal, a
// leading 0 octal, else decimal; at reads past it.
uint32_t ReadAutoBaseNumber(const String& text, uint32_t& at);

} // namespace KOLVO
