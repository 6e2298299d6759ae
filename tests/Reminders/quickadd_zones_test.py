#!/usr/bin/env python3
"""Quick add's due instants, checked against Python's zoneinfo.

Each row is typed into bramlo-quickadd at a wall-clock moment in a zone; the
reminder must be due at the instant that zoneinfo gives the expected
wall-clock reading in that zone (on a skipped reading, the one taken with the
offset from before the jump; on a repeated one, the first). The rows are
hours typed without a.m. or p.m. on ordinary days and on the days the clocks
change, in zones with whole, half-hour and half-hour-shift offsets, and hours
that the spring change skips: a repeating reminder's next occurrences, which
the tool lists after the first, must be back at the hour typed. Then two
sweeps whose readings are worked out here: repeats named by their day and
typed early or late on it, and hours said before every part of the day.

Usage: quickadd_zones_test.py path/to/bramlo-quickadd
Exits 77 (skipped) when the tool is not built in this build tree.
"""

import datetime as dt
import json
import subprocess
import sys

from tool_rows import run_rows
import zoneinfo

def expected_instant(zone, reading):
    return dt.datetime.fromisoformat(reading).replace(tzinfo=zoneinfo.ZoneInfo(zone)).timestamp()


# (zone, now, text, kind, title, due wall-clock reading or None, repeat[, the next occurrences' readings])
ROWS = [
    # Thursday 5 March 2026, 10:00.
    ("America/New_York", "2026-03-05T10:00", "meeting at 9", "reminder", "meeting", "2026-03-06T09:00", "none"),
    ("America/New_York", "2026-03-05T10:00", "every weekday at 8 stand-up", "reminder", "stand-up",
     "2026-03-06T08:00", "weekdays"),
    ("America/New_York", "2026-03-05T10:00", "call mum at 5 tomorrow", "reminder", "call mum", "2026-03-06T17:00",
     "none"),
    ("America/New_York", "2026-03-05T10:00", "pick up kids at 3:15", "reminder", "pick up kids", "2026-03-05T15:15",
     "none"),
    ("America/New_York", "2026-03-05T10:00", "call bank at 4:30", "reminder", "call bank", "2026-03-05T16:30", "none"),
    # Tuesday is after the change to summer time on Sunday 8 March.
    ("America/New_York", "2026-03-05T10:00", "dentist on tuesday at 3", "reminder", "dentist", "2026-03-10T15:00",
     "none"),
    ("America/New_York", "2026-03-05T10:00", "buy 2 apples", "todo", "buy 2 apples", None, None),
    # 2:30 does not exist on 8 March; 1:30 happens twice on 1 November.
    ("America/New_York", "2026-03-07T10:00", "pills at 2:30 in the morning", "reminder", "pills",
     "2026-03-08T02:30", "none"),
    ("America/New_York", "2026-03-07T10:00", "pills every day at 02:30", "reminder", "pills", "2026-03-08T02:30",
     "daily"),
    ("America/New_York", "2026-10-31T10:00", "call at 1:30 in the morning", "reminder", "call", "2026-11-01T01:30",
     "none"),
    ("America/New_York", "2026-10-31T10:00", "call tomorrow at 9", "reminder", "call", "2026-11-01T09:00", "none"),
    # Lord Howe Island goes back half an hour on 5 April: 1:30 to 2:00 happens twice.
    ("Australia/Lord_Howe", "2026-04-04T10:00", "call at 1:45 in the morning", "reminder", "call",
     "2026-04-05T01:45", "none"),
    ("Australia/Lord_Howe", "2026-04-04T10:00", "call sunday at 5", "reminder", "call", "2026-04-05T17:00", "none"),
    # New Zealand leaves summer time on 5 April; a Saturday, so weekdays start on Monday.
    ("Pacific/Auckland", "2026-04-04T10:00", "every weekday at 8 stand-up", "reminder", "stand-up",
     "2026-04-06T08:00", "weekdays"),
    ("Asia/Kolkata", "2026-03-05T10:00", "call mum at 5 tomorrow", "reminder", "call mum", "2026-03-06T17:00", "none"),
    ("Asia/Kolkata", "2026-03-05T10:00", "meeting at 9:45", "reminder", "meeting", "2026-03-06T09:45", "none"),
    # Britain starts summer time on Sunday 29 March.
    ("Europe/London", "2026-03-26T10:00", "dentist on tuesday at 3", "reminder", "dentist", "2026-03-31T15:00",
     "none"),
    ("Europe/London", "2026-03-28T22:00", "bins at 7 tomorrow", "reminder", "bins", "2026-03-29T07:00", "none"),
]

# The hour typed across the spring change: the night before it, on the
# Saturday before it and on the day itself; every rule and a one-off. Only an
# occurrence whose hour is skipped on its day may move; the others, the first
# included, are at the hour typed.
SPRING = [
    ("America/New_York", "2026-03-08", "2:15am", "2:30am"),
    ("Europe/London", "2026-03-29", "1:15am", "1:30am"),
]


