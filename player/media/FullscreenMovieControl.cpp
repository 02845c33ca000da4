/*
 * Puts a movie's picture on screen as a control of its own, beside the content layer under the
 * same parent. Create checks the box and the control tree before it makes anything, then attaches
 * the control and only afterwards sets up its body.
 */
#include "media/FullscreenMovieControl.h"

#include "render/Bitmap.h"
#include "render/ControlBody.h"
#include "render/ControlManager.h"

namespace KOLVO {

RefPointer<FullscreenMovieControl> FullscreenMovieControl::Create(ControlManager& manager, const MovieBox& box)
{
    // A box from left 10 to right 10 has width 0 and is turned down below.
    int width = box.right - box.left;
    int height = box.bottom - box.top;
    Control* content = manager.GetContentLayer();
    // The root is reached through the content layer's parent body; if any link is absent, root
    // stays null and Create returns null.
    ControlBody* rootBody = content && content->GetBody() ? content->GetBody()->GetParent() : nullptr;
    Control* root = rootBody ? rootBody->GetControl() : nullptr;
    RecursiveObjectFactory* factory = manager.GetFactory();
    if (width < 1 || height < 1 || !root || !factory)
        return nullptr;

    Bitmap::CreateArgs args;
    args.flags = kBitmapMemoryOnly | kBitmapReadable | kBitmapWritable;
    args.size = { float(width), float(height) };
    RefPointer<FullscreenMovieControl> control(new FullscreenMovieControl);
    control->m_bitmap = factory->CreateAs<Bitmap>(&args);
    if (!control->m_bitmap)
        return nullptr;
    // Directly in front of the content layer keeps the cursor layer on top.
    if (!control->Attach(root, content))
        return nullptr;
    ControlBody* body = control->GetBody();
    body->SetBounds({ float(box.left), float(box.top), float(box.right), float(box.bottom) });
    body->SetBitmap(control->m_bitmap.Get(), nullptr);
    body->SetTransparent(false);
    body->SetEnabled(true);
    body->SetActive(true);
    body->SetVisible(true);
    return control;
}

void FullscreenMovieControl::Remove()
{
    if (ControlBody* body = GetBody()) {
        body->SetBitmap(nullptr, nullptr);
        // Detaches the body from its parent; m_bitmap keeps its reference, so GetBitmap still
        // answers.
        body->Attach(nullptr, nullptr);
    }
}

} // namespace KOLVO
