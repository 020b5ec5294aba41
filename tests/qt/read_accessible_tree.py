#!/usr/bin/env python3
"""Reads the viewer's window as a screen reader does, through the accessibility bus (AT-SPI).

Run inside a D-Bus session of its own (dbus-run-session) with DISPLAY set: starts the viewer given
on the command line (with the arguments after the wanted texts) with accessibility on, polls its accessible tree until every wanted thing is
there or the deadline passes, prints one line per finding ("found <what>: <text>") and ends the
viewer. Exit status 0 when everything was found, 1 otherwise, 77 when the bus cannot be reached.
"""
import os
import re
import subprocess
import sys
import time

DEADLINE_SECONDS = 90


def main():
    viewer, workdir, search_name, member_text, cell_text, figure_text, tab_caption, table_name, other_mode = \
        sys.argv[1:10]
    viewer_arguments = sys.argv[10:]  # given to the viewer as they are (--dir, --fir)
    try:
        import pyatspi  # noqa: imported here so a missing module is reported as a skip
    except ImportError as error:
        print(f"skip: pyatspi missing ({error})")
        return 77
    env = dict(os.environ)
    env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
    env["QT_ACCESSIBILITY"] = "1"
    env.pop("QT_QPA_PLATFORM", None)
    process = subprocess.Popen([viewer, *viewer_arguments], cwd=workdir, env=env, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wanted = {
        "search box": lambda role, name, text: role == pyatspi.ROLE_TEXT and name == search_name,
        "member item": lambda role, name, text: name.startswith(member_text) or text.startswith(member_text),
        # cell_text is a regular expression: the tab's rows are the card's, read by the test.
        "table cell": lambda role, name, text: role == pyatspi.ROLE_TABLE_CELL and re.fullmatch(cell_text, name or text)
        is not None,
        "summary figure": lambda role, name, text: role == pyatspi.ROLE_LABEL and (name == figure_text
                                                                                   or text == figure_text),
        "checked mode tab": lambda role, name, text, states=None: False,  # filled below
        # The table is named by its caption, and a mode tab not chosen keeps the role of the chosen one.
        "named table": lambda role, name, text: role == pyatspi.ROLE_TABLE and name == table_name,
        "unchecked mode tab": lambda role, name, text: role in (pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_TOGGLE_BUTTON)
        and name == other_mode,
    }
    found = {}
    try:
        try:
            desktop = pyatspi.Registry.getDesktop(0)
        except Exception as error:  # the bus or its registry is not there
            print(f"skip: accessibility bus not reachable ({error})")
            return 77
        end = time.monotonic() + DEADLINE_SECONDS
        while time.monotonic() < end and len(found) < len(wanted):
            for app in desktop:
                if app is None or "veltora" not in (app.name or "").lower():
                    continue
                walk(app, wanted, found, pyatspi, depth=0)
                # A table shows in a detail tab: press it as a screen reader user would.
                if "table cell" not in found and "checked mode tab" in found:
                    press(app, tab_caption, pyatspi, depth=0)
            if len(found) < len(wanted):
                time.sleep(0.5)  # a poll interval, not a wait for something: the deadline decides
    finally:
        process.terminate()
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
    for what, text in found.items():
        print(f"found {what}: {text}")
    missing = [what for what in wanted if what not in found]
    for what in missing:
        print(f"missing {what}")
    return 0 if not missing else 1


def text_of(node):
    try:
        text = node.queryText()
        return text.getText(0, text.characterCount)
    except Exception:
        return ""


def press(node, caption, pyatspi, depth):
    """Presses the first button whose name starts with caption; True when one was pressed."""
    if node is None or depth > 60:
        return False
    try:
        buttons = (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_TOGGLE_BUTTON)
        if node.getRole() in buttons and (node.name or "").startswith(caption):
            node.queryAction().doAction(0)
            return True
        count = node.childCount
    except Exception:
        return False
    for index in range(min(count, 40)):
        try:
            if press(node.getChildAtIndex(index), caption, pyatspi, depth + 1):
                return True
        except Exception:
            continue
    return False


def walk(node, wanted, found, pyatspi, depth):
    if node is None or depth > 60:
        return
    try:
        role = node.getRole()
        name = node.name or ""
        states = node.getState()
    except Exception:
        return
    text = text_of(node) if role in (pyatspi.ROLE_LABEL, pyatspi.ROLE_TABLE_CELL, pyatspi.ROLE_LIST_ITEM) else ""
    for what, matches in wanted.items():
        if what in found:
            continue
        if what == "checked mode tab":
            # A checkable button reaches the bus as a check box (Qt's mapping) or a toggle button.
            if role in (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX) \
                    and name.startswith("▶") \
                    and (states.contains(pyatspi.STATE_CHECKED) or states.contains(pyatspi.STATE_PRESSED)):
                found[what] = name
        elif matches(role, name, text):
            found[what] = name or text
    try:
        count = node.childCount
    except Exception:
        return
    # Long lists and tables: the first rows are enough, and keep each poll short.
    for index in range(min(count, 40)):
        try:
            child = node.getChildAtIndex(index)
        except Exception:
            continue
        walk(child, wanted, found, pyatspi, depth + 1)


if __name__ == "__main__":
    sys.exit(main())
