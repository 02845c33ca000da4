#pragma once

#include "controls/ButtonControl.h"
#include "controls/MessengerButtonControl.h"
#include "controls/MessengerButtonControlBridge.h"
#include "core/Clock.h"
#include "messenger/ConfigScriptStore.h"
#include "messenger/Messenger.h"
#include "messenger/MessengerContext.h"
#include "render/BaseControlManager.h"
#include "render/ControlBody.h"
#include "script/Script.h"
#include "storage/Config.h"

#include <memory>
#include <string>
#include <vector>

namespace KOLVO::Testing {

using ScriptedButton = MessengerButtonControlBridge<MessengerButtonControl, ButtonControl>;

// A manager without a display: plain bodies, and bitmaps that are only a
// size, read from the file name ("board-203x150.bmp" is 203 x 150).
class GameManager : public BaseControlManager {
public:
    bool RegisterPlatformFactories() override;
};

// The screen a game sits on: the parent of the game and its buttons, which
// records every message it is sent as "Message<Sender", arguments written
// back as script text ("Points(8)<Game").
class Screen : public Messenger {
public:
    Screen(Script* script);
    int Execute(const Fragment& action, Messenger* sender) override;
    // The messages since the last call, then forgets them.
    std::vector<std::string> Take();

    std::vector<std::string> heard;
};

// One title in memory: a script, the stores, a fixed clock, a manager of
// 640 x 480 and the screen. Files resolve to their own names.
class GameWorld : public MessengerContext {
public:
    explicit GameWorld(const char16_t* scriptText);
    ~GameWorld() override;
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    // Makes the scripted object of that section under the screen and
    // places its control on the content layer, in front; null when it
    // cannot be made. A control that does not become live is kept.
    template<class T>
    RefPointer<T> Make(const char16_t* name)
    {
        RefPointer<T> made(new T(String(name), screen.Get(), script.get()));
        if (!made->Init())
            return nullptr;
        made->Attach(manager->GetContentLayer(), nullptr);
        return made->GetBody() ? made : nullptr;
    }

    // Advances the clock by 10 ms per frame and ticks the manager's clock.
    void Frames(uint32_t count);
    // Game time in whole frames: the milliseconds rounded up to frames.
    void Milliseconds(uint32_t ms) { Frames((ms + 9) / 10); }
    // A left press and release at a window point, as the window sends them.
    void Click(float x, float y, uint32_t button = 0);
    // Sends a message to an object as the screen does.
    bool Send(Messenger& target, const char16_t* message);
    // A reference expanded at the screen, written back as text.
    std::string Expand(const char16_t* reference);

    bool ResolveFile(const Fragment& reference, Path& out) override;
    Script* GetScript(const Fragment& reference) override { return nullptr; }
    ScriptStore* GetVarStore() override { return &vars; }
    ScriptStore* GetUserStore() override { return &user; }
    ScriptStore* GetSharedStore() override { return &shared; }
    void Quit(bool) override { }
    Updater* GetUpdater() override { return nullptr; }

    FixedClock clock { 1000 };
    Config varConfig, userConfig, sharedConfig;
    ConfigScriptStore vars { &varConfig }, user { &userConfig }, shared { &sharedConfig };
    std::unique_ptr<Script> script;
    RefPointer<GameManager> manager;
    RefPointer<Screen> screen;
};

// The body's source rect, as "(l,t,r,b)".
std::string SourceText(ControlBody* body);
std::string RectString(const Rect& r);

} // namespace KOLVO::Testing
