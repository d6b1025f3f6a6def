#!/usr/bin/env python3
"""Summarises a varnix_bench run: time per preset, the ratios of the loader to what a
load cannot avoid, peak memory and thread throughput, each beside its target.

  summarize.py [--cpu-time] [--fastest] BENCH_JSON [MEMORY_JSON_LINES]

BENCH_JSON is the output of varnix_bench --benchmark_out=FILE --benchmark_out_format=json
(with --benchmark_repetitions the medians are used, and the spread of the loader is shown).
MEMORY_JSON_LINES holds the lines that varnix_bench_memory measure printed.
--cpu-time uses the benchmark thread's CPU time instead of wall time: on a machine
shared with other jobs it leaves out the time the thread waited for a CPU (page
faults still count, as kernel time). The thread table always uses wall time.
--fastest uses each benchmark's fastest repetition instead of the median: the one
least disturbed by other jobs (with --benchmark_repetitions only).
Prints Markdown. Reports targets as met or missed; it never fails on a measured value.
"""
import json
import sys
from collections import defaultdict

UNIT_NS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}
KINDS = ("parse_walk", "records", "floor", "load_free_host", "load_standin")


def usage():
    print(__doc__.strip(), file=sys.stderr)
    sys.exit(2)


TIME_FIELD = "real_time"
FASTEST = False


