/*
 * Supplies the world in which the control tests run without a display: factories that make test
 * bodies, bitmaps, masks and managers, the script classes, and the fixture. SetUp empties World,
 * registers the services and makes the root probe; MakeViewport then parses a script and creates
 * the viewport below that root. The factories look up files in World and log there what was asked
 * of them, so a test sets up World first and reads it afterwards. Send, Frame and the mouse
 * helpers then drive the finished viewport through the same parser and dispatch calls that the
 * controls use.
 */
#include "ControlsTestSupport.h"

#include "codecs/BitmapLoadArgs.h"
#include "controls/BitmapSelectionMask.h"
#include "controls/ControlClasses.h"
#include "controls/FontCache.h"
#include "controls/MessengerBlinkingButtonAugmentation.h"
#include "controls/MessengerDravikCursor.h"
#include "controls/MessengerHideOnEscAugmentation.h"
#include "controls/MessengerNoClickThroughAugmentation.h"
#include "controls/MessengerPlacementAugmentation.h"
#include "controls/MessengerTextScrollAugmentation.h"
#include "messenger/MessengerFactory.h"
#include "messenger/MessengerFactoryHelpers.h"
#include "render/Font.h"
#include "render/FreeTypeFontFactory.h"
#include "states/MessengerRecursiveState.h"
#include "states/NavigationState.h"
#include "states/NavigationStateGraph.h"
#include "support/TestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace KOLVO::Testing {

namespace {

class TestBodyFactory : public ObjectFactoryHelper<ControlBody> {
public:
    explicit TestBodyFactory(BaseControlManager* manager)
        : m_manager(manager)
    {
    }
    ControlBody* CreateInstance(ObjectFactoryArgs* args) override
    {
        // Arguments of another kind, or none at all, give a null cast and so no body.
        auto* create = dynamic_cast<ControlBody::CreateArgs*>(args);
        return create ? new TestBody(m_manager, create->control) : nullptr;
    }

private:
    BaseControlManager* m_manager;
};

class TestBitmapFactory : public ObjectFactoryHelper<Bitmap> {
public:
    Bitmap* CreateInstance(ObjectFactoryArgs* args) override
    {
        auto* load = dynamic_cast<Bitmap::LoadArgs*>(args);
        if (!load)
            return nullptr;
        std::string name = load->path.Text().ToUtf8();
        auto found = World().bitmaps.find(name);
        if (found == World().bitmaps.end())
            return nullptr;
        // Logged after the lookup, so a name that World does not know leaves no entry; each
        // successful load adds one, repeats included.
        World().loads.push_back(name);
        return new TestBitmap(found->second.width, found->second.height, load->flags, name);
    }
};

class TestManagerFactory : public ObjectFactoryHelper<ControlManager> {
public:
    ControlManager* CreateInstance(ObjectFactoryArgs* args) override
    {
        auto* create = dynamic_cast<ControlManager::CreateArgs*>(args);
        if (!create)
            return nullptr;
        // The depth is noted before the refusal is looked up, so a test can follow the whole
        // sequence of attempts, failed ones too.
        World().depthsAsked.push_back(create->settings.depth);
        if (World().depthsRefused.count(create->settings.depth))
            return nullptr;
        auto* manager = new TestManager;
        if (!manager->Initialize() || !manager->SetDisplaySettings(create->settings)) {
            // Nobody holds the half-made manager yet, so a local reference takes it and releases
            // it on the way out.
            RefPointer<Object> discard(static_cast<BaseControlManager*>(manager));
            return nullptr;
        }
        return manager;
    }
};

class TestMaskFactory : public ObjectFactoryHelper<BitmapMask> {
public:
    BitmapMask* CreateInstance(ObjectFactoryArgs* args) override
    {
        auto* load = dynamic_cast<BitmapMask::LoadArgs*>(args);
        if (!load)
            return nullptr;
        auto found = World().masks.find(load->path.Text().ToUtf8());
        if (found == World().masks.end())
            return nullptr;
        // The rows are turned into the bytes of a real file, so masks in tests pass through
        // BitmapMask's own loader and its decoding.
        std::vector<uint8_t> bytes = EncodeMask(found->second);
        auto* mask = new BitmapMask;
        if (!mask->LoadBytes(bytes.data(), bytes.size())) {
            RefPointer<BitmapMask> discard(mask);
            return nullptr;
        }
        return mask;
    }
};

template<class T>
void AddClass(MessengerFactory& factory, const char16_t* name)
{
    // A name that is already registered is left as it is, which lets every SetUp run the whole
    // list again.
    if (!factory.FindClass(String(name)))
        AdoptScriptClass<MessengerFactoryHelper<T>>(factory, String(name));
}

// Writes a fontconfig setup with fixed font folders and its own cache, and names it in the
// environment, so that text measures do not depend on the machine's own settings. Fontconfig reads
// the variable when it starts up, so this must run before the first font is looked for. If the
// folder can't be made, the variable stays as it was.
void UseTestFonts()
{
    std::string folder = BinaryPath("tests/controls/fontconfig");
    std::string conf = folder + "/fonts.conf";
    std::string text = "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
                       "  <dir>/usr/share/fonts/truetype/dejavu</dir>\n"
                       "  <dir>/usr/share/fonts/truetype/liberation</dir>\n"
                       "  <cachedir>"
        + folder
        + "/cache</cachedir>\n"
          "  <include ignore_missing=\"yes\">/etc/fonts/conf.d/30-metric-aliases.conf</include>\n"
          "  <alias><family>sans-serif</family><prefer><family>DejaVu Sans</family></prefer></alias>\n"
          "</fontconfig>\n";
    std::string mkdir = "mkdir -p '" + folder + "'";
    if (std::system(mkdir.c_str()) != 0)
        return;
    // Tests run in parallel processes: each writes its own copy and renames
    // it over the shared one, so no reader sees half a file.
    std::string own = conf + "." + std::to_string(getpid());
    WriteFile(own, text);
    std::rename(own.c_str(), conf.c_str());
    setenv("FONTCONFIG_FILE", conf.c_str(), 1);
}

// Low byte first, as BMP headers want it: 1078, which is 0x436, goes out as 36 04 00 00.
void Put32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

} // namespace

