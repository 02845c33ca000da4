#include "messenger/MessengerContext.h"

namespace KOLVO {

MessengerContext* GetMessengerContext()
{
    return dynamic_cast<MessengerContext*>(GetScriptContext());
}

} // namespace KOLVO
