/*
 * Turns a button into a toggle by pointing all four states at either looks 0-3 or looks 4-7, so
 * the inherited pointer handling works unchanged.
 */
#include "controls/CheckboxControl.h"

namespace KOLVO {

void CheckboxControl::SetChecked(bool checked)
{
    if (checked == m_checked)
        return;
    m_checked = checked;
    uint32_t first = checked ? kCheckedLooks : 0;
    // Checked, Down (2) maps to look 6. The flag and the map are both updated before the hooks
    // run.
    for (uint32_t state = kButtonUp; state <= kButtonDisabled; ++state)
        SetStateMapping(state, first + state);
    if (checked)
        OnChecked();
    else
        OnUnchecked();
}

bool CheckboxControl::CreateBody(ControlManager* manager)
{
    EnsureLooks(8);
    if (!ButtonControl::CreateBody(manager))
        return false;
    static const uint32_t cursors[4] = { 1, 2, 3, 1 };
    for (uint32_t look = 0; look < 4; ++look) {
        // The looks are private to ButtonControl, so the cursor is changed through a copy.
        StateDescription description = GetStateDescription(kCheckedLooks + look);
        description.cursor = cursors[look];
        SetStateDescription(kCheckedLooks + look, description);
    }
    return true;
}

void CheckboxControl::Clicked(Point, uint32_t button)
{
    if (button == 0)
        SetChecked(!IsChecked());
}

} // namespace KOLVO
