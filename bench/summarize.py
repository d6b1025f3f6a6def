#!/usr/bin/env python3
"""Summarises varnix_bench runs: time per preset, the ratios of the loader to what a
load cannot avoid, peak memory and thread throughput, each beside its target, for
every shape of collection in the run.

  summarize.py [--cpu-time] [--fastest] BENCH_JSON [MEMORY_JSON_LINES]
  summarize.py --table [--cpu-time] [--fastest] SYSTEM_JSON KEPT_JSON WINDOWS_JSON [MEMORY_JSON_LINES]

BENCH_JSON is the output of varnix_bench --benchmark_out=FILE --benchmark_out_format=json
(with --benchmark_repetitions the medians are used, and the spread of the loader is shown).
MEMORY_JSON_LINES holds the lines that varnix_bench_memory measure printed.
b/cf is the load against the contract floor (bench/contract_floor.h), the cheaper of
its two integer readers (digit loop, std::from_chars); b/f against the combined floor.
"Paired" b/cf is the median of each repetition's own b/cf: with
--benchmark_enable_random_interleaving every repetition runs each benchmark once,
close together in time, so a change of machine load moves both sides of a pair alike.
--table prints one table for both builds: per shape and size, load/floor and the
time per preset of the native runs with the system heap and with --keep-heap
(SYSTEM_JSON, KEPT_JSON: bench/measure.sh's system-heap.json and kept-heap.json)
and of the Windows run, the peak heap of the load against the parse and the
records (native), and 4 threads against 1; "-" where a run lacks a figure.
--cpu-time uses the benchmark thread's CPU time instead of wall time: on a machine
shared with other jobs it leaves out the time the thread waited for a CPU (page
faults still count, as kernel time). The thread figures always use wall time.
--fastest uses each benchmark's fastest repetition instead of the median: the one
least disturbed by other jobs (with --benchmark_repetitions only).
Prints Markdown. Reports targets as met or missed; it never fails on a measured value.
"""
import json
import sys
from collections import defaultdict

UNIT_NS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}
KINDS = ("parse_walk", "records", "floor", "load_free_host", "load_standin")
# The contract floor's two integer readers; the floor is the cheaper of the two.
CONTRACT_KINDS = ("contract_floor", "contract_floor_from_chars")
SHAPE_ORDER = ("mixed", "full", "sparse", "unmatched", "long")

TIME_FIELD = "real_time"
FASTEST = False


def usage():
    print(__doc__.strip(), file=sys.stderr)
    sys.exit(2)


def shape_key(shape):
    return SHAPE_ORDER.index(shape) if shape in SHAPE_ORDER else len(SHAPE_ORDER)


