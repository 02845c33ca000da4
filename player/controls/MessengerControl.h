#pragma once

#include "core/Containers.h"
#include "core/RefPointer.h"
#include "messenger/Messenger.h"
#include "render/Control.h"
#include "script/FragmentStream.h"

namespace KOLVO {

class Bitmap;
class ControlBody;
class ControlManager;
class Font;
class SelectionMask;

// The script side of a control: reads the control keys of its section onto
// the body, keeps the bitmap, selection-mask and font values until the
// control becomes live, and answers the control messages. It is one object
// with its control (see MessengerControlBridge), which it borrows; it holds
// the child controls made from its "Control" keys, adopting them.
class MessengerControl : public Messenger {
public:
    MessengerControl(const String& name, Messenger* parent, Script* script);
    ~MessengerControl() override;

    // Finds the control part of the object, then the messenger's own.
    bool Init() override;
    int Execute(const Fragment& action, Messenger* sender) override;

    virtual bool ApplyScript(ControlManager* manager);
    // Store the value; when live, load and apply it at once.
    virtual bool SetBitmapValue(const BasicArray<Fragment>& value);
    virtual bool SetFontName(const String& name);
    // Forgets the stored bitmap value and font name.
    virtual void ClearResources();
    // Loads bitmap, selection mask and font onto the body.
    virtual bool LoadResources();
    virtual void ReleaseResources();
    // Clears selection mask, bitmap and font on the body.
    virtual void UnloadResources() { }

    // Makes the controls of the "Control" keys under this one.
    virtual bool CreateChildren();

    Control* GetControlPart() const { return m_control; }
    ControlBody* GetControlBody() const;
    const BasicArray<Fragment>& GetBitmapValue() const { return m_bitmapValue; }
    const BasicArray<Fragment>& GetSelectionMaskValue() const { return m_maskValue; }
    const String& GetFontName() const { return m_fontName; }
    const BasicArray<RefPointer<Control>>& GetChildControls() const { return m_children; }
    bool IsLive() const;

    // Loads a "Bitmap" value (path, then TransparentColor and Rect) through
    // the manager's bitmap factory. An empty value gives no bitmap and
    // succeeds; hasRect tells whether the value named a source rect.
    bool LoadBitmap(const BasicArray<Fragment>& value, RefPointer<Bitmap>& bitmap, Rect& source, bool& hasRect);
    // Builds the selection mask of a "SelectionMask" value.
    bool LoadSelectionMask(const BasicArray<Fragment>& value, RefPointer<SelectionMask>& mask);
    // The font of that name from the title's font cache; an empty name gives
    // none and succeeds.
    bool FindFont(const String& name, RefPointer<Font>& font);

    // Makes the controls named by the values of a key of a section, each a
    // child of parentMessenger attached at the front of parentControl, with
    // its augmentations and its own children; holder adopts each, and list
    // keeps them in order. Any failure fails the whole step.
    static bool CreateControls(Messenger& parentMessenger, Control& parentControl, Script* script,
        const String& section, const String& key, Object& holder, BasicArray<RefPointer<Control>>& list);

protected:
    // A stream over the first key of that name in the section; false when
    // there is no script or no such key.
    bool ReadKey(const String& key, FragmentStream& out);
    bool HasKey(const String& key);
    // Reports a refused key or message value.
    bool Refused(const String& what);

private:
    int ExecuteControlMessage(const Fragment& action);
    bool ApplyBitmap();
    bool ApplyFont();

    Control* m_control { nullptr };
    BasicArray<Fragment> m_bitmapValue;
    BasicArray<Fragment> m_maskValue;
    String m_fontName;
    BasicArray<RefPointer<Control>> m_children;
};

} // namespace KOLVO
