/*
 * Supplies what the dialog controls share: passing redraw requests to the form, and the two-pixel
 * bevels of fields and buttons. Light edges at the top left make a face look raised, dark ones
 * sunken.
 */
#include "dialogs/DialogControl.h"

#include "dialogs/DialogForm.h"

namespace KOLVO {

void DialogControl::Invalidate()
{
    // A control not yet attached to a form has nothing to redraw, so the request is dropped.
    if (m_form)
        m_form->Invalidate();
}

void DrawSunkenField(PixelCanvas& canvas, const DialogRect& rect, DialogColour fill)
{
    canvas.Frame(rect, DialogColours::kShadow, DialogColours::kHighlight);
    canvas.Frame(rect.Inset(1), DialogColours::kDarkShadow, DialogColours::kLight);
    canvas.Fill(rect.Inset(2), fill);
}

void DrawButtonFace(PixelCanvas& canvas, const DialogRect& rect, bool pressed, bool isDefault)
{
    DialogRect face = rect;
    if (isDefault) {
        canvas.Frame(face, DialogColours::kDarkShadow, DialogColours::kDarkShadow);
        // The border takes the outer pixel, so a default button's face is one pixel smaller on
        // each side.
        face = face.Inset(1);
    }
    canvas.Fill(face, DialogColours::kFace);
    if (pressed) {
        canvas.Frame(face, DialogColours::kShadow, DialogColours::kShadow);
        return;
    }
    canvas.Frame(face, DialogColours::kHighlight, DialogColours::kDarkShadow);
    canvas.Frame(face.Inset(1), DialogColours::kLight, DialogColours::kShadow);
}

} // namespace KOLVO
