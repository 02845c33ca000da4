/*
 * Brings the scripted cursor up in one Init: the messenger part, then the body, made with the
 * control manager nearest to the parent, then a check that the script has the cursor's section. A
 * failure after the messenger part reports a cursor error.
 */
#include "controls/MessengerDravikCursor.h"

#include "controls/ControlErrors.h"
#include "render/ControlManager.h"
#include "script/Script.h"

namespace KOLVO {

MessengerDravikCursor::MessengerDravikCursor(const String& name, Messenger* parent, Script* script)
    : MessengerControlBridge<MessengerControl, DravikCursor>(name, parent, script)
{
}

bool MessengerDravikCursor::Init()
{
    if (!MessengerControl::Init())
        return false;
    ControlManager* manager = GetParent() ? FindNearest<ControlManager>(*GetParent()) : nullptr;
    if (!manager) {
        ReportControlError(kControlErrorCursor, String(u"The cursor ") + GetName() + u" finds no control manager");
        return false;
    }
    // The bridge's CreateBody also applies the script, so false can mean that either half failed.
    if (!CreateBody(manager)) {
        ReportControlError(kControlErrorCursor, String(u"The cursor ") + GetName() + u" cannot be made");
        return false;
    }
    Script* script = GetScript();
    if (!script || !script->FindSection(GetSectionName())) {
        ReportControlError(kControlErrorCursor, String(u"The cursor ") + GetName() + u" has no section");
        return false;
    }
    return true;
}

} // namespace KOLVO
