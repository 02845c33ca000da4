/*
 * Cuts the control's picture into a grid of child controls and lets the player slide them into a
 * hole until each is back home. BuildBoard comes first; OnReset then shuffles, and OnPlay and
 * OnPause switch the click catcher on and off. A click goes from the catcher to Click, which finds
 * the cell, then through Move to Exchange, and a solved board ends the game. The cells lie row by
 * row in m_tiles, and the hole is a tile of its own, tracked by m_holeColumn and m_holeRow.
 */
#include "games/ScrambleGameControl.h"

#include "core/Clock.h"
#include "core/Random.h"
#include "render/Bitmap.h"
#include "render/ControlBody.h"

#include <cmath>

namespace KOLVO {

namespace {

// Shuffle directions: the hole moves up, down, left or right.
constexpr uint32_t kHoleUp = 0;
constexpr uint32_t kHoleDown = 1;
constexpr uint32_t kHoleLeft = 2;
constexpr uint32_t kHoleRight = 3;
// Outside the range of a draw (0 to 3), so the first move of a shuffle is not restricted.
constexpr uint32_t kNoDirection = 4;

// Relies on the numbering above: opposite directions differ only in the lowest bit, so 0 pairs
// with 1 and 2 with 3.
uint32_t Opposite(uint32_t direction)
{
    return direction ^ 1u;
}

} // namespace

void ScrambleGameControl::ButtonObserver::ButtonDown(Point point, uint32_t button)
{
    ButtonControl::ButtonDown(point, button);
    // Other buttons get only the ordinary button handling.
    if (button == 0 && m_game)
        m_game->Click(point);
}

bool ScrambleGameControl::BuildBoard(uint32_t rows, uint32_t columns, uint32_t holeColumn, uint32_t holeRow)
{
    ObjectLock guard(*this);
    if (rows < 2 || columns < 2 || holeColumn >= columns || holeRow >= rows)
        return false;
    ControlBody* body = GetBody();
    if (!body)
        return false;
    RefPointer<Bitmap> picture;
    Rect source;
    body->GetBitmap(picture, source);

    m_rows = rows;
    m_columns = columns;
    m_holeColumn = holeColumn;
    m_holeRow = holeRow;
    m_tiles.clear();
    m_tiles.resize(size_t(rows) * columns);
    // Rounded down: a picture 410 wide in 4 columns gives tiles of 102, and the last 2 units are
    // not shown.
    m_tileWidth = std::floor(source.Width() / float(columns));
    m_tileHeight = std::floor(source.Height() / float(rows));

    for (uint32_t r = 0; r < rows; ++r) {
        for (uint32_t c = 0; c < columns; ++c) {
            RefPointer<Control> tile(new Control);
            if (!tile->Attach(this, nullptr)) {
                // Takes the tiles attached so far off the board again, so no part of a grid
                // remains.
                DropTiles();
                return false;
            }
            ControlBody* tileBody = tile->GetBody();
            Point at { float(c) * m_tileWidth, float(r) * m_tileHeight };
            tileBody->SetBounds(Rect::FromOriginSize(at, { m_tileWidth, m_tileHeight }));
            tileBody->SetVisible(true);
            tileBody->SetEnabled(true);
            tileBody->SetActive(true);
            // The tile's place on the board is shifted by the source origin, because the picture
            // may itself be a part of a larger bitmap.
            Rect part = Rect::FromOriginSize({ source.left + at.x, source.top + at.y }, { m_tileWidth, m_tileHeight });
            tileBody->SetBitmap(picture.Get(), &part);
            // The home cell travels with the tile when cells are exchanged; IsSolved compares it
            // with the cell the tile is in.
            Tile& cell = m_tiles[r * columns + c];
            cell.homeColumn = int32_t(c);
            cell.homeRow = int32_t(r);
            cell.control = tile;
        }
    }

    // The tile of the hole cell stays as the visible hole: no picture.
    ControlBody* hole = m_tiles[holeRow * columns + holeColumn].control->GetBody();
    Rect holeSource = hole->GetSourceRect();
    hole->SetBitmap(nullptr, &holeSource);
    hole->SetTransparent(true);

    // One control over the whole board takes the clicks, so the tiles need no handling of their
    // own. It starts disabled and OnPlay enables it.
    m_clickCatcher = new ButtonObserver(this);
    if (m_clickCatcher->Attach(this, nullptr)) {
        ControlBody* catcher = m_clickCatcher->GetBody();
        catcher->SetBounds(Rect::FromOriginSize({}, body->GetSize()));
        catcher->SetVisible(true);
        catcher->SetActive(true);
        catcher->SetEnabled(false);
    }
    // Must follow the cutting, which takes the picture from this body.
    HidePicture();
    return true;
}

void ScrambleGameControl::DropTiles()
{
    for (Tile& cell : m_tiles)
        if (cell.control && cell.control->GetBody())
            cell.control->GetBody()->Attach(nullptr, nullptr);
    m_tiles.clear();
}

void ScrambleGameControl::HidePicture()
{
    ControlBody* body = GetBody();
    if (!body || m_tiles.empty())
        return;
    // Only the board's own picture goes; the tiles keep their parts of it.
    body->SetBitmap(nullptr, nullptr);
    body->SetTransparent(true);
    // Shrinks the board to whole tiles, dropping what the rounding left over.
    body->SetSize({ float(m_columns) * m_tileWidth, float(m_rows) * m_tileHeight });
}

// Swaps a tile with the hole, both in the grid and on the screen. It does not check that the two
// are neighbours; Move and the shuffle see to that.
void ScrambleGameControl::Exchange(uint32_t column, uint32_t row)
{
    Tile& moving = m_tiles[row * m_columns + column];
    Tile& hole = m_tiles[m_holeRow * m_columns + m_holeColumn];
    std::swap(moving, hole);
    // Each control takes the place of the cell that now holds it.
    ControlBody* a = moving.control ? moving.control->GetBody() : nullptr;
    ControlBody* b = hole.control ? hole.control->GetBody() : nullptr;
    if (a && b) {
        // Both positions are read before either is set, or the two controls would end up in the
        // same place.
        Point pa = a->GetPosition();
        Point pb = b->GetPosition();
        a->SetPosition(pb);
        b->SetPosition(pa);
    }
    m_holeColumn = column;
    m_holeRow = row;
}

bool ScrambleGameControl::Move(uint32_t column, uint32_t row)
{
    ObjectLock guard(*this);
    if (m_tiles.empty() || column >= m_columns || row >= m_rows)
        return false;
    // Written with + 1 on either side because the values are unsigned and 0 - 1 would wrap. With
    // the hole in column 2, only columns 1 and 3 of its row pass; the hole itself passes neither
    // test.
    bool sameRow = row == m_holeRow && (column + 1 == m_holeColumn || column == m_holeColumn + 1);
    bool sameColumn = column == m_holeColumn && (row + 1 == m_holeRow || row == m_holeRow + 1);
    if (!sameRow && !sameColumn)
        return false;
    Exchange(column, row);
    return true;
}

bool ScrambleGameControl::IsSolved() const
{
    for (uint32_t r = 0; r < m_rows; ++r)
        for (uint32_t c = 0; c < m_columns; ++c) {
            const Tile& tile = m_tiles[r * m_columns + c];
            if (tile.homeColumn != int32_t(c) || tile.homeRow != int32_t(r))
                return false;
        }
    return true;
}

void ScrambleGameControl::Click(Point point)
{
    ObjectLock guard(*this);
    // Negative points are refused before the conversion: -0.5 would be cut to cell 0, and larger
    // negative values have no valid unsigned result.
    if (m_tiles.empty() || m_tileWidth <= 0 || m_tileHeight <= 0 || point.x < 0 || point.y < 0)
        return;
    // With tiles 102 wide, x 250 falls in column 2. A point past the last tile gives a column or
    // row that Move refuses.
    uint32_t column = uint32_t(point.x / m_tileWidth);
    uint32_t row = uint32_t(point.y / m_tileHeight);
    if (!Move(column, row))
        return;
    if (IsSolved()) {
        // EndGame does not call OnPause, so the catcher is switched off here.
        SetCatcherEnabled(false);
        EndGame(true, 0);
    }
}

void ScrambleGameControl::OnReset()
{
    ObjectLock guard(*this);
    if (m_tiles.empty())
        return;
    // Seeded once: a retry reseeded from a clock that has not moved (a fixed
    // clock) would repeat the same solved shuffle forever.
    SeedRandom(TimeGetTime());
    // Shuffles by sliding the hole from the present arrangement, since a random placement of the
    // tiles could be one that no moves can solve. The whole shuffle is repeated if it happens to
    // end solved.
    do {
        uint32_t forbidden = kNoDirection;
        uint32_t moves = 0;
        while (moves < kShuffleMoves) {
            uint32_t direction = DrawRandom() % 4;
            // Skips the move that would undo the last one. A board of at least 2 by 2 gives the
            // hole two moves in any cell, so one is left to draw.
            if (direction == forbidden)
                continue;
            uint32_t column = m_holeColumn;
            uint32_t row = m_holeRow;
            if (direction == kHoleUp) {
                // A move over the edge is drawn again and does not count towards the shuffle.
                if (row == 0)
                    continue;
                --row;
            } else if (direction == kHoleDown) {
                if (row + 1 >= m_rows)
                    continue;
                ++row;
            } else if (direction == kHoleLeft) {
                if (column == 0)
                    continue;
                --column;
            } else if (direction == kHoleRight) {
                if (column + 1 >= m_columns)
                    continue;
                ++column;
            }
            Exchange(column, row);
            ++moves;
            // After the hole went left, going right would put the same tile back.
            forbidden = Opposite(direction);
        }
    } while (IsSolved());
}

void ScrambleGameControl::OnPlay()
{
    // A solved board takes no clicks, so a game that was never shuffled cannot be won by moving a
    // tile out and back.
    if (!IsSolved())
        SetCatcherEnabled(true);
}

void ScrambleGameControl::OnPause()
{
    SetCatcherEnabled(false);
}

void ScrambleGameControl::SetCatcherEnabled(bool enabled)
{
    // Does nothing before the board is built, when there is no catcher yet.
    if (m_clickCatcher && m_clickCatcher->GetBody())
        m_clickCatcher->GetBody()->SetEnabled(enabled);
}

} // namespace KOLVO
