#!/usr/bin/env python3
"""Times whole processes against each other, interleaved in shuffled order so
that a change in the machine's load falls on all of them alike. Prints each
command's median wall-clock time and median processor time (user + system of
the child), in milliseconds, one line each, in the order given.
  time_processes.py RUNS COMMAND...   (each COMMAND one string, split on spaces)
"""
import os
import random
import statistics
import sys
import time


def main():
    runs = int(sys.argv[1])
    commands = [c.split() for c in sys.argv[2:]]
    devnull = os.open(os.devnull, os.O_WRONLY)

    def run(argv):
        start = time.perf_counter()
        pid = os.posix_spawnp(argv[0], argv, os.environ, file_actions=[(os.POSIX_SPAWN_DUP2, devnull, 1)])
        _, status, usage = os.wait4(pid, 0)
        if status != 0:
            sys.exit(f"failed: {' '.join(argv)}")
        return time.perf_counter() - start, usage.ru_utime + usage.ru_stime

    for _ in range(20):
        for argv in commands:
            run(argv)
    wall = [[] for _ in commands]
    cpu = [[] for _ in commands]
    for _ in range(runs):
        order = list(range(len(commands)))
        random.shuffle(order)
        for k in order:
            w, c = run(commands[k])
            wall[k].append(w)
            cpu[k].append(c)
    for k in range(len(commands)):
        print(f"{statistics.median(wall[k]) * 1e3:.3f} {statistics.median(cpu[k]) * 1e3:.3f}")


main()
