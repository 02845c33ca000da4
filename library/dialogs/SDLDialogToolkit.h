#pragma once

#include "dialogs/DialogToolkit.h"
#include "dialogs/FreeTypeGlyphSource.h"

#include <memory>

namespace KOLVO {

// The dialogs in SDL windows, drawn with FreeType, and message boxes with
// SDL_ShowMessageBox. Owned by a program's entry; owns the dialog font.
class SDLDialogToolkit : public DialogToolkit {
public:
    // With quitVideo false the display stays open until the process ends.
    SDLDialogToolkit(const char* program, bool quitVideo);
    ~SDLDialogToolkit() override;

    int RunListDialog(const ListDialogContent& content, int& selection) override;
    int RunTextDialog(const TextDialogContent& content) override;
    void ShowMessageBox(const String& caption, const String& text) override;
    void RunTableDialog(TableDialogContent& content, TableDialogActions& actions) override;
    std::string Unavailable() const override { return m_unavailable; }

    // The dialog font: the template's "MS Sans Serif" 8 by its best
    // installed match, at one and a half times the size of its day.
    static constexpr const char* kFontFamilies = "MS Sans Serif,Liberation Sans,DejaVu Sans,sans-serif";
    static constexpr int kFontPixels = 16;

private:
    class Window;
    bool EnsureVideo();
    GlyphSource* Glyphs();

    std::string m_program;
    std::unique_ptr<FreeTypeGlyphSource> m_glyphs;
    bool m_videoStarted { false };
    bool m_quitVideo;
    std::string m_unavailable;
};

} // namespace KOLVO
