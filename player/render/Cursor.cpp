/*
 * Installs a cursor with the manager found through its body and removes it again; without a body
 * or manager, removal does nothing.
 */
#include "render/Cursor.h"

#include "render/ControlBody.h"
#include "render/ControlManager.h"

namespace KOLVO {

bool Cursor::Install()
{
    ControlBody* body = GetBody();
    if (!body || !body->GetManager())
        return false;
    return body->GetManager()->SetCursorControl(this);
}

void Cursor::Uninstall()
{
    ControlBody* body = GetBody();
    if (body && body->GetManager())
        body->GetManager()->RemoveCursorControl(this);
}

} // namespace KOLVO
