// Preloaded into the player to stand for a system whose media libraries are
// too old to start: the format library reports version 0.
extern "C" unsigned avformat_version(void)
{
    return 0;
}
