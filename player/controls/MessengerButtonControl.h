#pragma once

#include "controls/ButtonControl.h"
#include "controls/MessengerControl.h"

namespace KOLVO {

// The script side of a button: the looks of its states from the section's
// prefixed keys ("UpBitmap", "RolloverText", ...), the prefixed messages,
// and "Clicked" sent to the parent and the subscribers. One object with its
// ButtonControl (borrowed); it keeps each look's bitmap value and font name
// until the button becomes live.
class MessengerButtonControl : public MessengerControl {
public:
    // What a look loads when the button becomes live.
    struct MessengerStateDescription {
        BasicArray<Fragment> bitmapValue;
        String fontName;
    };

    MessengerButtonControl(const String& name, Messenger* parent, Script* script);

    bool Init() override;
    int Execute(const Fragment& action, Messenger* sender) override;
    bool ApplyScript(ControlManager* manager) override;
    bool LoadResources() override;
    void ReleaseResources() override;
    void ClearResources() override;

    // Stores the look's values; when live they are loaded first, and a
    // failed load stores nothing.
    virtual bool SetStateResources(uint32_t look, const MessengerStateDescription& value);
    virtual void OnClicked(Point point, uint32_t button);

    ButtonControl* GetButton() const { return m_button; }
    const MessengerStateDescription& GetStateResources(uint32_t look) const { return m_resources[look]; }

protected:
    // The state prefixes this class answers ("Up" ... "Disabled").
    virtual uint32_t PrefixCount() const { return 4; }
    static const char16_t* Prefix(uint32_t look);
    bool LoadLook(uint32_t look, const MessengerStateDescription& value, ButtonControl::StateDescription& description);

private:
    int ExecuteLookMessage(const Fragment& action);
    void CopyBodyIntoLooks(const Fragment& action);

    ButtonControl* m_button { nullptr };
    BasicArray<MessengerStateDescription> m_resources;
};

} // namespace KOLVO
