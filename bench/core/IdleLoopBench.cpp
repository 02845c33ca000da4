// The application with one observer and no work, for a stretch of real
// time: reports CPU time as a share of wall time (the goal is below 1%).
#include "app/Application.h"
#include "core/Clock.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

using namespace KOLVO;

namespace {

// The bench runs the real frame loop until a deadline and compares process CPU time with wall
// time. StopAfter observes the application's updater, counts its updates and asks the application
// to quit once the deadline has passed. Its deadline starts at construction, so main creates it
// just before Run.
class StopAfter : public UpdateObserver {
public:
    explicit StopAfter(uint32_t milliseconds)
        : m_end(TimeGetTime() + milliseconds)
    {
    }
    void Update() override
    {
        ++ticks;
        // Reading the unsigned difference as signed keeps the test right when the millisecond
        // counter wraps: with an end of 0x10, a time of 0xFFFFFFF0 gives -32, so the loop goes on.
        if (int32_t(TimeGetTime() - m_end) >= 0)
            Application::Instance()->Quit(true);
    }
    uint64_t ticks { 0 };

private:
    uint32_t m_end;
};

double CpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    uint32_t seconds = argc > 1 ? uint32_t(std::atoi(argv[1])) : 5;
    BasicArray<String> arguments { String("bench_idle_loop") };
    Application application(arguments);
    RefPointer<StopAfter> observer(new StopAfter(seconds * 1000));
    observer->Observe(application.GetUpdater());

    double cpuStart = CpuSeconds();
    auto wallStart = std::chrono::steady_clock::now();
    application.Run();
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    double cpu = CpuSeconds() - cpuStart;
    observer->Detach();

    std::printf("idle loop: %.2f s wall, %.4f s CPU, %.3f%% of wall time, %llu ticks (%.1f per second)\n", wall, cpu,
        100.0 * cpu / wall, (unsigned long long)observer->ticks, double(observer->ticks) / wall);
    return cpu / wall < 0.01 ? 0 : 1;
}
