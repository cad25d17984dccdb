#!/usr/bin/env python3
"""Turns the benchmarks' results into one chart and the figures of docs/performance.md.

Usage: chart.py RESULTS_DIR CHART.png PERFORMANCE.md

RESULTS_DIR holds one Google Benchmark JSON file per bench binary, machine.txt, the frame's file
again from a run on sdl12-compat in sdl12-compat/ and, when the frame was profiled, the callgrind
output of its passes. The figures replace what stands between
the markers of the Markdown file; the rest of it is left as it is.
"""
import glob
import json
import math
import os
import re
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

BEGIN = "<!-- figures: written by scripts/bench -->"
END = "<!-- end of figures -->"

SCENES = [
    ("text_buttons", "1. Text buttons, one frame"),
    ("distinct_texts", "1b. Distinct texts, one frame of the batched renderer (objects_render)"),
    ("drawing", "2. Images, labels, lists, one frame"),
    ("pointer", "3. Pointer, one event"),
    ("store", "4. Store"),
    ("startup", "5. Start-up with N buttons, created and styled by identifier"),
]

# The costs that must not grow with N, as ratios of two medians of one run: (what, the run
# measured, the run it is measured against, the bound).
TARGETS = [
    ("find the last of 65,535 objects / the first of them",
     ("store/find_last", {"N": 65535}), ("store/find_first", {"N": 65535}), 10),
    ("group setter of 1,000 members spread evenly over 65,535 objects / over 1,000",
     ("store/group_setter", {"M": 1000, "N": 65535}), ("store/group_setter", {"M": 1000, "N": 1000}),
     2),
    ("the same with the members made one after another among the 65,535",
     ("store/group_setter_together", {"M": 1000, "N": 65535}),
     ("store/group_setter_together", {"M": 1000, "N": 1000}), 2),
    ("one motion event at 65,535 objects / at 100, spread past the window",
     ("pointer/motion", {"N": 65535, "callbacks": 0, "spread": 1}),
     ("pointer/motion", {"N": 100, "callbacks": 0, "spread": 1}), 2),
    ("the same with callbacks",
     ("pointer/motion", {"N": 65535, "callbacks": 1, "spread": 1}),
     ("pointer/motion", {"N": 100, "callbacks": 1, "spread": 1}), 2),
    ("one motion event at 65,535 objects / at 100, piled in the window",
     ("pointer/motion", {"N": 65535, "callbacks": 0, "spread": 0}),
     ("pointer/motion", {"N": 100, "callbacks": 0, "spread": 0}), 2),
    ("start-up with 5,000 buttons created and styled / with 100",
     ("startup/styled", {"N": 5000}), ("startup/styled", {"N": 100}), 1.1),
]

LABELS = {
    "text_buttons/pass": "batched, whole pass",
    "text_buttons/pass_reference": "reference, whole pass",
    "text_buttons/render": "batched, objects_render",
    "text_buttons/render_reference": "reference, objects_render",
    "text_buttons/render_floor": "bare-GL floor, its draw",
    "text_buttons/render_changing": "batched, objects_render, every text new every frame",
    "distinct_texts/render": "texts unchanged",
    "distinct_texts/render_changing": "every text new every frame",
    "text_buttons/pass_after_change_always": "frame loop after one text set, always",
    "text_buttons/pass_after_change_on_change": "frame loop after one text set, on change",
    "text_buttons/pass_clipped": "batched, whole pass, every text clipped",
    "text_buttons/render_clipped": "batched, objects_render, every text clipped",
    "text_buttons/render_clipped_reference": "reference, objects_render, every text clipped",
    "drawing/plain_buttons_pass": "plain buttons, batched pass",
    "drawing/plain_buttons_render": "plain buttons, batched",
    "drawing/plain_buttons_render_reference": "plain buttons, reference",
    "drawing/image_buttons_pass": "image buttons, batched pass",
    "drawing/image_buttons_render": "image buttons, batched",
    "drawing/image_buttons_render_reference": "image buttons, reference",
    "drawing/labels_pass": "labels, batched pass",
    "drawing/labels_render": "labels, batched",
    "drawing/labels_render_reference": "labels, reference",
    "drawing/lists_pass": "lists (N lines), batched pass",
    "drawing/lists_render": "lists (N lines), batched",
    "drawing/lists_render_reference": "lists (N lines), reference",
    "pointer/motion": "motion",
    "pointer/button": "button",
    "store/create": "create N",
    "store/find_first": "find the first",
    "store/find_last": "find the last",
    "store/group_setter": "group setter, members spread evenly",
    "store/group_setter_together": "group setter, members made together",
    "store/remove_oldest_first": "remove all, oldest first",
    "store/remove_newest_first": "remove all, newest first",
    "startup/styled": "whole process",
}

