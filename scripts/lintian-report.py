#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads lintian's report of one .changes (lintian --exp-output format=json) and prints every
tag as lintian does, one line each (E error, W warning, I info, P pedantic, C classification, X
experimental, O overridden, with the override's reason before it as N: lines). Fails when lintian
reports an error or a warning that is not overridden, and when the report leaves out a file it
was given to read, the .changes or any .dsc or .deb that it names: a run that read nothing says
nothing, and must not pass for a clean one.
Usage: scripts/lintian-report.py REPORT.json CHANGES"""
import json
import os
import sys

CODES = {"error": "E", "warning": "W", "info": "I", "pedantic": "P", "classification": "C"}


def expected_files(changes):
    """The .changes itself and the .dsc and .deb files its Files: field names."""
    names = {os.path.basename(changes)}
    in_files = False
    with open(changes, encoding="utf-8") as lines:
        for line in lines:
            if not line.startswith(" "):
                in_files = line.startswith("Files:")
                continue
            if in_files:
                name = line.split()[-1]
                if name.endswith((".dsc", ".deb")):
                    names.add(name)
    return names


def pointer_text(hint):
    pointer = hint.get("pointer")
    if not pointer:
        return ""
    item = pointer.get("item", {})
    text = item.get("name", "")
    if "line_position" in pointer:
        text += f":{pointer['line_position']}"
    return f" [{text}]" if text else ""


def main():
    report_path, changes = sys.argv[1:3]
    with open(report_path, encoding="utf-8") as report_file:
        report = json.load(report_file)
    read = set()
    failures = []
    for group in report.get("groups", []):
        for input_file in group.get("input_files", []):
            name = os.path.basename(input_file.get("path", ""))
            read.add(name)
            for hint in input_file.get("hints", []):
                code = CODES.get(hint.get("visibility"), "?")
                if hint.get("experimental"):
                    code = "X"
                override = hint.get("override")
                if override is not None:
                    for line in override.get("justification", "").splitlines() or []:
                        print(f"N: {line}")
                    code = "O"
                note = f" {hint['note']}" if hint.get("note") else ""
                line = f"{code}: {name}: {hint.get('tag')}{note}{pointer_text(hint)}"
                print(line)
                if override is None and hint.get("visibility") in ("error", "warning"):
                    failures.append(line)
    missing = sorted(expected_files(changes) - read)
    if missing:
        print(f"lintian reports nothing of {', '.join(missing)}: it did not read them",
              file=sys.stderr)
        return 1
    if failures:
        print(f"lintian: {len(failures)} error(s) or warning(s)", file=sys.stderr)
        return 1
    print(f"lintian read {', '.join(sorted(read))}: no error and no warning")
    return 0


if __name__ == "__main__":
    sys.exit(main())
