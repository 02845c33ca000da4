/*
 * Tests a sliding picture puzzle: a bitmap is cut into tiles, one cell is the hole, and a tile
 * beside it slides in when clicked. Each test builds its own world from a few script keys, then
 * plays through messages and through clicks at window points. Clicks are taken by a catcher
 * control over the board, which is usable only while the game plays an unsolved board. Results are
 * read as the order of the tiles, the place of their controls and the messages the screen heard.
 */
#include "GameTestSupport.h"
#include "controls/MessengerControlBridge.h"
#include "games/MessengerScrambleGameControl.h"
#include "games/ScrambleGameControl.h"

#include <gtest/gtest.h>

using namespace KOLVO;
using namespace KOLVO::Testing;

namespace {

using Log = std::vector<std::string>;
using ScriptedScramble = MessengerControlBridge<MessengerScrambleGameControl, ScrambleGameControl>;

std::string Board(const std::string& keys)
{
    return "[Board]\nClass = ScrambleGame\nPosition = 20, 30\n" + keys;
}

struct Puzzle {
    explicit Puzzle(const std::string& keys)
        : text(String(Board(keys).c_str()))
        , world(text.Text())
        , game(world.Make<ScriptedScramble>(u"Board"))
    {
    }
    ScrambleGameControl& Game() { return *game; }
    MessengerScrambleGameControl& Messenger() { return *game; }
    bool IsLive() { return game && game->GetBody()->IsLive(); }
    // A click in the middle of a cell, in window coordinates.
    void ClickCell(uint32_t column, uint32_t row, uint32_t button = 0)
    {
        // The 20 and 30 repeat the position in the board's script and must change with it. With
        // tiles of 50 x 50, cell (1, 0) is clicked at 20 + 75 = 95 and 30 + 25 = 55.
        world.Click(20 + (float(column) + 0.5f) * Game().GetTileWidth(),
            30 + (float(row) + 0.5f) * Game().GetTileHeight(), button);
    }
    bool CatcherEnabled() { return Game().GetClickCatcher()->GetBody()->IsUsable(); }
    // Each cell's tile control stands at the cell's place.
    bool TilesAtTheirCells()
    {
        for (uint32_t r = 0; r < Game().GetRows(); ++r)
            for (uint32_t c = 0; c < Game().GetColumns(); ++c) {
                Point at = Game().GetTile(c, r).control->GetBody()->GetPosition();
                if (at.x != float(c) * Game().GetTileWidth() || at.y != float(r) * Game().GetTileHeight())
                    return false;
            }
        return true;
    }
    std::string Arrangement()
    {
        std::string out;
        for (uint32_t r = 0; r < Game().GetRows(); ++r)
            for (uint32_t c = 0; c < Game().GetColumns(); ++c) {
                const auto& tile = Game().GetTile(c, r);
                // A cell is written as the index of its tile's home, counted row by row, so a
                // solved two by two board reads "0 1 2 3 ". The hole counts as a tile here.
                out += std::to_string(tile.homeRow * int32_t(Game().GetColumns()) + tile.homeColumn) + " ";
            }
        return out;
    }

