/*
 * Shows dialog forms in SDL windows and runs each one modally. A Run method first obtains the
 * font, then the video system, builds a form, and hands it to a Window, whose loop turns SDL
 * events into form calls and redraws until the form has a result. The font and the video system
 * are started at first need and shared by later dialogs. When either cannot be had, the reason is
 * kept in m_unavailable and the dialog ends as cancelled or simply returns.
 */
#include "dialogs/SDLDialogToolkit.h"

#include "dialogs/DialogDropList.h"
#include "dialogs/DialogLayouts.h"
#include "dialogs/DialogTable.h"

#include "core/Platform.h"

#include <SDL.h>

namespace KOLVO {

namespace {

// The dialogs' icon: a "K" on the selection blue, drawn with the dialog font.
void SetIcon(SDL_Window* window, GlyphSource& glyphs)
{
    constexpr int kSize = 32;
    PixelCanvas icon(kSize, kSize, glyphs);
    icon.Fill({ 0, 0, kSize, kSize }, DialogColours::kSelection);
    icon.Frame({ 0, 0, kSize, kSize }, DialogColours::kHighlight, DialogColours::kDarkShadow);
    std::u32string letter(1, U'K');
    icon.DrawText(
        (kSize - icon.TextWidth(letter)) / 2, (kSize - glyphs.LineHeight()) / 2, letter, DialogColours::kSelectionText);
    // The surface borrows the canvas's pixels instead of copying them, so icon must outlive it.
    // The pitch is in bytes: 32 pixels of 4 bytes make 128.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(icon.Pixels()), kSize, kSize, 32, kSize * 4, SDL_PIXELFORMAT_RGB888);
    if (!surface)
        return;
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

// Maps by scancode, the key's physical place, so the keyboard layout has no influence. Keys
// outside the list return false with out unchanged, and the caller then drops the event.
bool TranslateKey(const SDL_KeyboardEvent& key, DialogKeyEvent& out)
{
    switch (key.keysym.scancode) {
    case SDL_SCANCODE_TAB:
        out.key = DialogKey::Tab;
        break;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
        out.key = DialogKey::Enter;
        break;
    case SDL_SCANCODE_ESCAPE:
        out.key = DialogKey::Escape;
        break;
    case SDL_SCANCODE_SPACE:
        out.key = DialogKey::Space;
        break;
    case SDL_SCANCODE_UP:
        out.key = DialogKey::Up;
        break;
    case SDL_SCANCODE_DOWN:
        out.key = DialogKey::Down;
        break;
    case SDL_SCANCODE_LEFT:
        out.key = DialogKey::Left;
        break;
    case SDL_SCANCODE_RIGHT:
        out.key = DialogKey::Right;
        break;
    case SDL_SCANCODE_PAGEUP:
        out.key = DialogKey::PageUp;
        break;
    case SDL_SCANCODE_PAGEDOWN:
        out.key = DialogKey::PageDown;
        break;
    case SDL_SCANCODE_HOME:
        out.key = DialogKey::Home;
        break;
    case SDL_SCANCODE_END:
        out.key = DialogKey::End;
        break;
    case SDL_SCANCODE_F4:
        out.key = DialogKey::F4;
        break;
    case SDL_SCANCODE_DELETE:
        out.key = DialogKey::Delete;
        break;
    default:
        return false;
    }
    out.shift = (key.keysym.mod & KMOD_SHIFT) != 0;
    out.alt = (key.keysym.mod & KMOD_ALT) != 0;
    return true;
}

} // namespace

// One modal dialog window showing a form until the form ends.
class SDLDialogToolkit::Window {
public:
    Window(const String& caption, DialogForm& form, GlyphSource& glyphs)
        : m_form(form)
        , m_canvas(form.Width(), form.Height(), glyphs)
    {
        // On failure m_window stays null, so callers must test IsOpen before Run, Hide or Show,
        // which use the window unchecked.
        m_window = SDL_CreateWindow(caption.ToUtf8().c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
            form.Width(), form.Height(), SDL_WINDOW_SHOWN);
        if (m_window) {
            m_id = SDL_GetWindowID(m_window);
            SetIcon(m_window, glyphs);
            SDL_RaiseWindow(m_window);
        }
    }
    ~Window()
    {
        if (m_window)
            SDL_DestroyWindow(m_window);
    }
    bool IsOpen() const { return m_window != nullptr; }
    // Out of the way while something else has the user's attention.
    void Hide() { SDL_HideWindow(m_window); }
    void Show()
    {
        SDL_ShowWindow(m_window);
        SDL_RaiseWindow(m_window);
        m_form.Invalidate();
    }

