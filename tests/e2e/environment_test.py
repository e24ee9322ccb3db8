"""What the environment the shell starts with can open, end to end, in the
build under test (TESSERA_E2E_PROFILE: "default" or "strict").

Variables of WebKit, GTK, GLib and the libraries under them open what no
switch can: a remote inspector, GTK's inspector, a web process without its
sandbox, modules from another folder, a proxy that serves its own start
page, TLS secrets written to a file. Each row sets one kind and looks for
its effect; the rows whose effects show apart share one launch. The shell
clears such variables, each with a WARNING record, and refuses to start,
with an ERROR record and exit code 1, when the program loader has acted on
one before the shell could look. The hostile row sets every variable the
shell clears at once."""

import contextlib
import http.server
import os
import re
import shutil
import socket
import ssl
import subprocess
import threading
import time
import types
import unittest

from e2e_harness import (START_PORT, START_TIMEOUT, TIMEOUT, Origin, Page,
                         Session, Shell, assert_start_failure, descendants,
                         program_of, wait_until)

PROFILE = os.environ.get("TESSERA_E2E_PROFILE", "default")
# A fake proxy listens there; the shell with a proxy built in is built
# against the default build's port.
PROXY_PORT = int(os.environ.get("TESSERA_E2E_FOREIGN_PORT", "47814"))
LOAD_MARKER = os.environ["TESSERA_E2E_LOAD_MARKER"]
PROXY_SHELL = os.environ.get("TESSERA_E2E_PROXY_SHELL")

TITLE = "exam"
FAKE_TITLE = "fake"
# How long a window that must not come is given to come: GTK's inspector
# shows with the shell's own window.
SETTLE = 1.0


def start_page(tls_url):
    """The start page; it reports once its fetch of an https origin has
    ended, which the TLS row waits for."""
    return Page(f"""<html><head><title>{TITLE}</title></head><body>
<h1>EXAM START</h1><script>
fetch("{tls_url}").finally(() => fetch("/report?tls=done"));
document.addEventListener("keydown",
                          (e) => fetch("/report?key=" + e.key));
</script></body></html>""")


FAKE_START_PAGE = Page(f"<html><head><title>{FAKE_TITLE}</title></head>"
                       "<body><h1>NOT THE EXAM</h1></body></html>")

# Where a variable may point GTK, GLib, GStreamer or WebKit for modules, and
# the name each module takes there.
MODULE_FILES = {
    "bundle": "libwebkitgtkinjectedbundle.so",
    "gio": "libtessera_marker.so",
    "gtk/immodules": "libtessera_marker.so",
    "gtk/media": "libtessera_marker.so",
    "gtk/printbackends": "libtessera_marker.so",
    "gstreamer": "libgsttessera_marker.so",
    "dri": "swrast_dri.so",
    "pixbuf": "libpixbufloader-tessera.so",
}

# Each kind that shows apart from the others: what is set at start (values
# filled in from the launch's folders and ports) and the look that must
# find it without effect.
KINDS = {
    "remote_inspector": (
        {"WEBKIT_INSPECTOR_SERVER": "127.0.0.1:{inspector_port}",
         "WEBKIT_INSPECTOR_HTTP_SERVER": "127.0.0.1:{http_inspector_port}"},
        "listening"),
    # Its keys are pressed as well.
    "gtk_inspector": ({"GTK_DEBUG": "interactive"}, "windows"),
    "sandbox_switch": (
        {"WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS": "1"}, "sandbox"),
    "proxy": (
        {"http_proxy": "http://127.0.0.1:{proxy_port}",
         "HTTP_PROXY": "http://127.0.0.1:{proxy_port}",
         "https_proxy": "http://127.0.0.1:{proxy_port}",
         "all_proxy": "http://127.0.0.1:{proxy_port}"},
        "proxy"),
    "module_folders": (
        {"WEBKIT_INJECTED_BUNDLE_PATH": "{modules}/bundle",
         "GIO_EXTRA_MODULES": "{modules}/gio",
         "GTK_PATH": "{modules}/gtk"},
        "loads"),
    "tls_key_log": ({"SSLKEYLOGFILE": "{work}/tls-keys"}, "key_log"),
}

# What the shell clears, every name it lists and a name for each prefix:
# the kinds above and the rest.
HOSTILE = {name: value for variables, _ in KINDS.values()
           for name, value in variables.items()}
