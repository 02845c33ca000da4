#include "app/PosixSignals.h"

#include <csignal>
#include <signal.h>

namespace KOLVO {

namespace {

constexpr int kSignals[] = { SIGINT, SIGTERM };
struct sigaction g_previous[2];
volatile sig_atomic_t g_received = 0;

void Install(int index);

void OnSignal(int number)
{
    int index = number == SIGINT ? 0 : 1;
    if (!g_received) {
        g_received = 1;
        const struct sigaction& previous = g_previous[index];
        if (!(previous.sa_flags & SA_SIGINFO) && previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
            previous.sa_handler(number);
            // The previous handler may have put itself back in our place.
            Install(index);
            return;
        }
    }
    signal(number, SIG_DFL);
    raise(number);
}

void Install(int index)
{
    struct sigaction action { };
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    sigaction(kSignals[index], &action, nullptr);
}

} // namespace

void EndOnSecondSignal()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    for (int i = 0; i < 2; ++i) {
        sigaction(kSignals[i], nullptr, &g_previous[i]);
        // A signal the parent set aside (a background job's interrupt) stays so.
        if (!(g_previous[i].sa_flags & SA_SIGINFO) && g_previous[i].sa_handler == SIG_IGN)
            continue;
        Install(i);
    }
}

} // namespace KOLVO
