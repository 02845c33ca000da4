/*
 * Sets up a repeat-the-sequence game from the script: the sequence length, the number of stages
 * and the buttons. LoadResources checks everything before it changes the game, so a failed load
 * leaves the game untouched and can be repeated.
 */
#include "games/MessengerSimonSaysGameControl.h"

#include "controls/ButtonControl.h"
#include "games/GameErrors.h"
#include "games/GameKeys.h"
#include "games/SimonSaysGameControl.h"
#include "script/Script.h"

#include <string>

namespace KOLVO {

namespace {

String Number(uint32_t value)
{
    return String(std::to_string(value).c_str());
}

} // namespace

MessengerSimonSaysGameControl::MessengerSimonSaysGameControl(const String& name, Messenger* parent, Script* script)
    : MessengerGameControl(name, parent, script)
{
}

bool MessengerSimonSaysGameControl::Init()
{
    if (!MessengerGameControl::Init())
        return false;
    m_simon = dynamic_cast<SimonSaysGameControl*>(this);
    return m_simon != nullptr;
}

bool MessengerSimonSaysGameControl::LoadResources()
{
    if (!MessengerGameControl::LoadResources())
        return false;
    // The buttons and stages are set up once, however often the control
    // becomes live.
    if (m_built)
        return true;
    // These stand when the section or the key is absent; without a section the button list stays
    // empty too.
    uint32_t length = 4, steps = 4;
    BasicArray<BasicArray<Fragment>> buttonKeys;
    Script* script = GetScript();
    if (script && script->FindSection(GetSectionName())) {
        FragmentStream stream;
        if (ReadKey(String(u"Length"), stream))
            stream.ReadUnsigned(length);
        if (ReadKey(String(u"Steps"), stream))
            stream.ReadUnsigned(steps);
        if (!ReadEveryKey(*script, GetSectionName(), String(u"Button"), buttonKeys))
            return false;
    }
    // There may not be more stages than steps in the sequence: 4 in 4 passes, 3 in 4 is refused.
    // Zero stages need their own test, as no length is below 0.
    if (steps == 0 || length < steps) {
        ReportGameError(kGameErrorSteps,
            String(u"A sequence of ") + Number(length) + u" in " + Number(steps) + u" stages is refused by "
                + Describe());
        return false;
    }
    // Filled completely before the game sees any button; adding them one by one would leave some
    // behind after a failure, and the next load would add those again.
    BasicArray<ButtonControl*> buttons;
    for (const BasicArray<Fragment>& value : buttonKeys) {
        String name;
        FragmentStream(value).ReadString(name);
        Messenger* found = Find(name);
        auto* button = dynamic_cast<ButtonControl*>(found);
        // A missing name also ends here, since the cast of null gives null. A button without a
        // body is refused as well, so the buttons must have been placed before this control loads.
        if (!button || !button->GetBody()) {
            ReportGameError(kGameErrorButton,
                String(u"The Button ") + name + u" of " + Describe()
                    + (found ? u" is not a button on the screen" : u" is not found"));
            return false;
        }
        buttons.push_back(button);
    }
    for (ButtonControl* button : buttons)
        m_simon->AddButton(button);
    m_simon->SetStages(length, steps);
    m_built = true;
    return true;
}

} // namespace KOLVO