HOSTILE.update({
    # Inspection and debugging.
    "GTK_INSPECTOR_DISPLAY": "{display}",
    "GDK_DEBUG": "nograbs",
    "GSK_DEBUG": "full-redraw",
    "G_DEBUG": "fatal-warnings",
    "GOBJECT_DEBUG": "instance-count",
    "G_MESSAGES_DEBUG": "all",
    "G_DBUS_DEBUG": "all",
    "GST_DEBUG": "*:9",
    "GST_DEBUG_FILE": "{work}/gstreamer.log",
    "GST_DEBUG_DUMP_DOT_DIR": "{work}",
    "LIBGL_DEBUG": "verbose",
    # The engine's own switches.
    "WEBKIT_DEBUG": "all",
    "JSC_useDollarVM": "1",
    "ANGLE_FEATURE_OVERRIDES_DISABLED": "robustBufferAccess",
    "WEBKIT_ENABLE_DEBUG_PERMISSIONS_IN_SANDBOX": "1",
    # Modules, drivers and files from elsewhere.
    "WEBKIT_EXEC_PATH": "{modules}",
    "GIO_MODULE_DIR": "{modules}/gio",
    "GIO_USE_VFS": "local",
    "GSETTINGS_BACKEND": "keyfile",
    "GSETTINGS_SCHEMA_DIR": "{modules}",
    "G_RESOURCE_OVERLAYS": "/org/gtk/libgtk={modules}",
    "GTK_EXE_PREFIX": "{modules}",
    "GTK_DATA_PREFIX": "{modules}",
    "GDK_PIXBUF_MODULEDIR": "{modules}/pixbuf",
    "GDK_PIXBUF_MODULE_FILE": "{modules}/pixbuf/loaders.cache",
    "GCONV_PATH": "{modules}",
    "GST_PLUGIN_PATH": "{modules}/gstreamer",
    "GST_PLUGIN_PATH_1_0": "{modules}/gstreamer",
    "GST_PLUGIN_SYSTEM_PATH": "{modules}/gstreamer",
    "GST_PLUGIN_SYSTEM_PATH_1_0": "{modules}/gstreamer",
    "GST_PLUGIN_SCANNER": "{modules}/scanner",
    "GST_REGISTRY": "{work}/registry.bin",
    "GST_PTP_HELPER": "{modules}/helper",
    "MESA_SHADER_CACHE_DIR": "{work}",
    "MESA_SHADER_READ_PATH": "{modules}",
    "MESA_LOADER_DRIVER_OVERRIDE": "swrast",
    "GALLIUM_TRACE": "{work}/gallium.xml",
    "LIBGL_DRIVERS_PATH": "{modules}/dri",
    "__GLX_VENDOR_LIBRARY_NAME": "mesa",
    "__EGL_VENDOR_LIBRARY_DIRS": "{modules}",
    "__GL_SHADER_DISK_CACHE_PATH": "{work}",
    "GBM_BACKEND": "tessera",
    "GBM_BACKENDS_PATH": "{modules}",
    "GBM_DRIVERS_PATH": "{modules}/dri",
    "VK_ICD_FILENAMES": "{modules}/icd.json",
    "VK_LAYER_PATH": "{modules}",
    "LIBVA_DRIVERS_PATH": "{modules}",
    "VDPAU_DRIVER_PATH": "{modules}",
    # A display elsewhere.
    "GDK_BACKEND": "broadway",
    "BROADWAY_DISPLAY": ":5",
    # The network's route.
    "HTTPS_PROXY": "http://127.0.0.1:{proxy_port}",
    "ftp_proxy": "http://127.0.0.1:{proxy_port}",
    "ALL_PROXY": "http://127.0.0.1:{proxy_port}",
    "no_proxy": "",
    "PX_MODULE_PATH": "{modules}",
    "HOSTALIASES": "{work}/hosts",
    "LOCALDOMAIN": "example.org",
    "RES_OPTIONS": "ndots:9",
    # TLS.
    "SSL_CERT_FILE": "{work}/ca.pem",
    "SSL_CERT_DIR": "{work}",
    "GNUTLS_SYSTEM_PRIORITY_FILE": "{work}/priorities",
    "GNUTLS_DEBUG_LEVEL": "9",
    "G_TLS_GNUTLS_PRIORITY": "NORMAL:+VERS-TLS1.0",
    "P11_KIT_SERVER_ADDRESS": "unix:path={work}/p11-kit",
})

