"""Watches an X display for new top-level windows: when each is mapped and first painted.

Talks to the X server through libX11 and libXdamage with ctypes, on a thread of its own,
and stamps every event with time.monotonic() as it arrives, so a window's first paint can
be placed on the same clock as a process's spawn time, whichever program drew it.
"""

import ctypes
import ctypes.util
import select
import threading
import time

_CREATE_NOTIFY = 16
_MAP_NOTIFY = 19
_SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
_DAMAGE_REPORT_NON_EMPTY = 3
_DAMAGE_NOTIFY = 0  # added to the extension's event base


class _XEvent(ctypes.Union):
    # Xlib's XEvent is a union padded to 24 longs; only the leading fields are read here.
    _fields_ = [("type", ctypes.c_int), ("pad", ctypes.c_long * 24)]


def _window_field(event):
    # XCreateWindowEvent.window, XMapEvent.window and XDamageNotifyEvent.damage all sit after
    # type, serial, send_event, display and one more XID: the sixth machine word.
    return ctypes.cast(ctypes.byref(event), ctypes.POINTER(ctypes.c_ulong))[5]


def _drawable_field(event):
    return ctypes.cast(ctypes.byref(event), ctypes.POINTER(ctypes.c_ulong))[4]


_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)


class WindowWatch:
    """Records, for each window created on the display, when it was created, mapped and painted."""

    def __init__(self, display_name):
        x11 = ctypes.util.find_library("X11")
        damage = ctypes.util.find_library("Xdamage")
        if not x11 or not damage:
            raise RuntimeError("libX11 and libXdamage are needed (Debian: libx11-6 libxdamage1)")
        self._x = ctypes.CDLL(x11)
        self._d = ctypes.CDLL(damage)
        self._x.XOpenDisplay.restype = ctypes.c_void_p
        self._x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self._x.XDefaultRootWindow.restype = ctypes.c_ulong
        self._x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self._x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        self._x.XPending.argtypes = [ctypes.c_void_p]
        self._x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        self._x.XConnectionNumber.argtypes = [ctypes.c_void_p]
        self._x.XFlush.argtypes = [ctypes.c_void_p]
        self._x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self._d.XDamageQueryExtension.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int),
                                                  ctypes.POINTER(ctypes.c_int)]
        self._d.XDamageCreate.restype = ctypes.c_ulong
        self._d.XDamageCreate.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int]
        self._d.XDamageSubtract.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                            ctypes.c_ulong]
        # A window may be gone before its damage is watched; Xlib's default handler would exit.
        self._on_error = _ERROR_HANDLER(lambda display, error: 0)
        self._x.XSetErrorHandler(self._on_error)

        self._dpy = self._x.XOpenDisplay(display_name.encode())
        if not self._dpy:
            raise RuntimeError(f"cannot open the X display {display_name}")
        event_base, error_base = ctypes.c_int(), ctypes.c_int()
        if not self._d.XDamageQueryExtension(self._dpy, ctypes.byref(event_base),
                                             ctypes.byref(error_base)):
            raise RuntimeError("the X server has no DAMAGE extension")
        self._damage_event = event_base.value + _DAMAGE_NOTIFY
        root = self._x.XDefaultRootWindow(self._dpy)
        self._x.XSelectInput(self._dpy, root, _SUBSTRUCTURE_NOTIFY_MASK)
        self._x.XFlush(self._dpy)
        self._lock = threading.Lock()
        self._windows = {}   # window id -> {"created", "mapped", "paints": [...]}
        self._damages = {}   # damage id -> window id
        self._stop = False
        self._thread = threading.Thread(target=self._run, daemon=True)
        self._thread.start()

    def _run(self):
        fd = self._x.XConnectionNumber(self._dpy)
        event = _XEvent()
        while not self._stop:
            if not self._x.XPending(self._dpy):
                select.select([fd], [], [], 0.02)
                continue
            while self._x.XPending(self._dpy):
                self._x.XNextEvent(self._dpy, ctypes.byref(event))
                now = time.monotonic()
                kind = event.type
                if kind == _CREATE_NOTIFY:
                    window = _window_field(event)
                    damage = self._d.XDamageCreate(self._dpy, window, _DAMAGE_REPORT_NON_EMPTY)
                    with self._lock:
                        self._windows[window] = {"created": now, "mapped": None, "paints": []}
                        self._damages[damage] = window
                elif kind == _MAP_NOTIFY:
                    window = _window_field(event)
                    with self._lock:
                        w = self._windows.get(window)
                        if w is not None and w["mapped"] is None:
                            w["mapped"] = now
                elif kind == self._damage_event:
                    damage = _window_field(event)
                    with self._lock:
                        window = self._damages.get(damage)
                        if window is not None:
                            self._windows[window]["paints"].append(now)
                    # Re-arm: a non-empty report comes once until the damage is taken away.
                    self._d.XDamageSubtract(self._dpy, damage, 0, 0)
            self._x.XFlush(self._dpy)

    def first_paint_after(self, since):
        """(mapped, first paint at or after the map) of the first window created after `since`
        that was mapped; None where not seen."""
        with self._lock:
            windows = sorted((w for w in self._windows.values() if w["created"] >= since),
                             key=lambda w: w["created"])
            for w in windows:
                if w["mapped"] is None:
                    continue
                paints = [p for p in w["paints"] if p >= w["mapped"]]
                return w["mapped"], (paints[0] if paints else None)
        return None, None

    def close(self):
        self._stop = True
        self._thread.join()
        self._x.XCloseDisplay(self._dpy)