UNIT_SECONDS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def load_runs(results):
    """Every run, as the median of its repetitions when it was repeated."""
    runs = []
    for path in sorted(glob.glob(os.path.join(results, "*.json"))):
        with open(path) as f:
            data = json.load(f)
        entries = [run for run in data["benchmarks"] if not run.get("error_occurred")]
        medians = {run["run_name"] for run in entries if run.get("aggregate_name") == "median"}
        for run in entries:
            if run["run_name"] in medians and run.get("aggregate_name") != "median":
                continue
            if run.get("run_type") == "aggregate" and run.get("aggregate_name") != "median":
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
    words = {"callbacks=1": "with callbacks", "callbacks=0": "no callbacks",
             "spread=1": "spread", "spread=0": "piled"}
    parts = [words.get(part, part) for part in extra.split(", ") if part]
    return ", ".join([label] + parts)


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
    # The frame benchmarks run interleaved, so their results come in any order: rows go in the
    # order of LABELS, each family's rows as they came.
    order = {family: i for i, family in enumerate(LABELS)}
    keys = sorted(series, key=lambda key: order.get(key[0], len(order)))
    return {key: series[key] for key in keys}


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
    head = "| | " + " | ".join(f"N = {n:,}" for n in sizes)
    head += " | grows as |" if with_growth else " |"
    rule = "|---" * (len(sizes) + 1 + int(with_growth)) + "|"
    lines = [head, rule]
    for key, points in series.items():
        by_n = {point[0]: value(point) for point in points}
        cells = [fmt(by_n[n]) if n in by_n else "" for n in sizes]
        row = f"| {label_of(key)} | " + " | ".join(cells)
        if with_growth:
            row += f" | {growth(points)}"
        lines.append(row + " |")
    return "\n".join(lines)


def text_piece_table(runs):
    pieces = {run["run_name"].split("/")[1]: run for run in runs
              if run["run_name"].startswith("text_piece/")}
    if not pieces:
        return []
    rows = [("ttf_render", "TTF_RenderUTF8_Blended and SDL_FreeSurface of \"Btn 500\""),
            ("blit_text", "blit_text of that surface (state, glDrawPixels), then glFinish")]
    lines = ["One text, piece by piece:", "", "| | time | allocations | bytes |",
             "|---|---|---|---|"]
    for key, label in rows:
        if key in pieces:
            run = pieces[key]
            lines.append(f"| {label} | {format_time(run['seconds'])} | {run['allocs']:,.0f} | "
                         f"{run['alloc_bytes'] / 1024:,.1f} KiB |")
    return lines + [""]


# The batched renderer against the reference and the floor, as ratios of medians of one run.
RATIOS = [
    ("text buttons, objects_render: batched ÷ bare-GL floor", "text_buttons/render",
     "text_buttons/render_floor"),
    ("text buttons, objects_render: every text new ÷ unchanged", "text_buttons/render_changing",
     "text_buttons/render"),
    ("text buttons, objects_render, every text new: batched ÷ bare-GL floor",
     "text_buttons/render_changing", "text_buttons/render_floor"),
    ("text buttons, objects_render: reference ÷ batched", "text_buttons/render_reference",
     "text_buttons/render"),
    ("text buttons, whole pass: clipped ÷ unclipped", "text_buttons/pass_clipped",
     "text_buttons/pass"),
    ("text buttons, whole pass: reference ÷ batched", "text_buttons/pass_reference",
     "text_buttons/pass"),
    ("plain buttons: reference ÷ batched", "drawing/plain_buttons_render_reference",
     "drawing/plain_buttons_render"),
    ("image buttons: reference ÷ batched", "drawing/image_buttons_render_reference",
     "drawing/image_buttons_render"),
    ("labels: reference ÷ batched", "drawing/labels_render_reference", "drawing/labels_render"),
    ("lists (N lines): reference ÷ batched", "drawing/lists_render_reference",
     "drawing/lists_render"),
]
DRAWERS = [("reference", "reference"), ("batched", "batched"), ("floor", "bare-GL floor")]


