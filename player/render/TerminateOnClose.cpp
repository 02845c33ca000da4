/*
 * Quits the application instance when the observed window closes, if one exists.
 */
#include "render/TerminateOnClose.h"

#include "app/Application.h"

namespace KOLVO {

void TerminateOnClose::Closed()
{
    if (Application* application = Application::Instance())
        application->Quit(true);
}

} // namespace KOLVO
