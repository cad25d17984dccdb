#!/usr/bin/env python3
"""Turns the benchmarks' results into one chart and the figures of docs/performance.md.

Usage: chart.py RESULTS_DIR CHART.png PERFORMANCE.md

RESULTS_DIR holds one Google Benchmark JSON file per bench binary, machine.txt and, when the
frame was profiled, the callgrind output of its passes. The figures replace what stands between
the markers of the Markdown file; the rest of it is left as it is.
"""
import glob
import json
import math
import os
import re
import subprocess
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

BEGIN = "<!-- figures: written by scripts/bench -->"
END = "<!-- end of figures -->"

SCENES = [
    ("text_buttons", "1. Text buttons, one frame"),
    ("drawing", "2. Images, labels, lists, one frame"),
    ("pointer", "3. Pointer, one event"),
    ("store", "4. Store"),
]

LABELS = {
    "text_buttons/pass": "whole pass",
    "text_buttons/render": "objects_render",
    "drawing/plain_buttons_pass": "plain buttons, pass",
    "drawing/image_buttons_pass": "image buttons, pass",
    "drawing/image_buttons_render": "image buttons, objects_render",
    "drawing/labels_pass": "labels, pass",
    "drawing/labels_render": "labels, objects_render",
    "drawing/lists_pass": "lists (N lines), pass",
    "drawing/lists_render": "lists (N lines), objects_render",
    "pointer/motion": "motion",
    "pointer/button": "button",
    "store/create": "create N",
    "store/find_last": "find the last",
    "store/group_setter": "group setter",
    "store/remove_oldest_first": "remove all, oldest first",
    "store/remove_newest_first": "remove all, newest first",
}

UNIT_SECONDS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def load_runs(results):
    runs = []
    for path in sorted(glob.glob(os.path.join(results, "*.json"))):
        with open(path) as f:
            data = json.load(f)
        for run in data["benchmarks"]:
            if run.get("run_type") == "aggregate" or run.get("error_occurred"):
                continue
            run["seconds"] = run["real_time"] * UNIT_SECONDS[run["time_unit"]]
            runs.append(run)
    return runs


def series_key(run):
    """The benchmark's family and every argument but N, e.g. ('pointer/motion', 'callbacks=1')."""
    parts = run["run_name"].split("/")
    family = "/".join(parts[:2])
    extra = []
    for part in parts[2:]:
        if ":" in part:
            name, value = part.split(":", 1)
            if name != "N":
                extra.append(f"{name}={value}")
    return family, ", ".join(extra)


def label_of(key):
    family, extra = key
    label = LABELS.get(family, family.split("/", 1)[-1])
    if extra == "callbacks=1":
        return label + ", with callbacks"
    if extra == "callbacks=0":
        return label + ", no callbacks"
    return f"{label}, {extra}" if extra else label


def collect(runs, scene):
    """Series of one scene: {key: [(N, seconds, run), ...]} in N order."""
    series = {}
    for run in runs:
        if not run["run_name"].startswith(scene + "/") or "N" not in run:
            continue
        series.setdefault(series_key(run), []).append((int(run["N"]), run["seconds"], run))
    # The group setter's diagonal, M = N, is what grows as M x N.
    diagonal = [(int(run["N"]), run["seconds"], run) for run in runs
                if run["run_name"].startswith(scene + "/group_setter/")
                and int(run.get("M", -1)) == int(run["N"])]
    if diagonal:
        series[("store/group_setter", "M=N")] = diagonal
    for points in series.values():
        points.sort(key=lambda point: point[0])
    return series


def format_time(seconds):
    for unit, scale in (("s", 1.0), ("ms", 1e-3), ("µs", 1e-6)):
        if seconds >= scale:
            return f"{seconds / scale:.3g} {unit}"
    return f"{seconds / 1e-9:.3g} ns"


def growth(points):
    """The exponent k of cost ~ N^k between the smallest and the largest N."""
    (n0, t0, _), (n1, t1, _) = points[0], points[-1]
    if n1 == n0 or t0 <= 0:
        return ""
    return f"N^{math.log(t1 / t0) / math.log(n1 / n0):.2f}"


def table(series, value, fmt, with_growth=True):
    sizes = sorted({n for points in series.values() for n, _, _ in points})
    head = "| | " + " | ".join(f"N = {n:,}" for n in sizes) + (" | grows as |" if with_growth else " |")
    rule = "|---" * (len(sizes) + 1 + int(with_growth)) + "|"
    lines = [head, rule]
    for key, points in series.items():
        by_n = {n: value(point) for point in points for n in [point[0]]}
        cells = [fmt(by_n[n]) if n in by_n and by_n[n] is not None else "" for n in sizes]
        row = f"| {label_of(key)} | " + " | ".join(cells)
        if with_growth:
            row += f" | {growth(points)}"
        lines.append(row + " |")
    return "\n".join(lines)


def startup_figures(runs):
    process = next((r for r in runs if r["run_name"].startswith("startup/process")), None)
    memory = next((r for r in runs if r["run_name"].startswith("startup/memory")), None)
    return process, memory


