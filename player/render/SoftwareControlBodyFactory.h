#pragma once

#include "core/ObjectFactory.h"
#include "render/ControlBody.h"

namespace KOLVO {

class SoftwareControlManager;

// Makes the software display's bodies for one manager. Owned by the
// manager's factory; the manager is borrowed.
class SoftwareControlBodyFactory : public ObjectFactoryHelper<ControlBody> {
public:
    explicit SoftwareControlBodyFactory(SoftwareControlManager* manager);
    ControlBody* CreateInstance(ObjectFactoryArgs* args) override;

private:
    SoftwareControlManager* m_manager;
};

} // namespace KOLVO