std::vector<uint8_t> EncodeMask(const std::vector<std::string>& rows)
{
    // The width comes from the first row alone, so the rows must be equally long. No rows give a 0
    // by 0 image.
    uint32_t width = rows.empty() ? 0 : uint32_t(rows[0].size());
    auto height = uint32_t(rows.size());
    std::vector<uint8_t> data;
    // A BMP with a positive height stores its bottom row first. Testing before the decrement lets
    // the unsigned index reach 0 and stop without wrapping round.
    for (size_t row = rows.size(); row-- > 0;) {
        for (char c : rows[row]) {
            // Each pixel becomes a run of length one, which is simple and still valid: the row
            // "01" gives 1 0, 1 1 and then the end-of-line pair 0 0.
            data.push_back(1);
            data.push_back(uint8_t(c - '0'));
        }
        data.push_back(0);
        data.push_back(0);
    }
    // The pair 0 1 marks the end of the bitmap.
    data.push_back(0);
    data.push_back(1);
    // File header, info header and 256 palette entries of four bytes come first, so the pixels
    // start at 14 + 40 + 1024 = 1078.
    uint32_t offset = 14 + 40 + 256 * 4;
    std::vector<uint8_t> out { 'B', 'M' };
    // The file size: for the single row "01" the data takes 4 + 2 + 2 = 8 bytes, which makes 1086
    // in all.
    Put32(out, offset + uint32_t(data.size()));
    Put32(out, 0);
    Put32(out, offset);
    Put32(out, 40);
    Put32(out, width);
    Put32(out, height);
    // Two 16-bit fields, low byte first: one plane and eight bits per pixel.
    out.push_back(1);
    out.push_back(0);
    out.push_back(8);
    out.push_back(0);
    // Compression 1 is the 8-bit run-length form, which must agree with the pairs written above.
    Put32(out, 1);
    Put32(out, uint32_t(data.size()));
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 256);
    Put32(out, 0);
    // Fills the palette with zeros up to the offset promised in the header; the mask values are
    // the indices, not the colours behind them.
    out.resize(offset, 0);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

