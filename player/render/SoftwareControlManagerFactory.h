#pragma once

#include "core/ObjectFactory.h"
#include "render/ControlManager.h"

namespace KOLVO {

class BaseControlManager;

// Makes control managers: constructs one, initialises it and applies the
// display settings of the arguments, releasing it when either step fails.
// The root factory owns one; it holds nothing.
class BaseControlManagerFactory : public ObjectFactoryHelper<ControlManager> {
public:
    ControlManager* CreateInstance(ObjectFactoryArgs* args) override;

protected:
    virtual BaseControlManager* MakeManager() = 0;
};

// Makes the software display's managers.
class SoftwareControlManagerFactory : public BaseControlManagerFactory {
protected:
    BaseControlManager* MakeManager() override;
};

} // namespace KOLVO
