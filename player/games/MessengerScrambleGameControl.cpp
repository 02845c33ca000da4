/*
 * Reads the size of a sliding-tile board and the place of its hole from the script, checks them
 * and has the game build the board. Init must have found the game part first, since LoadResources
 * uses it unchecked.
 */
#include "games/MessengerScrambleGameControl.h"

#include "games/GameErrors.h"
#include "games/ScrambleGameControl.h"
#include "script/Script.h"

#include <string>

namespace KOLVO {

MessengerScrambleGameControl::MessengerScrambleGameControl(const String& name, Messenger* parent, Script* script)
    : MessengerGameControl(name, parent, script)
{
}

bool MessengerScrambleGameControl::Init()
{
    if (!MessengerGameControl::Init())
        return false;
    m_scramble = dynamic_cast<ScrambleGameControl*>(this);
    return m_scramble != nullptr;
}

bool MessengerScrambleGameControl::LoadResources()
{
    // The base load comes first because the tiles are cut from the bitmap the body holds by then.
    if (!MessengerGameControl::LoadResources())
        return false;
    // The board is built once; a control that becomes live again keeps its
    // tiles and only loses the picture that the load put back.
    if (m_scramble->HasBoard()) {
        m_scramble->HidePicture();
        return true;
    }
    // Used for each key that is absent: 4 by 4 with the hole in the top left cell.
    uint32_t rows = 4, columns = 4, holeColumn = 0, holeRow = 0;
    Script* script = GetScript();
    if (script && script->FindSection(GetSectionName())) {
        FragmentStream stream;
        if (ReadKey(String(u"Rows"), stream))
            stream.ReadUnsigned(rows);
        if (ReadKey(String(u"Columns"), stream))
            stream.ReadUnsigned(columns);
        if (ReadKey(String(u"hx"), stream))
            stream.ReadUnsigned(holeColumn);
        if (ReadKey(String(u"hy"), stream))
            stream.ReadUnsigned(holeRow);
    }
    // Cells count from 0, so a board of 4 columns takes a hole column of 0 to 3. Fewer than two
    // rows or columns are refused.
    if (rows < 2 || columns < 2 || holeColumn >= columns || holeRow >= rows) {
        ReportGameError(kGameErrorBoard,
            String(("A board of " + std::to_string(columns) + " x " + std::to_string(rows) + " with the hole at "
                + std::to_string(holeColumn) + ", " + std::to_string(holeRow) + " is refused by ")
                       .c_str())
                + Describe());
        return false;
    }
    if (!m_scramble->BuildBoard(rows, columns, holeColumn, holeRow)) {
        ReportGameError(kGameErrorBoard, String(u"The tiles of ") + Describe() + u" cannot be attached");
        return false;
    }
    return true;
}

} // namespace KOLVO