Size TestBody::TextExtent()
{
    String text = GetText();
    if (Font* font = FontShown()) {
        Size size;
        font->Measure(size, text, GetSize().width, 0, -1);
        return size;
    }
    // Without a font the text is not wrapped, whatever the body's width. "ab\ncde" has two lines
    // and a longest run of three, so it gives 30 by 40; an empty text gives 0 by 0, and a newline
    // at the end still adds a line.
    float lines = text.IsEmpty() ? 0 : 1;
    float longest = 0, current = 0;
    for (char16_t c : std::u16string_view(text.View())) {
        if (c == u'\n') {
            ++lines;
            current = 0;
            continue;
        }
        current += 10;
        longest = std::max(longest, current);
    }
    return { longest, lines * 20 };
}

TestBitmap::TestBitmap(float width, float height, uint32_t flags, std::string name)
    : name(std::move(name))
{
    m_info.width = width;
    m_info.height = height;
    m_info.flags = flags;
    m_info.format = 32;
}

TestWorld& World()
{
    // One object per process, shared by the factories and the tests; SetUp replaces its contents
    // so that nothing carries over between tests.
    static TestWorld world;
    return world;
}

bool TestManager::RegisterPlatformFactories()
{
    // Bodies and bitmaps take over the manager's lock before they are adopted, so they are never
    // reachable through the factory with a lock of their own.
    auto* bodies = new TestBodyFactory(this);
    bodies->ShareLockOf(this);
    auto* bitmaps = new TestBitmapFactory;
    bitmaps->ShareLockOf(this);
    auto* fonts = new FreeTypeFontFactory(this);
    return GetFactory()->Adopt(bodies) && GetFactory()->Adopt(bitmaps) && GetFactory()->Adopt(fonts);
}

void RegisterControlsTestServices()
{
    // Once per process, and again after a test cleared the registry.
    RefPointer<ObjectFactory> root = GetObjectFactory();
    // ControlManager stands for both factories here: they are adopted together, so finding one
    // means that the other is there as well.
    if (!root->CanCreate(typeid(ControlManager))) {
        // The static runs its initialiser once, even when a cleared registry brings control back
        // here, and it runs before a manager can create its font factory.
        static bool fonts = (UseTestFonts(), true);
        (void)fonts;
        root->Adopt(new TestManagerFactory);
        root->Adopt(new TestMaskFactory);
    }
    // These checks need a function that returns void, and a failure leaves this function alone,
    // not its caller.
    ASSERT_TRUE(RegisterMessengerFactory());
    MessengerFactory* factory = FindMessengerFactory();
    ASSERT_NE(factory, nullptr);
    AddClass<MessengerViewport>(*factory, u"Viewport");
    AddClass<FontCache>(*factory, u"FontCache");
    AddClass<ScriptedControl>(*factory, u"Control");
    AddClass<ScriptedButtonControl>(*factory, u"ButtonControl");
    AddClass<ScriptedCheckboxControl>(*factory, u"CheckboxControl");
    AddClass<ScriptedTimerControl>(*factory, u"TimerControl");
    AddClass<ScriptedLaunchWebBrowserControl>(*factory, u"LaunchWebBrowserControl");
    AddClass<MessengerDravikCursor>(*factory, u"DravikCursor");
    AddClass<ScriptedOnMessageControl>(*factory, u"OnMessageControl");
    AddClass<MessengerBlinkingButtonAugmentation>(*factory, u"BlinkingButtonAugmentation");
    AddClass<MessengerTextScrollAugmentation>(*factory, u"TextScrollAugmentation");
    AddClass<MessengerNoClickThroughAugmentation>(*factory, u"NoClickThroughAugmentation");
    AddClass<MessengerPlacementAugmentation>(*factory, u"PlacementAugmentation");
    AddClass<MessengerHideOnEscAugmentation>(*factory, u"HideOnEscAugmentation");
    AddClass<Probe>(*factory, u"Probe");
    // The graph is registered along with the state, so one lookup covers both names.
    if (!factory->FindClass(String(u"NavigationState"))) {
        AdoptScriptClass<MessengerStateGraphFactoryHelper<NavigationStateGraph>>(
            *factory, String(u"NavigationStateGraph"));
        AdoptScriptClass<MessengerStateFactoryHelper<NavigationState>>(*factory, String(u"NavigationState"));
    }
}

