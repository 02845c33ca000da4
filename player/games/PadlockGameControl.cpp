/*
 * Runs a combination lock whose pads each show one strip of a tall bitmap. AddPad measures the
 * strips, SetCode then sets the values that open the lock, and OnReset turns the pads to a random
 * closed arrangement. ChangePad turns one pad and ends the game as won once all values match. A
 * pad's value stays below its number of positions.
 */
#include "games/PadlockGameControl.h"

#include "core/Random.h"
#include "render/ControlBody.h"

#include <cmath>

namespace KOLVO {

void PadlockGameControl::Pad::Show()
{
    ControlBody* body = control ? control->GetBody() : nullptr;
    if (!body)
        return;
    // With the origin at y 10 and strips 40 high, value 2 shows 90 to 130.
    Rect strip { origin.x, origin.y + float(value) * stripHeight, 0, 0 };
    strip.right = strip.left + width;
    strip.bottom = strip.top + stripHeight;
    body->SetSourceRect(&strip);
}

void PadlockGameControl::Pad::Step(bool forward)
{
    // Adding positions before taking 1 off keeps the unsigned value from wrapping: with 10
    // positions, 0 turned back gives 9, and 9 turned forward gives 0.
    value = forward ? (value + 1) % positions : (value + positions - 1) % positions;
    Show();
}

bool PadlockGameControl::AddPad(Control* control, uint32_t positions)
{
    ObjectLock guard(*this);
    if (!control || positions == 0)
        return false;
    Pad pad;
    pad.control = control;
    pad.positions = positions;
    if (ControlBody* body = control->GetBody()) {
        Rect source = body->GetSourceRect();
        pad.origin = source.TopLeft();
        pad.width = source.Width();
        // Rounded down to whole units: a bitmap 100 high with 3 positions gives strips of 33 and
        // leaves the last unit unused.
        pad.stripHeight = float(std::floor(double(source.Height()) / double(positions)));
    }
    pad.Show();
    m_pads.push_back(pad);
    return true;
}

void PadlockGameControl::ClearPads()
{
    ObjectLock guard(*this);
    m_pads.clear();
}

void PadlockGameControl::SetCode(const BasicArray<uint32_t>& code)
{
    ObjectLock guard(*this);
    if (code.size() != m_pads.size())
        return;
    for (size_t i = 0; i < code.size(); ++i)
        m_pads[i].code = code[i];
}

void PadlockGameControl::ChangePad(uint32_t index, bool forward)
{
    ObjectLock guard(*this);
    // EndGame clears the playing state, so an opened lock cannot be turned until the game is
    // played again.
    if (index >= m_pads.size() || !IsPlaying())
        return;
    m_pads[index].Step(forward);
    if (IsOpen())
        EndGame(true, 0);
}

// True for a lock without pads.
bool PadlockGameControl::IsOpen() const
{
    for (const Pad& pad : m_pads)
        if (pad.value != pad.code)
            return false;
    return true;
}

void PadlockGameControl::OnReset()
{
    ObjectLock guard(*this);
    // Without a pad of two or more positions there is no closed arrangement
    // to find; one draw is all a reset can do then.
    bool canClose = false;
    for (const Pad& pad : m_pads)
        canClose = canClose || pad.positions > 1;
    do {
        for (Pad& pad : m_pads) {
            pad.value = DrawRandom() % pad.positions;
            pad.Show();
        }
    } while (canClose && IsOpen());
}

} // namespace KOLVO
