#!/usr/bin/python3
"""Drives the calculator over the AT-SPI bus as a screen reader would, and prints what it found,
one fact a line ("name: value", lists joined by "|"), for AccessibilityE2eTest:

  listening  "yes" once it listens to the bus's events; the calculator is started then
  keys       the names of the push buttons in the calculator's panel
  bindings   the key bindings of the Equals, Clear, Backspace and 7 keys' press actions
  display    the display's text after "7", "+", "2", "Equals" were pressed by their actions
  announced  the texts the display announced as inserted meanwhile
  presented  the names of the notifications that showed meanwhile
  placed     for each character of the display, whether it has extents inside the display's
  first      the menu item active as soon as Shift+F10 opened the menu
  menu       the items of that menu
  options    the names of the controls of the "Options" dialog that its item opened

Every wait polls the bus until what it waits for is there or its time is up; a fact that never
came is printed empty. Needs DISPLAY, DBUS_SESSION_BUS_ADDRESS, python3-pyatspi and xdotool.
"""
import subprocess
import time

import pyatspi
from gi.repository import GLib

TIMEOUT_S = 10


def wait_for(found, timeout=TIMEOUT_S):
    """Runs the bus's events until found() gives something true, and returns that (None when
    the time runs out)."""
    end = time.monotonic() + timeout
    context = GLib.MainContext.default()
    while True:
        result = found()
        if result or time.monotonic() > end:
            return result or None
        # Runs what the bus delivered, or wakes after 20 ms.
        fired = []
        tick = GLib.timeout_add(20, lambda: fired.append(True))
        context.iteration(True)
        if not fired:
            GLib.source_remove(tick)


def children(accessible):
    return [accessible.getChildAtIndex(i) for i in range(accessible.childCount)]


def find(accessible, role, name=None, depth=6):
    """The first descendant with that role (and name), depth first."""
    for child in children(accessible):
        if child is None:
            continue
        if child.getRoleName() == role and (name is None or child.name == name):
            return child
        if depth > 0:
            hit = find(child, role, name, depth - 1)
            if hit is not None:
                return hit
    return None


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in children(desktop):
        if app is not None and app.name == "numilo":
            return app
    return None


def xdotool(*arguments):
    return subprocess.run(["xdotool", *arguments], capture_output=True, text=True).stdout


def press_until(key, found):
    """Presses the key until found() gives something true within a second of a press."""
    end = time.monotonic() + TIMEOUT_S
    result = None
    while not result and time.monotonic() < end:
        xdotool("key", key)
        result = wait_for(found, timeout=1)
    return result


def report(name, values):
    print(f"{name}: {'|'.join(values)}", flush=True)


def main():
    announced = []
    presented = []
    focused = []

    def on_text(event):
        if event.source.name == "Display":
            announced.append(str(event.any_data))

    def on_showing(event):
        if event.detail1 == 1 and event.source.getRoleName() == "notification":
            presented.append(event.source.name)

    def on_focus(event):
        if event.detail1 == 1 and event.source.getRoleName() == "menu item":
            focused.append(event.source)

    pyatspi.Registry.registerEventListener(on_text, "object:text-changed:insert")
    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    pyatspi.Registry.registerEventListener(on_showing, "object:state-changed:showing")
    # A program sends only the events someone listens for, as the registry tells it when it
    # starts: the calculator is started after this line.
    report("listening", ["yes"])

    app = wait_for(application)
    panel = app and wait_for(lambda: find(app, "panel", "Calculator"))
    if panel is None:
        return
    buttons = [child for child in children(panel) if child.getRoleName() == "push button"]
    report("keys", [key.name for key in buttons])
    keys = {key.name: key for key in buttons}
    report("bindings", [f"{name}={keys[name].queryAction().getKeyBinding(0)}"
                        for name in ["Equals", "Clear", "Backspace", "7"] if name in keys])

    display = find(panel, "text", "Display")
    for name in ["7", "+", "2", "Equals"]:
        if name in keys:
            keys[name].queryAction().doAction(0)
    text = display.queryText()
    wait_for(lambda: text.getText(0, -1) == " 9")
    report("display", [text.getText(0, -1)])
    wait_for(lambda: announced[-1:] == [" 9"])
    report("announced", announced)
    wait_for(lambda: presented)
    report("presented", presented)
    strip = display.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)

    def inside(offset):
        x, y, width, height = text.getCharacterExtents(offset, pyatspi.DESKTOP_COORDS)
        return (width > 0 and height > 0 and strip.x <= x and x + width <= strip.x + strip.width
                and strip.y <= y and y + height <= strip.y + strip.height)

    report("placed", ["yes" if inside(offset) else "no" for offset in range(text.characterCount)])

    # The keys go to the view once its window is active and it has the focus.
    shown = lambda: xdotool("search", "--onlyvisible", "--class", "^numilo$").split()
    window = xdotool("search", "--sync", "--onlyvisible", "--name", "^Numilo$").split()[0]
    xdotool("windowfocus", "--sync", window)
    wait_for(lambda: panel.getState().contains(pyatspi.STATE_FOCUSED))
    windows = len(shown())
    xdotool("key", "shift+F10")
    # The menu is a window of the program's own class, opened at its first item; Down then
    # moves through its items, once it has the keyboard.
    item = None
    if wait_for(lambda: len(shown()) > windows):
        item = wait_for(lambda: focused[-1:] and focused[-1])
    report("first", [item.name] if item else [])
    report("menu", [child.name for child in children(item.parent)] if item else [])
    if item is None:
        return

    press_until("Down", lambda: focused[-1].name == "Options...")
    xdotool("key", "Return")
    options = wait_for(lambda: find(app, "dialog", "Options", depth=0))
    controls = []
    if options is not None:
        wait_for(lambda: options.childCount >= 4)
        controls = [child.name for child in children(options)]
    report("options", controls)


main()
