/*
 * Declares the names of the rendering, control, window and observer types without defining them,
 * so that a header which only holds pointers or references to them need not include their headers.
 * Code that creates, deletes or calls into one still needs its full definition.
 */
#pragma once

namespace KOLVO {

class BaseBitmap;
class BaseBitmapFactory;
class BaseControlBody;
class BaseControlManager;
class BaseControlManagerMessageQueue;
class BaseControlManagerUpdater;
class BaseNoDisplayBitmap;
class Bitmap;
class BitmapMask;
class BitmapMaskFactory;
class Control;
class ControlAugmentation;
class ControlBody;
class ControlBodyVisitor;
class ControlEventNotification;
class ControlManager;
class ControlObserver;
class Cursor;
class Display;
class Font;
class KeyboardObserver;
class MouseObserver;
class OSWindowObserver;
class PlatformBitmap;
class PlatformControlManager;
class PlatformWindow;
class Region;
class SDLTechnology;
class SDLWindow;
class SelectionMask;
class SoftwareBitmap;
class SoftwareBitmapFactory;
class SoftwareControlBody;
class SoftwareControlBodyFactory;
class SoftwareControlManager;
class SoftwareControlManagerFactory;
class TerminateOnClose;
struct WindowMessage;

} // namespace KOLVO
