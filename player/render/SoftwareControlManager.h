#pragma once

#include "codecs/BitmapInfo.h"
#include "render/PlatformControlManager.h"

#include <memory>
#include <string>
#include <vector>

namespace KOLVO {

class Display;
class PlatformBitmap;
class SDLInputReplay;
class SoftwareBitmapFactory;

// The software display: a back buffer in the screen's pixel format into
// which the bodies draw, presented once per frame through the platform
// display, the display settings with their window and full-screen modes,
// and the restore of lost surfaces. Owns the back buffer, the display and
// the input replay; its bitmaps are borrowed and told when it goes.
class SoftwareControlManager : public PlatformControlManager {
public:
    SoftwareControlManager();
    ~SoftwareControlManager() override;

    bool SetDisplaySettings(const DisplaySettings& settings) override;
    bool RegisterPlatformFactories() override;
    bool Initialize() override;
    void WindowMoved(Point origin) override;
    void WindowClosed() override;
    void Repaint(const Rect& rect) override;
    void ToggleFullscreen() override;
    void SaveScreenshot() override;
    void StepWindowScale(int step) override;
    // The window's scale while it is a window (whole numbers).
    float WindowScale() const { return m_scale; }
    // The frame: the manager's clock, the draw pass and the presentation.
    void Update() override;
    // Not while surfaces wait to be restored.
    uint32_t QuietFor() override;
    void FinalRelease() override;

    // The back buffer, which bodies draw into during the draw pass.
    const BitmapInfo& BackBuffer() const { return m_back; }
    uint32_t ScreenFormat() const { return m_screenFormat; }
    bool HasDisplay() const;
    IntRect ClientOrigin() const { return m_origin; }
    // Writes the back buffer as a PNG file.
    bool WriteScreenshot(const std::string& path) const;

    void AddBitmap(PlatformBitmap* bitmap);
    void RemoveBitmap(PlatformBitmap* bitmap);

    // The pixel format of a display depth: 16 bits RGB565, 24 and 32 bits
    // XRGB8888; 0 for other depths.
    static uint32_t ScreenFormatForDepth(uint32_t depth);

protected:
    void ScreenSizeChanged() override;

private:
    bool ChangeSettings(const DisplaySettings& request);
    bool Apply(const DisplaySettings& settings, const DisplaySettings& old);
    bool SwitchMode(const DisplaySettings& settings);
    void RestoreMode();
    bool Restore();
    bool CreateSurfaces();
    bool RestoreBitmaps(uint32_t format);
    void ReleaseSurfaces();
    void ReleaseDisplay();
    uint32_t WindowStyle(const DisplaySettings& settings) const;
    Size WindowSize(const DisplaySettings& settings) const;
    void RecordFrame(const IntRect& box);
    void WriteFinalScreenshot();
    // The largest whole scale at which the title's picture fits the usable
    // screen (at least 1).
    int LargestFittingScale(Size size) const;
    // The title's caption with what the player's switches add to it.
    String Caption();
    // The player's switches changed: the caption and the picture follow.
    void SwitchesChanged();

    std::unique_ptr<Display> m_display;
    std::unique_ptr<uint8_t[]> m_pixels;
    BitmapInfo m_back;
    uint32_t m_screenFormat { 0 };
    IntRect m_origin;
    bool m_modeChanged { false };
    float m_scale { 0 };
    DisplaySettings m_requested;
    BasicList<PlatformBitmap*> m_bitmaps;
    SoftwareBitmapFactory* m_bitmapFactory { nullptr };
    std::unique_ptr<SDLInputReplay> m_replay;
    std::vector<uint8_t> m_recorded;
    bool m_finalShotWritten { false };
    uint32_t m_switchesListener { 0 };
    bool m_paused { false };
};

} // namespace KOLVO