    int Run()
    {
        // Input meant for an earlier dialog (the release of its Enter key,
        // say) must not act on this one.
        SDL_PumpEvents();
        // Pumping first brings waiting system input into the queue, where it can be flushed. The
        // range runs from keyboard to mouse events; quit and window events have lower numbers and
        // stay queued, so a close request is not lost.
        SDL_FlushEvents(SDL_KEYDOWN, SDL_MOUSEWHEEL);
        Present();
        SDL_Event event;
        // A zero result means the form is still running, so a command that should end it needs a
        // non-zero code.
        while (!m_form.Result()) {
            if (!SDL_WaitEvent(&event))
                return DialogForm::kCancel;
            Handle(event);
            if (m_form.NeedsDrawing())
                Present();
        }
        return m_form.Result();
    }

private:
    // Passes an event to the form. Apart from SDL_QUIT, which closes whatever dialog is running,
    // events count only when they carry this window's id, because the SDL queue is shared by the
    // whole process.
    void Handle(const SDL_Event& event)
    {
        switch (event.type) {
        case SDL_QUIT:
            m_form.OnClose();
            break;
        case SDL_WINDOWEVENT:
            if (event.window.windowID != m_id)
                break;
            if (event.window.event == SDL_WINDOWEVENT_CLOSE)
                m_form.OnClose();
            else if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SHOWN
                || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                m_form.Invalidate();
            break;
        case SDL_KEYDOWN: {
            // The starting Tab is only a filler: OnKey is reached only after TranslateKey has
            // replaced it.
            DialogKeyEvent key { DialogKey::Tab };
            if (event.key.windowID == m_id && TranslateKey(event.key, key))
                m_form.OnKey(key);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.windowID == m_id && event.button.button == SDL_BUTTON_LEFT) {
                m_form.OnMouseDown(event.button.x, event.button.y);
                // The second press of a double click reaches the form twice, as a press and then
                // as a double click. SDL goes on counting, so a quick third press (clicks = 3)
                // does the same.
                if (event.button.clicks >= 2)
                    m_form.OnDoubleClick(event.button.x, event.button.y);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.windowID == m_id && event.button.button == SDL_BUTTON_LEFT)
                m_form.OnMouseUp(event.button.x, event.button.y);
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.windowID == m_id)
                m_form.OnMouseMove(event.motion.x, event.motion.y);
            break;
        case SDL_MOUSEWHEEL:
            if (event.wheel.windowID == m_id && event.wheel.y) {
                int x = 0, y = 0;
                // The form wants to know where the wheel turned, so the pointer's place in the
                // focused window is asked for separately.
                SDL_GetMouseState(&x, &y);
                // A flipped direction means the system has reversed the sign already; negating
                // restores it, so a flipped -1 becomes 1.
                int steps = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
                m_form.OnWheel(x, y, steps);
            }
            break;
        default:
            break;
        }
    }

    void Present()
    {
        // Draws the form into the canvas, then copies that to the window. The window surface is
        // fetched anew each time because SDL makes it invalid when the window changes size.
        m_form.Draw(m_canvas);
        SDL_Surface* target = SDL_GetWindowSurface(m_window);
        if (!target)
            return;
        // Borrows the canvas's pixels as well; freeing this surface leaves the canvas intact.
        SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(m_canvas.Pixels()),
            m_canvas.Width(), m_canvas.Height(), 32, m_canvas.Width() * 4, SDL_PIXELFORMAT_RGB888);
        if (!source)
            return;
        SDL_BlitSurface(source, nullptr, target, nullptr);
        SDL_FreeSurface(source);
        SDL_UpdateWindowSurface(m_window);
    }

    DialogForm& m_form;
    PixelCanvas m_canvas;
    SDL_Window* m_window { nullptr };
    uint32_t m_id { 0 };
};

SDLDialogToolkit::SDLDialogToolkit(const char* program, bool quitVideo)
    : m_program(program)
    , m_quitVideo(quitVideo)
{
}

