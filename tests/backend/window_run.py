#!/usr/bin/env python3
"""Plays the whole story in the window as a user would, for the figures in docs/front-end.md
(not run by ctest: it takes two minutes and its figures are measured, not checked).

Usage (inside an X server large enough for the window, e.g. Xvfb -screen 0 1920x1080x24):
  SDL_AUDIODRIVER=dummy window_run.py PROGRAM WIDTH HEIGHT [PROGRAM ARGS...]

It starts PROGRAM with --size WIDTHxHEIGHT and SS_FRAME_STATS=2, whose lines say when the
group of pictures being played changes: 1 the title, 2 screen 3, 3 screens 4 to 13, 4 the
quizzes. It taps Start once the title is in, then Next (where Submit also lies) twice a second,
which takes each as soon as it is offered; it goes Back from screen 4 to screen 3 and from the
first quiz to screen 10, answers both quizzes, and closes the window with SIGTERM once the last
quiz is over. Every line the program prints on standard error passes through; the figures are
in its last lines, and the driver's last line gives the program's peak resident memory (VmHWM).
"""
import os
import re
import signal
import subprocess
import sys
import threading
import time

# Design positions (x right, y up, from the centre of the 1920 x 1080 design area).
START, NEXT, BACK, OPTION = (-420, -330), (780, -465), (-780, -465), (200, -120)


def main():
    program, width, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    scale = min(width / 1920, height / 1080)
    env = dict(os.environ, SS_FRAME_STATS="2")
    proc = subprocess.Popen([program, "--size", f"{width}x{height}"] + sys.argv[4:], env=env,
                            stderr=subprocess.PIPE, text=True)
    groups = []  # (time, group) as the program reports them

    def read():
        for line in proc.stderr:
            sys.stderr.write(line)
            m = re.search(r"frame \d+: group (\d+)", line)
            if m:
                groups.append((time.monotonic(), int(m.group(1))))

    reader = threading.Thread(target=read)
    reader.start()
    window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name",
                             "Sepsis: know the signs"], capture_output=True, text=True,
                            timeout=30).stdout.split()[0]

    def click(at):
        x, y = round(width / 2 + at[0] * scale), round(height / 2 - at[1] * scale)
        subprocess.run(["xdotool", "mousemove", "--window", window, str(x), str(y), "click", "1"],
                       check=True)

    def visits(group):
        return [t for t, g in groups if g == group]

    started = time.monotonic()
    time.sleep(4.6)  # the title's entrance
    click(START)
    backs = 0
    while time.monotonic() - started < 240:
        now = time.monotonic()
        screens, quizzes = visits(3), visits(4)
        if backs == 0 and screens and now - screens[0] > 2.0:
            click(BACK)  # screen 4 back to screen 3
            backs = 1
        elif backs == 1 and quizzes and now - quizzes[0] > 7.0:
            click(BACK)  # the first quiz back to screen 10
            backs = 2
        elif backs == 2 and len(quizzes) > 1:
            if now - quizzes[-1] > 40.0:
                break  # both quizzes answered and the story's end reached
            if now - quizzes[-1] > 7.0:
                click(OPTION)
        click(NEXT)
        time.sleep(0.5)
    with open(f"/proc/{proc.pid}/status") as f:
        peak = [line.split()[1] for line in f if line.startswith("VmHWM:")]
    proc.send_signal(signal.SIGTERM)
    status = proc.wait()
    reader.join()
    print(f"window_run: group changes {[(round(t - started, 1), g) for t, g in groups]}; "
          f"peak resident memory {int(peak[0]) / 1024:.1f} MiB", file=sys.stderr)
    return status


if __name__ == "__main__":
    sys.exit(main())