# Where the instructions of the profiled passes go. Inclusive costs of the main thread; the
# llvmpipe rasteriser threads are counted on their own.
PROFILE_PARTS = [
    ("text rasterisation (TTF_RenderUTF8_Blended: SDL_ttf, FreeType, the surface)",
     ["TTF_RenderUTF8_Blended"]),
    ("text surfaces released (SDL_FreeSurface)", ["SDL_FreeSurface"]),
    ("pixel transfer (glDrawPixels)", ["glDrawPixels"]),
    ("GL state calls (enable, blend, zoom, raster position, colour, line mode)",
     ["glEnable", "glDisable", "glBlendFunc", "glPixelZoom", "glWindowPos2iARB", "glRasterPos2i",
      "glColor3f", "glColor4f", "glLineWidth", "glPolygonMode", "glBindTexture",
      "glTexParameteri", "glTexEnvi", "glTexEnvf", "glAlphaFunc"]),
    ("geometry (glRectf, glBegin/glEnd, vertices)",
     ["glRectf", "glBegin", "glEnd", "glVertex2i", "glVertex2f", "glTexCoord2f"]),
    ("clear (glClear)", ["glClear"]),
    ("swap (SDL_GL_SwapBuffers)", ["SDL_GL_SwapBuffers"]),
    ("finish (glFinish)", ["glFinish"]),
]
ANNOTATE_LINE = re.compile(r"^\s*([\d,]+)\s+(?:\([^)]*\)\s+)?(\S.*?)(?:\s+\[(.*)\])?\s*$")


def annotate(path, inclusive):
    """{function: (Ir, file)} from callgrind_annotate, and the program's total Ir."""
    args = ["callgrind_annotate", "--threshold=100", f"--inclusive={'yes' if inclusive else 'no'}",
            path]
    out = subprocess.run(args, capture_output=True, text=True, check=True).stdout
    costs, total = {}, 0
    for line in out.splitlines():
        match = ANNOTATE_LINE.match(line)
        if not match:
            continue
        ir = int(match.group(1).replace(",", ""))
        where = match.group(2)
        if where.endswith("PROGRAM TOTALS"):
            total = ir
            continue
        file, _, function = where.rpartition(":")
        function = re.sub(r"'\d+$", "", function)
        costs.setdefault(function, (0, file))
        costs[function] = (costs[function][0] + ir, file)
    return costs, total


def profile_figures(results):
    """Shares of the profiled passes, or None when there was no profile."""
    dumps = sorted(glob.glob(os.path.join(results, "callgrind.out*")))
    dumps = [d for d in dumps if re.search(r"\.\d+-\d+$", d)]
    if not dumps:
        return None
    threads = {}
    for dump in dumps:
        threads[int(dump.rsplit("-", 1)[1])] = dump
    main = threads[min(threads)]
    inclusive, main_total = annotate(main, True)
    exclusive, _ = annotate(main, False)
    others = sum(annotate(path, False)[1] for t, path in threads.items() if t != min(threads))
    total = main_total + others
    with open(os.path.join(results, "profile.txt")) as f:
        passes = int(re.search(r"passes (\d+)", f.read()).group(1))
    parts = []
    for label, functions in PROFILE_PARTS:
        parts.append((label, sum(inclusive.get(name, (0, ""))[0] for name in functions)))
    # The framework's own code: the walk and the layout, self cost of everything built from here.
    own = sum(ir for ir, file in exclusive.values()
              if re.search(r"/(render|objects|core|ops|input)/[^/]*\.(cpp|h)$", file))
    parts.append(("the framework's own code (tree walk, layout; self cost)", own))
    parts.append(("llvmpipe rasteriser threads (the fragments of all drawing)", others))
    counted = sum(ir for _, ir in parts)
    parts.append(("everything else on the main thread", max(total - counted, 0)))
    return {"passes": passes, "total": total, "parts": parts}


def machine(results):
    try:
        with open(os.path.join(results, "machine.txt")) as f:
            return [line.rstrip("\n") for line in f if line.strip()]
    except OSError:
        return []


