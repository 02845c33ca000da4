/*
 * Builds a whole title in memory so that games can be tested without a display or files. The world
 * installs its fixed clock and itself as script context, loads the script, then sets up the
 * manager and the screen. Tests act on it through messages, clicks and frames, and read the
 * outcome from what the screen recorded or from expanded references. Controls get plain bodies,
 * and pictures are nothing but a size taken from the file name.
 */
#include "GameTestSupport.h"

#include "codecs/BitmapLoadArgs.h"
#include "core/ObjectFactory.h"
#include "render/BaseControlBody.h"
#include "render/BaseControlManagerUpdater.h"
#include "render/Bitmap.h"
#include "script/ScriptContext.h"

#include <cstdio>

namespace KOLVO::Testing {

namespace {

class SizeOnlyBitmap : public Bitmap {
public:
    SizeOnlyBitmap(float width, float height)
    {
        m_info.width = width;
        m_info.height = height;
        m_info.format = 32;
    }
    BitmapInfo GetInfo() override { return m_info; }
    bool Lock(uint32_t) override { return false; }
    void Unlock() override { }
    void InvalidateUsers() override { }
    BasicArray<PaletteEntry> GetPalette() override { return {}; }
    void SetPalette(const PaletteEntry*, uint32_t, uint32_t) override { }
    int64_t GetPixel(Point) override { return -1; }
    void AddUser(BaseControlBody*) override { }
    void RemoveUser(BaseControlBody*) override { }
    const BitmapInfo& Info() override { return m_info; }

private:
    BitmapInfo m_info;
};

class SizeOnlyBitmapFactory : public ObjectFactoryHelper<Bitmap> {
public:
    Bitmap* CreateInstance(ObjectFactoryArgs* args) override
    {
        auto* load = dynamic_cast<Bitmap::LoadArgs*>(args);
        if (!load)
            return nullptr;
        // The last dash counts, so a name may hold others before it, and the scan stops at the
        // dot. "board-203x150.bmp" gives 203 and 150; a name without both numbers makes no bitmap.
        std::string name = load->path.Text().ToUtf8();
        size_t dash = name.rfind('-');
        unsigned width = 0, height = 0;
        if (dash == std::string::npos || std::sscanf(name.c_str() + dash + 1, "%ux%u", &width, &height) != 2)
            return nullptr;
        return new SizeOnlyBitmap(float(width), float(height));
    }
};

class PlainBodyFactory : public ObjectFactoryHelper<ControlBody> {
public:
    explicit PlainBodyFactory(BaseControlManager* manager)
        : m_manager(manager)
    {
    }
    ControlBody* CreateInstance(ObjectFactoryArgs* args) override
    {
        auto* create = dynamic_cast<ControlBody::CreateArgs*>(args);
        return create ? new BaseControlBody(m_manager, create->control) : nullptr;
    }

private:
    BaseControlManager* m_manager;
};

std::string Number(float value)
{
    char text[32];
    // This format drops trailing zeros, so 50.0 is written as 50 and expected rects can be plain
    // text.
    std::snprintf(text, sizeof text, "%g", double(value));
    return text;
}

} // namespace

bool GameManager::RegisterPlatformFactories()
{
    auto* bodies = new PlainBodyFactory(this);
    bodies->ShareLockOf(this);
    auto* bitmaps = new SizeOnlyBitmapFactory;
    bitmaps->ShareLockOf(this);
    return GetFactory()->Adopt(bodies) && GetFactory()->Adopt(bitmaps);
}

Screen::Screen(Script* script)
    : Messenger(String(u"Screen"), nullptr, script)
{
}

// The base class goes first, and what it handles is not recorded. Anything else is written back as
// text and answered as done, so a message the base does not know still succeeds here.
int Screen::Execute(const Fragment& action, Messenger* sender)
{
    int result = Messenger::Execute(action, sender);
    if (result != kActionNotHandled)
        return result;
    String text;
    WriteFragments(BasicArray<Fragment> { action }, text);
    heard.push_back(text.ToUtf8() + "<" + (sender ? sender->GetName().ToUtf8() : "-"));
    return kActionDone;
}

std::vector<std::string> Screen::Take()
{
    std::vector<std::string> taken;
    taken.swap(heard);
    return taken;
}

GameWorld::GameWorld(const char16_t* scriptText)
{
    SetClock(&clock);
    SetScriptContext(this);
    script = std::make_unique<Script>();
    script->LoadFromText(String(scriptText), true);
    manager = new GameManager;
    manager->Initialize();
    ControlManager::DisplaySettings settings;
    settings.size = { 640, 480 };
    manager->SetDisplaySettings(settings);
    // Away from every control, so that placing them changes no rollover.
    manager->RawMouseMove({ 639, 479 });
    screen = new Screen(script.get());
    screen->Init();
}

// The screen and the manager are let go here, while the clock and the context are still installed;
// left to member destruction, that would come after both were cleared.
GameWorld::~GameWorld()
{
    screen = nullptr;
    manager = nullptr;
    SetScriptContext(nullptr);
    SetClock(nullptr);
}

void GameWorld::Frames(uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i) {
        // The clock moves first, so the tick already sees the new time.
        clock.Advance(10);
        manager->GetUpdater()->Tick();
    }
}

void GameWorld::Click(float x, float y, uint32_t button)
{
    manager->RawMouseMove({ x, y });
    manager->RawMouseButton({ x, y }, button, true, false);
    manager->RawMouseButton({ x, y }, button, false, false);
}

bool GameWorld::Send(Messenger& target, const char16_t* message)
{
    return screen->SendTextTo(String(message), &target);
}

std::string GameWorld::Expand(const char16_t* reference)
{
    BasicArray<Fragment> fragments;
    // A failure gets its own text because an empty string is a valid result, as for a query that
    // is not answered.
    if (!ParseFragments(String(reference), fragments) || !screen->ExpandReferences(fragments))
        return "<failed>";
    String text;
    WriteFragments(fragments, text);
    return text.ToUtf8();
}

bool GameWorld::ResolveFile(const Fragment& reference, Path& out)
{
    // Any text resolves and no file is looked for, which lets the size in a name reach the bitmap
    // factory.
    out = Path(reference.TextString());
    return true;
}

std::string RectString(const Rect& r)
{
    return "(" + Number(r.left) + "," + Number(r.top) + "," + Number(r.right) + "," + Number(r.bottom) + ")";
}

std::string SourceText(ControlBody* body)
{
    return body ? RectString(body->GetSourceRect()) : "<no body>";
}

} // namespace KOLVO::Testing
