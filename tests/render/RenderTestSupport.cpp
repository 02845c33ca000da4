/*
 * Gives the render tests a manager, bodies and controls that write what happens to them as text.
 * The manager adopts a factory whose bodies append each draw call to its drawLog, while an
 * EventControl keeps its own event list and can copy each line to a shared one. MakeTestManager
 * and AddControl do their setup unrecorded, so a test starts with empty logs.
 */
#include "RenderTestSupport.h"

#include "core/ObjectFactory.h"

#include <cstdio>

namespace KOLVO::Testing {

namespace {

// %g drops trailing zeros, so 10.0f becomes "10" and 0.5f stays "0.5", which keeps expected
// strings short.
std::string Number(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(value));
    return text;
}

class RecordingBodyFactory : public ObjectFactoryHelper<ControlBody> {
public:
    explicit RecordingBodyFactory(TestManager* manager)
        : m_manager(manager)
    {
    }
    ControlBody* CreateInstance(ObjectFactoryArgs* args) override
    {
        // Arguments of another type give null instead of a body.
        auto* create = dynamic_cast<ControlBody::CreateArgs*>(args);
        if (!create)
            return nullptr;
        auto* body = new RecordingBody(m_manager, create->control, &m_manager->drawLog);
        // A body takes its control's name when it is created, so renaming the control later does
        // not change the draw log.
        if (auto* named = dynamic_cast<EventControl*>(create->control))
            body->name = named->name;
        else
            body->name = "layer";
        return body;
    }

private:
    TestManager* m_manager;
};

} // namespace

std::string RectText(const Rect& r)
{
    return "(" + Number(r.left) + "," + Number(r.top) + "," + Number(r.right) + "," + Number(r.bottom) + ")";
}

void RecordingBody::Draw(const Rect& r)
{
    if (m_log)
        m_log->push_back(name + ":" + RectText(r));
}

bool TestManager::RegisterPlatformFactories()
{
    auto* factory = new RecordingBodyFactory(this);
    factory->ShareLockOf(this);
    return GetFactory()->Adopt(factory);
}

RefPointer<TestManager> MakeTestManager(float width, float height)
{
    RefPointer<TestManager> manager(new TestManager);
    if (!manager->Initialize())
        return nullptr;
    ControlManager::DisplaySettings settings;
    settings.size = { width, height };
    manager->SetDisplaySettings(settings);
    // Draws what the new screen has pending, then drops the record of it.
    manager->DrawDirtyRegion();
    manager->drawLog.clear();
    return manager;
}

std::vector<std::string> EventControl::Take()
{
    std::vector<std::string> taken;
    // Touches only this control's own list; a shared log keeps its lines.
    taken.swap(events);
    return taken;
}

void EventControl::Log(const std::string& event)
{
    if (quiet)
        return;
    // With a shared log the prefix goes into both lists, as in "L.MouseMoved(12,10)".
    std::string line = shared ? name + "." + event : event;
    events.push_back(line);
    if (shared)
        shared->push_back(line);
}

void EventControl::Log(const std::string& event, Point p)
{
    Log(event + "(" + Number(p.x) + "," + Number(p.y) + ")");
}

RefPointer<EventControl> AddControl(
    BaseControlManager& manager, Control* parent, const std::string& name, const Rect& bounds, bool opaque)
{
    RefPointer<EventControl> control(new EventControl(name));
    // Silences the events of creation and attaching; logging starts only once the control is in
    // the tree.
    control->quiet = true;
    if (!control->CreateBody(&manager))
        return nullptr;
    ControlBody* body = control->GetBody();
    body->SetBounds(bounds);
    body->SetVisible(true);
    body->SetEnabled(true);
    body->SetActive(true);
    body->SetTransparent(!opaque);
    body->AddInputFlags(kInputMouse);
    // Without a parent the control goes under the manager's content layer.
    if (!control->Attach(parent ? parent : manager.GetContentLayer(), nullptr))
        return nullptr;
    control->quiet = false;
    return control;
}

} // namespace KOLVO::Testing