def spring_rows(zone, change, quarter, half):
    day = dt.date.fromisoformat(change)
    on = lambda days, clock: f"{day + dt.timedelta(days=days)}T{clock}"
    night_before = on(-1, "23:30")
    saturday = on(-1, "10:00")
    hour = int(quarter.split(":")[0])
    q, h = f"{hour:02d}:15", f"{hour:02d}:30"
    return [
        (zone, night_before, f"run backup every day at {quarter}", "reminder", "run backup", on(0, q), "daily",
         [on(1, q), on(2, q), on(3, q)]),
        (zone, night_before, f"church every sunday at {half}", "reminder", "church", on(0, h), "weekly",
         [on(7, h), on(14, h), on(21, h)]),
        (zone, night_before, f"rent every month on the {day.day}th at {half}", "reminder", "rent", on(0, h),
         "monthly", [f"2026-{m:02d}-{day.day:02d}T{h}" for m in (4, 5, 6)]),
        (zone, night_before, f"pills at {half}", "reminder", "pills", on(0, h), "none"),
        (zone, saturday, f"standup every weekday at {half}", "reminder", "standup", on(1, h), "weekdays",
         [on(2, h), on(3, h), on(4, h)]),
        (zone, on(0, "10:00"), f"pills at {half}", "reminder", "pills", on(1, h), "none"),
        (zone, on(0, "10:00"), f"water plants every day at {half}", "reminder", "water plants", on(1, h), "daily",
         [on(2, h), on(3, h), on(4, h)]),
    ]


ROWS += [row for spring in SPRING for row in spring_rows(*spring)]

# Lord Howe Island skips half an hour, 2:00 to 2:30, on 4 October.
ROWS += [
    ("Australia/Lord_Howe", "2026-10-03T23:30", "run backup every day at 2:15am", "reminder", "run backup",
     "2026-10-04T02:15", "daily", ["2026-10-05T02:15", "2026-10-06T02:15", "2026-10-07T02:15"]),
    ("Australia/Lord_Howe", "2026-10-03T23:30", "run backup every day at 2:30am", "reminder", "run backup",
     "2026-10-04T02:30", "daily", ["2026-10-05T02:30", "2026-10-06T02:30", "2026-10-07T02:30"]),
]


# A repeat whose day is named, typed on that day: before the default hour
# (9:00), with a full hour still to come that day, and with none left; with
# and without a time. It keeps the day named: with a time, today at that time
# or else the rule's next day; without one, today at 9:00, or today's next
# full hour while that is still today, or else the rule's next day at 9:00.
# The ones after come by the rule at the time typed, or at 9:00 where none
# was. Worked out here with datetime and zoneinfo, the spring change and the
# end of a short month among them.


