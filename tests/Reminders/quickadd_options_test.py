#!/usr/bin/env python3
"""bramlo-quickadd's options: where each answer goes and with which status.

Asking for help is no mistake: the usage goes to standard output with status 0.
A mistake (an unknown option, a zone or moment it can't read) goes to standard
error with status 2, and nothing reaches standard output. A text, even one
after "--" that looks like an option, is parsed.

Usage: quickadd_options_test.py path/to/bramlo-quickadd
Exits 77 (skipped) when the tool is not built in this build tree.
"""

import json
import subprocess
import sys

from tool_rows import run_rows

USAGE = "usage: bramlo-quickadd"

# (arguments, status, what standard output starts with, what standard error holds)
ROWS = [
    (["--help"], 0, USAGE, ""),
    (["-h"], 0, USAGE, ""),
    (["--now", "2026-03-05T10:00", "--help", "call mom"], 0, USAGE, ""),
    (["--bogus", "call mom"], 2, "", "unknown option"),
    (["--help", "--bogus"], 2, "", "unknown option"),
    (["--tz", "Nowhere/Atlantis", "call mom"], 2, "", "unknown time zone"),
    (["--now", "tomorrow", "call mom"], 2, "", "--now wants a local time"),
    (["--tz", "UTC", "--", "--help"], 0, "{", ""),
]


def check(tool, row):
    args, status, stdout_start, stderr_holds = row
    run = subprocess.run([tool, *args], capture_output=True, text=True)
    problems = []
    if run.returncode != status:
        problems.append(f"status {run.returncode}, expected {status}")
    if not run.stdout.startswith(stdout_start) or (not stdout_start and run.stdout):
        problems.append(f"standard output {run.stdout!r}, expected it to start with {stdout_start!r}")
    if stderr_holds not in run.stderr or (not stderr_holds and run.stderr):
        problems.append(f"standard error {run.stderr!r}, expected {stderr_holds!r}")
    if stderr_holds and USAGE not in run.stderr:
        problems.append("the mistake comes without the usage")
    if stdout_start == "{":
        result = json.loads(run.stdout)
        if result.get("title") != "--help":
            problems.append(f"text after -- read as {result!r}")
    return [f"{args}: {p}" for p in problems]


if __name__ == "__main__":
    sys.exit(run_rows(ROWS, check))
