// A window with a screen of bodies and nothing to redraw, for a stretch of
// real time: reports the processor time as a share of the wall time (the
// goal is below 1%). Headless by default; --window opens a real window on
// the display (under Xvfb, for instance). The steady state, from the second
// second on, is also given without the start's first frames.
//   bench_render_idle [SECONDS] [--window]
#include "app/Application.h"
#include "app/RunSettings.h"
#include "core/Clock.h"
#include "render/Control.h"
#include "render/ControlBody.h"
#include "render/SoftwareControlManager.h"
#include "render/SoftwareControlManagerFactory.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

using namespace KOLVO;

namespace {

double CpuSeconds();

// Ends the run after a stretch of time; it needs the ticks at the second and
// at the end only, so the loop may sleep past the others.
class StopAfter : public UpdateObserver {
public:
    explicit StopAfter(uint32_t milliseconds)
        : m_start(TimeGetTime())
        , m_end(m_start + milliseconds)
    {
    }
    void Update() override
    {
        ++ticks;
        if (!settled && int32_t(TimeGetTime() - (m_start + kSettled)) >= 0) {
            settled = true;
            settledCpu = CpuSeconds();
            settledWall = std::chrono::steady_clock::now();
        }
        if (int32_t(TimeGetTime() - m_end) >= 0)
            Application::Instance()->Quit(true);
    }
    uint32_t QuietFor() override
    {
        uint32_t due = settled ? m_end : m_start + kSettled;
        int32_t left = int32_t(due - TimeGetTime());
        return left > 0 ? uint32_t(left) : kUpdateEveryTick;
    }
    static constexpr uint32_t kSettled = 1000;
    uint64_t ticks { 0 };
    bool settled { false };
    double settledCpu { 0 };
    std::chrono::steady_clock::time_point settledWall;

private:
    uint32_t m_start;
    uint32_t m_end;
};

class Plain : public Control { };

double CpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    uint32_t seconds = 10;
    bool window = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--window") == 0)
            window = true;
        else
            seconds = uint32_t(std::atoi(argv[i]));
    }
    RunSettings::Current().headless = !window;
    BasicArray<String> arguments { String("bench_render_idle") };
    Application application(arguments);

    RefPointer<SoftwareControlManagerFactory> factory(new SoftwareControlManagerFactory);
    ControlManager::CreateArgs args;
    args.settings.size = { 640, 480 };
    args.settings.titled = true;
    args.settings.title = String("idle");
    RefPointer<ControlManager> manager = factory->CreateAs<ControlManager>(&args);
    if (!manager) {
        std::fprintf(stderr, "bench_render_idle: no window\n");
        return 1;
    }
    std::vector<RefPointer<Plain>> controls;
    for (int i = 0; i < 20; ++i) {
        RefPointer<Plain> control(new Plain);
        if (!control->CreateBody(manager.Get()))
            return 1;
        control->GetBody()->SetBounds({ float(i * 20), float(i * 15), float(i * 20 + 200), float(i * 15 + 150) });
        control->GetBody()->SetVisible(true);
        control->GetBody()->SetColor(float(i) / 20, 0.5f, 0.5f, 1);
        control->Attach(manager->GetContentLayer(), nullptr);
        controls.push_back(control);
    }
    RefPointer<StopAfter> observer(new StopAfter(seconds * 1000));
    observer->Observe(application.GetUpdater());

    double cpuStart = CpuSeconds();
    auto wallStart = std::chrono::steady_clock::now();
    application.Run();
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    double cpuEnd = CpuSeconds();
    double cpu = cpuEnd - cpuStart;
    double settledWall
        = std::chrono::duration<double>(std::chrono::steady_clock::now() - observer->settledWall).count();
    double settledCpu = cpuEnd - observer->settledCpu;
    observer->Detach();
    controls.clear();
    manager = nullptr;

    std::printf(
        "idle %s: %.2f s wall, %.4f s CPU, %.3f%% of wall time (goal < 1%%), %llu frames ticked (%.1f per second)\n",
        window ? "window" : "headless window", wall, cpu, 100.0 * cpu / wall, (unsigned long long)observer->ticks,
        double(observer->ticks) / wall);
    if (observer->settled)
        std::printf("idle %s after the first second: %.4f s CPU over %.2f s, %.3f%% (goal <= 0.3%%)\n",
            window ? "window" : "headless window", settledCpu, settledWall, 100.0 * settledCpu / settledWall);
    return cpu / wall < 0.01 ? 0 : 1;
}
