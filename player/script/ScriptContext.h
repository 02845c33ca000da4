#pragma once

namespace KOLVO {

class Fragment;
class Path;
class Script;

// What script values reach of the running title: file references resolved
// through its search paths, and the further script files it loads. The
// scripted application implements it and installs itself for its lifetime
// (tests install their own); the installer keeps ownership.
class ScriptContext {
public:
    virtual ~ScriptContext() = default;

    // A file reference is a fragment whose text is the relative file name
    // and whose first child, when present, names the search path (empty for
    // the content search path).
    virtual bool ResolveFile(const Fragment& reference, Path& out) = 0;
    // The script named by a file reference, loaded with its values parsed on
    // first use and kept by the context; null when it does not resolve or load.
    virtual Script* GetScript(const Fragment& reference) = 0;
};

// The installed context, or null.
ScriptContext* GetScriptContext();
// Installs a context (not owned); null removes it.
void SetScriptContext(ScriptContext* context);

// Resolves through the installed context; false without one.
bool ResolveFile(const Fragment& reference, Path& out);

} // namespace KOLVO