def by_family(runs):
    """{family: {N: run}} of the runs that have an N."""
    families = {}
    for run in runs:
        if "N" in run:
            family = "/".join(run["run_name"].split("/")[:2])
            families.setdefault(family, {})[int(run["N"])] = run
    return families


def sizes_table(rows, cell):
    """Rows of (label, {N: run}) as a table with a column per N."""
    sizes = sorted({n for _, points in rows for n in points})
    lines = ["| | " + " | ".join(f"N = {n:,}" for n in sizes) + " |",
             "|---" * (len(sizes) + 1) + "|"]
    for label, points in rows:
        cells = [cell(points[n]) if n in points else "" for n in sizes]
        lines.append(f"| {label} | " + " | ".join(cells) + " |")
    return lines


def ratio_lines(runs):
    families = by_family(runs)
    rows = []
    for label, top, bottom in RATIOS:
        a, b = families.get(top, {}), families.get(bottom, {})
        shared = {n: (a[n], b[n]) for n in a if n in b}
        if shared:
            rows.append((label, shared))
    if not rows:
        return []
    return sizes_table(rows, lambda pair: f"{pair[0]['seconds'] / pair[1]['seconds']:.2f} ×")


def find_run(runs, family, args):
    for run in runs:
        if "/".join(run["run_name"].split("/")[:2]) != family:
            continue
        if all(int(run.get(name, -1)) == value for name, value in args.items()):
            return run
    return None


def target_ratios(runs):
    """(what, ratio, bound) of every target whose two runs were measured."""
    out = []
    for what, (top, top_args), (bottom, bottom_args), bound in TARGETS:
        a, b = find_run(runs, top, top_args), find_run(runs, bottom, bottom_args)
        if a and b:
            out.append((what, a["seconds"] / b["seconds"], bound))
    return out


def target_lines(runs):
    rows = target_ratios(runs)
    if not rows:
        return []
    lines = ["| | ratio | target | met |", "|---|---|---|---|"]
    for what, ratio, bound in rows:
        lines.append(f"| {what} | {ratio:.2f} × | ≤ {bound:g} × | {'yes' if ratio <= bound else 'no'} |")
    return lines


def doubling_lines(runs):
    """What each doubling of N costs in the distinct-text frames: t(N) / t(N / 2)."""
    rows = []
    for key, points in collect(runs, "distinct_texts").items():
        steps = {n: (t, t0) for (n0, t0, _), (n, t, _) in zip(points, points[1:])}
        if steps:
            rows.append((label_of(key), steps))
    if not rows:
        return []
    return sizes_table(rows, lambda pair: f"{pair[0] / pair[1]:.2f} ×")


def compat_lines(runs, compat_runs):
    """The whole passes on sdl12-compat against the same on classic SDL 1.2."""
    classic, compat = by_family(runs), by_family(compat_runs)
    rows = []
    for family, label in LABELS.items():
        if not family.endswith("pass") or family not in compat:
            continue
        shared = {n: (compat[family][n], classic[family][n])
                  for n in compat[family] if n in classic.get(family, {})}
        if shared:
            rows.append((label, shared))
    if not rows:
        return []
    return sizes_table(rows, lambda pair: f"{pair[0]['seconds'] / pair[1]['seconds']:.2f} ×")


def drawer_lines(runs, prefix, cell):
    """A row per drawer that has a family `prefix` + its name."""
    families = by_family(runs)
    rows = [(label, families[prefix + name]) for name, label in DRAWERS
            if prefix + name in families]
    return sizes_table(rows, cell) if rows else []


def resident_lines(runs):
    return drawer_lines(runs, "memory/resident_",
                        lambda run: f"{run['rss_kib'] / 1024:.1f} MiB "
                                    f"({run['anonymous_kib'] / 1024:.1f})")


