#pragma once

#include "controls/MessengerControl.h"

namespace KOLVO {

// A control that opens an address with the desktop's default handler on
// "Launch" and, when told to, ends the title after a successful launch.
class MessengerLaunchWebBrowserControl : public MessengerControl {
public:
    MessengerLaunchWebBrowserControl(const String& name, Messenger* parent, Script* script);

    bool ApplyScript(ControlManager* manager) override;
    int Execute(const Fragment& action, Messenger* sender) override;

    // Opens the target; on success quits the title when terminate is set.
    virtual bool Launch(const String& target, bool terminate);

    const String& GetURL() const { return m_url; }
    bool GetTerminate() const { return m_terminate; }

private:
    String m_url;
    bool m_terminate { false };
};

} // namespace KOLVO
