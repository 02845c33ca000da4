/*
 * Moves the body's text offset by parts of the visible height and keeps it between 0 and the text
 * height less the body height.
 */
#include "controls/TextScrollAugmentation.h"

#include "render/ControlBody.h"

#include <algorithm>

namespace KOLVO {

bool TextScrollAugmentation::AttachTo(ControlBody* body, const String& name)
{
    if (!ControlAugmentation::AttachTo(body, name))
        return false;
    ObserveBody(body);
    return true;
}

void TextScrollAugmentation::Detach()
{
    // Ends the observation before the base lets go of the body.
    StopObserving();
    ControlAugmentation::Detach();
}

bool TextScrollAugmentation::CanScrollDown()
{
    ControlBody* body = GetBody();
    if (!body)
        return false;
    return body->GetTextOffsetY() < body->GetTextExtent().height - body->GetSize().height;
}

void TextScrollAugmentation::ScrollDown(float fraction)
{
    ControlBody* body = GetBody();
    if (!body)
        return;
    float visible = body->GetSize().height;
    // The furthest useful offset: text 500 high in a body of 200 gives 300, so half a page down
    // from 250 stops at 300, not 350.
    float limit = body->GetTextExtent().height - visible;
    // A text that fits would otherwise be pushed down below the top.
    body->SetTextOffsetY(std::max(0.0f, std::min(body->GetTextOffsetY() + visible * fraction, limit)));
}

void TextScrollAugmentation::ResetScroll()
{
    if (ControlBody* body = GetBody())
        body->SetTextOffsetY(0);
}

} // namespace KOLVO