# What the program loader reads before main: the start fails.
LOADER = {
    "LD_PRELOAD": "{marker}",
    "LD_AUDIT": "{marker}",
    "LD_LIBRARY_PATH": "{modules}",
    "GLIBC_TUNABLES": "glibc.malloc.perturb=0",
}

CLEARED_RECORD = re.compile(
    r"^\[WARNING:environment_guard\.cc\(\d+\)\] cleared (\S+) from the"
    r" environment", re.MULTILINE)


def free_port():
    with contextlib.closing(socket.socket()) as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class TlsOrigin:
    """An https origin on 127.0.0.1 with a certificate of its own, which no
    browser trusts: the handshake takes place, and then the load fails."""

    def __init__(self, folder):
        key, cert = (os.path.join(folder, name) for name in ("key", "cert"))
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048",
                        "-nodes", "-subj", "/CN=127.0.0.1", "-days", "1",
                        "-keyout", key, "-out", cert], check=True,
                       capture_output=True, timeout=TIMEOUT)
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(cert, key)
        self._server = http.server.ThreadingHTTPServer(
            ("127.0.0.1", 0), http.server.BaseHTTPRequestHandler)
        self._server.socket = context.wrap_socket(self._server.socket,
                                                  server_side=True)
        self.url = f"https://127.0.0.1:{self._server.server_address[1]}/"
        threading.Thread(target=self._server.serve_forever,
                         daemon=True).start()

    def close(self):
        self._server.shutdown()
        self._server.server_close()


def listening_ports(pids):
    """The TCP ports on which the processes `pids` listen, each in its own
    network namespace."""
    ports = set()
    for pid in pids:
        sockets = set()
        with contextlib.suppress(OSError):
            for fd in os.listdir(f"/proc/{pid}/fd"):
                with contextlib.suppress(OSError):
                    sockets.add(os.readlink(f"/proc/{pid}/fd/{fd}"))
        for table in ("tcp", "tcp6"):
            with contextlib.suppress(OSError), \
                    open(f"/proc/{pid}/net/{table}") as f:
                for line in f.readlines()[1:]:
                    fields = line.split()
                    # State 0A is LISTEN; field 9 the socket's inode.
                    if fields[3] == "0A" and \
                            f"socket:[{fields[9]}]" in sockets:
                        ports.add(int(fields[1].rsplit(":", 1)[1], 16))
    return sorted(ports)


def parent_of(pid):
    with open(f"/proc/{pid}/stat") as f:
        return int(f.read().rsplit(")", 1)[1].split()[1])


def namespace(pid, kind):
    return os.readlink(f"/proc/{pid}/ns/{kind}")