SDLDialogToolkit::~SDLDialogToolkit()
{
    // Gives back only a start that EnsureVideo completed, as SDL counts starts and stops of a
    // subsystem.
    if (m_videoStarted && m_quitVideo)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Starts SDL video once. A failure leaves m_videoStarted false, so the next dialog tries again,
// and the text in m_unavailable tells why. The hints must be set before SDL_InitSubSystem, which
// reads them while choosing a driver.
bool SDLDialogToolkit::EnsureVideo()
{
    if (m_videoStarted)
        return true;
    // One dialog window closes before the next opens; that is no reason to quit.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // Without a runtime folder no Wayland compositor can be reached, and its
    // library would only complain on standard error.
    bool onlyX11 = !Platform::WaylandReachable() && !SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (onlyX11)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        m_unavailable = onlyX11
            ? std::string("there is no display for the dialogs (--headless answers them without one)")
            : std::string("there is no display for the dialogs: ") + SDL_GetError();
        return false;
    }
    // Without a display SDL falls back on a driver that shows nothing, and
    // the dialogs would wait unseen for ever; a driver the user named is
    // taken as meant.
    const char* driver = SDL_GetCurrentVideoDriver();
    bool unseen = driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
    // After the "x11" hint set above, SDL_GetHint no longer returns null, so onlyX11 is tested
    // too; otherwise that hint would pass for the user's own choice.
    if (unseen && (onlyX11 || !SDL_GetHint(SDL_HINT_VIDEODRIVER))) {
        // The start succeeded but the destructor will not undo it while m_videoStarted is false,
        // so it is undone here.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        m_unavailable = "there is no display for the dialogs (--headless answers them without one)";
        return false;
    }
    m_videoStarted = true;
    return true;
}

GlyphSource* SDLDialogToolkit::Glyphs()
{
    // A failed search leaves m_glyphs null and is repeated at the next call. The forms and
    // canvases use the returned pointer, which this object keeps owning.
    if (!m_glyphs) {
        m_glyphs = FreeTypeGlyphSource::Create(kFontFamilies, kFontPixels);
        if (!m_glyphs)
            m_unavailable = "no font for the dialogs was found";
    }
    return m_glyphs.get();
}

int SDLDialogToolkit::RunListDialog(const ListDialogContent& content, int& selection)
{
    // The font comes first, so without one the video system is not even started.
    GlyphSource* glyphs = Glyphs();
    if (!glyphs || !EnsureVideo())
        return kCancel;
    LanguageForm built = BuildLanguageForm(content, selection, *glyphs);
    // Declared after built so that it is destroyed first: the window holds a reference to the
    // form.
    Window window(content.caption, *built.form, *glyphs);
    if (!window.IsOpen())
        return kCancel;
    int result = window.Run();
    // Any other result leaves the caller's selection as it was.
    if (result == kOk)
        selection = built.list->Selection();
    return result;
}

int SDLDialogToolkit::RunTextDialog(const TextDialogContent& content)
{
    GlyphSource* glyphs = Glyphs();
    if (!glyphs || !EnsureVideo())
        return kCancel;
    AgreementForm built = BuildAgreementForm(content, *glyphs);
    Window window(content.caption, *built.form, *glyphs);
    if (!window.IsOpen())
        return kCancel;
    // Whatever ends the form other than kOk counts as a refusal.
    return window.Run() == kOk ? kOk : kCancel;
}

void SDLDialogToolkit::ShowMessageBox(const String& caption, const String& text)
{
    // Does not call EnsureVideo, since SDL allows simple message boxes before video is started.
    // With an empty title the terminal line is "program: message", otherwise "program: title:
    // message".
    std::string title = caption.ToUtf8();
    std::string message = text.ToUtf8();
    // Without a display the message still reaches the user on the terminal.
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), message.c_str(), nullptr) != 0)
        Platform::DebugOutput(m_program + ": " + (title.empty() ? message : title + ": " + message) + "\n");
}

void SDLDialogToolkit::RunTableDialog(TableDialogContent& content, TableDialogActions& actions)
{
    GlyphSource* glyphs = Glyphs();
    if (!glyphs || !EnsureVideo())
        return;
    TableForm built = BuildTableForm(content, *glyphs);
    Window window(content.caption, *built.form, *glyphs);
    if (!window.IsOpen())
        return;
    // One window serves the whole session: each command ends Run, is carried out here, and the
    // same form is then run again. A command other than kActivate and kDelete leaves the loop.
    for (;;) {
        int command = window.Run();
        int row = built.table->Selection();
        if (command == kActivate && row >= 0) {
            window.Hide();
            actions.Activate(row, content);
            window.Show();
        } else if (command == kDelete && row >= 0) {
            actions.Delete(row, content);
        } else if (command != kActivate && command != kDelete) {
            // An activate or delete with a negative row does not come in here; it does nothing and
            // the dialog carries on.
            return;
        }
        // The actions receive content by reference and may change its rows, so the table is filled
        // again. Resume must come before the next Run, whose loop ends at once while the form
        // still has a result.
        built.table->SetRows(content.rows);
        built.form->Resume();
    }
}

std::unique_ptr<DialogToolkit> CreateWindowDialogToolkit(const char* program, bool lastingWithProgram)
{
    // The flag is turned round: video that lasts with the program must not be quit by the toolkit.
    return std::make_unique<SDLDialogToolkit>(program, !lastingWithProgram);
}

} // namespace KOLVO
