/*
 * Checks how input scripts are parsed into events and how a running manager replays them. The
 * parse tests turn the events back into text, so a whole list compares as one string. The replay
 * tests write a script to a temporary folder and put its path in the run settings before they make
 * the manager. They then step the frames by hand, and each step runs the frame hook and empties
 * the SDL queue, so what the observer logs belongs to that frame.
 */
#include "render/SDLInputReplay.h"
#include "SoftwareTestSupport.h"
#include "app/PlayerSwitches.h"
#include "app/RunSettings.h"
#include "app/SDLEventDispatch.h"
#include "render/KeyboardObserver.h"
#include "render/PlatformWindow.h"
#include "support/TestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

using namespace KOLVO;
using namespace KOLVO::Testing;

namespace {

using Event = SDLInputReplay::Event;

std::string Describe(const std::vector<Event>& events)
{
    // Indexed by the event's kind, so the order here must match the values of the enum.
    const char* kinds[] = { "move", "down", "up", "key", "char", "close" };
    std::string text;
    for (const Event& e : events) {
        text += std::to_string(e.frame) + " " + kinds[e.kind];
        // Relies on move, down and up being the kinds up to kUp. The cast cuts toward zero, so
        // 2.5,3.5 prints as 2,3.
        if (e.kind <= Event::kUp)
            text += " " + std::to_string(int(e.x)) + "," + std::to_string(int(e.y));
        // A key with neither modifiers nor a scancode falls through to its bare number, as in "7
        // key 57". With the scancode flag the value is printed as SDL's name for it. The prefixes
        // have a fixed order, so "shift+ctrl+30" comes back as "ctrl+shift+30".
        if (e.kind == Event::kKey && (e.modifiers || e.scancode))
            text += std::string(" ") + (e.modifiers & SDLInputReplay::kCtrl ? "ctrl+" : "")
                + (e.modifiers & SDLInputReplay::kAlt ? "alt+" : "")
                + (e.modifiers & SDLInputReplay::kShift ? "shift+" : "")
                + (e.scancode ? SDL_GetScancodeName(SDL_Scancode(e.value)) : std::to_string(e.value).c_str());
        else if (e.kind != Event::kMove && e.kind != Event::kClose)
            text += " " + std::to_string(e.value);
        text += ";";
    }
    return text;
}

} // namespace

TEST(SDLInputReplay, LinesBecomeEventsInFrameOrder)
{
    struct Case {
        const char* text;
        const char* events;
    };
    const Case cases[] = {
        { "5 move 10 20\n", "5 move 10,20;" }, { "1 down 3 4\n1 up 3 4 2\n", "1 down 3,4 0;1 up 3,4 2;" },
        { "7 key 57\r\n2 char a\n", "2 char 97;7 key 57;" }, // sorted, Windows line ends
        { "3 char 233\n3 char \xC3\xA9\n", "3 char 233;3 char 233;" }, // a code or a character
        { "# a comment\n\n  9   close  \n", "9 close;" },
        { "4 move -5 -6\n4 move 2.5 3.5\n", "4 move -5,-6;4 move 2,3;" }, // the same frame keeps its order
        { "1 key ctrl+U\n2 key Ctrl+Alt+plus\n3 key alt+enter\n4 key shift+ctrl+30\n",
            "1 key ctrl+U;2 key ctrl+alt+Keypad +;3 key alt+Return;4 key ctrl+shift+30;" }, // modifiers and names
    };
    for (const Case& c : cases) {
        std::vector<Event> events;
        String problem;
        EXPECT_TRUE(SDLInputReplay::Parse(c.text, events, problem)) << c.text << problem.ToUtf8();
        EXPECT_EQ(Describe(events), c.events) << c.text;
    }
}

TEST(SDLInputReplay, BadLinesAreNamedByNumber)
{
    const char* lines[] = {
        "move 1 2", // no frame
        "-1 move 1 2",
        "x move 1 2",
        "1 move 1",
        "1 move 1 2 0", // a move has no button
        "1 down 1 2 3",
        "1 down 1 2 1.5",
        "1 move inf 2",
        "1 move nan 2",
        "1 move 1e30 2",
        "1 key 0",
        "1 key 256",
        "1 key",
        "1 key ctrl+",
        "1 key meta+u",
        "1 key ctrl+bogus",
        "1 key uu",
        "1 char",
        "1 char ab",
        "1 char 65536",
        "1 close now",
        "1 jump",
    };
    for (const char* line : lines) {
        std::vector<Event> events;
        String problem;
        // A good line goes first, so the number 2 in the message shows that lines are counted from
        // 1 and that the bad one is quoted unchanged.
        EXPECT_FALSE(SDLInputReplay::Parse(std::string("0 move 1 1\n") + line + "\n", events, problem)) << line;
        EXPECT_EQ(problem.ToUtf8(), std::string("bad input line 2: ") + line);
    }
}

