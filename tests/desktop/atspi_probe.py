#!/usr/bin/python3
"""Reads a running program from outside through AT-SPI, as a screen reader does.

Usage:
  atspi_probe.py APP dump
      every object of the application APP: path, role, name, description, states, actions,
      tab separated, one a line
  atspi_probe.py APP keys KEY...
      presses each key with xdotool ("KEY<TAB>key"; "type:TEXT" types TEXT) and prints, after
      each, the objects that took the focus ("FOCUS<TAB>role<TAB>name") and the moves of a text
      caret ("CARET<TAB>offset") and the notifications that appeared ("NOTIFICATION<TAB>text");
      then "DUMP" and the dump as above
  atspi_probe.py APP do NAME ACTION
      runs the action ACTION of the first showing object named NAME

Exit status 77 when the accessibility registry cannot be reached or APP is not on it.
"""

import subprocess
import sys
import time

try:
    import pyatspi
    from gi.repository import GLib
except ImportError as missing:
    print(f"no pyatspi: {missing}", file=sys.stderr)
    sys.exit(77)


def find_app(name, wait=20.0):
    deadline = time.time() + wait
    while time.time() < deadline:
        try:
            desktop = pyatspi.Registry.getDesktop(0)
            for index in range(desktop.childCount):
                app = desktop.getChildAtIndex(index)
                if app is not None and app.name == name:
                    return app
        except Exception as failure:  # the registry is still starting
            last = failure
        time.sleep(0.3)
    return None


def states_of(obj):
    return ",".join(sorted(pyatspi.stateToString(s) for s in obj.getState().getStates()))


def actions_of(obj):
    try:
        action = obj.queryAction()
    except NotImplementedError:
        return ""
    return ",".join(action.getName(i) for i in range(action.nActions))


def walk(obj, path="0", depth=0):
    if obj is None or depth > 40:
        return
    try:
        line = "\t".join([path, obj.getRoleName(), obj.name or "", obj.description or "", states_of(obj),
                          actions_of(obj)])
    except Exception:
        return
    print(line.replace("\n", " "))
    for index in range(obj.childCount):
        walk(obj.getChildAtIndex(index), f"{path}.{index}", depth + 1)


def find_named(obj, name, depth=0):
    if obj is None or depth > 40:
        return None
    try:
        if obj.name == name and obj.getState().contains(pyatspi.STATE_SHOWING):
            return obj
        for index in range(obj.childCount):
            found = find_named(obj.getChildAtIndex(index), name, depth + 1)
            if found is not None:
                return found
    except Exception:
        return None
    return None


def press_keys(keys):
    def focused(event):
        if event.detail1 == 1:
            try:
                print("FOCUS\t" + event.source.getRoleName() + "\t" + (event.source.name or ""), flush=True)
            except Exception:
                pass

    def caret(event):
        try:
            print(f"CARET\t{event.detail1}\t{event.source.name or ''}", flush=True)
        except Exception:
            pass

    def shown(event):
        if event.detail1 == 1:
            try:
                if event.source.getRole() == pyatspi.ROLE_NOTIFICATION:
                    print("NOTIFICATION\t" + (event.source.name or ""), flush=True)
            except Exception:
                pass

    pyatspi.Registry.registerEventListener(focused, "object:state-changed:focused")
    pyatspi.Registry.registerEventListener(caret, "object:text-caret-moved")
    pyatspi.Registry.registerEventListener(shown, "object:state-changed:showing")
    pending = list(keys)
    # Ticks to wait after the last key before the dump: under the sanitizers a bar that opens or
    # a list that fills may still be on its way at the first tick.
    settle = [2]

    def next_key():
        if not pending:
            if settle[0] > 0:
                settle[0] -= 1
                return True
            pyatspi.Registry.stop()
            return False
        key = pending.pop(0)
        print("KEY\t" + key, flush=True)
        if key.startswith("type:"):
            subprocess.run(["xdotool", "type", "--delay", "50", key[5:]], check=False)
        else:
            subprocess.run(["xdotool", "key", "--clearmodifiers", key], check=False)
        return True

    GLib.timeout_add(700, next_key)
    pyatspi.Registry.start()
    pyatspi.Registry.deregisterEventListener(focused, "object:state-changed:focused")
    pyatspi.Registry.deregisterEventListener(caret, "object:text-caret-moved")
    pyatspi.Registry.deregisterEventListener(shown, "object:state-changed:showing")


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    app = find_app(sys.argv[1])
    if app is None:
        print(f"{sys.argv[1]} is not on the accessibility bus", file=sys.stderr)
        return 77
    command = sys.argv[2]
    if command == "dump":
        walk(app)
    elif command == "keys":
        press_keys(sys.argv[3:])
        # What the windows show afterwards, the cards included.
        print("DUMP", flush=True)
        walk(app)
    elif command == "do":
        target = find_named(app, sys.argv[3])
        if target is None:
            print(f"nothing showing is named {sys.argv[3]}", file=sys.stderr)
            return 1
        action = target.queryAction()
        for index in range(action.nActions):
            if action.getName(index) == sys.argv[4]:
                action.doAction(index)
                return 0
        print(f"{sys.argv[3]} has no action {sys.argv[4]}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