def origin_lines(runs):
    return drawer_lines(runs, "origin/allocations_",
                        lambda run: f"{run['main_allocs']:,.0f} "
                                    f"({run['outside_driver_allocs']:,.0f})")


def startup_figures(runs):
    process = next((r for r in runs if r["run_name"].startswith("startup/process")), None)
    memory = next((r for r in runs if r["run_name"].startswith("startup/memory")), None)
    return process, memory


# Where the instructions of the profiled passes go, by the function that each call site of the
# framework names: the GL driver's symbols are stripped, but our call sites are not.
REFERENCE_PARTS = [
    ("text rasterisation (TTF_RenderUTF8_Blended: SDL_ttf, FreeType, the surface)",
     {"TTF_RenderUTF8_Blended"}),
    ("text surfaces released (SDL_FreeSurface)", {"SDL_FreeSurface"}),
    ("pixel transfer (glDrawPixels)", {"glDrawPixels"}),
    ("GL state calls (enable, blend, zoom, raster position, colour, texture, line mode)",
     {"glEnable", "glDisable", "glBlendFunc", "glPixelZoom", "ext_glWindowPos2iARB",
      "glRasterPos2i", "glColor3f", "glColor4f", "glLineWidth", "glPolygonMode", "glBindTexture",
      "glTexParameteri", "glTexEnvf", "glAlphaFunc", "ext_glBlendColorEXT"}),
    ("geometry (glRectf, glBegin/glEnd, vertices)",
     {"glRectf", "glBegin", "glEnd", "glVertex2i", "glTexCoord2f"}),
    ("clear (glClear)", {"glClear"}),
    ("swap (SDL_GL_SwapBuffers)", {"SDL_GL_SwapBuffers"}),
    ("finish (glFinish)", {"glFinish"}),
    ("event queue (SDL_PollEvent)", {"SDL_PollEvent"}),
]
BATCHED_PARTS = [
    ("texts rendered (TTF_RenderUTF8_Blended; none once every text is kept)",
     {"TTF_RenderUTF8_Blended", "SDL_FreeSurface", "glTexSubImage2D"}),
    ("draws (glDrawRangeElements, glDrawArrays: the driver's vertex work and binning)",
     {"glDrawRangeElements", "glDrawArrays"}),
    ("vertices handed to the driver (glBufferSubData; skipped when unchanged)",
     {"glBufferSubData", "glBufferData"}),
    ("GL state calls (enable, blend, texture, arrays, buffers, colour, zoom)",
     {"glEnable", "glDisable", "glBlendFunc", "glPixelZoom", "glBindTexture", "glTexEnvf",
      "glAlphaFunc", "glGetTexParameteriv", "glTexParameteri", "glLineWidth", "glPolygonMode",
      "glBindBuffer", "glVertexPointer", "glTexCoordPointer", "glColorPointer",
      "glEnableClientState", "glPushClientAttrib", "glPopClientAttrib", "glGetFloatv",
      "glColor4fv", "glRasterPos2i", "glGetBooleanv", "glGetIntegerv"}),
    ("clear (glClear)", {"glClear"}),
    ("swap (SDL_GL_SwapBuffers)", {"SDL_GL_SwapBuffers"}),
    ("finish (glFinish)", {"glFinish"}),
    ("event queue (SDL_PollEvent)", {"SDL_PollEvent"}),
]
PROFILE_PARTS = {"reference": REFERENCE_PARTS, "batched": BATCHED_PARTS}
API_CALL = re.compile(r"\b((?:ext_)?gl[A-Z]\w*|SDL_\w+|TTF_\w+)\s*\(")
REPOSITORY = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def source_line(path, line, cache={}):
    if path not in cache:
        try:
            with open(path) as f:
                cache[path] = f.read().splitlines()
        except OSError:
            cache[path] = []
    lines = cache[path]
    return lines[line - 1] if 0 < line <= len(lines) else ""


def ours(path, root):
    """A file of the framework or of the benchmark driving it; the allocation counter runs inside
    the libraries' own calls, so its calls are theirs."""
    return path.startswith(root + "/") and "/bench/support/" not in path


