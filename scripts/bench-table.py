#!/usr/bin/env python3
"""The table of scripts/bench.sh: every figure with ours, the baseline, the ratio (baseline /
ours), the goal the row is held to and whether it is met, read from the folder of outputs.

    scripts/bench-table.py OUT_DIR LOAD_BEFORE LOAD_AFTER
"""
import json
import os
import re
import sys

out = sys.argv[1]
runs = {}
for name in os.listdir(out):
    if not name.endswith(".json") or name == "game-figures.json":
        continue
    try:
        data = json.load(open(os.path.join(out, name)))
    except ValueError:
        continue
    for b in data.get("benchmarks", []):
        if b.get("run_type") == "aggregate" or b.get("error_occurred"):
            continue
        runs.setdefault(b["run_name"], []).append(b)

SCALE = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def ms(name, field="real_time"):
    """Best (smallest) time in ms of a run, or a counter's value."""
    found = runs.get(name)
    if not found:
        return None
    if field in ("real_time", "cpu_time"):
        return min(b[field] * SCALE[b.get("time_unit", "ns")] for b in found)
    values = [b[field] for b in found if field in b]
    return min(values) if values else None


def rate(name):
    """Best items per second of a run."""
    values = [b["items_per_second"] for b in runs.get(name, []) if "items_per_second" in b]
    return max(values) if values else None


def per_query(name):
    """The time of one query of a benchmark that runs its fixed list each iteration."""
    total, queries = ms(name), ms(name, "queries")
    return total / queries if total is not None and queries else total


def largest(prefix):
    """The run of the largest culture among prefix/<culture index>."""
    for name, found in runs.items():
        if name.startswith(prefix) and "(largest)" in found[0].get("label", ""):
            return name
    return None


def read(name):
    try:
        return open(os.path.join(out, name)).read()
    except OSError:
        return ""


rows = []


def row(figure, ours, baseline=None, goal="", below=None, at_least=None, ratio_at_least=None, unit="ms"):
    """Met when ours < below, when ours >= at_least, or when baseline / ours >= ratio_at_least."""
    met = ""
    if ours is not None:
        if below is not None:
            met = "ok" if ours < below else "MISSED"
        elif at_least is not None:
            met = "ok" if ours >= at_least else "MISSED"
        elif ratio_at_least is not None and baseline:
            met = "ok" if baseline / ours >= ratio_at_least else "MISSED"
    rows.append((figure, ours, baseline, goal, met, unit))


game = {}
try:
    game = json.loads(read("game-figures.json"))
except ValueError:
    pass

# Presentation
row("frame, 300 still elements", ms("BM_EngineFrame/cards:100/moving:0"), goal="< 0.1 ms", below=0.1)
row("frame, 10 000 still elements", ms("BM_EngineFrame/cards:3334/moving:0"), goal="< 2 ms", below=2)
row("window frame 1080x1920, 300 elements, present to present", ms("BM_WindowFrame/cards:100"),
    goal="< 10 ms", below=10)
row("window frame, 300 elements, main-thread part", ms("BM_WindowFrame/cards:100", "submit_ms"))
row("window frame, 10 000 elements, present to present", ms("BM_WindowFrame/cards:3334"))
row("board frame at rest (draw list in)", ms("BM_BoardFrame"), goal="< 0.3 ms", below=0.3)
row("board frame during play, p99", ms("BM_Placement", "frame_p99_ms"), goal="< 8 ms", below=8)
row("board frame during play, worst", ms("BM_Placement", "frame_max_ms"), goal="< 8 ms", below=8)
row("placement, all its frames", ms("BM_Placement"), goal="< 5 ms", below=5)
# The running game (scripts/bench-game.py)
row("game window in play, Xvfb 1080x1920, vsync off: present p99", game.get("window_level_present_p99_ms"),
    goal="< 10 ms", below=10)
row("game window in play, vsync on: present p99", game.get("window_level_vsync_present_p99_ms"),
    goal="< 16.7 ms", below=16.7)
row("game window in play: main-thread p99", game.get("window_level_p99_ms"))
row("level (pt-BR), headless: worst frame", game.get("level_max_ms"), goal="< 8 ms", below=8)
row("level (pt-BR), headless: frame p99", game.get("level_p99_ms"))
row("hint list opened in the game: worst frame", game.get("hint_max_ms"), goal="< 8 ms", below=8)
row("home screen left alone 10 s: share of one core", game.get("home_idle_core_percent"), goal="< 5 %",
    below=5, unit="%")
row("start to game scene, headless", game.get("start_headless_ms"), goal="< 100 ms", below=100)
row("start to game scene less the 10 s wait, window", game.get("start_window_ms"), goal="< 200 ms", below=200)
# Hint list on the largest dictionary
h = "BM_HintListOfTheEmptyBeginning/20000/iterations:1"
row("hint list (pt-BR) benchmark: worst frame filling", ms(h, "worst_frame_ms"), goal="< 8 ms", below=8)
row("hint list (pt-BR) benchmark: worst frame closing", ms(h, "close_worst_frame_ms"), goal="< 8 ms", below=8)
row("hint list (pt-BR) row objects for 20 000 lines", ms(h, "row_objects"), unit="")
# Growth
for family in ("BM_Updates", "BM_OwnedRoutines", "BM_UnownedRoutines", "BM_Delays", "BM_CreateDestroy"):
    small, large = ms(family + "/1000"), ms(family + "/100000")
    growth = large / 100 / small if small and large else None
    row("growth 1k->100k per item, " + family[3:], growth, goal="<= 2x", below=2.0001, unit="x")