// The text ends inside [Pointer], so whatever is appended must open a section of its own, as the
// tests do with [Viewport].
const char16_t* const kScriptHeader = u"[App]\n"
                                      u"Fonts = Fonts\n"
                                      u"[Fonts]\n"
                                      u"Class = FontCache\n"
                                      u"[Body]\n"
                                      u"Name = DejaVu Sans\n"
                                      u"Size = 20\n"
                                      u"[Pointer]\n"
                                      u"Class = DravikCursor\n"
                                      u"Bitmap = cursor.bmp\n";

void ControlsTest::SetUp()
{
    SetClock(&clock);
    // World is emptied before the cursor is added, since the header's [Pointer] section names
    // cursor.bmp and needs it to exist.
    World() = TestWorld {};
    World().bitmaps["cursor.bmp"] = { 26 * 24, 26 * 6 };
    ProbeLog().clear();
    ClearErrors();
    RegisterControlsTestServices();
    // Root comes after the services and gets a global name, so that scripts can send to ^Root.
    root = RefPointer<Probe>(new Probe(String(u"Root"), nullptr, nullptr));
    ASSERT_TRUE(root->Init());
    ASSERT_TRUE(root->RegisterGlobal());
}

void ControlsTest::TearDown()
{
    // The viewport goes before its parent, and the clock last: it is a member of the fixture, so
    // the global pointer to it must be cleared before the fixture ends.
    viewport = nullptr;
    root = nullptr;
    SetClock(nullptr);
}

MessengerViewport* ControlsTest::MakeViewport(const char16_t* text)
{
    Script* script = context.AddScript("Start.ini", text);
    RefPointer<Messenger> made = CreateMessenger(String(u"Viewport"), root.Get(), script);
    // The fixture's reference keeps the viewport alive, so the plain pointer returned is good
    // until the member is reset or replaced. If creation fails, or makes something else, the
    // member and the result are null.
    viewport = RefPointer<MessengerViewport>(dynamic_cast<MessengerViewport*>(made.Get()));
    return viewport.Get();
}

TestManager* ControlsTest::Manager() const
{
    return viewport ? dynamic_cast<TestManager*>(viewport->GetManager()) : nullptr;
}

Messenger* ControlsTest::Find(const char16_t* name)
{
    // A global name wins, then the viewport's own lookup, then the root's; a test that reuses a
    // global name further down reaches the global one.
    if (Messenger* global = Messenger::FindGlobal(String(name)))
        return global;
    if (viewport)
        if (Messenger* found = viewport->Find(String(name)))
            return found;
    return root->Find(String(name));
}

ControlBody* ControlsTest::BodyOf(const char16_t* name)
{
    auto* control = dynamic_cast<Control*>(Find(name));
    return control ? control->GetBody() : nullptr;
}

int ControlsTest::Send(const char16_t* name, const char16_t* message)
{
    Messenger* target = Find(name);
    if (!target)
        return -1;
    Script parsed;
    // The message is wrapped as the value of a key, for example "K = Size(20, 30)", so it goes
    // through the real parser. Of the fragments that come out, the first is executed, with Root as
    // the sender; -1 means that there was no target or nothing to run.
    parsed.LoadFromText(String(u"[M]\nK = ") + message + u"\n", true);
    BasicArray<Fragment>* fragments = nullptr;
    if (!parsed.GetKey(String(u"M"), String(u"K"), fragments) || !fragments || fragments->empty())
        return -1;
    return target->Execute((*fragments)[0], root.Get());
}

void ControlsTest::Frame(uint32_t milliseconds)
{
    // Time moves first, so the update already sees the new time. Without a viewport the clock
    // still advances and no frame is run.
    clock.Advance(milliseconds);
    if (TestManager* manager = Manager())
        manager->Update();
}

void ControlsTest::MoveTo(float x, float y)
{
    // The mouse helpers, unlike Frame, use the manager directly, so a viewport must have been made
    // before they are called.
    Manager()->DispatchMouseMove({ x, y });
}

void ControlsTest::Press(float x, float y, uint32_t button)
{
    Manager()->DispatchMouseButton({ x, y }, button, true, false);
}

void ControlsTest::Release(float x, float y, uint32_t button)
{
    Manager()->DispatchMouseButton({ x, y }, button, false, false);
}

void ControlsTest::Click(float x, float y, uint32_t button)
{
    // The move comes first, as with a real mouse, so that the control under the pointer has been
    // entered when the button goes down.
    MoveTo(x, y);
    Press(x, y, button);
    Release(x, y, button);
}

} // namespace KOLVO::Testing