def next_by_rule(rule, day, month_day):
    if rule == "daily":
        return day + dt.timedelta(days=1)
    if rule == "weekdays":
        day += dt.timedelta(days=1)
        while day.weekday() >= 5:
            day += dt.timedelta(days=1)
        return day
    if rule == "weekly":
        return day + dt.timedelta(days=7)
    year, month = (day.year + 1, 1) if day.month == 12 else (day.year, day.month + 1)
    last = (dt.date(year + month // 12, month % 12 + 1, 1) - dt.timedelta(days=1)).day
    return dt.date(year, month, min(month_day, last))


def reading(day, clock):
    return f"{day.isoformat()}T{clock[0]:02d}:{clock[1]:02d}"


def next_full_hour(zone, typed):
    """The reading at the end of the hour that holds the typed moment."""
    tz = zoneinfo.ZoneInfo(zone)
    start = typed.replace(minute=0, second=0, tzinfo=tz)
    end = dt.datetime.fromtimestamp(start.timestamp() + 3600, tz)
    return end.replace(tzinfo=None)


def repeat_rows(zone, day, rule, phrase, title):
    rows = []
    for typed_clock in [(7, 30), (22, 0), (23, 30)]:
        typed = dt.datetime.combine(day, dt.time(*typed_clock))
        now = typed.isoformat(timespec="minutes")
        for said, clock in [("", None), (" at 7pm", (19, 0)), (" at 11:45pm", (23, 45))]:
            later_clock = clock or (9, 0)
            if clock:
                first = reading(day, clock)
                if expected_instant(zone, first) <= expected_instant(zone, now):
                    first = reading(next_by_rule(rule, day, day.day), clock)
            elif typed.time() < dt.time(9, 0):
                first = reading(day, (9, 0))
            elif next_full_hour(zone, typed).date() == day:
                first = next_full_hour(zone, typed).isoformat(timespec="minutes")
            else:
                first = reading(next_by_rule(rule, day, day.day), (9, 0))
            then, current = [], dt.date.fromisoformat(first[:10])
            for _ in range(3):
                current = next_by_rule(rule, current, day.day)
                then.append(reading(current, later_clock))
            rows.append((zone, now, phrase + said, "reminder", title, first, rule, then))
    return rows


NAMED_DAY_REPEATS = [
    # New York: the clocks go forward on Sunday 8 March 2026.
    ("America/New_York", "2026-03-07", "weekly", "gym every saturday", "gym"),
    ("America/New_York", "2026-03-08", "weekly", "church every Sunday", "church"),
    ("America/New_York", "2026-03-02", "monthly", "Pay rent every month on the 2nd", "Pay rent"),
    ("America/New_York", "2026-03-31", "monthly", "pay rent every month on the 31st", "pay rent"),
    ("America/New_York", "2026-03-07", "daily", "water plants every day from today", "water plants"),
    ("America/New_York", "2026-03-06", "weekdays", "standup every weekday from today", "standup"),
    ("Asia/Kolkata", "2026-03-05", "weekly", "bins out every thursday", "bins out"),
    ("Asia/Kolkata", "2026-01-31", "monthly", "rent monthly on the 31st", "rent"),
]

ROWS += [row for zone, day, rule, phrase, title in NAMED_DAY_REPEATS
         for row in repeat_rows(zone, dt.date.fromisoformat(day), rule, phrase, title)]

# An hour before a part of the day, in every way of writing both, typed on
# Saturday 7 March 2026 at 10:00 in New York, the day before the clocks go
# forward. Each part has its hours, as people say them; a bare number that is
# none of them stays in the title and the part of the day alone says when.
# With "at", minutes or "o'clock" the number is an hour all the same.
PART_HOURS = {
    # typed hour: hour of the day (24 is the midnight that ends the day)
    "morning": ({h: h for h in range(1, 12)}, 9),
    "afternoon": ({12: 12, **{h: h + 12 for h in range(1, 7)}}, 15),
    "evening": ({h: h + 12 for h in range(4, 12)}, 18),
    "night": ({**{h: h + 12 for h in range(6, 12)}, 12: 24}, 20),
}
# (words after the hour, part of the day, days from today or None for the next such time)
PART_PHRASES = [
    ("in the morning", "morning", None), ("this morning", "morning", 0), ("tomorrow morning", "morning", 1),
    ("in the afternoon", "afternoon", None), ("this afternoon", "afternoon", 0),
    ("tomorrow afternoon", "afternoon", 1),
    ("in the evening", "evening", None), ("this evening", "evening", 0), ("sunday evening", "evening", 1),
    ("at night", "night", None), ("tonight", "night", 0), ("tomorrow night", "night", 1),
]
HOUR_FORMS = [("{h}", 0, False), ("{h}:30", 30, True), ("at {h}", 0, True), ("{h} o'clock", 0, True)]


def part_rows(zone, now):
    typed = dt.datetime.fromisoformat(now)
    rows = []
    for words, part, days in PART_PHRASES:
        hours, default = PART_HOURS[part]
        for form, minute, always in HOUR_FORMS:
            for h in range(1, 13):
                said = form.format(h=h)
                if h in hours:
                    hour, title = hours[h], "gym"
                elif always:
                    continue  # an hour all the same, but of no part of the day it names
                else:
                    hour, minute, title = default, 0, f"gym {said}"
                day = typed.date() + dt.timedelta(days=days or 0)
                due = dt.datetime.combine(day, dt.time()) + dt.timedelta(hours=hour, minutes=minute)
                if days is None and expected_instant(zone, due.isoformat()) <= expected_instant(zone, now):
                    due += dt.timedelta(days=1)
                rows.append((zone, now, f"gym {said} {words}", "reminder", title,
                             due.isoformat(timespec="minutes"), "none"))
    return rows


ROWS += part_rows("America/New_York", "2026-03-07T10:00")


def check(tool, row):
    zone, now, text, kind, title, due, repeat, *rest = row
    then = rest[0] if rest else None
    output = subprocess.run([tool, "--now", now, "--tz", zone, "--", text], check=True, capture_output=True,
                            text=True).stdout
    result = json.loads(output)
    problems = []
    if result.get("kind") != kind or result.get("title") != title:
        problems.append(f"{result.get('kind')} {result.get('title')!r}, expected {kind} {title!r}")
    if kind == "reminder":
        got = dt.datetime.fromisoformat(result["due"]).timestamp()
        want = expected_instant(zone, due)
        if got != want:
            wanted = dt.datetime.fromtimestamp(want, dt.timezone.utc).isoformat()
            problems.append(f"due {result['due']}, expected {due} in {zone} = {wanted}")
        if result.get("repeat") != repeat:
            problems.append(f"repeat {result.get('repeat')}, expected {repeat}")
        if then is not None:
            got_then = [dt.datetime.fromisoformat(d).timestamp() for d in result.get("then", [])]
            want_then = [expected_instant(zone, reading) for reading in then]
            if got_then != want_then:
                problems.append(f"then {result.get('then')}, expected {then} in {zone}")
    return [f"{zone} {now} {text!r}: {p}" for p in problems]


if __name__ == "__main__":
    sys.exit(run_rows(ROWS, check))