# Dictionary, largest culture
cold = largest("BM_InitCold/")
row("Init pt-BR cold (fresh process)", ms(cold), ms(largest("BM_BaselineInit/")), goal="< 30 ms", below=30)
row("Init pt-BR warm (same process)", ms(largest("BM_InitWarm/")), ms(largest("BM_BaselineInit/")))
idx = (cold or "/5").split("/")[1]
loads = [ms(n) for n in runs if n.startswith("BM_LoadWords/%s/" % idx)]
row("LoadWords pt-BR, slowest length", max(loads) if loads else None, ms("BM_BaselineLoadWords/%s/10" % idx),
    goal="< 1 ms", below=1)
row("IsValidWord pt-BR, cold (1M distinct words)", per_query("BM_IsValidWord/%s" % idx),
    per_query("BM_BaselineIsValidWord/%s" % idx))
for length in range(1, 7):
    name = "GetPossibleWords/%s/%d" % (idx, length)
    ours = per_query("BM_" + name)
    row("continuations pt-BR, %d letters, against std::set" % length, ours, per_query("BM_Baseline" + name),
        goal=">= 10x", ratio_at_least=10)
    row("continuations pt-BR, %d letters, against sorted vector" % length, ours,
        per_query("BM_BaselineVector" + name), goal=">= 1x", ratio_at_least=1)
row("next letters (GetPossibleLetters) pt-BR", per_query("BM_GetPossibleLetters/%s" % idx),
    per_query("BM_BaselineGetPossibleLetters/%s" % idx), goal=">= 10x", ratio_at_least=10)
row("letter suggestion pt-BR", per_query("BM_GetLetterSuggestion/%s" % idx),
    per_query("BM_BaselineGetLetterSuggestion/%s" % idx))
memories = [n for n in runs if n.startswith("BM_PeakMemory/")]
row("memory held / word bytes, worst culture",
    max((ms(n, "held_ratio") or 0 for n in memories), default=None), goal="< 2x", below=2, unit="x")
row("peak memory / word bytes, worst culture",
    max((ms(n, "peak_ratio") or 0 for n in memories), default=None), goal="< 2x", below=2, unit="x")
memory = largest("BM_PeakMemory/")
row("memory held MB, pt-BR", ms(memory, "held_MB"), ms(memory, "baseline_held_MB"), unit="MB")
# Rules and balance
for name, label in (("BM_GamesPerSecond/3/5/0", "3x5 en-GB"), ("BM_GamesPerSecond/5/10/0", "5x10 en-GB"),
                    ("BM_GamesPerSecond/3/5/1", "3x5 de-DE")):
    row("rules alone, games/s, " + label, rate(name), unit="/s")
for name in sorted(n for n in runs if n.startswith("BM_Game/")):
    row("balance games/s/core, " + name[len("BM_Game/"):], rate(name), unit="/s")


def seconds_of(jobs):
    try:
        began, ended = read("balance-%d.time" % jobs).split()
        return float(ended) - float(began)
    except ValueError:
        return None


one, eight = seconds_of(1), seconds_of(8)
row("balance report, 8 threads against 1", one / eight if one and eight else None, goal=">= 6x", at_least=6,
    unit="x")
# Backend (scripts/bench-backend.sh)
LOAD = re.compile(r"p50 ([\d.]+) ms, p99 ([\d.]+) ms.*errors (\d+).*achieved (\d+)/s")
for database in ("sqlite", "postgresql"):
    found = LOAD.search(read("backend-%s.txt" % database))
    errors = int(found.group(3)) if found else 0
    row("backend %s: verified posts/s, 2000/s sent%s" % (database, ", %d errors" % errors if errors else ""),
        float(found.group(4)) if found else None, goal=">= 2000/s", at_least=float("inf") if errors else 1990,
        unit="/s")
    row("backend %s: p99 from each post's due time" % database, float(found.group(2)) if found else None,
        goal="< 50 ms", below=50)


def fmt(v, unit):
    if v is None:
        return "-"
    if unit == "x":
        return "%.2fx" % v
    if unit == "":
        return "%.0f" % v
    if unit == "/s":
        return "%.0f/s" % v
    if unit == "%":
        return "%.1f %%" % v
    if unit == "MB":
        return "%.1f MB" % v
    if v >= 100:
        return "%.0f ms" % v
    if v >= 1:
        return "%.2f ms" % v
    if v >= 0.001:
        return "%.1f us" % (v * 1000)
    return "%.1f ns" % (v * 1e6)


print()
print("load average %s before, %s after, %d cores" % (sys.argv[2], sys.argv[3], os.cpu_count()))
print("%-60s %11s %11s %8s %10s  %s" % ("figure", "ours", "baseline", "ratio", "goal", "met"))
print("-" * 110)
for figure, ours, baseline, goal, met, unit in rows:
    ratio = "%.1fx" % (baseline / ours) if ours and baseline else "-"
    print("%-60s %11s %11s %8s %10s  %s" % (figure, fmt(ours, unit), fmt(baseline, unit), ratio, goal, met))
print()
print("outputs in " + out)
