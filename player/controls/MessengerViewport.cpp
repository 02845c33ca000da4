/*
 * Builds the title's screen from the viewport's section, in a fixed order: control manager, font
 * cache, cursor, top-level controls. The first step that fails ends Init. What each step makes is
 * adopted by the viewport, which is why the plain pointers m_manager and m_controls stay valid.
 */
#include "controls/MessengerViewport.h"

#include "app/Scrapp.h"
#include "controls/ControlErrors.h"
#include "controls/FontCache.h"
#include "controls/MessengerControl.h"
#include "messenger/MessengerFactory.h"
#include "render/Control.h"
#include "render/Cursor.h"
#include "script/FragmentStream.h"
#include "script/Script.h"

namespace KOLVO {

MessengerViewport::MessengerViewport(const String& name, Messenger* parent, Script* script)
    : Messenger(name, parent, script)
{
}

BasicArray<uint32_t> MessengerViewport::DepthOrder(uint32_t depth, bool quality)
{
    // Depths 1 to 15 are replaced, others pass unchanged, 0 included: 8 with quality gives 32, 32,
    // 24, 16, and 0 without it gives 0, 16, 32, 24.
    if (depth >= 1 && depth <= 15)
        depth = quality ? 32 : 16;
    return { depth, quality ? 32u : 16u, quality ? 24u : 32u, quality ? 16u : 24u };
}

const BasicArray<RefPointer<Control>>* MessengerViewport::GetControls() const
{
    return m_controls ? &m_controls->controls : nullptr;
}

Script* MessengerViewport::ApplicationScript() const
{
    if (auto* scrapp = dynamic_cast<Scrapp*>(GetParent()))
        if (Script* start = scrapp->GetStartScript())
            return start;
    return GetScript();
}

bool MessengerViewport::Init()
{
    if (!Messenger::Init())
        return false;
    Script* script = GetScript();
    // A viewport without a section succeeds with no screen, so GetManager and GetControls then
    // give null.
    if (!script || !script->FindSection(GetSectionName()))
        return true;
    // The manager must come first: the top-level controls go into its content layer, and a cursor
    // such as MessengerDravikCursor looks for a manager from its parent, this viewport.
    return CreateManager() && CreateFontCache() && CreateCursor() && CreateTopLevelControls();
}

bool MessengerViewport::CreateManager()
{
    Script& script = *GetScript();
    const String& section = GetSectionName();
    ControlManager::CreateArgs args;
    ControlManager::DisplaySettings& settings = args.settings;
    // Defaults are set before the keys are read, so an absent Position or Size leaves a 640 by 480
    // window at 100,100.
    settings.position = { 100, 100 };
    settings.size = { 640, 480 };
    settings.titled = true;
    settings.resizable = true;
    bool quality = true;
    BasicArray<Fragment>* value = nullptr;
    ReadKey(script, section, String(u"Title"), settings.title);
    if (script.GetKey(section, String(u"Position"), value) && value)
        FragmentStream(*value).ReadPoint(settings.position);
    if (script.GetKey(section, String(u"Size"), value) && value)
        FragmentStream(*value).ReadPoint(settings.size);
    ReadKey(script, section, String(u"Depth"), settings.depth);
    ReadKey(script, section, String(u"Fullscreen"), settings.fullscreen);
    ReadKey(script, section, String(u"Quality"), quality);

    RefPointer<ObjectFactory> factory = GetObjectFactory();
    RefPointer<ControlManager> manager;
    // The order is worked out once, before the loop overwrites settings.depth. As settings refers
    // into args, each attempt passes its own depth to the factory, and the first manager made ends
    // the search.
    for (uint32_t depth : DepthOrder(settings.depth, quality)) {
        settings.depth = depth;
        manager = factory ? factory->CreateAs<ControlManager>(&args) : RefPointer<ControlManager>();
        if (manager)
            break;
    }
    if (!manager || !Adopt(manager.Get())) {
        ReportControlError(kControlErrorViewport, String(u"The screen of ") + Describe() + u" cannot be opened");
        return false;
    }
    m_manager = manager.Get();
    return true;
}

bool MessengerViewport::CreateFontCache()
{
    Script* app = ApplicationScript();
    String name;
    if (!app || !ReadKey(*app, String(u"App"), String(u"Fonts"), name) || name.IsEmpty()) {
        ReportControlError(kControlErrorFontCache, String(u"The key Fonts of the section App names no font cache"));
        return false;
    }
    // The cache is made on the script that named it, which can be the application's start script
    // and not the viewport's own.
    RefPointer<Messenger> made = CreateMessenger(name, this, app);
    // The name may belong to another kind of messenger; the cast gives null for that, as it does
    // when nothing was made.
    auto* cache = dynamic_cast<FontCache*>(made.Get());
    if (!cache || !Adopt(cache)) {
        ReportControlError(kControlErrorFontCache, String(u"The font cache ") + name + u" cannot be made");
        return false;
    }
    return true;
}

bool MessengerViewport::CreateCursor()
{
    String name;
    if (!ReadKey(*GetScript(), GetSectionName(), String(u"Cursor"), name) || name.IsEmpty()) {
        ReportControlError(kControlErrorCursor, Describe() + u" names no Cursor");
        return false;
    }
    RefPointer<Messenger> made = CreateMessenger(name, this, GetScript());
    auto* cursor = dynamic_cast<Cursor*>(made.Get());
    if (!cursor) {
        ReportControlError(
            kControlErrorCursor, String(u"The cursor ") + name + u" of " + Describe() + u" cannot be made");
        return false;
    }
    // The manager holds the installed cursor; the viewport keeps it too,
    // so that it lives as long as the screen.
    if (!Adopt(cursor) || !cursor->Install()) {
        ReportControlError(kControlErrorCursor, String(u"The cursor ") + name + u" cannot be installed");
        return false;
    }
    return true;
}

bool MessengerViewport::CreateTopLevelControls()
{
    // The controls gather in a local holder, so m_controls stays null if making one of them fails.
    RefPointer<MyControls> holder(new MyControls);
    Control* content = m_manager->GetContentLayer();
    if (!content)
        return false;
    if (!MessengerControl::CreateControls(
            *this, *content, GetScript(), GetSectionName(), String(u"Control"), *holder, holder->controls))
        return false;
    // With no controls the holder is dropped, and GetControls gives null, not an empty list.
    if (holder->controls.empty())
        return true;
    if (!Adopt(holder.Get()))
        return false;
    m_controls = holder.Get();
    // Names are registered only after all the controls exist; a control without a messenger part
    // is passed over.
    for (const RefPointer<Control>& control : m_controls->controls) {
        auto* messenger = dynamic_cast<Messenger*>(control.Get());
        if (messenger && !messenger->RegisterGlobal()) {
            ReportControlError(kControlErrorGlobalName,
                String(u"The name of the control ") + messenger->GetName() + u" is already taken");
            return false;
        }
    }
    return true;
}

} // namespace KOLVO