namespace {

// What the title's keyboard observers are told.
struct KeyLog : KeyboardObserver {
    // Keys and characters share one list, so their order relative to each other can be checked.
    std::vector<std::string> log;
    void KeyDown(uint32_t key, bool) override { log.push_back("down" + std::to_string(key)); }
    void KeyUp(uint32_t key) override { log.push_back("up" + std::to_string(key)); }
    void Character(uint32_t code, bool) override { log.push_back("char" + std::to_string(code)); }
};

class SDLInputReplayRun : public SoftwareTest {
protected:
    // The queue is emptied after the hook, so whatever the hook put there is dispatched before the
    // caller's next check.
    void Frame(uint64_t frame)
    {
        RunSDLFrameHook(frame);
        SDL_Event event;
        while (SDL_PollEvent(&event))
            DispatchSDLEvent(event);
    }
    // A member, so it outlives the managers made inside the test bodies.
    TempFolder m_folder;
};

} // namespace

// The manager starts the replay of the run's input file; each frame's events
// take the path of real input, in the title's pixels whatever the scale.
TEST_F(SDLInputReplayRun, EventsArriveAtTheirFrames)
{
    WriteFile(m_folder / "input.txt", "2 move 30 20\n4 key 30\n4 char q\n");
    RunSettings::Current().inputFile = m_folder / "input.txt";
    // A position taken as window pixels would be divided by 3 and arrive near 10,6 instead of
    // 30,20.
    RunSettings::Current().scale = 3;
    auto manager = Make(64, 48);
    ASSERT_TRUE(manager);
    KeyLog observer;
    std::vector<std::string>& keys = observer.log;
    manager->AddKeyboardObserver(&observer, true);
    // Make has already moved the mouse, so the starting position is read, not assumed.
    Point before = manager->GetMousePosition();
    Frame(0);
    Frame(1);
    EXPECT_EQ(manager->GetMousePosition(), before);
    Frame(2);
    EXPECT_EQ(manager->GetMousePosition(), (Point { 30, 20 }));
    Frame(3);
    EXPECT_TRUE(keys.empty());
    Frame(4);
    // One key line gives both the press and the release within its frame, and q arrives as its
    // code, 113.
    EXPECT_EQ(keys, (std::vector<std::string> { "down30", "up30", "char113" }));
    // The observer is destroyed before the manager, which was declared earlier, so it has to be
    // taken off while both exist.
    manager->RemoveKeyboardObserver(&observer);
}

// Ctrl and Alt are held around a key as a hand holds them; the player's own
// combinations stop at the player, every other one reaches the title.
TEST_F(SDLInputReplayRun, ModifiersAreHeldAndThePlayersKeysStayWithIt)
{
    // Each of the player's combinations comes twice, so mute and pause are off again at the end.
    // The switches are a shared instance that other tests use too.
    WriteFile(m_folder / "input.txt", "1 key ctrl+u\n2 key ctrl+30\n3 key ctrl+p\n4 key ctrl+p\n5 key ctrl+u\n");
    RunSettings::Current().inputFile = m_folder / "input.txt";
    auto manager = Make(64, 48);
    ASSERT_TRUE(manager);
    KeyLog observer;
    std::vector<std::string>& keys = observer.log;
    manager->AddKeyboardObserver(&observer, true);
    PlayerSwitches& switches = PlayerSwitches::Instance();
    Frame(0);
    Frame(1);
    EXPECT_TRUE(switches.Muted());
    auto caption = [&] { return std::string(SDL_GetWindowTitle(manager->Window()->GetHandle())); };
    EXPECT_NE(caption().find("(muted)"), std::string::npos) << caption();
    // 29 is the code of Ctrl itself, whose press and release still reach the title around the key
    // that was kept.
    EXPECT_EQ(keys, (std::vector<std::string> { "down29", "up29" })) << "U stays with the player";
    keys.clear();
    Frame(2);
    EXPECT_EQ(keys, (std::vector<std::string> { "down29", "down30", "up30", "up29" }));
    Frame(3);
    EXPECT_TRUE(switches.Paused());
    // The paused mark stands first although the mute came earlier.
    EXPECT_NE(caption().find("(paused) (muted)"), std::string::npos) << caption();
    Frame(4);
    EXPECT_FALSE(switches.Paused());
    Frame(5);
    EXPECT_FALSE(switches.Muted());
    EXPECT_EQ(caption().find('('), std::string::npos) << caption();
    manager->RemoveKeyboardObserver(&observer);
}

// Make gives no manager in either case: the first file does not exist, and the only line of the
// second lacks its y.
TEST_F(SDLInputReplayRun, AnUnreadableOrBadFileStopsTheDisplay)
{
    RunSettings::Current().inputFile = m_folder / "missing.txt";
    EXPECT_FALSE(Make(64, 48));
    WriteFile(m_folder / "bad.txt", "1 move 1\n");
    RunSettings::Current().inputFile = m_folder / "bad.txt";
    EXPECT_FALSE(Make(64, 48));
}