def parse_callgrind(path, root):
    """Calls from our source lines into other code, {(file, line, callee): [calls, inclusive]},
    the self cost of our code by file, and the thread's total."""
    names = {"fl": {}, "fn": {}, "ob": {}}
    table_of = {"fl": "fl", "fi": "fl", "fe": "fl", "cfi": "fl", "cfl": "fl", "fn": "fn",
                "cfn": "fn", "ob": "ob", "cob": "ob"}
    calls, own, total = {}, {}, 0
    file = sub_file = callee = ""
    callee_file = None  # given only when the callee's file differs from the caller's
    last = 0
    pending = None
    with open(path) as f:
        for raw in f:
            line = raw.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            key, sep, value = line.partition("=")
            if sep and key in table_of:
                match = re.match(r"\((\d+)\)(?:\s+(.*))?$", value)
                table = names[table_of[key]]
                if match:
                    if match.group(2) is not None:
                        table[match.group(1)] = match.group(2)
                    value = table.get(match.group(1), "")
                if key == "fl":
                    file = sub_file = value
                elif key in ("fi", "fe"):
                    sub_file = value
                elif key == "fn":
                    sub_file = file
                elif key in ("cfi", "cfl"):
                    callee_file = value
                elif key == "cfn":
                    callee = value
                continue
            if key == "calls":
                pending = (int(value.split()[0]), callee, callee_file or sub_file)
                callee_file = None
                continue
            if line.startswith("totals:"):
                total = int(line.split()[1])
                continue
            if not (line[0].isdigit() or line[0] in "+-*"):
                continue
            parts = line.split()
            position = parts[0]
            if position == "*":
                number = last
            elif position[0] in "+-":
                number = last + int(position)
            else:
                number = int(position)
            last = number
            cost = int(parts[1]) if len(parts) > 1 else 0
            if pending:
                count, name, name_file = pending
                pending = None
                if ours(sub_file, root) and not ours(name_file, root):
                    entry = calls.setdefault((sub_file, number, name), [0, 0])
                    entry[0] += count
                    entry[1] += cost
            elif ours(sub_file, root):
                own[sub_file] = own.get(sub_file, 0) + cost
    return calls, own, total


def thread_dumps(results, scene):
    """The main thread's dump of the passes, and the totals of the other threads."""
    dumps = glob.glob(os.path.join(results, f"callgrind.{scene}.out*"))
    main = [d for d in dumps if re.search(r"\.out\.\d+-01$", d)]
    others = 0
    for dump in dumps:
        if re.search(r"\.out-\d+$", dump) and not dump.endswith("-01"):
            with open(dump) as f:
                others += next((int(l.split()[1]) for l in f if l.startswith("totals:")), 0)
    return (main[0] if main else None), others


def profile_figures(results, drawer):
    """Shares of the passes the drawer's profile counted, or None when there was no profile."""
    main, rasteriser = thread_dumps(results, f"text_buttons_{drawer}")
    if not main:
        return None
    calls, own, main_total = parse_callgrind(main, REPOSITORY)
    # The other threads are llvmpipe's rasterisers, zeroed with the main thread. The pass of plain
    # buttons tells what its fills and the clear cost them.
    _, plain_rasteriser = thread_dumps(results, f"plain_buttons_{drawer}")
    fills = min(plain_rasteriser, rasteriser)
    total = main_total + rasteriser
    with open(os.path.join(results, f"profile.text_buttons_{drawer}.txt")) as f:
        passes = int(re.search(r"passes (\d+)", f.read()).group(1))
    sites = []
    for (file, line, callee), (count, cost) in calls.items():
        named = API_CALL.search(source_line(file, line))
        sites.append((named.group(1) if named else callee, file, line, count, cost))
    parts = []
    for label, functions in PROFILE_PARTS[drawer]:
        parts.append((label, sum(site[4] for site in sites if site[0] in functions)))
    framework = sum(cost for file, cost in own.items() if "/bench/" not in file)
    parts.append(("the framework's own code (tree walk, layout, text cache, batching; self cost)",
                  framework))
    parts.append(("rasteriser threads: the texts' pixels (all but the next line)",
                  rasteriser - fills))
    parts.append(("rasteriser threads: fills and clear (as in a pass of plain buttons)", fills))
    counted = sum(ir for _, ir in parts)
    parts.append(("everything else (the benchmark's loop, other calls)", max(total - counted, 0)))
    sites.sort(key=lambda site: -site[4])
    return {"passes": passes, "total": total, "parts": parts, "sites": sites[:12]}