def markdown(runs, results):
    out = []
    info = machine(results)
    if info:
        out.append("Machine: " + "; ".join(info) + ".")
        out.append("")
    for scene, title in SCENES:
        series = collect(runs, scene)
        if not series:
            continue
        out.append(f"### {title}")
        out.append("")
        out.append(table(series, lambda point: point[1], format_time))
        out.append("")
        allocating = {k: v for k, v in series.items() if "allocs" in v[0][2]}
        if allocating and scene in ("text_buttons", "drawing"):
            out.append("Heap allocations per frame, all threads (main thread in brackets):")
            out.append("")
            out.append(table(allocating, lambda point: point[2],
                             lambda run: f"{run['allocs']:,.0f} ({run['main_allocs']:,.0f})",
                             with_growth=False))
            out.append("")
    process, memory = startup_figures(runs)
    if process or memory:
        out.append("### 5. Start-up")
        out.append("")
        out.append("| | |")
        out.append("|---|---|")
        if process:
            out.append(f"| whole process: exec, create_system, open_window, shut-down, exit | "
                       f"{format_time(process['seconds'])} |")
        if memory:
            out.append(f"| create_system, in the process | {memory['create_system_ms']:.1f} ms |")
            out.append(f"| open_window, in the process | {memory['open_window_ms']:.1f} ms |")
            out.append(f"| resident after start-up (VmRSS) | "
                       f"{memory['rss_startup_kib'] / 1024:.1f} MiB |")
            out.append(f"| resident with all 65,535 nodes in use by buttons | "
                       f"{memory['rss_full_pool_kib'] / 1024:.1f} MiB |")
            out.append(f"| of which the system record (pools inline) | "
                       f"{memory['record_kib'] / 1024:.1f} MiB |")
            out.append(f"| and the 65,535 button payloads | {memory['payload_kib'] / 1024:.1f} MiB |")
        out.append("")
    profile = profile_figures(results)
    if profile:
        per_pass = profile["total"] / profile["passes"]
        out.append("### Where the 1,000-button frame goes")
        out.append("")
        out.append(f"Instructions counted by callgrind over {profile['passes']} whole passes: "
                   f"{per_pass / 1e6:,.1f} million per pass, all threads.")
        out.append("")
        out.append("| part | instructions per pass | share |")
        out.append("|---|---|---|")
        for label, ir in profile["parts"]:
            out.append(f"| {label} | {ir / profile['passes'] / 1e6:,.2f} M | "
                       f"{100 * ir / profile['total']:.1f} % |")
        out.append("")
    return "\n".join(out), profile


def plot_series(axis, series, title, value=lambda point: point[1] * 1e3, unit="ms"):
    for key, points in series.items():
        if len(points) < 2:
            continue
        axis.plot([n for n, _, _ in points], [value(point) for point in points], marker="o",
                  label=label_of(key))
    axis.set_xscale("log")
    axis.set_yscale("log")
    axis.set_xlabel("N")
    axis.set_ylabel(unit)
    axis.set_title(title, fontsize=10)
    axis.grid(True, which="both", alpha=0.3)
    axis.legend(fontsize=7)


def bars(axis, names, values, unit, title, colour):
    axis.bar(names, values, color=colour)
    for x, value in enumerate(values):
        axis.annotate(f"{value:.1f}", (x, value), ha="center", va="bottom", fontsize=8)
    axis.set_ylabel(unit)
    axis.set_title(title, fontsize=10)
    axis.tick_params(axis="x", labelsize=8)


def chart(runs, profile, path):
    figure, axes = plt.subplots(2, 4, figsize=(20, 9.5))
    axes = axes.flatten()
    for axis, (scene, title) in zip(axes, SCENES):
        series = collect(runs, scene)
        if series:
            plot_series(axis, series, title)
        else:
            axis.set_title(title + " (not measured)", fontsize=10)
    allocating = {key: points for scene in ("text_buttons", "drawing")
                  for key, points in collect(runs, scene).items()
                  if "pass" in key[0] and "allocs" in points[0][2]}
    title = "Heap allocations per pass, all threads"
    if allocating:
        plot_series(axes[4], allocating, title, lambda point: max(point[2]["allocs"], 0.5),
                    "allocations")
    else:
        axes[4].set_title(title + " (not measured)", fontsize=10)
    process, memory = startup_figures(runs)
    if memory:
        bars(axes[5], ["whole process", "create_system", "open_window"],
             [process["seconds"] * 1e3 if process else 0, memory["create_system_ms"],
              memory["open_window_ms"]], "ms", "5. Start-up time", "tab:blue")
        bars(axes[6], ["after start-up", "65,535 buttons", "system record"],
             [memory["rss_startup_kib"] / 1024, memory["rss_full_pool_kib"] / 1024,
              memory["record_kib"] / 1024], "MiB", "5. Resident memory (VmRSS)", "tab:orange")
    axis = axes[7]
    if profile:
        labels = [label.split(" (")[0] for label, _ in profile["parts"]]
        shares = [100 * ir / profile["total"] for _, ir in profile["parts"]]
        axis.barh(labels[::-1], shares[::-1], color="tab:green")
        axis.set_xlabel("% of the instructions of a pass")
        axis.tick_params(axis="y", labelsize=7)
        axis.set_title("Where the 1,000-button pass goes (callgrind)", fontsize=10)
    else:
        axis.set_title("Where the 1,000-button pass goes (not measured)", fontsize=10)
    figure.suptitle("Nuvra: cost against N", fontsize=13)
    figure.tight_layout()
    figure.savefig(path, dpi=72)


def main():
    results, png, md = sys.argv[1:4]
    runs = load_runs(results)
    figures, profile = markdown(runs, results)
    chart(runs, profile, png)
    with open(md) as f:
        text = f.read()
    if BEGIN not in text or END not in text:
        sys.exit(f"{md}: no figure markers")
    head, rest = text.split(BEGIN, 1)
    tail = rest.split(END, 1)[1]
    with open(md, "w") as f:
        f.write(f"{head}{BEGIN}\n\n{figures}\n{END}{tail}")


if __name__ == "__main__":
    main()
