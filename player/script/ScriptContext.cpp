/*
 * Keeps one process-wide pointer to the installed context and forwards file lookups to it, failing
 * when none is set.
 */
#include "script/ScriptContext.h"

namespace KOLVO {

namespace {

ScriptContext* g_context = nullptr;

} // namespace

ScriptContext* GetScriptContext()
{
    return g_context;
}

void SetScriptContext(ScriptContext* context)
{
    g_context = context;
}

bool ResolveFile(const Fragment& reference, Path& out)
{
    return g_context && g_context->ResolveFile(reference, out);
}

} // namespace KOLVO