def machine(results):
    try:
        with open(os.path.join(results, "machine.txt")) as f:
            return [line.rstrip("\n") for line in f if line.strip()]
    except OSError:
        return []


IDLE = [
    ("idle/gallery_always", "the gallery, REDRAW_ALWAYS"),
    ("idle/gallery_on_change", "the gallery, REDRAW_ON_CHANGE"),
    ("idle/gallery_on_change_sdl12_compat", "the gallery, REDRAW_ON_CHANGE, on sdl12-compat"),
    ("idle/bare_gl_floor", "bare GL: clear and swap every pass"),
]


def idle_figures(runs):
    """[(label, percent of one core)] of the idle benchmarks that ran."""
    found = {run["run_name"].split("/iterations")[0]: run for run in runs
             if run["run_name"].startswith("idle/") and "cpu_percent" in run}
    return [(label, found[name]["cpu_percent"]) for name, label in IDLE if name in found]


def idle_lines(runs):
    figures = idle_figures(runs)
    if not figures:
        return []
    out = ["### 6. Left alone", "",
           "Processor time of the whole process, all its threads, per second of wall time, over "
           "3 s once it has started (percent of one core):", "",
           "| program | processor |", "|---|---|"]
    out.extend(f"| {label} | {percent:.2f} % |" for label, percent in figures)
    out.append("")
    return out


def idle_chart(runs, path):
    figures = idle_figures(runs)
    if not figures:
        return
    figure, axis = plt.subplots(figsize=(8, 3.2))
    labels = [label.replace(", ", ",\n", 1) for label, _ in figures]
    values = [max(percent, 0.01) for _, percent in figures]
    axis.barh(labels[::-1], values[::-1], color="tab:blue")
    for y, value in enumerate(values[::-1]):
        axis.annotate(f"{value:.2f} %", (value, y), va="center", fontsize=8,
                      xytext=(3, 0), textcoords="offset points")
    axis.axvline(1, color="grey", linestyle="--", linewidth=1)
    axis.annotate("1 %", (1, -0.45), fontsize=7, color="grey", xytext=(2, 0),
                  textcoords="offset points")
    axis.set_xscale("log")
    axis.set_xlabel("percent of one core, log scale")
    axis.tick_params(axis="y", labelsize=8)
    axis.set_title("Left alone: processor time per second of wall time", fontsize=10)
    figure.tight_layout()
    figure.savefig(path, dpi=72)


