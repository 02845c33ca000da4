/*
 * Sets up a combination lock from the script and passes pad turns on to it. Init finds the lock
 * part of the object, and LoadResources then adds the pads and gives them their code, once.
 * Execute can rely on the lock to check the index and the playing state.
 */
#include "games/MessengerPadlockGameControl.h"

#include "games/GameErrors.h"
#include "games/GameKeys.h"
#include "games/GameWords.h"
#include "games/PadlockGameControl.h"
#include "messenger/ActionResult.h"
#include "script/Script.h"

namespace KOLVO {

MessengerPadlockGameControl::MessengerPadlockGameControl(const String& name, Messenger* parent, Script* script)
    : MessengerGameControl(name, parent, script)
{
}

bool MessengerPadlockGameControl::Init()
{
    if (!MessengerGameControl::Init())
        return false;
    // Succeeds only when the complete object also derives from PadlockGameControl.
    m_padlock = dynamic_cast<PadlockGameControl*>(this);
    return m_padlock != nullptr;
}

int MessengerPadlockGameControl::Execute(const Fragment& action, Messenger* sender)
{
    int result = MessengerGameControl::Execute(action, sender);
    if (result == kActionFailed || !m_padlock)
        return result;
    if (IsGameWord(action, u"PadChange")) {
        uint32_t index = 0;
        bool forward = true;
        FragmentStream(action).ReadUnsigned(index).ReadBool(forward);
        // The lock ignores an index past its last pad and any turn while the game is not playing;
        // the action counts as done all the same.
        m_padlock->ChangePad(index, forward);
        return kActionDone;
    }
    return result;
}

bool MessengerPadlockGameControl::LoadResources()
{
    if (!MessengerGameControl::LoadResources())
        return false;
    // The pads are made once, however often the control becomes live.
    if (m_built)
        return true;
    Script* script = GetScript();
    if (!script || !script->FindSection(GetSectionName())) {
        // Without a section there is nothing to set up, and later loads do not look again.
        m_built = true;
        return true;
    }
    // A load that failed part way left its first pads; a new one starts
    // from none.
    m_padlock->ClearPads();
    BasicArray<BasicArray<Fragment>> pads;
    if (!ReadEveryKey(*script, GetSectionName(), String(u"Pad"), pads))
        return false;
    // Pads are added in key order, so the index in PadChange counts the Pad keys from 0.
    for (const BasicArray<Fragment>& value : pads) {
        String name;
        uint32_t positions = 0;
        FragmentStream(value).ReadString(name).ReadUnsigned(positions);
        Messenger* found = Find(name);
        Control* control = found ? FindNearest<Control>(*found) : nullptr;
        if (!control) {
            // One report covers both cases: the name leads to nothing, or to something without a
            // control.
            ReportGameError(kGameErrorPad,
                String(u"The Pad ") + name + u" of " + Describe() + (found ? u" is not a control" : u" is not found"));
            return false;
        }
        // A pad needs a position to show; none is refused rather than
        // guessed.
        if (!m_padlock->AddPad(control, positions)) {
            ReportGameError(kGameErrorPad, String(u"The Pad ") + name + u" of " + Describe() + u" has no positions");
            return false;
        }
    }
    // Read after the pads, because SetCode takes a code only when its length equals the number of
    // pads. With three pads, the digits 4, 0 and 7 go to pads 0, 1 and 2. Without this key each
    // code stays 0.
    FragmentStream codeStream;
    if (ReadKey(String(u"Code"), codeStream)) {
        BasicArray<uint32_t> code;
        while (!codeStream.AtEnd()) {
            uint32_t digit = 0;
            codeStream.ReadUnsigned(digit);
            code.push_back(digit);
        }
        m_padlock->SetCode(code);
    }
    // Reached only when all pads were added; after a failure the next load tries again.
    m_built = true;
    return true;
}

} // namespace KOLVO
