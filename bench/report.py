#!/usr/bin/env python3
"""Prints the summary table of a benchmark run: every figure with our value,
its reference from the same run, the ratio, the goal and whether it was met.

Reads what bench/run.sh left in the results folder: Google Benchmark JSON
(<bench>.json) and the small figure files of the other steps
(<step>.figures.json). A figure whose run is missing shows as "not run"."""
import json
import os
import sys

UNIT_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1000.0}


def load(folder):
    data = {}
    for name in (os.listdir(folder) if os.path.isdir(folder) else []):
        path = os.path.join(folder, name)
        if not name.endswith(".json"):
            continue
        try:
            with open(path) as f:
                doc = json.load(f)
        except (OSError, ValueError):
            continue
        if name.endswith(".figures.json"):
            data[name[: -len(".figures.json")]] = {"": doc}
            continue
        runs = {}
        for b in doc.get("benchmarks", []):
            if b.get("error_occurred"):
                continue
            # "BM_X/800/iterations:5/real_time" names the run "BM_X/800".
            base = "/".join(part for part in b.get("run_name", b["name"]).split("/")
                            if ":" not in part and part not in ("manual_time", "real_time"))
            # With repetitions, the median aggregate stands for the run.
            if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
                continue
            if base in runs and b.get("run_type") != "aggregate":
                continue
            entry = dict(b)
            entry["time_ms"] = b.get("real_time", 0) * UNIT_MS.get(b.get("time_unit", "ns"), 1e-6)
            runs[base] = entry
        data[name[: -len(".json")]] = runs
    return data


def value(data, source, run, key):
    entry = data.get(source, {}).get(run)
    if entry is None:
        return None
    v = entry.get(key)
    return float(v) if isinstance(v, (int, float)) else None


# figure, unit, (source, run, key) of ours, of the reference or None,
# how the goal reads the figures, the goal, and its text.
#   "ratio<=": ours / reference <= goal      "ratio>=": reference / ours >= goal
#   "<=", ">=", "<": ours against the goal itself
FIGURES = [
    ("poster grid: p99 frame, Page Down held (vs idle median)", "ms",
     ("bench_catalog_scroll", "", "scroll_p99_ms"), ("bench_catalog_scroll", "", "idle_median_ms"), "ratio<=", 2.0, "<= 2x idle"),
    ("poster grid: moves a second (30 presses a second)", "/s",
     ("bench_catalog_scroll", "", "moves_per_s"), None, ">=", 28.0, ">= 28"),
    ("poster grid: resident growth over the scroll", "MB",
     ("bench_catalog_scroll", "", "rss_growth_mb"), None, "<", 150.0, "< 150 MB"),
    ("live TV: longest UI block, filtering 100,000 channels as typed", "ms",
     ("bench_channels", "BM_FilterChannelsAsTyped", "ui_max_block_ms"), None, "<", 16.0, "< 16 ms"),
    ("live TV: longest UI block, opening a category of 100,000", "ms",
     ("bench_channels", "BM_OpenCategory", "ui_max_block_ms"), None, "<", 16.0, "< 16 ms"),
    ("logout with 300,000 movies cached: UI block", "ms",
     ("bench_channels", "BM_DropCachedMovies", "ui_max_block_ms"), None, "<", 16.0, "< 16 ms"),
    ("M3U 300,000 entries -> records (vs iptv-playlist-parser)", "ms",
     ("bench_m3u", "BM_PlaylistPelicore", "time_ms"), ("bench_m3u", "BM_PlaylistNodeReference", "time_ms"), "ratio>=", 5.0, ">= 5x faster"),
    ("M3U 1.7 M entries: peak resident growth (vs file size)", "MB",
     ("bench_m3u", "BM_PlaylistHuge", "peak_extra_mb"), ("bench_m3u", "BM_PlaylistHuge", "file_mb"), "ratio<=", 2.0, "< 2x file"),
    ("100,000 channels body -> records (vs node JSON.parse)", "ms",
     ("bench_records", "BM_LiveStreamsFastPath", "ours_median_ms"), ("bench_records", "BM_LiveStreamsFastPath", "node_parse_ms"), "ratio<=", 0.5, "<= 0.5x"),
    ("300,000 movies body -> records (vs node JSON.parse)", "ms",
     ("bench_records", "BM_VodStreamsFastPath", "ours_median_ms"), ("bench_records", "BM_VodStreamsFastPath", "node_parse_ms"), "ratio<=", 0.5, "<= 0.5x"),
    ("UI stall beside the 300,000-movie build (vs a spinning worker)", "ms",
     ("bench_records", "BM_VodStreamsFastPath", "ui_stall_ms"), ("bench_records", "BM_StallBesideSpinningWorker/2000", "ui_stall_ms"), "<", 16.0, "< 16 ms"),
    ("pelicore-cli live-channels, 100,000 (vs node parse + stringify)", "ms",
     ("bench_cli", "BM_CliLiveChannels", "ours_median_ms"), ("bench_cli", "BM_CliLiveChannels", "node_median_ms"), "ratio<=", 1.0, "<= 1x"),
    ("zap: Channel Up -> first frame (vs our cold open)", "ms",
     ("bench_player", "player_zap", "time_ms"), ("bench_player", "player_open", "time_ms"), "ratio<=", 1.2, "<= 1.2x open"),
    ("resume a film -> first frame at the place (vs a cold open of it)", "ms",
     ("bench_resume", "resume", "time_ms"), ("bench_resume", "cold_open", "time_ms"), "ratio<=", 1.3, "<= 1.3x open"),
    ("open -> first frame (vs mpv --frames=1)", "ms",
     ("bench_player", "player_open", "time_ms"), ("bench_player", "mpv_command", "time_ms"), "ratio<=", 1.0, "<= 1x mpv"),
    ("launch -> first frame (vs a bare Qt Quick window)", "ms",
     ("startup", "", "startup_ms"), ("startup", "", "bare_window_ms"), "ratio<=", 1.2, "<= 1.2x"),
    ("live paused 5 min, demo bitrate: resident growth (vs the cache cap)", "MB",
     ("bench_live_pause", "", "demo_growth_mb"), ("bench_live_pause", "", "cap_mb"), "ratio<=", 1.0, "<= cap"),
    ("live paused 5 min, 8 Mbit/s: resident growth (vs the cache cap)", "MB",
     ("bench_live_pause", "", "high_growth_mb"), ("bench_live_pause", "", "cap_mb"), "ratio<=", 1.0, "<= cap"),
    ("proxy throughput, 500 MB (vs direct)", "ms",
     ("bench_proxy", "Throughput500MB/proxy", "time_ms"), ("bench_proxy", "Throughput500MB/direct", "time_ms"), "ratio<=", 1.0 / 0.7, ">= 0.7x speed"),
    ("proxy time to first byte (vs direct)", "ms",
     ("bench_proxy", "FirstByte188/proxy", "ttfb_median_ms"), ("bench_proxy", "FirstByte188/direct", "ttfb_median_ms"), "extra<", 5.0, "< +5 ms"),
    ("HLS AES-128 download, 300 MB (vs ffmpeg -c copy)", "s",
     ("bench_download", "BM_SaveEncryptedHls", "ours_s"), ("bench_download", "BM_SaveEncryptedHls", "ffmpeg_s"), "ratio<=", 0.6, "<= 0.6x"),
]

