#pragma once

#include "controls/ButtonControl.h"
#include "core/Containers.h"
#include "core/RefPointer.h"
#include "games/GameControl.h"

#include <cstdint>

namespace KOLVO {

// The sliding-tile puzzle: the control's picture cut into a grid of tile
// controls with one cell left as the hole; a click on a tile beside the hole
// slides it in, and the game is won when every tile is home again. The game
// holds its tiles and its click catcher (a button over the whole board) by
// reference; their bodies lie under the game's body.
class ScrambleGameControl : public GameControl {
public:
    static constexpr uint32_t kShuffleMoves = 500;

    // One cell: the tile now in it and where that tile belongs.
    struct Tile {
        int32_t homeColumn { 0 };
        int32_t homeRow { 0 };
        RefPointer<Control> control;
    };

    // Catches the board's clicks and hands left presses to the game, which
    // it borrows.
    class ButtonObserver : public ButtonControl {
    public:
        explicit ButtonObserver(ScrambleGameControl* game)
            : m_game(game)
        {
        }
        void ButtonDown(Point point, uint32_t button) override;

    private:
        ScrambleGameControl* m_game;
    };

    // Cuts the body's picture into rows x columns tiles with the hole at
    // (holeColumn, holeRow); false when a limit is broken or a tile cannot be
    // attached.
    bool BuildBoard(uint32_t rows, uint32_t columns, uint32_t holeColumn, uint32_t holeRow);
    bool HasBoard() const { return !m_tiles.empty(); }
    // Takes the game's own picture off again, so that only the tiles show.
    void HidePicture();

    // A point in board coordinates.
    void Click(Point point);
    bool IsSolved() const;
    // Slides the tile of (column, row) into the hole; false when it is not
    // next to the hole.
    bool Move(uint32_t column, uint32_t row);

    uint32_t GetRows() const { return m_rows; }
    uint32_t GetColumns() const { return m_columns; }
    uint32_t GetHoleColumn() const { return m_holeColumn; }
    uint32_t GetHoleRow() const { return m_holeRow; }
    float GetTileWidth() const { return m_tileWidth; }
    float GetTileHeight() const { return m_tileHeight; }
    const Tile& GetTile(uint32_t column, uint32_t row) const { return m_tiles[row * m_columns + column]; }
    ButtonObserver* GetClickCatcher() const { return m_clickCatcher.Get(); }

    void OnReset() override;
    void OnPlay() override;
    void OnPause() override;
    void Tick(float elapsed) override { }

private:
    void Exchange(uint32_t column, uint32_t row);
    void SetCatcherEnabled(bool enabled);
    // Takes a half-built board out of the tree.
    void DropTiles();

    BasicArray<Tile> m_tiles;
    RefPointer<ButtonObserver> m_clickCatcher;
    uint32_t m_rows { 0 };
    uint32_t m_columns { 0 };
    uint32_t m_holeColumn { 0 };
    uint32_t m_holeRow { 0 };
    float m_tileWidth { 0 };
    float m_tileHeight { 0 };
};

} // namespace KOLVO
