#pragma once

#include "check/ScriptLines.h"
#include "check/TitleCheckContext.h"
#include "check/TitleCheckTexts.h"

#include "app/DefaultSearchPath.h"
#include "core/Containers.h"
#include "core/RefPointer.h"
#include "core/String.h"
#include "script/ScriptContext.h"
#include "storage/Path.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace KOLVO {

class Script;

// One thing wrong with a title: where it was written and what it is.
struct TitleProblem {
    // The file as the user knows it; empty when no file is concerned.
    std::string file;
    // From 1; 0 when no line can be named.
    uint32_t line { 0 };
    std::string text;
    // Worth knowing, but it does not stop the title.
    bool warning { false };
};

// "file:line: text" (or "file:line: warning: text"), as compilers write
// their messages.
std::string FormatTitleProblem(const TitleProblem& problem);

// Checks a title without running it: loads the start script and every
// script it reaches through "Defined", follows the root graph to every
// object it names, and lists what would stop the title or go wrong in it
// (values that do not parse, sections named but missing, unknown classes,
// file references that do not resolve, graphs that do not build). It makes
// nothing on screen and writes no file. A value on the stack of its user;
// it owns the scripts it loads and is the script context while it checks.
class TitleCheck : public ScriptContext, public DefaultSearchPath::RootSource, public TitleCheckContext {
public:
    TitleCheck();
    ~TitleCheck() override;
    TitleCheck(const TitleCheck&) = delete;
    TitleCheck& operator=(const TitleCheck&) = delete;

    // True when the title of that start script has no problem; warnings
    // do not count.
    bool Check(const String& startArgument);
    // Problems and warnings, by file and line.
    const std::vector<TitleProblem>& Problems() const { return m_problems; }
    bool HasProblems() const;

    bool ResolveFile(const Fragment& reference, Path& out) override;
    Script* GetScript(const Fragment& reference) override;
    Path* GetGroupRoot(const String& group) override;

    void Problem(const Place& place, const String& text) override;
    void Warning(const Place& place, const String& text) override;
    void Follow(const String& name, const Place& from, Expect expect) override;
    Script* FontScript() const override { return m_fontScript; }
    String FontCacheName() const override { return m_fontCacheName; }
    Script* ViewportScript() const override;
    void UsesText(const Place& place, const Fragment& value) override;
    Size ScreenSize() const override { return m_screen; }
    void SetScreenSize(Size size) override { m_screen = size; }

private:
    struct Loaded {
        std::unique_ptr<Script> script;
        ScriptLines lines;
        String file;
    };
    struct Pending {
        String name;
        Place from;
        Expect expect;
    };

    Script* Load(const Path& path);
    // The defining script and section of an object, following "Defined";
    // null (with the problem noted) when there is none.
    Script* Defining(const String& name, Script* script);
    void Note(const Place& place, const String& text, bool warning);
    void CheckSearchFolder(const String& folder, const String& group, const Place& place, const String& key);
    void CheckValues(Loaded& loaded);
    const Loaded* Find(const Script* script) const;
    bool CheckApp();
    void CheckObject(const Pending& pending);
    void TryBuild();

    std::vector<std::unique_ptr<Loaded>> m_scripts;
    Script* m_start { nullptr };
    Script* m_fontScript { nullptr };
    Size m_screen { 640, 480 };
    String m_fontCacheName;
    String m_graphName;
    Place m_graphPlace;
    std::unique_ptr<Path> m_primaryRoot;
    std::unique_ptr<Path> m_userRoot;
    std::unique_ptr<Path> m_sharedRoot;
    std::unique_ptr<Path> m_secondaryRoot;
    RefPointer<DefaultSearchPath> m_searchPath;
    // The search and language folders as the start script lists them.
    std::vector<Fragment> m_searchEntries;
    std::vector<Fragment> m_localeEntries;
    std::vector<TitleTextUse> m_texts;
    std::deque<Pending> m_pending;
    BasicSet<String> m_visited;
    std::vector<TitleProblem> m_problems;
    ScriptContext* m_previousContext;
};

} // namespace KOLVO