def markdown(runs, results):
    out = []
    info = machine(results)
    if info:
        out.append("The machine:")
        out.append("")
        out.extend(f"- {line}" for line in info)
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
            counted = [point[2] for points in allocating.values() for point in points]
            where = ("all of them on the main thread" if all(
                round(run["allocs"]) == round(run["main_allocs"]) for run in counted)
                else "in every thread")
            out.append(f"Heap allocations per frame and the bytes they ask for ({where}):")
            out.append("")
            out.append(table(allocating, lambda point: point[2],
                             lambda run: f"{run['allocs']:,.0f} ({run['alloc_bytes'] / 1024:,.0f}"
                                         " KiB)",
                             with_growth=False))
            out.append("")
        if scene == "text_buttons":
            out.extend(text_piece_table(runs))
        doubling = doubling_lines(runs) if scene == "distinct_texts" else []
        if doubling:
            out.append("Each step of N against the one before (the time at N ÷ the time at the "
                       "N before it):")
            out.append("")
            out.extend(doubling)
            out.append("")
    targets = target_lines(runs)
    if targets:
        out.append("### Costs that must not grow with N")
        out.append("")
        out.append("Ratios of the medians above, taken in one run:")
        out.append("")
        out.extend(targets)
        out.append("")
    ratios, resident, origins = ratio_lines(runs), resident_lines(runs), origin_lines(runs)
    if ratios or resident or origins:
        out.append("### The batched renderer against the reference and the floor")
        out.append("")
    if ratios:
        out.append("Ratios of the medians above, taken in one run:")
        out.append("")
        out.extend(ratios)
        out.append("")
    if resident:
        out.append("Resident memory (VmRSS, and its anonymous part in brackets) of a process that "
                   "has drawn ten passes of N text buttons:")
        out.append("")
        out.extend(resident)
        out.append("")
    if origins:
        out.append("Heap allocations of the drawing thread in one objects_render of N text buttons "
                   "whose texts were drawn before, and in brackets those with no GL driver code "
                   "(libGL, libGLX, libglapi, Mesa's driver, libLLVM) on their stack:")
        out.append("")
        out.extend(origins)
        out.append("")
    compat = compat_lines(runs, load_runs(os.path.join(results, "sdl12-compat")))
    if compat:
        out.append("### On sdl12-compat")
        out.append("")
        out.append("Whole passes on sdl12-compat (SDL 1.2 over SDL2) divided by the same on classic "
                   "SDL 1.2, the medians of two runs of the frame benchmarks, one after the other:")
        out.append("")
        out.extend(compat)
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
            for key, label in (("rss_llvm_kib", "libLLVM's pages"),
                               ("rss_gl_driver_kib", "Mesa's software driver's pages"),
                               ("rss_files_kib", "every other file's pages"),
                               ("rss_anonymous_kib", "anonymous: heap, system record, buffers")):
                if key in memory:
                    out.append(f"| of which {label} | {memory[key] / 1024:.1f} MiB |")
            out.append(f"| resident with all 65,535 nodes in use by buttons | "
                       f"{memory['rss_full_pool_kib'] / 1024:.1f} MiB |")
            out.append(f"| the system record (pools inline) | "
                       f"{memory['record_kib'] / 1024:.1f} MiB |")
            out.append(f"| the 65,535 button payloads | {memory['payload_kib'] / 1024:.1f} MiB |")
        out.append("")
    out.extend(idle_lines(runs))
    profiles = {}
    for drawer, label in DRAWERS[:2]:
        profile = profile_figures(results, drawer)
        if not profile:
            continue
        profiles[drawer] = profile
        per_pass = profile["total"] / profile["passes"]
        out.append(f"### Where the 1,000-button frame goes, drawn by the {label} renderer")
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
        out.append("The costliest call sites, inclusive of all they call on the main thread:")
        out.append("")
        out.append("| call | where | calls per pass | instructions per call | share |")
        out.append("|---|---|---|---|---|")
        for name, file, line, count, cost in profile["sites"]:
            where = os.path.relpath(file, REPOSITORY)
            out.append(f"| `{name}` | {where}:{line} | {count / profile['passes']:,.0f} | "
                       f"{cost / count:,.0f} | {100 * cost / profile['total']:.1f} % |")
        out.append("")
    return "\n".join(out), profiles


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


