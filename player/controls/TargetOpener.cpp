/*
 * Keeps the replaceable opener for launch targets; while none is set, or after setting null,
 * xdg-open is run.
 */
#include "controls/TargetOpener.h"

namespace KOLVO {

namespace {

bool DesktopOpener(const String& target)
{
    return RunOpenerProgram("xdg-open", target);
}

TargetOpener g_opener = nullptr;

} // namespace

TargetOpener CurrentTargetOpener()
{
    return g_opener ? g_opener : &DesktopOpener;
}

void SetTargetOpener(TargetOpener opener)
{
    g_opener = opener;
}

} // namespace KOLVO