    String text;
    GameWorld world;
    RefPointer<ScriptedScramble> game;
};

TEST(ScrambleGame, CutsThePictureIntoWholePixelTiles)
{
    Puzzle puzzle("Bitmap = board-203x150.bmp\nhx = 3\nhy = 1\n");
    ASSERT_TRUE(puzzle.IsLive());
    ScrambleGameControl& game = puzzle.Game();
    // Without row and column keys the board is four by four: 203 / 4 floors to 50 and 150 / 4 to
    // 37. The 3 and 2 pixels left over are dropped, so the board shrinks to 200 x 148.
    EXPECT_EQ(game.GetTileWidth(), 50.0f);
    EXPECT_EQ(game.GetTileHeight(), 37.0f);
    ControlBody* body = game.GetBody();
    EXPECT_EQ(body->GetSize(), (Size { 200, 148 }));
    // The game shows only its tiles.
    RefPointer<Bitmap> picture;
    Rect source;
    body->GetBitmap(picture, source);
    EXPECT_FALSE(picture);
    EXPECT_TRUE(body->IsTransparent());
    struct Case {
        uint32_t column, row;
        const char* bounds;
        const char* source;
    };
    for (Case c : { Case { 0, 0, "(0,0,50,37)", "(0,0,50,37)" }, Case { 1, 2, "(50,74,100,111)", "(50,74,100,111)" },
             Case { 3, 3, "(150,111,200,148)", "(150,111,200,148)" } }) {
        ControlBody* tile = game.GetTile(c.column, c.row).control->GetBody();
        EXPECT_EQ(RectString(tile->GetBounds()), c.bounds) << c.column << "," << c.row;
        EXPECT_EQ(SourceText(tile), c.source) << c.column << "," << c.row;
        EXPECT_TRUE(tile->IsLive());
    }
    // The hole keeps its rect but no picture.
    ControlBody* hole = game.GetTile(3, 1).control->GetBody();
    hole->GetBitmap(picture, source);
    EXPECT_FALSE(picture);
    EXPECT_EQ(RectString(source), "(150,37,200,74)");
    EXPECT_TRUE(hole->IsTransparent());
    // The click catcher covers the board as the picture was, and waits.
    ControlBody* catcher = game.GetClickCatcher()->GetBody();
    EXPECT_EQ(RectString(catcher->GetBounds()), "(0,0,203,150)");
    EXPECT_FALSE(puzzle.CatcherEnabled());
    EXPECT_TRUE(game.IsSolved());
}

TEST(ScrambleGame, TilesComeFromTheSourceRectOfThePicture)
{
    Puzzle puzzle("Bitmap = photo-300x300.bmp, Rect(10, 20, 111, 121)\nRows = 2\nColumns = 3\n");
    ASSERT_TRUE(puzzle.IsLive());
    EXPECT_EQ(puzzle.Game().GetTileWidth(), 33.0f);
    EXPECT_EQ(puzzle.Game().GetTileHeight(), 50.0f);
    // The source rect is 101 x 101, which gives tiles of 33 x 50. Column 2, row 1 then starts at
    // 10 + 66 = 76 and 20 + 50 = 70 in the picture.
    EXPECT_EQ(SourceText(puzzle.Game().GetTile(2, 1).control->GetBody()), "(76,70,109,120)");
    EXPECT_EQ(puzzle.Game().GetBody()->GetSize(), (Size { 99, 100 }));
}

TEST(ScrambleGame, ABoardBeyondItsLimitsDoesNotBecomeLive)
{
    // Two rows and two columns are the least, and the hole is counted from 0, so column 3 lies
    // outside three columns and row 2 outside two rows.
    for (const char* keys : { "Rows = 1\n", "Columns = 1\n", "Columns = 3\nhx = 3\n", "Rows = 2\nhy = 2\n" }) {
        Puzzle puzzle(std::string("Bitmap = board-200x200.bmp\n") + keys);
        ASSERT_TRUE(puzzle.game) << keys;
        EXPECT_FALSE(puzzle.IsLive()) << keys;
        EXPECT_FALSE(puzzle.Game().HasBoard()) << keys;
    }
    Puzzle smallest("Bitmap = board-200x200.bmp\nRows = 2\nColumns = 2\nhx = 1\nhy = 1\n");
    EXPECT_TRUE(smallest.IsLive());
}

TEST(ScrambleGame, ResetShufflesTheSameWayForTheSameClock)
{
    std::string keys = "Bitmap = board-203x150.bmp\n";
    Puzzle first(keys), second(keys);
    for (Puzzle* puzzle : { &first, &second }) {
        puzzle->world.Send(puzzle->Messenger(), u"Reset");
        EXPECT_FALSE(puzzle->Game().IsSolved());
        EXPECT_TRUE(puzzle->TilesAtTheirCells());
        EXPECT_EQ(puzzle->world.screen->Take(), Log { "Reset<Board" });
    }
    EXPECT_EQ(first.Arrangement(), second.Arrangement());
    // Another moment gives another shuffle, never the solved one.
    std::string seen = first.Arrangement();
    for (int i = 0; i < 20; ++i) {
        first.world.Frames(1);
        first.world.Send(first.Messenger(), u"Reset");
        ASSERT_FALSE(first.Game().IsSolved());
        if (first.Arrangement() != seen)
            break;
        // Reached only when a reset gave the first board again, so it fails on the twentieth
        // repeat in a row.
        EXPECT_LT(i, 19) << "every reset gave the same board";
    }
}

TEST(ScrambleGame, OnlyATileBesideTheHoleSlides)
{
    Puzzle puzzle("Bitmap = board-200x200.bmp\nRows = 3\nColumns = 3\nhx = 1\nhy = 1\n");
    ScrambleGameControl& game = puzzle.Game();
    // One move off solved, so that "Play" opens the board.
    ASSERT_TRUE(game.Move(1, 0));
    puzzle.world.Send(puzzle.Messenger(), u"Play");
    ASSERT_TRUE(puzzle.CatcherEnabled());
    // The hole started at (1, 1) and the move took it to (1, 0); the cells tried below are chosen
    // around that.
    std::string before = puzzle.Arrangement();
    struct Case {
        uint32_t column, row, button;
    };
    // A diagonal neighbour, a far tile, the hole itself, and a right press.
    for (Case c : { Case { 0, 1, 0 }, Case { 1, 2, 0 }, Case { 1, 0, 0 }, Case { 1, 1, 1 } }) {
        // The last case is the tile just moved, which lies beside the hole, so there only the
        // button can be what stops it.
        puzzle.ClickCell(c.column, c.row, c.button);
        EXPECT_EQ(puzzle.Arrangement(), before) << c.column << "," << c.row;
    }
    // The tile beside the hole slides in; its control moves with it.
    puzzle.ClickCell(0, 0);
    EXPECT_EQ(game.GetHoleColumn(), 0u);
    EXPECT_EQ(game.GetHoleRow(), 0u);
    EXPECT_EQ(game.GetTile(1, 0).homeColumn, 0);
    EXPECT_TRUE(puzzle.TilesAtTheirCells());
    EXPECT_EQ(puzzle.world.screen->Take(), Log { "Play<Board" });
}

TEST(ScrambleGame, SolvingWinsOnceAndClosesTheBoardUntilReset)
{
    Puzzle puzzle("Bitmap = board-100x100.bmp\nRows = 2\nColumns = 2\n");
    ScrambleGameControl& game = puzzle.Game();
    puzzle.world.Send(puzzle.Messenger(), u"Play");
    EXPECT_FALSE(puzzle.CatcherEnabled()) << "a solved board stays closed";
    // The shuffle alone opens nothing; the next start does.
    puzzle.world.Send(puzzle.Messenger(), u"Reset");
    EXPECT_FALSE(puzzle.CatcherEnabled());
    // The game is still playing after the reset, and a Play in that state changes nothing, so it
    // has to pause first to make a real start.
    puzzle.world.Send(puzzle.Messenger(), u"Pause");
    puzzle.world.Send(puzzle.Messenger(), u"Play");
    puzzle.world.screen->Take();
    ASSERT_TRUE(puzzle.CatcherEnabled());
    // On two by two the hole only ever circles; going one way round solves.
    const uint32_t next[4][2] = { { 1, 0 }, { 1, 1 }, { 0, 0 }, { 0, 1 } };
    int clicks = 0;
    // One way round passes through all 12 boards that sliding can reach and then returns to the
    // first, so a shuffled one is solved within 11 clicks. The bound ends the loop if the game
    // never finishes.
    while (!game.IsFinished() && clicks < 12) {
        // The table is indexed by the hole's cell, row by row, and gives the cell to click as
        // column, row: the hole goes from 0 to 1, 3, 2 and back to 0.
        uint32_t at = game.GetHoleRow() * 2 + game.GetHoleColumn();
        puzzle.ClickCell(next[at][0], next[at][1]);
        ++clicks;
    }
    EXPECT_TRUE(game.IsSolved());
    EXPECT_EQ(puzzle.world.screen->Take(), Log { "Won<Board" });
    EXPECT_FALSE(puzzle.CatcherEnabled());
    EXPECT_EQ(puzzle.world.Expand(u"%Board(Playing, Finished, Points)"), "0,1,0");
    // The game accepts a new start after its end, as the last check shows, but a solved board
    // stays shut.
    puzzle.world.Send(puzzle.Messenger(), u"Play");
    EXPECT_FALSE(puzzle.CatcherEnabled());
    puzzle.ClickCell(1, 0);
    puzzle.ClickCell(0, 1);
    EXPECT_TRUE(game.IsSolved());
    EXPECT_EQ(puzzle.world.screen->Take(), Log { "Play<Board" });
}

TEST(ScrambleGame, PauseClosesTheBoardAndPlayOpensIt)
{
    Puzzle puzzle("Bitmap = board-100x100.bmp\nRows = 2\nColumns = 2\n");
    puzzle.world.Send(puzzle.Messenger(), u"Reset");
    puzzle.world.Send(puzzle.Messenger(), u"Play");
    EXPECT_TRUE(puzzle.CatcherEnabled());
    puzzle.world.Send(puzzle.Messenger(), u"Pause");
    EXPECT_FALSE(puzzle.CatcherEnabled());
    std::string before = puzzle.Arrangement();
    // All four cells are tried, so both neighbours of the hole are among them wherever the shuffle
    // left it.
    for (uint32_t cell = 0; cell < 4; ++cell)
        puzzle.ClickCell(cell % 2, cell / 2);
    EXPECT_EQ(puzzle.Arrangement(), before);
    puzzle.world.Send(puzzle.Messenger(), u"Play");
    EXPECT_TRUE(puzzle.CatcherEnabled());
}

TEST(ScrambleGame, BecomingLiveAgainKeepsTheBoardAndHidesThePicture)
{
    Puzzle puzzle("Bitmap = board-100x100.bmp\nRows = 2\nColumns = 2\n");
    puzzle.world.Send(puzzle.Messenger(), u"Reset");
    std::string shuffled = puzzle.Arrangement();
    ASSERT_TRUE(puzzle.world.Send(puzzle.Messenger(), u"Active(false)"));
    ASSERT_TRUE(puzzle.world.Send(puzzle.Messenger(), u"Active(true)"));
    ASSERT_TRUE(puzzle.IsLive());
    EXPECT_EQ(puzzle.Arrangement(), shuffled);
    RefPointer<Bitmap> picture;
    Rect source;
    // The script names a bitmap, and becoming live again must not put it back behind the tiles.
    puzzle.Game().GetBody()->GetBitmap(picture, source);
    EXPECT_FALSE(picture);
    size_t children = 0;
    for (ControlBody* child = puzzle.Game().GetBody()->GetFirstChild(); child; child = child->GetNextSibling())
        ++children;
    // The hole has a control too, so two by two makes four; tiles built a second time would raise
    // the count.
    EXPECT_EQ(children, 5u) << "four tiles and the click catcher";
}

} // namespace
