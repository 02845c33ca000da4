#include "render/BaseControlManager.h"

#include "app/Application.h"
#include "render/BaseControlBody.h"
#include "render/BaseControlManagerMessageQueue.h"
#include "render/BaseControlManagerUpdater.h"
#include "render/Control.h"
#include "render/Cursor.h"
#include "render/KeyboardObserver.h"
#include "render/MouseObserver.h"
#include "render/OSWindowObserver.h"

#include <algorithm>
#include <iterator>

namespace KOLVO {

namespace {

constexpr uint32_t kDefaultCursorShape = 1;

class ManagerFactory : public RecursiveObjectFactory { };

BaseControlBody* BodyOf(Control* control)
{
    return control ? dynamic_cast<BaseControlBody*>(control->GetBody()) : nullptr;
}

Control* ControlOf(BaseControlBody* body)
{
    return body ? body->GetControl() : nullptr;
}

Point Local(const BaseControlBody& body, Point point)
{
    Rect absolute = const_cast<BaseControlBody&>(body).GetAbsoluteRect();
    return { point.x - absolute.left, point.y - absolute.top };
}

template<class T>
void RemoveAll(BasicList<T*>& list, T* item)
{
    list.remove(item);
}

} // namespace

BaseControlManager::BaseControlManager() = default;

BaseControlManager::~BaseControlManager()
{
    // Normally done in FinalRelease; a manager destroyed without a release
    // still lets its bodies go.
    ReleaseContent();
    for (BaseControlBody* body : m_bodies)
        body->ManagerGone();
    m_bodies.clear();
}

void BaseControlManager::FinalRelease()
{
    // The queue went with the adopted objects.
    m_queue = nullptr;
    ReleaseContent();
    BasicSet<BaseControlBody*> bodies;
    bodies.swap(m_bodies);
    for (BaseControlBody* body : bodies)
        body->ManagerGone();
    m_rawMouse.clear();
    m_gatedMouse.clear();
    m_rawKeyboard.clear();
    m_gatedKeyboard.clear();
    // Observers still attached forget this manager.
    BasicList<OSWindowObserver*> observers;
    observers.swap(m_windowObservers);
    for (OSWindowObserver* observer : observers)
        if (observer->GetManager() == this)
            observer->Detach();
    UpdateObserver::Detach();
}

void BaseControlManager::ReleaseContent()
{
    ObjectLock guard(*this);
    if (m_cursor) {
        RefPointer<Cursor> cursor = std::move(m_cursor);
        if (BaseControlBody* body = BodyOf(cursor.Get()))
            if (body->GetParent())
                body->Attach(nullptr, nullptr);
    }
    m_rollover = nullptr;
    m_focus = nullptr;
    m_capturing = false;
    // Front layers first, the root last: its body detaches what is left.
    m_cursorLayer = nullptr;
    m_content = nullptr;
    m_root = nullptr;
}

// Initialisation and settings

RefPointer<Control> BaseControlManager::MakeLayer(Control* parent)
{
    RefPointer<Control> layer(new Control);
    if (!layer->Attach(parent, nullptr))
        return nullptr;
    BaseControlBody* body = BodyOf(layer.Get());
    if (!body)
        return nullptr;
    body->SetVisible(true);
    body->SetEnabled(true);
    body->SetActive(true);
    body->SetTransparent(true);
    body->SetLayerSize(m_settings.size);
    body->MakeLayer(0);
    return layer;
}

bool BaseControlManager::Initialize()
{
    ObjectLock guard(*this);
    if (!m_factory) {
        m_factory = new ManagerFactory;
        m_factory->ShareLockOf(this);
        if (!Adopt(m_factory.Get()))
            return false;
    }
    if (!m_updater) {
        m_updater = new BaseControlManagerUpdater;
        m_updater->ShareLockOf(this);
        if (!Adopt(m_updater.Get()))
            return false;
    }
    if (!CreateMessageQueue())
        return false;
    if (!RegisterPlatformFactories())
        return false;

    m_root = new Control;
    if (!m_root->CreateBody(this))
        return false;
    BaseControlBody* root = BodyOf(m_root.Get());
    if (!root)
        return false;
    root->MakeLayer(kBodyConnected | kBodyShown | kBodyVisible | kBodyUsable | kBodyEnabled | kBodyLive | kBodyActive);
    root->SetLayerSize(m_settings.size);

    m_content = MakeLayer(m_root.Get());
    if (!m_content)
        return false;
    m_cursorLayer = MakeLayer(m_root.Get());
    if (!m_cursorLayer)
        return false;

    if (Application* application = Application::Instance())
        if (Updater* updater = application->GetUpdater())
            Observe(updater);
    return true;
}

bool BaseControlManager::CreateMessageQueue()
{
    if (m_queue)
        return true;
    auto* queue = new BaseControlManagerMessageQueue;
    queue->ShareLockOf(this);
    if (!Adopt(queue)) {
        RefPointer<Object> discard(queue);
        return false;
    }
    m_queue = queue;
    return true;
}

bool BaseControlManager::SetDisplaySettings(const DisplaySettings& settings)
{
    ObjectLock guard(*this);
    if (settings.size.width < 0 || settings.size.height < 0)
        return false;
    m_settings = settings;
    SetScreenSize(settings.size);
    return true;
}

ControlManager::DisplaySettings BaseControlManager::GetDisplaySettings()
{
    ObjectLock guard(*this);
    return m_settings;
}

void BaseControlManager::SetScreenSize(Size size)
{
    ObjectLock guard(*this);
    m_settings.size = size;
    for (Control* layer : { m_root.Get(), m_content.Get(), m_cursorLayer.Get() })
        if (BaseControlBody* body = BodyOf(layer))
            body->SetLayerSize(size);
    if (BaseControlBody* root = RootBody())
        root->Invalidate(nullptr);
}

BaseControlBody* BaseControlManager::RootBody() const
{
    return BodyOf(m_root.Get());
}

BaseControlBody* BaseControlManager::ContentBody() const
{
    return BodyOf(m_content.Get());
}

// Queries

Control* BaseControlManager::GetRolloverControl()
{
    ObjectLock guard(*this);
    return ControlOf(m_rollover);
}

Control* BaseControlManager::GetFocusControl()
{
    ObjectLock guard(*this);
    return ControlOf(m_focus);
}

bool BaseControlManager::SetFocusControl(Control* control)
{
    ObjectLock guard(*this);
    if (!control)
        return FocusBody(nullptr, false, false);
    BaseControlBody* body = BodyOf(control);
    if (!body)
        return false;
    return FocusBody(body, false, false);
}

Control* BaseControlManager::ControlAt(Point point)
{
    ObjectLock guard(*this);
    return ControlOf(BodyAt(ContentBody(), point));
}

void BaseControlManager::GetKeyStates(uint8_t states[256])
{
    ObjectLock guard(*this);
    std::copy(std::begin(m_keys), std::end(m_keys), states);
}

RefPointer<Cursor> BaseControlManager::GetCursorControl()
{
    ObjectLock guard(*this);
    return m_cursor;
}

BaseControlBody* BaseControlManager::BodyAt(BaseControlBody* body, Point point)
{
    if (!body || !body->GetAbsoluteRect().ContainsPoint(point))
        return nullptr;
    for (BaseControlBody* child = body->FirstChild(); child; child = child->Next())
        if (child->IsShown())
            if (BaseControlBody* hit = BodyAt(child, point))
                return hit;
    return body->HitTest(Local(*body, point)) ? body : nullptr;
}

bool BaseControlManager::VisitBody(BaseControlBody* body, ControlBodyVisitor& visitor)
{
    if (visitor.Visit(*body) == 1)
        return false;
    for (BaseControlBody* child = body->LastChild(); child; child = child->Previous())
        if (!VisitBody(child, visitor))
            return false;
    return true;
}

bool BaseControlManager::VisitControls(ControlBodyVisitor& visitor)
{
    ObjectLock guard(*this);
    BaseControlBody* root = RootBody();
    return root ? VisitBody(root, visitor) : true;
}

// Cursor

bool BaseControlManager::SetCursorControl(Cursor* cursor)
{
    ObjectLock guard(*this);
    if (cursor == m_cursor.Get())
        return true;
    if (m_cursor) {
        RefPointer<Cursor> old = m_cursor;
        old->Uninstall();
        // A cursor whose uninstall left it in place is taken out here.
        if (m_cursor == old)
            RemoveCursorControl(old.Get());
    }
    m_cursor = cursor;
    if (!cursor)
        return true;
    if (!cursor->Attach(m_cursorLayer.Get(), nullptr))
        return false;
    uint32_t shape = m_rollover ? m_rollover->GetCursorShapeId() : kDefaultCursorShape;
    SetCursorShape(shape, 1);
    return true;
}

void BaseControlManager::RemoveCursorControl(Cursor* cursor)
{
    ObjectLock guard(*this);
    if (!cursor || cursor != m_cursor.Get())
        return;
    RefPointer<Cursor> old = std::move(m_cursor);
    if (ControlBody* body = old->GetBody())
        body->Attach(nullptr, nullptr);
}

void BaseControlManager::SetCursorShape(uint32_t id, uint32_t argument)
{
    ObjectLock guard(*this);
    RefPointer<Cursor> cursor = m_cursor;
    if (!cursor)
        return;
    if (argument)
        cursor->SetShape(id);
    else
        cursor->RequestShape(id, false);
}

// Observers

void BaseControlManager::AddMouseObserver(MouseObserver* observer, bool raw)
{
    ObjectLock guard(*this);
    if (observer)
        (raw ? m_rawMouse : m_gatedMouse).push_back(observer);
}

void BaseControlManager::RemoveMouseObserver(MouseObserver* observer)
{
    ObjectLock guard(*this);
    RemoveAll(m_rawMouse, observer);
    RemoveAll(m_gatedMouse, observer);
}

void BaseControlManager::AddKeyboardObserver(KeyboardObserver* observer, bool raw)
{
    ObjectLock guard(*this);
    if (observer)
        (raw ? m_rawKeyboard : m_gatedKeyboard).push_back(observer);
}

void BaseControlManager::RemoveKeyboardObserver(KeyboardObserver* observer)
{
    ObjectLock guard(*this);
    RemoveAll(m_rawKeyboard, observer);
    RemoveAll(m_gatedKeyboard, observer);
}

void BaseControlManager::AddWindowObserver(OSWindowObserver* observer)
{
    ObjectLock guard(*this);
    if (observer)
        m_windowObservers.push_back(observer);
}

void BaseControlManager::RemoveWindowObserver(OSWindowObserver* observer)
{
    ObjectLock guard(*this);
    RemoveAll(m_windowObservers, observer);
}

// Raw entries from the window

void BaseControlManager::RawMouseMove(Point point)
{
    ObjectLock guard(*this);
    NotifyList(m_rawMouse, [point](MouseObserver& o) { o.MouseMoved(point); });
    if (m_inputEnabled)
        DispatchMouseMove(point);
}

void BaseControlManager::RawMouseButton(Point point, uint32_t button, bool down, bool doubleClick)
{
    ObjectLock guard(*this);
    NotifyList(m_rawMouse, [&](MouseObserver& o) {
        if (!down)
            o.ButtonUp(point, button);
        else if (doubleClick)
            o.DoubleClick(point, button);
        else
            o.ButtonDown(point, button);
    });
    if (m_inputEnabled)
        DispatchMouseButton(point, button, down, doubleClick);
}

void BaseControlManager::RawKey(uint32_t key, bool down, bool repeat)
{
    ObjectLock guard(*this);
    NotifyList(m_rawKeyboard, [&](KeyboardObserver& o) {
        if (down)
            o.KeyDown(key, repeat);
        else
            o.KeyUp(key);
    });
    if (m_inputEnabled)
        DispatchKey(key, down, repeat);
}

void BaseControlManager::RawCharacter(uint32_t code, bool repeat)
{
    ObjectLock guard(*this);
    NotifyList(m_rawKeyboard, [&](KeyboardObserver& o) { o.Character(code, repeat); });
    if (m_inputEnabled)
        DispatchCharacter(code, repeat);
}

void BaseControlManager::WindowMoved(Point origin)
{
    ObjectLock guard(*this);
    NotifyList(m_windowObservers, [origin](OSWindowObserver& o) { o.Moved(origin); });
}

void BaseControlManager::WindowResized(Size size)
{
    ObjectLock guard(*this);
    SetScreenSize(size);
    ScreenSizeChanged();
    NotifyList(m_windowObservers, [size](OSWindowObserver& o) { o.Resized(size); });
}

void BaseControlManager::WindowFocusChanged(bool gained)
{
    ObjectLock guard(*this);
    if (!gained)
        SetFocusControl(nullptr);
    NotifyList(m_windowObservers, [gained](OSWindowObserver& o) { o.FocusChanged(gained); });
}

void BaseControlManager::WindowActivationChanged(bool active)
{
    ObjectLock guard(*this);
    NotifyList(m_windowObservers, [active](OSWindowObserver& o) { o.ActivationChanged(active); });
}

bool BaseControlManager::QueryClose()
{
    ObjectLock guard(*this);
    bool allowed = true;
    NotifyList(m_windowObservers, [&allowed](OSWindowObserver& o) {
        if (allowed && !o.CanClose())
            allowed = false;
    });
    return allowed;
}

void BaseControlManager::WindowClosed()
{
    ObjectLock guard(*this);
    NotifyList(m_windowObservers, [](OSWindowObserver& o) { o.Closed(); });
}

// Routing

void BaseControlManager::UpdateRollover()
{
    ObjectLock guard(*this);
    BaseControlBody* hit = BodyAt(ContentBody(), m_mouse);
    BaseControlBody* before = m_rollover;
    BaseControlBody* current = m_rollover;
    if (hit && hit == current) {
        if (!current->IsPointerInside()) {
            current->SetPointerInside(true);
            current->Notify([&](ControlEventNotification& o) { o.MouseEntered(Local(*current, m_mouse)); });
        }
        return;
    }
    bool ignoreHit = false;
    if (current) {
        if (current->IsPointerInside()) {
            current->SetPointerInside(false);
            current->Notify([&](ControlEventNotification& o) { o.MouseLeft(Local(*current, m_mouse)); });
        }
        if (m_rollover == current && (m_capturing || current->GetHeldButtons()))
            ignoreHit = true;
        else if (m_rollover == current)
            m_rollover = nullptr;
    }
    if (!ignoreHit && hit && (hit->GetInputFlags() & kInputMouse) && !m_rollover) {
        m_rollover = hit;
        hit->SetPointerInside(true);
        hit->Notify([&](ControlEventNotification& o) { o.MouseEntered(Local(*hit, m_mouse)); });
    }
    if (m_rollover != before) {
        if (m_rollover)
            SetCursorShape(m_rollover->GetCursorShapeId(), m_rollover->GetCursorShapeArgument());
        else
            SetCursorShape(kDefaultCursorShape, 0);
    }
}

void BaseControlManager::PointerMove(Point point)
{
    if (point == m_mouse)
        return;
    m_mouse = point;
    NotifyList(m_gatedMouse, [point](MouseObserver& o) { o.MouseMoved(point); });
    if (BaseControlBody* rollover = m_rollover)
        rollover->Notify([&](ControlEventNotification& o) { o.MouseMoved(Local(*rollover, point)); });
    UpdateRollover();
}

void BaseControlManager::DispatchMouseMove(Point point)
{
    ObjectLock guard(*this);
    PointerMove(point);
}

void BaseControlManager::DispatchMouseButton(Point point, uint32_t button, bool down, bool doubleClick)
{
    ObjectLock guard(*this);
    uint32_t mask = 1u << (button % 32);
    PointerMove(point);
    BaseControlBody* body = m_rollover;
    if (!(m_buttons & mask) && !down)
        return;
    if (down) {
        m_buttons |= mask;
        NotifyList(m_gatedMouse, [&](MouseObserver& o) {
            if (doubleClick)
                o.DoubleClick(point, button);
            else
                o.ButtonDown(point, button);
        });
        if (!body || body != m_rollover)
            return;
        // Only the primary button reaches the body, but any press moves the
        // focus.
        if (button == 0 && body->IsUsable() && !body->GetHeldButtons()) {
            body->SetHeldButtons(mask);
            Point local = Local(*body, point);
            body->Notify([&](ControlEventNotification& o) {
                if (doubleClick)
                    o.DoubleClicked(local, button);
                else
                    o.ButtonDown(local, button);
            });
        }
        if (body == m_rollover)
            FocusBody(body, true, true);
        return;
    }
    m_buttons &= ~mask;
    NotifyList(m_gatedMouse, [&](MouseObserver& o) { o.ButtonUp(point, button); });
    BaseControlBody* rollover = m_rollover;
    if (rollover && rollover->IsUsable() && (rollover->GetHeldButtons() & mask)) {
        rollover->SetHeldButtons(rollover->GetHeldButtons() & ~mask);
        Point local = Local(*rollover, point);
        rollover->Notify([&](ControlEventNotification& o) { o.ButtonUp(local, button); });
        if (m_rollover == rollover && rollover->IsPointerInside())
            rollover->Notify([&](ControlEventNotification& o) { o.Clicked(local, button); });
    }
    UpdateRollover();
}

void BaseControlManager::DispatchKey(uint32_t key, bool down, bool repeat)
{
    ObjectLock guard(*this);
    m_keys[key & 0xFF] = down ? 1 : 0;
    NotifyList(m_gatedKeyboard, [&](KeyboardObserver& o) {
        if (down)
            o.KeyDown(key, repeat);
        else
            o.KeyUp(key);
    });
    if (BaseControlBody* focus = m_focus)
        focus->Notify([&](ControlEventNotification& o) {
            if (down)
                o.KeyDown(key, repeat);
            else
                o.KeyUp(key);
        });
}

void BaseControlManager::DispatchCharacter(uint32_t code, bool repeat)
{
    ObjectLock guard(*this);
    NotifyList(m_gatedKeyboard, [&](KeyboardObserver& o) { o.Character(code, repeat); });
    if (BaseControlBody* focus = m_focus)
        focus->Notify([&](ControlEventNotification& o) { o.Character(code, repeat); });
}

bool BaseControlManager::CaptureBody(BaseControlBody& body)
{
    ObjectLock guard(*this);
    if (!(body.GetInputFlags() & kInputMouse))
        return false;
    BaseControlBody* old = m_rollover;
    bool replaced = false;
    if (m_capturing) {
        if (old == &body)
            return true;
        m_capturing = false;
        m_rollover = nullptr;
        replaced = old != nullptr;
        if (old)
            old->Notify([](ControlEventNotification& o) { o.CaptureLost(); });
        if (m_rollover)
            return m_rollover == &body;
    } else {
        m_rollover = nullptr;
    }
    if (old && old != &body && old->IsPointerInside()) {
        old->SetPointerInside(false);
        old->Notify([&](ControlEventNotification& o) { o.MouseLeft(Local(*old, m_mouse)); });
    }
    if (m_rollover)
        return m_rollover == &body;
    m_rollover = &body;
    m_capturing = true;
    body.Notify([](ControlEventNotification& o) { o.CaptureGained(); });
    if (m_rollover != &body)
        return false;
    if (replaced)
        UpdateRollover();
    return true;
}

bool BaseControlManager::ReleaseBody(BaseControlBody& body)
{
    ObjectLock guard(*this);
    if (!m_capturing || m_rollover != &body)
        return true;
    m_capturing = false;
    bool inside = body.IsPointerInside();
    body.Notify([](ControlEventNotification& o) { o.CaptureLost(); });
    if (!inside && !m_capturing)
        UpdateRollover();
    return !(m_capturing && m_rollover == &body);
}

bool BaseControlManager::FocusBody(BaseControlBody* body, bool climbing, bool flag)
{
    ObjectLock guard(*this);
    if (body && body == m_focus)
        return true;
    BaseControlBody* chosen = body;
    if (chosen && !climbing) {
        if (!(chosen->GetInputFlags() & kInputFocus) || !chosen->IsUsable() || !chosen->IsShown())
            return false;
    }
    if (chosen && climbing) {
        while (chosen && (!(chosen->GetInputFlags() & kInputFocus) || !chosen->IsUsable()))
            chosen = chosen->Parent();
        if (!chosen)
            return false;
    }
    if (BaseControlBody* old = m_focus) {
        m_focus = nullptr;
        old->Notify([](ControlEventNotification& o) { o.FocusLost(); });
        if (m_focus)
            return m_focus == chosen;
    }
    if (!chosen)
        return true;
    m_focus = chosen;
    chosen->Notify([flag](ControlEventNotification& o) { o.FocusGained(flag); });
    return m_focus == chosen;
}

void BaseControlManager::BodyHidden(BaseControlBody& body)
{
    ObjectLock guard(*this);
    if (m_rollover == &body) {
        body.SetHeldButtons(0);
        if (!m_capturing)
            m_rollover = nullptr;
        if (body.IsPointerInside()) {
            body.SetPointerInside(false);
            body.Notify([&](ControlEventNotification& o) { o.MouseLeft(Local(body, m_mouse)); });
        }
    }
    if (m_focus == &body)
        FocusBody(nullptr, false, false);
}

void BaseControlManager::BodyUnusable(BaseControlBody& body)
{
    ObjectLock guard(*this);
    if (m_focus == &body)
        FocusBody(nullptr, false, false);
}

void BaseControlManager::BodyInputFlagsChanged(BaseControlBody& body, uint32_t before)
{
    ObjectLock guard(*this);
    uint32_t now = body.GetInputFlags();
    if ((before & kInputMouse) && !(now & kInputMouse)) {
        if (m_capturing && m_rollover == &body)
            ReleaseBody(body);
        if (m_rollover == &body) {
            body.SetHeldButtons(0);
            m_rollover = nullptr;
            m_capturing = false;
            if (body.IsPointerInside()) {
                body.SetPointerInside(false);
                body.Notify([&](ControlEventNotification& o) { o.MouseLeft(Local(body, m_mouse)); });
            }
        }
        UpdateRollover();
    } else if (!(before & kInputMouse) && (now & kInputMouse)) {
        if (!m_rollover || !m_capturing)
            UpdateRollover();
    }
    if ((before & kInputFocus) && !(now & kInputFocus) && m_focus == &body) {
        FocusBody(nullptr, false, false);
        if (!m_focus)
            FocusBody(&body, true, false);
    }
}

void BaseControlManager::BodyDestroyed(BaseControlBody& body)
{
    ObjectLock guard(*this);
    m_bodies.erase(&body);
    if (m_rollover == &body) {
        m_rollover = nullptr;
        m_capturing = false;
    }
    if (m_focus == &body)
        m_focus = nullptr;
}

// Drawing

void BaseControlManager::Invalidate(const Rect& rect)
{
    ObjectLock guard(*this);
    if (rect.IsEmpty())
        return;
    m_dirty.Add(rect);
    m_dirty.Merge();
}

// The shown part is worked out only after the children are collected and is
// used up before returning, so one region serves every level.
void BaseControlManager::Collect(BaseControlBody* body, const Rect& area)
{
    for (BaseControlBody* child = body->FirstChild(); child; child = child->Next()) {
        Rect absolute = child->GetAbsoluteRect();
        if (child->IsShown() && Intersects(absolute, area))
            Collect(child, Intersection(area, absolute));
    }
    m_uncovered.IntersectInto(area, m_shown);
    if (m_shown.IsEmpty())
        return;
    if (!body->IsTransparent())
        m_uncovered.Subtract(m_shown);
    Point origin = body->GetAbsoluteRect().TopLeft();
    for (const Rect& part : m_shown)
        m_records.push_back({ body, part.Offset({ -origin.x, -origin.y }) });
}

Rect BaseControlManager::DrawDirtyRegion()
{
    ObjectLock guard(*this);
    // What is invalidated while drawing goes into the next frame's region.
    m_drawing.Clear();
    m_drawing.Swap(m_dirty);
    Rect screen = ScreenRect();
    Rect drawn = Intersection(m_drawing.Bounds(), screen);
    BaseControlBody* root = RootBody();
    for (const Rect& member : m_drawing) {
        Rect clip = Intersection(member, screen);
        if (clip.IsEmpty() || !root)
            continue;
        m_uncovered.Clear();
        m_uncovered.Add(clip);
        m_records.clear();
        Collect(root, clip);
        while (!m_records.empty()) {
            FrontToBackDrawRecord record = m_records.back();
            m_records.pop_back();
            record.body->Draw(record.rect);
        }
    }
    m_drawing.Clear();
    return drawn;
}

uint32_t BaseControlManager::QuietFor()
{
    ObjectLock guard(*this);
    if (!m_dirty.IsEmpty())
        return kUpdateEveryTick;
    return m_updater ? m_updater->QuietFor() : kUpdateNotDue;
}

void BaseControlManager::Update()
{
    ObjectLock guard(*this);
    if (m_updater)
        m_updater->Tick();
}

} // namespace KOLVO