def read_runs(path):
    """{(kind, presets, threads): {"median": ns, "cv": fraction or None}} per benchmark."""
    with open(path) as f:
        document = json.load(f)
    runs = defaultdict(dict)
    singles = defaultdict(list)
    for b in document.get("benchmarks", []):
        if b.get("error_occurred"):
            sys.exit(f"summarize.py: benchmark {b['name']} failed: {b.get('error_message', '')}")
        parts = b["run_name"].split("/")
        key = (parts[0], int(parts[1]), int(b.get("threads", 1)))
        field = "real_time" if parts[0] == "load_threads" else TIME_FIELD
        ns = b[field] * UNIT_NS[b["time_unit"]]
        if "faults_per_preset" in b and b.get("aggregate_name", "median") == "median":
            runs[key]["faults"] = b["faults_per_preset"]
        if b.get("run_type") == "aggregate":
            if b["aggregate_name"] == "median":
                runs[key]["median"] = ns
            elif b["aggregate_name"] == "cv":
                runs[key]["cv"] = b[field]  # a fraction, not a time
        else:
            singles[key].append(ns)
    for key, values in singles.items():
        if FASTEST:
            runs[key]["median"] = min(values)
            runs[key].pop("cv", None)
        elif "median" not in runs[key]:
            values.sort()
            runs[key]["median"] = values[len(values) // 2]
    return runs, document.get("context", {})


def verdict(value, limit, higher_is_better=False):
    met = value >= limit if higher_is_better else value <= limit
    return "met" if met else "missed"


def time_table(runs):
    sizes = sorted({p for (kind, p, t) in runs if kind in KINDS and t == 1})
    print("| presets | a: parse+walk | r: records | f: a+r in one footprint | b: load, free host "
          "| c: load, stand-in | b/f | b/(a+r) | b/a | c/a | page faults per preset a / r / f / b |")
    print("|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|")
    per_preset = {}
    for n in sizes:
        t = {k: runs.get((k, n, 1), {}).get("median") for k in KINDS}
        if None in t.values():
            continue
        a, r, f, b, c = (t[k] / n for k in KINDS)
        per_preset[n] = b
        cv = runs[("load_free_host", n, 1)].get("cv")
        spread = f" (cv {cv * 100:.1f}%)" if cv is not None else ""
        faults = " / ".join(f"{runs[(k, n, 1)]['faults']:.2f}" if "faults" in runs[(k, n, 1)] else "-"
                            for k in ("parse_walk", "records", "floor", "load_free_host"))
        print(f"| {n:,} | {a:,.0f} ns | {r:,.0f} ns | {f:,.0f} ns | {b:,.0f} ns{spread} | {c:,.0f} ns | "
              f"{b / f:.3f} | {b / (a + r):.3f} | {b / a:.3f} | {c / a:.3f} | {faults} |")
    print()
    print("Targets (ns are per preset, medians):")
    for n in sizes:
        if n not in per_preset:
            continue
        a, r, f, b, c = (runs[(k, n, 1)]["median"] / n for k in KINDS)
        checks = [f"c/a {c / a:.2f} <= 2.5: {verdict(c / a, 2.5)}"]
        if n in (20000, 100000):
            checks.insert(0, f"b/(a+r) {b / (a + r):.3f} <= 1.15: {verdict(b / (a + r), 1.15)}")
            checks.insert(0, f"b/f {b / f:.3f} <= 1.10: {verdict(b / f, 1.10)}")
        if n == 20000:
            checks.insert(2, f"b/a {b / a:.2f} <= 1.5 (stretch): {verdict(b / a, 1.5)}")
        print(f"- {n:,} presets: " + "; ".join(checks))
    flat = [per_preset[n] for n in per_preset if 1000 <= n <= 100000]
    if len(flat) >= 2:
        ratio = max(flat) / min(flat)
        print(f"- b per preset from 1,000 to 100,000: max/min {ratio:.3f} <= 1.20: {verdict(ratio, 1.2)}")
    print()


def thread_table(runs):
    sizes = sorted({p for (kind, p, t) in runs if kind == "load_threads"})
    if not sizes:
        return
    print("| presets per load | 1 thread | 2 threads | 4 threads | 2 vs 1 | 4 vs 1 |")
    print("|---:|---:|---:|---:|---:|---:|")
    for n in sizes:
        # Time is wall time per iteration summed over threads, so n / time is the total rate.
        rate = {t: n / runs[("load_threads", n, t)]["median"] * 1e9
                for t in (1, 2, 4) if ("load_threads", n, t) in runs}
        if 1 not in rate:
            continue
        cells = " | ".join(f"{rate[t] / 1e3:,.0f} k/s" if t in rate else "-" for t in (1, 2, 4))
        ups = " | ".join(f"{rate[t] / rate[1]:.2f}x" if t in rate else "-" for t in (2, 4))
        print(f"| {n:,} | {cells} | {ups} |")
    print()
    print("Target: 4 threads >= 3x 1 thread (on at least 4 free cores).")
    print()


def memory_table(path):
    peaks = defaultdict(dict)
    with open(path) as f:
        for line in f:
            if line.strip():
                m = json.loads(line)
                peaks[m["presets"]][m["kind"]] = m
    print("| presets | a: parse heap peak | records | b: load heap peak | b/(a+records) | "
          "resident growth a / records / b |")
    print("|---:|---:|---:|---:|---:|---:|")
    for n in sorted(peaks):
        p = peaks[n]
        if not all(k in p for k in ("parse", "records", "load")):
            continue
        a, r, b = (p[k]["peak_heap_bytes"] for k in ("parse", "records", "load"))
        mib = lambda x: f"{x / 2**20:,.1f} MiB"
        rss = " / ".join(mib(p[k]["resident_growth_bytes"]) for k in ("parse", "records", "load"))
        ratio = b / (a + r)
        print(f"| {n:,} | {mib(a)} | {mib(r)} | {mib(b)} | {ratio:.3f} ({verdict(ratio, 1.10)}, target <= 1.10) | {rss} |")
    print()


def main():
    global TIME_FIELD, FASTEST
    args = sys.argv[1:]
    while args and args[0] in ("--cpu-time", "--fastest"):
        if args[0] == "--cpu-time":
            TIME_FIELD = "cpu_time"
        else:
            FASTEST = True
        args = args[1:]
    if len(args) not in (1, 2) or args[0] in ("-h", "--help"):
        usage()
    runs, context = read_runs(args[0])
    load = ", ".join(f"{x:.2f}" for x in context.get("load_avg", [])) or "not reported"
    print(f"Host: {context.get('num_cpus', '?')} CPUs, load average {load} at start; {context.get('date', '')}")
    print()
    time_table(runs)
    thread_table(runs)
    if TIME_FIELD == "cpu_time":
        print("Times are CPU time of the benchmark thread (user and kernel), not wall time.")
        print()
    if FASTEST:
        print("Times are each benchmark's fastest repetition, not the median.")
        print()
    if len(args) == 2:
        memory_table(args[1])


if __name__ == "__main__":
    main()
