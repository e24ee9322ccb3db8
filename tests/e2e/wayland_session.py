"""Wayland compositors for the end-to-end tests, each nested in the
harness's Xvfb display on wlroots' X11 backend.

Nested, not on a headless backend: there a compositor has no keyboard and
no pointer at all. Debian 12's cage (0.1.4) and weston (10) offer no
virtual-keyboard protocol for a tool such as wtype to type through (weston's
test protocol is not in Debian's package), and Debian 12 has no client for
sway's virtual pointer. On the X11 backend the compositor takes a keyboard
and a pointer from the X server, into which xdotool types and clicks as in
the X tests, while the shell sees only the compositor. grim takes
screenshots through wlroots' screencopy protocol, which both compositors
offer to every client.

Both refuse to run as root. Under root they run as an unprivileged user, in
a runtime folder made for them, which the shell, as root, reaches all the
same."""

import glob
import os
import stat
import subprocess

from e2e_harness import TIMEOUT, StartError, stop, wait_until

# Any user but root.
COMPOSITOR_USER = 65534


class Compositor:
    """A compositor nested in `display`, with its runtime folder and its
    files under `work_dir` and its log in `log_dir`. `socket_name` is its
    WAYLAND_DISPLAY."""

    name = None

    def __init__(self, display, work_dir, log_dir):
        self._display = display
        self.runtime_dir = os.path.join(work_dir, f"{self.name}-runtime")
        os.makedirs(self.runtime_dir, mode=0o700)
        as_user = []
        if os.geteuid() == 0:
            # The compositor's user passes through to its own folder only.
            os.chmod(work_dir, 0o711)
            os.chown(self.runtime_dir, COMPOSITOR_USER, COMPOSITOR_USER)
            as_user = ["setpriv", f"--reuid={COMPOSITOR_USER}",
                       f"--regid={COMPOSITOR_USER}", "--clear-groups", "--"]
        self.log_path = os.path.join(log_dir, f"{self.name}.log")
        self._log = open(self.log_path, "wb")
        env = {"PATH": os.environ["PATH"], "HOME": self.runtime_dir,
               "XDG_RUNTIME_DIR": self.runtime_dir, "DISPLAY": display.name,
               "WLR_BACKENDS": "x11", "WLR_RENDERER": "pixman"}
        self._process = subprocess.Popen(
            as_user + self.command(), env=env, stdout=self._log,
            stderr=self._log)
        try:
            self.socket_name = self._wait_for(self._socket, "socket")
        except BaseException:
            self.close()
            raise

    def command(self):
        """The compositor's command line; files it reads go to the runtime
        folder."""
        raise NotImplementedError

    def _wait_for(self, find, what):
        """The first true value of find(); StartError, naming `what`, when
        the compositor ends or nothing comes in time."""
        def found():
            if self._process.poll() is not None:
                raise StartError(
                    f"{self.name} ended with code {self._process.returncode};"
                    f" see {self.log_path}")
            return find()
        value = wait_until(found)
        if not value:
            raise StartError(f"{self.name} showed no {what} in {TIMEOUT:g}s;"
                             f" see {self.log_path}")
        return value

    def _socket(self):
        for entry in os.listdir(self.runtime_dir):
            path = os.path.join(self.runtime_dir, entry)
            if (entry.startswith("wayland-") and
                    stat.S_ISSOCK(os.stat(path).st_mode)):
                return entry
        return None

    def output_window(self):
        """The X window that shows the output, once the window manager
        manages it as its one client window."""
        def managed():
            out = subprocess.run(
                ["xprop", "-root", "_NET_CLIENT_LIST"],
                env=dict(os.environ, DISPLAY=self._display.name),
                capture_output=True, text=True, timeout=TIMEOUT).stdout
            windows = out.partition("#")[2].split()
            return int(windows[0], 16) if len(windows) == 1 else None
        return self._wait_for(managed, "output window")

    def client_env(self):
        """What a Wayland client needs to find the compositor."""
        return {"XDG_RUNTIME_DIR": self.runtime_dir,
                "WAYLAND_DISPLAY": self.socket_name}

    def screenshot(self, path):
        """The whole output, as the compositor composes it."""
        subprocess.run(["grim", path], env=dict(os.environ,
                                                **self.client_env()),
                       capture_output=True, check=True, timeout=TIMEOUT)
        return path

    def close(self):
        stop(self._process)
        self._log.close()


class Cage(Compositor):
    """cage, the kiosk session's compositor, as that session runs it. It
    shows the newest window maximised; it ends with the one program it
    starts, which therefore only waits here, while the shell comes as a
    further client. It never closes a window itself: no request, key or
    protocol of its asks a client to close."""

    name = "cage"

    def command(self):
        # cage leaves its program running when it ends, so the program ends
        # with it.
        return ["cage", "--", "setpriv", "--pdeathsig", "TERM", "--", "sleep",
                "infinity"]


# No key bindings, so every key reaches the focused window; no Xwayland, so
# no X client can stand in for a Wayland one; no border, so a lone window
# covers the output; an output of another size than cage's, which fits the
# X screen with the window manager's frame.
SWAY_CONFIG = """xwayland disable
default_border none
output * resolution 1200x900
"""


class Sway(Compositor):
    """sway, a wlroots compositor that closes windows on request: its
    `kill` command sends the window's client xdg_toplevel.close, as a window
    manager's close does on X11. It tiles the one window over the output."""

    name = "sway"

    def command(self):
        config = os.path.join(self.runtime_dir, "sway-config")
        with open(config, "w") as f:
            f.write(SWAY_CONFIG)
        os.chmod(config, 0o644)
        return ["sway", "--config", config]

    def close_window(self, app_id):
        """Asks the client of the window with `app_id` to close it."""
        sockets = glob.glob(os.path.join(self.runtime_dir, "sway-ipc.*.sock"))
        subprocess.run(["swaymsg", "--socket", sockets[0],
                        f'[app_id="{app_id}"] kill'], capture_output=True,
                       check=True, timeout=TIMEOUT)
