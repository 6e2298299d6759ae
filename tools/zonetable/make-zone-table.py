#!/usr/bin/env python3
"""Writes the table of zone offsets that the Support tests check ZoneRules against.

The reference is Python's zoneinfo reading the same system zone files
(/usr/share/zoneinfo); unlike date-tz it follows the POSIX TZ rule at the end of
each file, which describes every year after the file's last listed transition.

For each zone and each transition in 2036-2100 the table holds:
  i <unix> <offset> <local>          an instant just before, at and just after the
                                     transition: its offset and wall-clock reading
  w <local> <unix> [<jump>]          a wall-clock reading around the skipped or
                                     repeated stretch and the instant it names
                                     (the earlier one when repeated; when skipped,
                                     the reading taken with the offset from before
                                     the jump, then the jump's instant)
plus instants in mid-January and mid-July of every year.

Sections "rule <TZ string>" do the same for made-up footers (2020-2031) in zone
files without transitions, for forms no real zone uses today. Python reads the
zero-based "n" day form a day early, so that form is tested by hand instead.

Usage: tools/zonetable/make-zone-table.py [output]   (default: tests/Support/data/zone-table.txt)
"""

import datetime as dt
import io
import pathlib
import struct
import sys
import zoneinfo

# America/Godthab is the same file as America/Nuuk; the tests check the old name separately.
ZONES = [
    "America/New_York", "America/St_Johns", "America/Havana", "America/Santiago", "America/Nuuk",
    "America/Sao_Paulo", "Europe/Berlin", "Europe/Dublin",
    "Africa/Casablanca", "Africa/Cairo", "Asia/Tehran", "Asia/Jerusalem", "Asia/Gaza", "Asia/Kolkata",
    "Australia/Sydney", "Australia/Lord_Howe", "Pacific/Auckland", "Pacific/Chatham", "Pacific/Easter",
    "Antarctica/Troll",
]
FIRST_YEAR, LAST_YEAR = 2036, 2100

MADE_UP_RULES = [
    "XXX3YYY,J60/2,J300/2",                                      # Julian days, 29 February never counted
    "<-03>3<-02>,M3.5.0/-2,M10.5.0/-1",                          # negative transition times
    "<+0545>-5:45:30<+0645>-6:45:30,M4.1.0/26:30,M10.5.0/167",   # seconds in offsets, times past a day
    "AAA-10BBB-9,M10.1.0,M4.1.0/3",                              # southern hemisphere, DST one hour back
    "STD5DST4:30,M3.2.0,M11.1.0",                                # half-hour DST with its own offset
    "EST5EDT,0/0,J365/25",                                       # DST all year
    "<+0330>-3:30",                                              # no DST at all
]
MADE_UP_FIRST_YEAR, MADE_UP_LAST_YEAR = 2020, 2031

UTC = dt.timezone.utc
STEP = 6 * 3600  # clock changes in these zones are months apart


def offset_at(zone, unix):
    return int(dt.datetime.fromtimestamp(unix, tz=UTC).astimezone(zone).utcoffset().total_seconds())


def local_text(zone, unix):
    return dt.datetime.fromtimestamp(unix, tz=UTC).astimezone(zone).strftime("%Y%m%dT%H%M%S")


def unix_of(year):
    return int(dt.datetime(year, 1, 1, tzinfo=UTC).timestamp())


def transitions(zone, first_year, last_year):
    """(instant, offset before, offset after) of every change in the years, found by bisection."""
    found = []
    t, end = unix_of(first_year), unix_of(last_year + 1)
    before = offset_at(zone, t)
    while t < end:
        after = offset_at(zone, t + STEP)
        if after != before:
            lo, hi = t, t + STEP  # offset(lo) == before, offset(hi) != before
            while hi - lo > 1:
                mid = (lo + hi) // 2
                if offset_at(zone, mid) == before:
                    lo = mid
                else:
                    hi = mid
            found.append((hi, before, offset_at(zone, hi)))
        before = after
        t += STEP
    return found


def wall_row(zone, wall_unix, jump_at, before, after):
    """The instant Python gives a wall reading (fold=0: earlier when repeated, moved forward when skipped)."""
    naive = dt.datetime.fromtimestamp(wall_unix, tz=UTC).replace(tzinfo=None)
    instant = int(naive.replace(tzinfo=zone, fold=0).timestamp())
    text = naive.strftime("%Y%m%dT%H%M%S")
    skipped = after > before and jump_at + before <= wall_unix < jump_at + after
    return f"w {text} {instant} {jump_at}" if skipped else f"w {text} {instant}"


def rows(zone, first_year, last_year):
    out = []
    for year in range(first_year, last_year + 1):
        for month in (1, 7):
            t = int(dt.datetime(year, month, 15, 12, tzinfo=UTC).timestamp())
            out.append(f"i {t} {offset_at(zone, t)} {local_text(zone, t)}")
    for t, before, after in transitions(zone, first_year, last_year):
        for instant in (t - 1, t, t + 1):
            out.append(f"i {instant} {offset_at(zone, instant)} {local_text(zone, instant)}")
        # The stretch of wall time that is skipped (after > before) or repeated.
        low, high = t + min(before, after), t + max(before, after)
        for wall in (low - 1, low, (low + high) // 2, high - 1, high):
            out.append(wall_row(zone, wall, t, before, after))
    return out


def tzif_with_footer(footer):
    """A version-2 zone file with no transitions: the footer alone decides."""
    header = b"TZif2" + b"\0" * 15 + struct.pack(">6l", 0, 0, 0, 0, 1, 4)
    data = struct.pack(">lBB", 0, 0, 0) + b"UTC\0"
    return header + data + header + data + b"\n" + footer.encode() + b"\n"


def tzdata_version():
    try:
        first = pathlib.Path("/usr/share/zoneinfo/tzdata.zi").read_text().splitlines()[0]
        return first.removeprefix("# version ").strip()
    except OSError:
        return "unknown"


def main():
    root = pathlib.Path(__file__).resolve().parents[2]
    output = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else root / "tests/Support/data/zone-table.txt"
    if "/usr/share/zoneinfo" not in zoneinfo.TZPATH:
        sys.exit("zoneinfo doesn't read /usr/share/zoneinfo here; the table must come from the system's files")
    lines = [
        "# Zone offsets from Python's zoneinfo over the system's zone files.",
        "# Made by tools/zonetable/make-zone-table.py; do not edit by hand.",
        f"tzdata {tzdata_version()}",
    ]
    for name in ZONES:
        lines.append(f"zone {name}")
        lines += rows(zoneinfo.ZoneInfo(name), FIRST_YEAR, LAST_YEAR)
    for rule in MADE_UP_RULES:
        lines.append(f"rule {rule}")
        zone = zoneinfo.ZoneInfo.from_file(io.BytesIO(tzif_with_footer(rule)), key=rule)
        lines += rows(zone, MADE_UP_FIRST_YEAR, MADE_UP_LAST_YEAR)
    output.parent.mkdir(parents=True, exist_ok=True)
    output.write_text("\n".join(lines) + "\n")
    print(f"{output}: {len(lines)} lines")


if __name__ == "__main__":
    main()