def read_runs(path):
    """{(kind, shape, presets, threads): {"median": ns, "cv": fraction, "faults": n}} per benchmark."""
    with open(path) as f:
        document = json.load(f)
    runs = defaultdict(dict)
    singles = defaultdict(list)
    for b in document.get("benchmarks", []):
        if b.get("error_occurred"):
            sys.exit(f"summarize.py: benchmark {b['name']} failed: {b.get('error_message', '')}")
        parts = b["run_name"].split("/")
        key = (parts[0], parts[1], int(parts[2]), int(b.get("threads", 1)))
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
            runs[key].setdefault("rounds", {})[b.get("repetition_index", 0)] = ns
    for key, values in singles.items():
        if FASTEST:
            runs[key]["median"] = min(values)
            runs[key].pop("cv", None)
        elif "median" not in runs[key]:
            values.sort()
            runs[key]["median"] = values[len(values) // 2]
    return runs, document.get("context", {})


def read_memory(path):
    """{(shape, presets): {kind: line}} from varnix_bench_memory's lines."""
    peaks = defaultdict(dict)
    if path:
        with open(path) as f:
            for line in f:
                if line.strip():
                    m = json.loads(line)
                    peaks[(m.get("shape", "mixed"), m["presets"])][m["kind"]] = m
    return peaks


def verdict(value, limit, higher_is_better=False):
    met = value >= limit if higher_is_better else value <= limit
    return "met" if met else "missed"


def shapes_of(runs, kinds):
    return sorted({s for (kind, s, p, t) in runs if kind in kinds}, key=shape_key)


def per_preset(runs, shape, n):
    """The five kinds' ns per preset, or None when one is missing."""
    t = [runs.get((k, shape, n, 1), {}).get("median") for k in KINDS]
    return None if None in t else [x / n for x in t]


def contract_floor(runs, shape, n):
    """The contract floor's ns per preset (the cheaper reader), or None when not run."""
    t = [runs[(k, shape, n, 1)]["median"] for k in CONTRACT_KINDS if (k, shape, n, 1) in runs]
    return min(t) / n if t else None


def contract_ratio(runs, shape, n):
    t, cf = per_preset(runs, shape, n), contract_floor(runs, shape, n)
    return None if t is None or cf is None else t[3] / cf


def paired_contract_ratio(runs, shape, n):
    """The median over repetitions of b/cf within one repetition (cf the reader with the
    cheaper median). With interleaving, each repetition runs every benchmark once, close
    together in time, so a change of machine load moves both sides of a pair alike."""
    kinds = [k for k in CONTRACT_KINDS if (k, shape, n, 1) in runs]
    b = runs.get(("load_free_host", shape, n, 1), {}).get("rounds", {})
    if not kinds or len(b) < 2:
        return None
    cf = min(kinds, key=lambda k: runs[(k, shape, n, 1)]["median"])
    floor = runs[(cf, shape, n, 1)].get("rounds", {})
    ratios = sorted(b[i] / floor[i] for i in b if i in floor)
    if not ratios:
        return None
    middle = len(ratios) // 2
    return ratios[middle] if len(ratios) % 2 else (ratios[middle - 1] + ratios[middle]) / 2


def time_table(runs, shape):
    sizes = sorted({p for (kind, s, p, t) in runs if kind in KINDS and s == shape and t == 1})
    print(f"### Shape {shape}")
    print()
    print("| presets | a: parse+walk | r: records | f: a+r in one footprint "
          "| cf: contract floor, digit loop / from_chars | b: load, free host "
          "| c: load, stand-in | b/cf | b/f | b/(a+r) | b/a | c/a | page faults per preset a / r / f / b |")
    print("|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|")
    for n in sizes:
        t = per_preset(runs, shape, n)
        if t is None:
            continue
        a, r, f, b, c = t
        cv = runs[("load_free_host", shape, n, 1)].get("cv")
        spread = f" (cv {cv * 100:.1f}%)" if cv is not None else ""
        faults = " / ".join(f"{runs[(k, shape, n, 1)]['faults']:.2f}" if "faults" in runs[(k, shape, n, 1)] else "-"
                            for k in ("parse_walk", "records", "floor", "load_free_host"))
        cf = " / ".join(f"{runs[(k, shape, n, 1)]['median'] / n:,.0f} ns" if (k, shape, n, 1) in runs else "-"
                        for k in CONTRACT_KINDS)
        ratio = contract_ratio(runs, shape, n)
        bcf = "-" if ratio is None else f"{ratio:.3f}"
        print(f"| {n:,} | {a:,.0f} ns | {r:,.0f} ns | {f:,.0f} ns | {cf} | {b:,.0f} ns{spread} | {c:,.0f} ns | "
              f"{bcf} | {b / f:.3f} | {b / (a + r):.3f} | {b / a:.3f} | {c / a:.3f} | {faults} |")
    print()


def floor_table(runs, windows):
    """b/cf and b/f for every shape and size, with the targets at 20,000 and 100,000 presets:
    natively b/cf at most 1.02; the DLL under Wine b/f at most 1.12."""
    shapes = shapes_of(runs, KINDS)
    sizes = sorted({p for (kind, s, p, t) in runs if kind in KINDS and t == 1})
    target = "b/f at most 1.12" if windows else "b/cf at most 1.02"
    print(f"Load against the contract floor (b/cf, of the medians; in brackets the median of the "
          f"repetitions' own b/cf) and the combined floor (b/f); target {target} at 20,000 and 100,000 presets:")
    print()
    print("| shape | " + " | ".join(f"{n:,}: b/cf (paired) · b/f" for n in sizes) + " |")
    print("|---|" + "---:|" * len(sizes))
    for shape in shapes:
        cells = []
        for n in sizes:
            t = per_preset(runs, shape, n)
            if t is None:
                cells.append("-")
                continue
            ratio, cr = t[3] / t[2], contract_ratio(runs, shape, n)
            judged, limit = (ratio, 1.12) if windows else (cr, 1.02)
            mark = f" ({verdict(judged, limit)})" if n in (20000, 100000) and judged is not None else ""
            paired = paired_contract_ratio(runs, shape, n)
            paired = "" if paired is None else f" ({paired:.3f})"
            cells.append(f"{'-' if cr is None else f'{cr:.3f}'}{paired} · {ratio:.3f}{mark}")
        print(f"| {shape} | " + " | ".join(cells) + " |")
    print()


def thread_rates(runs, shape, n, kind="load_threads"):
    """Presets per second over all threads, by thread count."""
    # Time is wall time per iteration summed over threads, so n / time is the total rate.
    return {t: n / runs[(kind, shape, n, t)]["median"] * 1e9
            for t in (1, 2, 4) if (kind, shape, n, t) in runs}


def thread_table(runs):
    keys = sorted({(s, p) for (kind, s, p, t) in runs if kind == "load_threads"},
                  key=lambda k: (shape_key(k[0]), k[1]))
    if not keys:
        return
    print("| shape | presets per load | 1 thread | 2 threads | 4 threads | 2 vs 1 | 4 vs 1 "
          "| floor: 4 vs 1 | faults per preset, 1 / 4 threads |")
    print("|---|---:|---:|---:|---:|---:|---:|---:|---:|")
    for shape, n in keys:
        rate = thread_rates(runs, shape, n)
        if 1 not in rate:
            continue
        cells = " | ".join(f"{rate[t] / 1e3:,.0f} k/s" if t in rate else "-" for t in (1, 2, 4))
        ups = " | ".join(f"{rate[t] / rate[1]:.2f}x" if t in rate else "-" for t in (2, 4))
        floor = thread_rates(runs, shape, n, "floor_threads")
        floor_up = f"{floor[4] / floor[1]:.2f}x" if 1 in floor and 4 in floor else "-"
        faults = " / ".join(f"{runs[('load_threads', shape, n, t)]['faults']:.2f}"
                            if "faults" in runs.get(("load_threads", shape, n, t), {}) else "-" for t in (1, 4))
        print(f"| {shape} | {n:,} | {cells} | {ups} | {floor_up} | {faults} |")
    print()
    print("Target: 4 threads >= 3x 1 thread (on at least 4 free cores).")
    print()


def mib(x):
    return f"{x / 2**20:,.1f} MiB"


def memory_table(peaks):
    print("| shape | presets | a: parse heap peak | records | b: load heap peak | b/(a+records) | "
          "resident growth a / records / b |")
    print("|---|---:|---:|---:|---:|---:|---:|")
    for shape, n in sorted(peaks, key=lambda k: (shape_key(k[0]), k[1])):
        p = peaks[(shape, n)]
        if not all(k in p for k in ("parse", "records", "load")):
            continue
        a, r, b = (p[k]["peak_heap_bytes"] for k in ("parse", "records", "load"))
        rss = " / ".join(mib(p[k]["resident_growth_bytes"]) for k in ("parse", "records", "load"))
        ratio = b / (a + r)
        print(f"| {shape} | {n:,} | {mib(a)} | {mib(r)} | {mib(b)} | {ratio:.3f} ({verdict(ratio, 1.10)}, "
              f"target <= 1.10) | {rss} |")
    print()


def summary(bench_path, memory_path):
    runs, context = read_runs(bench_path)
    load = ", ".join(f"{x:.2f}" for x in context.get("load_avg", [])) or "not reported"
    print(f"Host: {context.get('num_cpus', '?')} CPUs, load average {load} at start; {context.get('date', '')}")
    print()
    floor_table(runs, windows=context.get("executable", "").lower().endswith(".exe"))
    for shape in shapes_of(runs, KINDS):
        time_table(runs, shape)
    thread_table(runs)
    if memory_path:
        memory_table(read_memory(memory_path))


def one_table(system_path, kept_path, windows_path, memory_path):
    system, _ = read_runs(system_path)
    kept, _ = read_runs(kept_path)
    windows, _ = read_runs(windows_path)
    peaks = read_memory(memory_path)
    builds = (system, kept, windows)
    keys = sorted({(s, p) for runs in builds for (kind, s, p, t) in runs if kind in KINDS and t == 1},
                  key=lambda k: (shape_key(k[0]), k[1]))
    print("| shape | presets | native load/contract floor, system heap / kept heap "
          "| the same, paired | native load/floor, system heap / kept heap | native µs a preset, system / kept "
          "| DLL load/contract floor (paired) | DLL load/floor | DLL µs a preset | peak heap of a load (native) "
          "| 4 threads vs 1: native kept heap / system heap / DLL |")
    print("|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|")
    for shape, n in keys:
        t = [per_preset(runs, shape, n) for runs in builds]
        ratio = ["-" if x is None else f"{x[3] / x[2]:.3f}" for x in t]
        contract = [contract_ratio(runs, shape, n) for runs in builds]
        contract = ["-" if x is None else f"{x:.3f}" for x in contract]
        paired = [paired_contract_ratio(runs, shape, n) for runs in builds]
        paired = ["-" if x is None else f"{x:.3f}" for x in paired]
        micros = ["-" if x is None else f"{x[3] / 1e3:.2f}" for x in t]
        cells = [f"{contract[0]} / {contract[1]}", f"{paired[0]} / {paired[1]}", f"{ratio[0]} / {ratio[1]}",
                 f"{micros[0]} / {micros[1]}", f"{contract[2]} ({paired[2]})", ratio[2], micros[2]]
        p = peaks.get((shape, n), {})
        if all(k in p for k in ("parse", "records", "load")):
            a, r, b = (p[k]["peak_heap_bytes"] for k in ("parse", "records", "load"))
            cells.append(f"{mib(b)} ({b / (a + r):.3f} of parse + records)")
        else:
            cells.append("-")
        ups = []
        for runs in (kept, system, windows):
            rate = thread_rates(runs, shape, n)
            ups.append(f"{rate[4] / rate[1]:.2f}x" if 1 in rate and 4 in rate else "-")
        cells.append(" / ".join(ups))
        print(f"| {shape} | {n:,} | " + " | ".join(cells) + " |")
    print()


def main():
    global TIME_FIELD, FASTEST
    args = sys.argv[1:]
    table = False
    while args and args[0] in ("--cpu-time", "--fastest", "--table"):
        if args[0] == "--cpu-time":
            TIME_FIELD = "cpu_time"
        elif args[0] == "--fastest":
            FASTEST = True
        else:
            table = True
        args = args[1:]
    if not args or args[0] in ("-h", "--help"):
        usage()
    if table:
        if len(args) not in (3, 4):
            usage()
        one_table(args[0], args[1], args[2], args[3] if len(args) == 4 else None)
    else:
        if len(args) not in (1, 2):
            usage()
        summary(args[0], args[1] if len(args) == 2 else None)
    if TIME_FIELD == "cpu_time":
        print("Times are CPU time of the benchmark thread (user and kernel), not wall time.")
        print()
    if FASTEST:
        print("Times are each benchmark's fastest repetition, not the median.")
        print()


if __name__ == "__main__":
    main()
