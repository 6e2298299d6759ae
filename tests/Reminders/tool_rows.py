"""Runs a table of rows against the bramlo-quickadd tool named on the command line."""

import os
import sys


def run_rows(rows, check):
    """check(tool, row) gives the row's problems; prints them and returns the exit status."""
    tool = sys.argv[1]
    if not os.access(tool, os.X_OK):
        print(f"{tool} is not built here")
        return 77
    failures = [problem for row in rows for problem in check(tool, row)]
    for failure in failures:
        print(failure)
    print(f"{len(rows)} rows, {len(failures)} problems")
    return 1 if failures else 0
