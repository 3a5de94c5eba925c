#!/usr/bin/env python3
"""Figures of the running game, measured with its own command line: frames of a whole level
and of the hint list (headless), frames in play in a 1080 x 1920 window under Xvfb with
vsync off, the share of a core the home screen uses when left alone, and the time from
start to the game scene. Writes one JSON object of figures to the file named.

    scripts/bench-game.py OUT.json [BIN_DIR]
"""
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

out = sys.argv[1]
bin_dir = sys.argv[2] if len(sys.argv) > 2 else "build/release/bin"
game = os.path.join(bin_dir, "quillrun")
# A 10-letter level on the largest dictionary.
LEVEL = "105"
CULTURE = "pt-BR"
START_WAIT_S = 10.0  # the start-up scene's fixed wait
MAX_FRAMES = "30000"  # a level that never ends still ends the run
figures = {}
STATS = re.compile(r"frame-stats: frames=(\d+) p50=([\d.]+) p99=([\d.]+) max=([\d.]+) "
                   r"present-p50=([\d.]+) present-p99=([\d.]+)")


def note(text):
    print("bench-game: " + text, file=sys.stderr, flush=True)


def data_dir(window=False):
    folder = tempfile.mkdtemp(prefix="quillrun-bench-game-")
    if window:
        # The window opens at the canvas's full size.
        with open(os.path.join(folder, "window.json"), "w") as f:
            json.dump({"x": 0, "y": 0, "width": 1080, "height": 1920, "fullscreen": False}, f)
    return folder


XVFB = ["xvfb-run", "-a", "-s", "-screen 0 1080x1920x24"] if shutil.which("xvfb-run") else None
WINDOW_ENV = dict(os.environ, SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy")


def run(arguments, window=False, timeout=600):
    folder = data_dir(window)
    command = [game, "--data-dir", folder] + arguments
    if window:
        command = XVFB + command
    began = time.monotonic()
    try:
        done = subprocess.run(command, capture_output=True, text=True, timeout=timeout,
                              env=WINDOW_ENV if window else None)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    wall = time.monotonic() - began
    stats = STATS.search(done.stdout)
    if done.returncode != 0 or (("--frame-stats" in arguments) and not stats):
        note("%s exited %d: %s" % (" ".join(arguments), done.returncode, (done.stderr or done.stdout)[-400:]))
        return None, wall
    return stats, wall


def stats_figures(prefix, stats):
    if stats:
        figures[prefix + "_p99_ms"] = float(stats.group(3))
        figures[prefix + "_max_ms"] = float(stats.group(4))
        figures[prefix + "_present_p99_ms"] = float(stats.group(6))


# A whole level, headless: every frame's main-thread work.
note("a whole level, headless")
stats, _ = run(["--headless", "--language", CULTURE, "--level", LEVEL, "--autoplay", "--seed", "7",
                "--frames", MAX_FRAMES, "--frame-stats"])
stats_figures("level", stats)

# The hint list opened over the level and left to fill.
note("the hint list, headless")
stats, _ = run(["--headless", "--language", CULTURE, "--level", LEVEL, "--states", "IN_GAME,MAGNIFIER_JOKER",
                "--frames", "600", "--frame-stats"])
stats_figures("hint", stats)



def start_to_game_scene(window):
    """Milliseconds from starting the program to its log line of the game scene loaded."""
    folder = data_dir(window)
    command = [game, "--data-dir", folder, "--language", CULTURE, "--frames", "1"] + ([] if window else ["--headless"])
    began = time.monotonic()
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                               env=WINDOW_ENV if window else None)
    seen = None
    for line in process.stdout:
        if seen is None and "Scene: Game loaded" in line:
            seen = time.monotonic() - began
    process.wait()
    shutil.rmtree(folder, ignore_errors=True)
    return seen * 1000 if seen is not None else None


# Start to the game scene, the best of a few starts (the machine's other work only adds).
note("start to the game scene, headless")
starts = [t for t in (start_to_game_scene(False) for _ in range(5)) if t is not None]
if starts:
    figures["start_headless_ms"] = min(starts)

if XVFB:
    note("start to the game scene, window")
    # One X server for the window starts, so its own start is not counted.
    # -displayfd: the server picks a free display and writes its number once it is ready.
    display = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", "1080x1920x24", "-nolisten", "tcp"],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    saved = WINDOW_ENV.get("DISPLAY")
    WINDOW_ENV["DISPLAY"] = ":" + display.stdout.readline().strip()
    try:
        starts = [t for t in (start_to_game_scene(True) for _ in range(3)) if t is not None]
        if starts:
            figures["start_window_ms"] = min(starts) - START_WAIT_S * 1000
    finally:
        display.terminate()
        display.wait()
        if saved is None:
            WINDOW_ENV.pop("DISPLAY", None)
        else:
            WINDOW_ENV["DISPLAY"] = saved

    note("a whole level in a 1080 x 1920 window under Xvfb, vsync off")
    stats, _ = run(["--language", CULTURE, "--level", LEVEL, "--autoplay", "--seed", "7", "--vsync", "off",
                    "--frames", MAX_FRAMES, "--frame-stats"], window=True)
    stats_figures("window_level", stats)
    stats, _ = run(["--language", CULTURE, "--level", LEVEL, "--autoplay", "--seed", "7", "--frames", MAX_FRAMES,
                    "--frame-stats"], window=True)
    stats_figures("window_level_vsync", stats)

    # The home screen left alone: processor time of the game over 10 s once it is up.
    note("the home screen left alone for 10 s in a window")
    folder = data_dir(True)
    process = subprocess.Popen(XVFB + [game, "--data-dir", folder], env=WINDOW_ENV,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)

    def game_pid():
        found = subprocess.run(["pgrep", "-s", str(process.pid), "-x", "quillrun"], capture_output=True,
                               text=True).stdout.split()
        return int(found[0]) if found else None

    def cpu_seconds(pid):
        with open("/proc/%d/stat" % pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    try:
        time.sleep(START_WAIT_S + 4)
        pid = game_pid()
        if pid:
            before, began = cpu_seconds(pid), time.monotonic()
            time.sleep(10)
            used, wall = cpu_seconds(pid) - before, time.monotonic() - began
            figures["home_idle_core_percent"] = 100 * used / wall
        else:
            note("the game in the window did not start")
    finally:
        os.killpg(process.pid, signal.SIGTERM)
        try:
            process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
        shutil.rmtree(folder, ignore_errors=True)
else:
    note("xvfb-run is not installed: window figures left out")

figures["load_average"] = os.getloadavg()[0]
with open(out, "w") as f:
    json.dump(figures, f, indent=1)