# The programme grid: its guide and its scrolling.
FIGURES += [
    ("XMLTV 10,000 ch x 9 days -> guide ready (vs @iptv/xmltv)", "ms",
     ("bench_guide", "BM_GuideReadyPelicore", "time_ms"), ("bench_guide", "BM_GuideReadyNodeReference", "time_ms"), "ratio>=", 5.0, ">= 5x faster"),
    ("XMLTV 10,000 ch x 9 days: peak resident growth", "MB",
     ("bench_guide", "BM_GuideReadyPelicore", "peak_extra_mb"), None, "<=", 300.0, "<= 300 MB"),
    ("XMLTV of 1 GB: peak resident growth (vs file size)", "MB",
     ("bench_guide", "BM_GuideOneGigabyte", "peak_extra_mb"), ("bench_guide", "BM_GuideOneGigabyte", "file_mb"), "ratio<=", 1.0 / 3.0, "<= 1/3 of file"),
    ("guide grid: p99 frame, Page Down held (vs idle median)", "ms",
     ("bench_guide_scroll", "", "scroll_p99_ms"), ("bench_guide_scroll", "", "idle_median_ms"), "ratio<=", 2.0, "<= 2x idle"),
    ("guide grid: resident growth over 10,000 rows", "MB",
     ("bench_guide_scroll", "", "rss_growth_mb"), None, "<=", 100.0, "<= 100 MB"),
]


def fmt(v, unit):
    if v is None:
        return "-"
    if abs(v) >= 100:
        return f"{v:,.0f} {unit}"
    return f"{v:.1f} {unit}" if abs(v) >= 10 else f"{v:.2f} {unit}"


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "build/bench/bench-results"
    data = load(folder)
    rows = []
    met_count = missed = 0
    for label, unit, ours_at, ref_at, kind, goal, goal_text in FIGURES:
        ours = value(data, *ours_at)
        ref = value(data, *ref_at) if ref_at else None
        ratio = None
        met = None
        if ours is not None:
            if kind == "ratio<=" and ref:
                ratio = ours / ref
                met = ratio <= goal
            elif kind == "ratio>=" and ours > 0 and ref is not None:
                ratio = ref / ours
                met = ratio >= goal
            elif kind == "extra<" and ref is not None:
                ratio = ours - ref
                met = ratio < goal
            elif kind == "<":
                met = ours < goal
            elif kind == "<=":
                met = ours <= goal
            elif kind == ">=":
                met = ours >= goal
        if met is True:
            met_count += 1
        elif met is False:
            missed += 1
        ratio_text = "-" if ratio is None else (f"+{ratio:.2f} ms" if kind == "extra<" else f"{ratio:.2f}x")
        rows.append((label, fmt(ours, unit), fmt(ref, unit if unit != "MB" or kind != "ratio<=" else "MB"),
                     ratio_text, goal_text, "not run" if ours is None else ("met" if met else ("NOT met" if met is False else "?"))))
    head = ("figure", "ours", "reference", "ratio", "goal", "met")
    widths = [max(len(r[i]) for r in rows + [head]) for i in range(len(head))]
    line = lambda r: "| " + " | ".join(c.ljust(widths[i]) for i, c in enumerate(r)) + " |"
    print(line(head))
    print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    for r in rows:
        print(line(r))
    try:
        with open(os.path.join(folder, "load.log")) as f:
            print(f.read().rstrip())
    except OSError:
        pass
    print(f"{met_count} met, {missed} not met, {len(rows) - met_count - missed} not run")


if __name__ == "__main__":
    main()
