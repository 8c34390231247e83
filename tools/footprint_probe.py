#!/usr/bin/env python3
"""Starts a program on the current X display and reports, in milliseconds
from its start, when its first window was mapped and when it last changed
the screen before the screen stayed still.

Usage: footprint_probe.py SECONDS COMMAND...
Prints "pid P", then "window MS" (or "window -") and "drawn MS" (or "drawn
moving" when the screen did not stay still for the last second of the
SECONDS watched). The program is left running.

The X server reports both (window maps and screen damage) as events, read
with plain Xlib calls through ctypes: watching costs the program being
measured nothing and needs no extra package.
"""
import ctypes
import ctypes.util
import select
import subprocess
import sys
import time

x = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
damage = ctypes.CDLL(ctypes.util.find_library("Xdamage") or "libXdamage.so.1")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
x.XPending.argtypes = [ctypes.c_void_p]
x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
x.XFlush.argtypes = [ctypes.c_void_p]
x.XConnectionNumber.argtypes = [ctypes.c_void_p]
damage.XDamageQueryExtension.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int)]
damage.XDamageCreate.restype = ctypes.c_ulong
damage.XDamageCreate.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int]

MAP_NOTIFY = 19
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
DAMAGE_REPORT_RAW_RECTANGLES = 0
DAMAGE_NOTIFY = 0


def main():
    seconds = float(sys.argv[1])
    command = sys.argv[2:]
    display = x.XOpenDisplay(None)
    if not display:
        sys.exit("footprint_probe: no display")
    root = x.XDefaultRootWindow(display)
    event_base, error_base = ctypes.c_int(), ctypes.c_int()
    if not damage.XDamageQueryExtension(display, ctypes.byref(event_base), ctypes.byref(error_base)):
        sys.exit("footprint_probe: the X server has no DAMAGE extension")
    x.XSelectInput(display, root, SUBSTRUCTURE_NOTIFY_MASK)
    # Every drawing anywhere on the screen (the root and all its windows).
    damage.XDamageCreate(display, root, DAMAGE_REPORT_RAW_RECTANGLES)
    x.XFlush(display)
    event = ctypes.create_string_buffer(192)
    fd = x.XConnectionNumber(display)

    t0 = time.monotonic()
    program = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    print("pid", program.pid, flush=True)
    mapped = None
    drawn = None
    while True:
        left = seconds - (time.monotonic() - t0)
        if left <= 0:
            break
        if not x.XPending(display):
            select.select([fd], [], [], left)
            continue
        x.XNextEvent(display, event)
        now = (time.monotonic() - t0) * 1000
        kind = ctypes.c_int.from_buffer(event).value
        if kind == MAP_NOTIFY and mapped is None:
            mapped = now
        elif kind == event_base.value + DAMAGE_NOTIFY and mapped is not None:
            drawn = now
    end = (time.monotonic() - t0) * 1000
    print("window", "-" if mapped is None else round(mapped))
    if drawn is not None and end - drawn >= 1000:
        print("drawn", round(drawn))
    else:
        print("drawn moving")


main()
