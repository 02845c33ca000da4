#pragma once

#include "LauncherSystem.h"
#include "dialogs/DialogToolkit.h"

#include "core/RefPointer.h"
#include "storage/Directory.h"
#include "support/TestSupport.h"

#include <map>
#include <string>
#include <vector>

namespace KOLVO::Testing {

// Writes a ".loc" table of version 2 (UTF-8 texts).
void WriteTable(const std::string& path, const std::map<std::string, std::string>& entries);

// The dialogs as a script answers them, with a record of what they showed.
class FakeToolkit : public DialogToolkit {
public:
    int RunListDialog(const ListDialogContent& content, int& selection) override;
    int RunTextDialog(const TextDialogContent& content) override;
    void ShowMessageBox(const String& caption, const String& text) override;

    // The list answer: kOk with this entry (by key; empty keeps the one
    // shown), or kCancel.
    int listResult { kOk };
    std::string chooseKey;
    int textResult { kOk };

    std::vector<ListDialogContent> lists;
    std::vector<int> shownSelections;
    std::vector<TextDialogContent> texts;
    std::vector<std::pair<std::string, std::string>> messages;
};

// Where the fake system says the player is installed.
constexpr const char* kFakePlayer = "/opt/kolvo/bin/player";

// Records the programs it is asked to start.
class FakeSystem : public LauncherSystem {
public:
    String SystemLanguage() override { return String::FromUtf8(systemLanguage); }
    bool StartProcess(const BasicArray<String>& arguments, const String& folder, bool wait) override;
    String PlayerProgram() override { return String::FromUtf8(playerProgram); }
    bool DisplayWorks(std::string& reason) override;
    bool MediaWorks(std::string& reason) override;

    std::string systemLanguage;
    std::string playerProgram { kFakePlayer };
    bool displayWorks { true };
    bool mediaWorks { true };
    bool startWorks { true };
    int displayChecks { 0 };
    int mediaChecks { 0 };
    // When set, each start records whether this lock could be taken then.
    std::string probeLock;
    struct Start {
        std::vector<std::string> arguments;
        std::string folder;
        bool wait;
        bool lockWasFree;
    };
    std::vector<Start> starts;
};

// A title folder with its launcher files, the user's data folder and the
// lock folder, all below a scratch folder of the test.
class TitleFixture {
public:
    TitleFixture();
    ~TitleFixture();

    std::string TitleFolder() const { return scratch / "title"; }
    std::string DataFolder() const { return scratch / "data"; }
    std::string RuntimeFolder() const { return scratch / "run"; }
    // "KOLVO Company/<appName>/UserData.ini" below the data folder.
    std::string UserDataFile(const std::string& appName = "Demo") const;

    void WriteSettings(const std::string& text);
    // A language folder holding both tables; the launcher table gets the
    // standard keys in that language, plus extra.
    void AddLanguage(
        const std::string& code, const std::string& word, const std::map<std::string, std::string>& extra = {});
    RefPointer<Directory> OpenTitleFolder() const;

    TempFolder scratch;

private:
    std::string m_savedRuntime;
    bool m_hadRuntime { false };
};

// The settings of a usual title; extra lines go into [Common].
std::string StandardSettings(const std::string& extra = "");

} // namespace KOLVO::Testing