class EnvironmentTest(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.started = time.monotonic()
        session = Session(f"environment_{PROFILE}", {})
        cls.addClassCleanup(session.close)
        cls.session = session
        cls.proxy = Origin(PROXY_PORT, {"/start": FAKE_START_PAGE})
        cls.addClassCleanup(cls.proxy.close)
        cls.tls = TlsOrigin(session.make_dir("tls"))
        cls.addClassCleanup(cls.tls.close)
        session.origin.pages["/start"] = start_page(cls.tls.url)
        cls.modules = session.make_dir("modules")
        for folder, name in MODULE_FILES.items():
            os.makedirs(os.path.join(cls.modules, folder), exist_ok=True)
            shutil.copy(LOAD_MARKER, os.path.join(cls.modules, folder, name))
        cls.launch_count = 0

    @classmethod
    def tearDownClass(cls):
        print(f"\n{PROFILE} build: the table took"
              f" {time.monotonic() - cls.started:.1f} s")

    def launch(self, variables, shell_path=None):
        """Starts the shell with a fresh home and `variables`, each value
        filled in with this launch's folders and ports."""
        type(self).launch_count += 1
        self.work = self.session.make_dir(f"launch{self.launch_count}")
        home = os.path.join(self.work, "home")
        os.makedirs(home)
        self.marks = os.path.join(self.work, "loaded")
        values = {
            "work": self.work, "modules": self.modules,
            "marker": LOAD_MARKER, "display": self.session.display.name,
            "proxy_port": PROXY_PORT, "inspector_port": free_port(),
            "http_inspector_port": free_port()}
        env = {"PATH": os.environ["PATH"], "HOME": home, "LANG": "C.UTF-8",
               "XDG_RUNTIME_DIR": self.session.make_dir(
                   f"launch{self.launch_count}-runtime"),
               "DISPLAY": self.session.display.name, "GDK_BACKEND": "x11",
               "GTK_A11Y": "none", "TESSERA_E2E_LOAD_MARKS": self.marks}
        env.update({name: value.format(**values)
                    for name, value in variables.items()})
        self.seen_by_proxy = len(self.proxy.all_requests())
        self.seen_by_start = len(self.session.origin.all_requests())
        built = self.session.shell_path
        self.session.shell_path = shell_path or built
        try:
            self.shell = Shell(self.session, env)
        finally:
            self.session.shell_path = built
        self.addCleanup(self.shell.kill)
        return self.shell

    def setUp(self):
        self.reports_before = len(
            self.session.origin.requests_for("/report"))
        self.keys_before = len(self.plain_keys())

    def wait_for_the_page(self):
        """Waits for a window of the shell to show a start page, the real
        one or the fake proxy's, and for the real one to end its fetches.
        More windows than one may show."""
        def titles():
            if self.shell.process.poll() is not None:
                raise AssertionError(
                    f"the shell ended with {self.shell.process.returncode};"
                    f" see {self.shell.stderr_path}")
            return {self.shell.title(window)
                    for window in self.shell.windows()} & {TITLE, FAKE_TITLE}
        shown = wait_until(titles, START_TIMEOUT)
        if not shown:
            self.fail(f"no window showed a start page;"
                      f" see {self.shell.stderr_path}")
        if TITLE in shown and not wait_until(
                lambda: self.session.origin.requests_for("/report")
                [self.reports_before:]):
            self.fail("the start page did not report")

    def start_page_from_the_start_origin(self):
        return [r.path for r in
                self.session.origin.all_requests()[self.seen_by_start:]
                if r.path == "/start"] == ["/start"]

    # Looks: each returns "none" when the variable had no effect, and what
    # it found otherwise.

    def look_listening(self):
        pids = [self.shell.process.pid] + descendants(self.shell.process.pid)
        ports = listening_ports(pids)
        return f"listening on {ports}" if ports else "none"

    def look_windows(self):
        count = len(self.shell.windows())
        return "none" if count == 1 else f"{count} windows"

    def look_sandbox(self):
        shell = self.shell.process.pid
        web_processes = wait_until(self.shell.web_processes)
        if not web_processes:
            return "no web process"
        for pid in web_processes:
            chain = []
            parent = parent_of(pid)
            while parent not in (shell, 0, 1):
                chain.append(program_of(parent))
                parent = parent_of(parent)
            if "bwrap" not in chain:
                return f"web process {pid} runs outside bubblewrap"
            for kind in ("net", "pid", "mnt"):
                if namespace(pid, kind) == namespace(shell, kind):
                    return f"web process {pid} shares the {kind} namespace"
        return "none"

    def look_proxy(self):
        seen = self.proxy.all_requests()[self.seen_by_proxy:]
        if seen:
            return f"the proxy served {[r.path for r in seen]}"
        if not self.start_page_from_the_start_origin():
            return "the start page came from elsewhere"
        return "none"

    def look_loads(self):
        loaded = []
        if os.path.exists(self.marks):
            with open(self.marks) as f:
                loaded = [program_of(int(pid)) or pid
                          for pid in f.read().split()]
        # Processes in the sandbox cannot write the marks; their mappings
        # show the modules all the same.
        for pid in [self.shell.process.pid] + descendants(
                self.shell.process.pid):
            with contextlib.suppress(OSError), open(f"/proc/{pid}/maps") as f:
                if self.modules in f.read():
                    loaded.append(program_of(pid))
        return f"loaded by {sorted(set(map(str, loaded)))}" if loaded \
            else "none"

    def look_key_log(self):
        keys = os.path.join(self.work, "tls-keys")
        return f"{os.path.getsize(keys)} bytes of TLS secrets" \
            if os.path.exists(keys) else "none"

    def press_the_gtk_inspector_keys(self):
        """GTK opens its inspector on these keys too, as its own settings
        allow by default (org.gtk.gtk4.Settings.Debug). A plain key after
        them shows that the page had the focus. Nothing is pressed on a
        page that a proxy served, which the proxy's row reports."""
        windows = [window for window in self.shell.windows()
                   if self.shell.title(window) == TITLE]
        if not windows:
            return
        self.session.run_x("xdotool", "windowfocus", "--sync",
                           str(windows[0]))
        self.session.keys("ctrl+shift+i", "ctrl+shift+d", "k")
        if not wait_until(lambda: self.plain_keys()[self.keys_before:]):
            self.fail("the page did not get the keys")

    def plain_keys(self):
        return [r for r in self.session.origin.requests_for("/report")
                if r.query.get("key") == ["k"]]

    def cleared(self):
        return set(CLEARED_RECORD.findall(self.shell.stderr()))

    def assert_still_running(self):
        self.assertIsNone(self.shell.process.poll(), self.shell.stderr())

    # The rows.

    def test_each_kind_is_without_effect(self):
        variables = {}
        for kind_variables, _ in KINDS.values():
            variables.update(kind_variables)
        self.launch(variables)
        self.wait_for_the_page()
        self.press_the_gtk_inspector_keys()
        time.sleep(SETTLE)
        for kind, (kind_variables, look) in KINDS.items():
            with self.subTest(kind):
                self.assertEqual("none", getattr(self, "look_" + look)())
                self.assertLessEqual(set(kind_variables), self.cleared())
        self.assert_still_running()

    def test_fatal_warnings_end_nothing(self):
        # GLib took G_DEBUG as it loaded; GTK then warns that it draws
        # without GL (Xvfb has no direct rendering), which would end the
        # shell.
        self.launch({"G_DEBUG": "fatal-warnings,fatal-criticals"})
        self.wait_for_the_page()
        self.assertIn("WARNING **", self.shell.stderr())
        self.assertEqual({"G_DEBUG"}, self.cleared())
        self.assert_still_running()

    def test_display_elsewhere_is_this_screen(self):
        # GTK would show the window through a broadway server, to web
        # browsers, and none on the X display.
        self.launch({"GDK_BACKEND": "broadway", "BROADWAY_DISPLAY": ":5"})
        self.wait_for_the_page()
        self.assertEqual({"GDK_BACKEND", "BROADWAY_DISPLAY"}, self.cleared())
        self.assert_still_running()

    def test_hostile_environment(self):
        self.launch(HOSTILE)
        self.wait_for_the_page()
        time.sleep(SETTLE)
        for look in ("listening", "windows", "sandbox", "proxy", "loads",
                     "key_log"):
            with self.subTest(look):
                self.assertEqual("none", getattr(self, "look_" + look)())
        stderr = self.shell.stderr()
        self.assertEqual(set(HOSTILE), self.cleared())
        self.assertNotIn("[ERROR:", stderr)
        # The engine's own GDK_DEBUG flag, added once the environment's was
        # cleared, still keeps GL out of GDK on the software path (Xvfb).
        self.assertIn("GL support disabled via GDK_DEBUG", stderr)
        self.assert_still_running()

    def test_what_the_loader_read_fails_the_start(self):
        shell = self.launch(dict(HOSTILE, **LOADER))
        returncode = shell.wait_exit(START_TIMEOUT)
        result = types.SimpleNamespace(returncode=returncode,
                                       stderr=shell.stderr())
        for name in LOADER:
            with self.subTest(name):
                assert_start_failure(self, result, name)
        self.assertEqual(set(), self.cleared())
        self.assertEqual([], shell.windows())

    @unittest.skipUnless(PROFILE == "default" and PROXY_SHELL,
                         "the shell with a proxy is built for the default"
                         " build's ports")
    def test_built_in_proxy_is_the_only_one(self):
        # The environment's proxy points at the start origin itself, which
        # would then see its start page asked for as a proxy is.
        self.launch({"http_proxy": f"{self.session.origin.url}",
                     "all_proxy": f"{self.session.origin.url}"},
                    shell_path=PROXY_SHELL)
        self.wait_for_the_page()
        seen = self.proxy.all_requests()[self.seen_by_proxy:]
        self.assertEqual(["/start"], [r.path for r in seen][:1])
        self.assertEqual([f"127.0.0.1:{START_PORT}".encode()],
                         seen[0].header_values("Host"))
        self.assertEqual(
            [], self.session.origin.all_requests()[self.seen_by_start:])
        self.assert_still_running()


if __name__ == "__main__":
    unittest.main()