def chart(runs, profiles, path):
    figure, axes = plt.subplots(4, 4, figsize=(20, 18))
    axes = axes.flatten()
    drawing = collect(runs, "drawing")
    panels = [
        (collect(runs, "text_buttons"), "1. Text buttons, one frame"),
        ({k: v for k, v in drawing.items() if "image_buttons" in k[0]}, "2. Image buttons"),
        ({k: v for k, v in drawing.items() if "labels" in k[0]}, "2. Labels"),
        ({k: v for k, v in drawing.items() if "lists" in k[0]}, "2. Lists"),
        ({k: v for k, v in drawing.items() if "plain_buttons" in k[0]}, "2. Plain buttons"),
        (collect(runs, "pointer"), "3. Pointer, one event"),
        (collect(runs, "store"), "4. Store"),
    ]
    for axis, (series, title) in zip(axes, panels):
        if series:
            plot_series(axis, series, title)
        else:
            axis.set_title(title + " (not measured)", fontsize=10)
    allocating = {key: points for scene in ("text_buttons", "drawing")
                  for key, points in collect(runs, scene).items()
                  if "render" in key[0] and "allocs" in points[0][2]}
    title = "Heap allocations per frame (objects_render), all threads"
    if allocating:
        plot_series(axes[7], allocating, title, lambda point: max(point[2]["allocs"], 0.5),
                    "allocations")
    else:
        axes[7].set_title(title + " (not measured)", fontsize=10)
    families = by_family(runs)
    axis = axes[8]
    resident = [(label, families.get(f"memory/resident_{name}", {})) for name, label in DRAWERS]
    sizes = sorted({n for _, points in resident for n in points})
    if sizes:
        width = 0.8 / len(resident)
        for index, (label, points) in enumerate(resident):
            values = [points[n]["rss_kib"] / 1024 if n in points else 0 for n in sizes]
            axis.bar([x + index * width for x in range(len(sizes))], values, width, label=label)
        axis.set_xticks([x + width for x in range(len(sizes))], [f"N = {n:,}" for n in sizes])
        axis.set_ylabel("MiB")
        axis.legend(fontsize=7)
    axis.set_title("Resident memory after ten passes of text buttons", fontsize=10)
    process, memory = startup_figures(runs)
    if memory:
        bars(axes[9], ["whole process", "create_system", "open_window"],
             [process["seconds"] * 1e3 if process else 0, memory["create_system_ms"],
              memory["open_window_ms"]], "ms", "5. Start-up time", "tab:blue")
        bars(axes[10], ["start-up", "libLLVM", "anon.", "full pool", "record"],
             [memory["rss_startup_kib"] / 1024, memory.get("rss_llvm_kib", 0) / 1024,
              memory.get("rss_anonymous_kib", 0) / 1024, memory["rss_full_pool_kib"] / 1024,
              memory["record_kib"] / 1024], "MiB", "5. Resident memory (VmRSS)", "tab:orange")
    axis = axes[11]
    title = "Where the 1,000-button pass goes (callgrind)"
    if profiles:
        colours = {"reference": "tab:red", "batched": "tab:green"}
        labels, values, colour = [], [], []
        for drawer, profile in profiles.items():
            for label, ir in profile["parts"]:
                if ir >= profile["total"] / 1000:
                    labels.append(f"{drawer}: {label.split(' (')[0]}")
                    values.append(ir / profile["passes"] / 1e6)
                    colour.append(colours.get(drawer, "tab:blue"))
        axis.barh(labels[::-1], values[::-1], color=colour[::-1])
        axis.set_xlabel("million instructions per pass")
        axis.tick_params(axis="y", labelsize=6)
    else:
        title += " (not measured)"
    axis.set_title(title, fontsize=10)
    distinct = collect(runs, "distinct_texts")
    title = "1b. Distinct texts, one frame (objects_render)"
    if distinct:
        plot_series(axes[12], distinct, title)
    else:
        axes[12].set_title(title + " (not measured)", fontsize=10)
    styled = collect(runs, "startup")
    title = "5. Start-up with N buttons, created and styled"
    if styled:
        plot_series(axes[13], styled, title)
        # Flat is the point: from zero, so the runs' spread does not look like growth.
        axes[13].set_yscale("linear")
        axes[13].set_ylim(bottom=0)
    else:
        axes[13].set_title(title + " (not measured)", fontsize=10)
    axis = axes[14]
    rows = target_ratios(runs)
    title = "Costs that must not grow with N: ratio / its target"
    if rows:
        names = [f"{i + 1}" for i in range(len(rows))]
        values = [ratio / bound for _, ratio, bound in rows]
        axis.bar(names, values, color=["tab:green" if v <= 1 else "tab:red" for v in values])
        axis.axhline(1.0, color="black", linewidth=0.8)
        for x, (what, ratio, bound) in enumerate(rows):
            axis.annotate(f"{ratio:.2f}×", (x, values[x]), ha="center", va="bottom", fontsize=8)
        axis.set_xlabel("target, in the order of docs/performance.md")
    else:
        title += " (not measured)"
    axis.set_title(title, fontsize=10)
    for axis in axes[15:]:
        axis.axis("off")
    figure.suptitle("Nuvra: cost against N", fontsize=13)
    figure.tight_layout()
    figure.savefig(path, dpi=72)


def main():
    results, png, md = sys.argv[1:4]
    runs = load_runs(results)
    figures, profiles = markdown(runs, results)
    chart(runs, profiles, png)
    idle_chart(runs, os.path.join(os.path.dirname(png), "idle.png"))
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
