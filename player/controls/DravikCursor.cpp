/*
 * Fills the inherited animation set from tables once the base body exists. BuildAnimations first
 * adds a frame for each sprite sheet cell in kFrames, then the states, which are runs of those
 * frames, and last the links, which give the frames played between two states. Frame ids tie the
 * three steps together: a state or link names a cell by column and row, and FrameId packs both
 * into the same number that the frame was added under. The first failure ends the build and makes
 * CreateBody return false.
 */
#include "controls/DravikCursor.h"

#include <initializer_list>

namespace KOLVO {

namespace {

// One cell of the sheet. Column and row count cells, not pixels; hotX and hotY are pixel values
// and stay below the cell size of 26.
struct FrameEntry {
    uint8_t column;
    uint8_t row;
    uint8_t hotX;
    uint8_t hotY;
};

// Rows: 0 the pointer at rest, over something clickable, and its
// transitions; 1 pressed pointers, the pickable hand and the release; 2
// grab and drop; 3 up, down, left and right; 4 the busy spinner and its
// lead-in; 5 the twinkle of a job well done and its transitions.
constexpr FrameEntry kFrames[] = {
    { 0, 0, 3, 2 },
    { 1, 0, 3, 2 },
    { 2, 0, 3, 2 },
    { 3, 0, 3, 2 },
    { 4, 0, 3, 2 },
    { 5, 0, 3, 2 },
    { 6, 0, 3, 2 },
    { 7, 0, 3, 2 },
    { 8, 0, 3, 2 },
    { 9, 0, 3, 2 },
    { 10, 0, 3, 2 },
    { 11, 0, 3, 2 },
    { 12, 0, 3, 2 },
    { 13, 0, 3, 2 },
    { 14, 0, 3, 2 },
    { 15, 0, 3, 2 },
    { 16, 0, 3, 2 },
    { 18, 0, 3, 3 },
    { 19, 0, 3, 3 },
    { 20, 0, 2, 4 },
    { 0, 1, 3, 3 },
    { 1, 1, 3, 3 },
    { 2, 1, 3, 3 },
    { 3, 1, 3, 3 },
    { 4, 1, 3, 3 },
    { 5, 1, 3, 3 },
    { 6, 1, 12, 12 },
    { 7, 1, 12, 12 },
    { 8, 1, 12, 12 },
    { 9, 1, 12, 12 },
    { 10, 1, 12, 12 },
    { 11, 1, 7, 23 },
    { 12, 1, 7, 23 },
    { 13, 1, 7, 23 },
    { 14, 1, 7, 23 },
    { 15, 1, 7, 23 },
    { 16, 1, 3, 2 },
    { 17, 1, 3, 2 },
    { 18, 1, 3, 2 },
    { 19, 1, 3, 2 },
    { 20, 1, 3, 2 },
    { 21, 1, 3, 2 },
    { 0, 2, 12, 12 },
    { 1, 2, 12, 12 },
    { 2, 2, 12, 12 },
    { 3, 2, 12, 12 },
    { 4, 2, 12, 12 },
    { 5, 2, 12, 12 },
    { 6, 2, 12, 12 },
    { 7, 2, 12, 12 },
    { 8, 2, 12, 12 },
    { 9, 2, 12, 12 },
    { 10, 2, 12, 12 },
    { 11, 2, 12, 12 },
    { 12, 2, 12, 20 },
    { 13, 2, 12, 20 },
    { 14, 2, 12, 20 },
    { 15, 2, 12, 20 },
    { 16, 2, 12, 20 },
    { 17, 2, 12, 20 },
    { 18, 2, 12, 12 },
    { 19, 2, 12, 12 },
    { 20, 2, 12, 12 },
    { 21, 2, 12, 12 },
    { 0, 3, 12, 2 },
    { 1, 3, 12, 2 },
    { 2, 3, 12, 2 },
    { 3, 3, 12, 2 },
    { 4, 3, 12, 2 },
    { 5, 3, 12, 2 },
    { 6, 3, 12, 23 },
    { 7, 3, 12, 23 },
    { 8, 3, 12, 23 },
    { 9, 3, 12, 23 },
    { 10, 3, 12, 23 },
    { 11, 3, 12, 23 },
    { 12, 3, 2, 12 },
    { 13, 3, 2, 12 },
    { 14, 3, 2, 12 },
    { 15, 3, 2, 12 },
    { 16, 3, 2, 12 },
    { 17, 3, 2, 12 },
    { 18, 3, 23, 12 },
    { 19, 3, 23, 12 },
    { 20, 3, 23, 12 },
    { 21, 3, 23, 12 },
    { 22, 3, 23, 12 },
    { 23, 3, 23, 12 },
    { 0, 4, 12, 12 },
    { 1, 4, 12, 12 },
    { 2, 4, 12, 12 },
    { 3, 4, 12, 12 },
    { 4, 4, 12, 12 },
    { 5, 4, 12, 12 },
    { 6, 4, 12, 12 },
    { 7, 4, 12, 12 },
    { 8, 4, 12, 12 },
    { 9, 4, 12, 12 },
    { 10, 4, 12, 12 },
    { 11, 4, 12, 12 },
    { 12, 4, 12, 12 },
    { 13, 4, 12, 12 },
    { 14, 4, 12, 12 },
    { 15, 4, 12, 12 },
    { 16, 4, 12, 12 },
    { 17, 4, 12, 12 },
    { 18, 4, 12, 12 },
    { 19, 4, 12, 12 },
    { 20, 4, 12, 12 },
    { 21, 4, 12, 12 },
    { 22, 4, 12, 12 },
    { 23, 4, 12, 12 },
    { 0, 5, 12, 12 },
    { 1, 5, 12, 12 },
    { 2, 5, 12, 12 },
    { 3, 5, 12, 12 },
    { 4, 5, 12, 12 },
    { 5, 5, 12, 12 },
    { 6, 5, 12, 12 },
    { 7, 5, 12, 12 },
    { 8, 5, 12, 12 },
    { 9, 5, 12, 12 },
    { 10, 5, 12, 12 },
    { 11, 5, 12, 12 },
    { 12, 5, 12, 12 },
    { 13, 5, 12, 12 },
    { 14, 5, 12, 12 },
    { 15, 5, 12, 12 },
    { 16, 5, 12, 12 },
    { 17, 5, 12, 12 },
    { 18, 5, 12, 12 },
};

// A run of neighbouring cells in one row; last is included, so equal first and last mean a single
// cell.
struct Cells {
    uint32_t row;
    uint32_t first;
    uint32_t last;
};

// Joins the runs in the order given, from left to right within each. The cells { 1, 16, 17 } give
// the ids of columns 16 and 17 in row 1. A cell used here needs its entry in kFrames; column 17 of
// row 0, for one, has none.
BasicArray<uint32_t> Frames(std::initializer_list<Cells> runs)
{
    BasicArray<uint32_t> frames;
    for (const Cells& run : runs)
        for (uint32_t column = run.first; column <= run.last; ++column)
            frames.push_back(DravikCursor::FrameId(column, run.row));
    return frames;
}

} // namespace

// The base call comes first, and when it fails no animation is built. When the build fails, the
// base part has already been created.
bool DravikCursor::CreateBody(ControlManager* manager)
{
    return AnimatedCursor::CreateBody(manager) && BuildAnimations();
}

bool DravikCursor::BuildAnimations()
{
    for (const FrameEntry& entry : kFrames) {
        Frame frame;
        // Left, top, right and bottom in pixels: the entry { 18, 2, 12, 12 } gives 468, 52, 494,
        // 78 with the hot spot at 12, 12, and its id is 18 << 16 | 2, or 1179650.
        frame.source = { kCellSize * entry.column, kCellSize * entry.row, kCellSize * entry.column + kCellSize,
            kCellSize * entry.row + kCellSize };
        frame.hotSpot = { float(entry.hotX), float(entry.hotY) };
        if (!AddFrame(FrameId(entry.column, entry.row), frame))
            return false;
    }
    // The && chain stops at the first state that is refused, so later ones are not added. The
    // numbers are the ones the link table uses for source and destination, so a state renumbered
    // here must be renumbered there too.
    bool ok = AddState(1, Frames({ { 0, 0, 9 } })) && AddState(2, Frames({ { 0, 10, 16 } }))
        && AddState(3, Frames({ { 1, 0, 5 } })) && AddState(4, Frames({ { 2, 0, 5 } }))
        && AddState(5, Frames({ { 2, 6, 11 } })) && AddState(8, Frames({ { 1, 6, 8 } }))
        && AddState(9, Frames({ { 1, 9, 10 } })) && AddState(10, Frames({ { 3, 0, 5 } }))
        && AddState(11, Frames({ { 3, 6, 11 } })) && AddState(12, Frames({ { 3, 12, 17 } }))
        && AddState(13, Frames({ { 3, 18, 23 } })) && AddState(14, Frames({ { 5, 0, 11 } }))
        && AddState(15, Frames({ { 4, 0, 21 } })) && AddState(kBusyLead, Frames({ { 4, 22, 23 } }))
        && AddState(6, Frames({ { 1, 11, 15 } }), 1) && AddState(7, Frames({ { 2, 12, 17 } }), 4);
    if (!ok)
        return false;
    // A directed transition: the way back needs an entry of its own and may use other cells. From
    // 1 to 8 plays columns 16 and 17 of row 1, from 8 to 1 column 17 alone.
    struct LinkEntry {
        uint32_t source;
        int32_t at;
        uint32_t destination;
        Cells cells;
    };
    // No entry joins 1 and 15 directly from 1: the way in leads through kBusyLead, with cell 22
    // and then cell 23 of row 4. From 15 to 1 there are three entries, which differ in at (7, 15
    // and 21) and in the cell they play.
    static const LinkEntry links[] = {
        { 1, 0, 2, { 0, 18, 19 } },
        { 1, 0, 8, { 1, 16, 17 } },
        { 8, 0, 1, { 1, 17, 17 } },
        { 1, 0, 12, { 0, 20, 20 } },
        { 12, 0, 1, { 0, 20, 20 } },
        { 1, 0, 11, { 0, 20, 20 } },
        { 12, 0, 11, { 0, 20, 20 } },
        { 11, 0, 1, { 0, 20, 20 } },
        { 11, 0, 12, { 0, 20, 20 } },
        { 1, 0, 10, { 0, 20, 20 } },
        { 10, 0, 1, { 0, 20, 20 } },
        { 1, 0, 13, { 0, 20, 20 } },
        { 10, 0, 13, { 0, 20, 20 } },
        { 13, 0, 1, { 0, 20, 20 } },
        { 13, 0, 10, { 0, 20, 20 } },
        { 1, 0, 14, { 5, 12, 13 } },
        { 14, 0, 1, { 5, 14, 15 } },
        { 1, 0, 4, { 2, 18, 19 } },
        { 4, 0, 1, { 2, 19, 19 } },
        { 4, 0, 5, { 2, 20, 20 } },
        { 5, 0, 4, { 2, 21, 21 } },
        { 5, 0, 6, { 1, 18, 18 } },
        { 5, 0, 7, { 2, 20, 20 } },
        { 1, 0, kBusyLead, { 4, 22, 22 } },
        { kBusyLead, 0, 1, { 4, 23, 23 } },
        { kBusyLead, 0, 15, { 4, 23, 23 } },
        { 15, 0, kBusyLead, { 4, 22, 22 } },
        { 15, 7, 1, { 5, 16, 16 } },
        { 15, 15, 1, { 5, 17, 17 } },
        { 15, 21, 1, { 5, 18, 18 } },
    };
    // Links come last because they refer to both the states and the frames added above.
    for (const LinkEntry& link : links)
        if (!AddLink(link.source, link.at, link.destination, Frames({ link.cells })))
            return false;
    return true;
}

} // namespace KOLVO
