#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs ./test.sh made to fail in its first step while its background jobs are at work (the clean
Debian systems, the package builds), and checks that no process of that run is left once it has
ended. This script takes in every process that the run leaves without a parent (it is their
"subreaper"), so that a process which left the run's process groups or lost its parent is found
all the same. Fails when the run did not fail as asked, when nothing of it was running in the
background at the failure (the check would then prove nothing), or when anything is left, which
it names and then ends.
Usage: scripts/failed-run-leaves-nothing.py [SECONDS]   (the failure after SECONDS, 30 by default)"""
import ctypes
import os
import signal
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PR_SET_CHILD_SUBREAPER = 36


def processes():
    """Every process: pid -> (parent, process group, state, command line)."""
    table = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat", encoding="utf-8", errors="replace") as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
            with open(f"/proc/{entry}/cmdline", "rb") as cmdline:
                command = cmdline.read().replace(b"\0", b" ").decode(errors="replace").strip()
        except OSError:
            continue
        table[int(entry)] = (int(fields[1]), int(fields[2]), fields[0], command)
    return table


def descendants(ancestor):
    """The living processes below ancestor, with their command lines."""
    table = processes()
    found = {}
    for pid, (_, group, state, command) in table.items():
        parent = pid
        while parent in table and parent != ancestor and parent > 1:
            parent = table[parent][0]
        if parent == ancestor and pid != ancestor and state != "Z":
            found[pid] = (group, command)
    return found


def reap():
    """Collects the processes that ended under this one, the run's orphans among them."""
    while True:
        try:
            pid, _ = os.waitpid(-1, os.WNOHANG)
        except ChildProcessError:
            return
        if pid == 0:
            return


def main():
    seconds = int(sys.argv[1]) if len(sys.argv) > 1 else 30
    if ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
        print("cannot take in the run's orphans (PR_SET_CHILD_SUBREAPER)", file=sys.stderr)
        return 1
    environment = dict(os.environ, VEMO_FAIL_EARLY=str(seconds))
    start = time.monotonic()
    with open(os.devnull, "rb") as nothing, tempfile.TemporaryFile() as log:
        run = subprocess.Popen([os.path.join(ROOT, "test.sh")], stdin=nothing, stdout=log,
                               stderr=subprocess.STDOUT, env=environment)
        # What runs beside the failing step, a few seconds before the failure: the processes of
        # process groups other than test.sh's own.
        time.sleep(max(seconds - 5, 1))
        background = {pid: command for pid, (group, command) in descendants(os.getpid()).items()
                      if group != os.getpgid(0)}
        run.wait()
        ended = time.monotonic() - start
        log.seek(0)
        output = log.read().decode(errors="replace")
    # Whatever is left has a few seconds to end on its own before it counts.
    deadline = time.monotonic() + 10
    left = descendants(os.getpid())
    while left and time.monotonic() < deadline:
        time.sleep(0.5)
        reap()
        left = descendants(os.getpid())
    problems = []
    if run.returncode == 0 or "fails here on purpose" not in output:
        problems.append(f"test.sh did not fail as asked (exit code {run.returncode})")
    if not background:
        problems.append("nothing ran beside the first step: the check would prove nothing")
    names = sorted({command.split()[0].rsplit("/", 1)[-1] for command in background.values()
                    if command})
    print(f"test.sh failed on purpose after {seconds} s and ended {ended:.0f} s after its start, "
          f"with {len(background)} processes of its background jobs at work "
          f"({', '.join(names)})")
    if left:
        problems.append(f"{len(left)} processes of the run left:")
        problems.extend(f"  {pid} {command}" for pid, (_, command) in sorted(left.items()))
        for pid in left:
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        time.sleep(1)
        reap()
    if problems:
        print(output)
        print("\n".join(problems), file=sys.stderr)
        return 1
    print("no process of the run is left")
    return 0


if __name__ == "__main__":
    sys.exit(main())
