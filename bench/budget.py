#!/usr/bin/env python3
"""Runs the budget benchmarks on the handbooks bench/run made and prints the table.

Each operation's median over the repetitions, the reference measured in the same run, their
ratio and the goal; "MISSED" marks a goal not met (a ratio within 5 % of its goal counts as met:
the machine is shared and noisy). With --smoke every program runs once on a tiny handbook and only
failures count.
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

TOLERANCE = 0.05


def run(command, env=None):
    result = subprocess.run(command, capture_output=True, text=True, env=env)
    if result.returncode != 0:
        sys.exit(f"{command[0]} failed ({result.returncode}):\n{result.stdout}\n{result.stderr}")
    return result.stdout


def budget_rows(bin_dir, handbook, terms, repetitions, env):
    output = run([str(bin_dir / "handbook_budget_bench"), str(handbook), str(terms), str(repetitions)], env)
    return [json.loads(line) for line in output.splitlines() if line.startswith("{")]


def search_rows(bin_dir, handbook, terms, repetitions, env):
    output = run([str(bin_dir / "handbook_search_bench"), str(handbook), str(terms), str(repetitions)], env)
    return [json.loads(line) for line in output.splitlines() if line.startswith("{")]


def program_folder(handbook, base):
    folder = Path(tempfile.mkdtemp(prefix="korvand-start-", dir=base))
    (folder / "DB").mkdir()
    (folder / "DB" / "HANDBOOK.GDB").symlink_to(Path(handbook).resolve())
    return str(folder) + "/"


def probe(bin_dir, mode, folder, env, *extra):
    """One start: mode "program" (handbook_startup_probe) or "reference" (its own executable)."""
    command = ([str(bin_dir / "handbook_startup_probe"), "program"] if mode == "program"
               else [str(bin_dir / "handbook_startup_reference")])
    launch_env = dict(env, KORVAND_BENCH_LAUNCH_NS=str(time.monotonic_ns()))
    output = run([*command, folder, *extra], launch_env)
    words = output.split()
    return {words[i]: float(words[i + 1]) for i in range(0, len(words) - 1, 2)}


# A start takes a twentieth of a second, and on a shared machine one start in a few lands on a busy
# moment: more pairs of starts than the other rows' repetitions keep the medians steady.
STARTUP_PAIRS = 25


def startup_rows(bin_dir, handbook, terms, pairs, env, base):
    folder = program_folder(handbook, base)
    # The stated state: the search index present and in step (built here from nothing, the peak
    # of that build a row of its own), nothing kept from the reader's desk.
    built = probe(bin_dir, "program", folder, env, "index")
    ours, theirs = [], []
    for _ in range(pairs):
        ours.append(probe(bin_dir, "program", folder, env)["startup_ms"])
        theirs.append(probe(bin_dir, "reference", folder, env)["startup_ms"])
    memory = probe(bin_dir, "program", folder, env, "browse")
    size = size_label(terms)
    rows = [
        {"operation": f"start-up to the first painted list, {size}", "ms": statistics.median(ours),
         "reference_ms": statistics.median(theirs), "goal": "ratio<=1.5",
         "reference": "minimal Qt Widgets program, same database"},
        {"operation": f"peak memory after start-up, {size}", "mib": memory["startup_peak_kib"] / 1024,
         "goal": "mib<=150"},
        {"operation": f"peak memory: start-up, biggest category ({int(memory['biggest'])} rows), "
                      f"search of {int(memory['hits'])} hits, suggestions from the search index, {size}",
         "mib": memory["peak_rss_kib"] / 1024, "goal": "mib<=150"},
    ]
    rows.append({"operation": f"peak memory while the search index is built from nothing, {size}",
                 "mib": built["index_build_peak_kib"] / 1024, "goal": "mib<=150"})
    return rows


def exchange_rows(bin_dir, handbooks, repetitions, smoke, env):
    """The update applied to each large handbook (the one matched to it), then the unpacking."""
    def bench(cases, times, extra_env):
        command = [str(bin_dir / "handbook_exchange_bench"), "--benchmark_format=json",
                   f"--benchmark_filter={cases}"]
        command += ["--benchmark_min_time=0"] if smoke else [
            f"--benchmark_repetitions={times}", "--benchmark_report_aggregates_only=true"]
        return json.loads(run(command, dict(env, **extra_env)))["benchmarks"]

    def median_ms(results, prefix, clock="real_time"):
        for entry in results:
            if entry["name"].startswith(prefix) and entry.get("aggregate_name", "median") == "median":
                scale = {"ms": 1, "us": 1e-3, "ns": 1e-6, "s": 1e3}[entry["time_unit"]]
                return entry[clock] * scale
        return None

    rows = []
    for size, handbook in handbooks:
        results = bench("ProgramApply|BareLoop", repetitions, {"KORVAND_BENCH_HANDBOOK": str(handbook)})
        # The apply ends in commits written through to the disk: its wall time is mostly the disk's
        # and the machine's load, so the ratio is judged on the process's CPU time (every engine thread).
        rows += [
            {"operation": f"update of 10,000 terms applied (5,000 new, 5,000 known), CPU time, {size}",
             "ms": median_ms(results, "BM_ProgramApply", "cpu_time"),
             "reference_ms": median_ms(results, "BM_BareLoop", "cpu_time"),
             "goal": "ratio<=1.5", "reference": "bare loop of prepared look-ups and writes"},
            {"operation": f"update of 10,000 terms applied, wall time, {size}",
             "ms": median_ms(results, "BM_ProgramApply"), "reference_ms": median_ms(results, "BM_BareLoop"),
             "goal": "ms<=2000", "reference": "the same bare loop"},
        ]
    # The unpacking is short and easily disturbed: three times the repetitions.
    results = bench("Unpack|Zlib", repetitions * 3, {})
    rows.append({"operation": "gzip decode and MD5 check of a 20 MiB update body",
                 "ms": median_ms(results, "BM_ProgramUnpack"), "reference_ms": median_ms(results, "BM_ZlibAndOpenSsl"),
                 "goal": "speed>=0.9", "reference": "zlib inflate + OpenSSL MD5"})
    return rows


def size_label(terms):
    return f"{terms // 1000000}M" if terms >= 1000000 else f"{terms // 1000}k"


def verdict(row):
    """The ratio shown and whether every clause of the goal holds."""
    ms, reference = row.get("ms"), row.get("reference_ms")
    ratio, met = None, True
    for clause in row["goal"].split(","):
        for operator in ("<=", ">=", "<"):
            if operator in clause:
                what, limit = clause.split(operator)
                limit = float(limit)
                break
        if what == "ratio":
            ratio = ms / reference if reference else None
            met &= ratio is not None and ratio <= limit * (1 + TOLERANCE)
        elif what == "speed":
            ratio = reference / ms if reference and ms else None
            met &= ratio is not None and ratio >= limit * (1 - TOLERANCE)
        else:
            value = row.get(what)
            met &= value is not None and (value <= limit if operator == "<=" else value < limit)
    return ratio, met


def show_goal(goal):
    parts = []
    for clause in goal.split(","):
        for operator, shown in (("<=", "≤"), (">=", "≥"), ("<", "<")):
            if operator in clause:
                what, limit = clause.split(operator)
                unit = {"ratio": " x", "speed": " x speed", "ms": " ms", "mib": " MiB"}[what]
                parts.append(f"{shown} {limit}{unit}")
                break
    return ", ".join(parts)


def print_table(rows, judge):
    print("| operation | median | reference (same run) | ratio | goal | |")
    print("|---|---|---|---|---|---|")
    missed = 0
    for row in rows:
        ratio, met = verdict(row)
        met = met or not judge
        missed += not met
        value = f"{row['mib']:.0f} MiB" if "mib" in row else f"{row['ms']:.1f} ms"
        reference = f"{row['reference_ms']:.1f} ms ({row['reference']})" if row.get("reference_ms") else "none"
        shown_ratio = f"{ratio:.2f}" if ratio is not None else ""
        print(f"| {row['operation']} | {value} | {reference} | {shown_ratio} | {show_goal(row['goal'])} | "
              f"{'' if met else 'MISSED'} |")
    return missed


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", required=True, type=Path)
    parser.add_argument("--data", required=True, type=Path)
    parser.add_argument("--sizes", default="100000,1000000")
    parser.add_argument("--repetitions", type=int, default=5)
    parser.add_argument("--smoke", action="store_true")
    args = parser.parse_args()
    sizes = [int(size) for size in args.sizes.split(",")]
    with tempfile.TemporaryDirectory(prefix="korvand-budget-") as base:
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_DATA_HOME=f"{base}/data",
                   XDG_CONFIG_HOME=f"{base}/config", XDG_CACHE_HOME=f"{base}/cache", XDG_RUNTIME_DIR=base)
        rows = []
        for terms in sizes:
            rows += search_rows(args.bin, args.data / f"HANDBOOK-{terms}.GDB", terms, args.repetitions, env)
        # Builds the largest handbook's search index in the cache folder, where the budget finds it.
        pairs = args.repetitions if args.smoke else max(args.repetitions, STARTUP_PAIRS)
        rows += startup_rows(args.bin, args.data / f"HANDBOOK-{sizes[-1]}.GDB", sizes[-1], pairs, env, base)
        for terms in sizes:
            rows += budget_rows(args.bin, args.data / f"HANDBOOK-{terms}.GDB", terms, args.repetitions, env)
        handbooks = [(size_label(terms), args.data / f"HANDBOOK-{terms}.GDB") for terms in sizes]
        rows += exchange_rows(args.bin, handbooks, args.repetitions, args.smoke, env)
    missed = print_table(rows, judge=not args.smoke)
    if args.smoke:
        print("\nsmoke run: one repetition on a tiny handbook; goals not judged")
    else:
        print(f"\n{missed} goal(s) missed" if missed else "\nevery goal met")
    return 0


if __name__ == "__main__":
    sys.exit(main())
