"""The Debian package as scripts/package.sh builds it for a local start
origin: its files, its runtime library in a folder of its own, the
dependencies computed from its binaries, its desktop entry, icons, manual
page and kiosk unit. Then, as root, the package is installed into this
machine, its /usr/bin/tessera opens the origin under Xvfb and Openbox and
ends with 0 when the window manager closes it, and opens it again as the
only client of cage, as a user without privileges, the way the kiosk
session runs it; removing the package leaves nothing of it behind.

Paths and the version come from the environment that CTest sets:
  TESSERA_PACKAGE_BUILD    the folder package.sh builds the package in
  TESSERA_PACKAGE_VERSION  the project's version
besides the end-to-end harness's (e2e_harness.py), whose shell is the
installed /usr/bin/tessera."""

import configparser
import fcntl
import io
import itertools
import os
import pwd
import re
import shlex
import shutil
import signal
import subprocess
import sys
import tarfile
import tempfile
import time
import unittest

from e2e_harness import (START_ORIGIN, START_TIMEOUT, TIMEOUT, Page, Session,
                         descendants, program_of, wait_until)

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(
    os.path.abspath(__file__))))
BUILD = os.environ["TESSERA_PACKAGE_BUILD"]
VERSION = os.environ["TESSERA_PACKAGE_VERSION"]
START_URL = f"{START_ORIGIN}/start"


def run(*command, **options):
    """The standard output of `command`, which must succeed."""
    return subprocess.run(command, check=True, capture_output=True,
                          text=True, **options).stdout


ARCH = run("dpkg", "--print-architecture").strip()
MULTIARCH = run("dpkg-architecture", "-qDEB_HOST_MULTIARCH").strip()
# Debian's place for a package's own libraries of one architecture.
PRIVATE_DIR = f"/usr/lib/{MULTIARCH}/tessera"
UNIT = "/lib/systemd/system/tessera-kiosk.service"
MACHINE_LOCK = "/run/lock/tessera-package-test"
ICON_SIZES = [16, 32, 48, 64, 128, 256]
FILES = {
    "/usr/bin/tessera",
    f"{PRIVATE_DIR}/libcef.so",
    # Where the engine looks for it: "extensions" beside the library.
    f"{PRIVATE_DIR}/extensions/libtessera_web_extension.so",
    "/usr/share/applications/tessera.desktop",
    "/usr/share/man/man1/tessera.1.gz",
    UNIT,
} | {f"/usr/share/icons/hicolor/{size}x{size}/apps/tessera.png"
     for size in ICON_SIZES}


class Package:
    """The package that package.sh printed, read once."""

    def __init__(self, path):
        self.path = path
        tar = subprocess.run(["dpkg-deb", "--fsys-tarfile", path],
                             check=True, capture_output=True).stdout
        with tarfile.open(fileobj=io.BytesIO(tar)) as archive:
            members = archive.getmembers()
        self.paths = {os.path.normpath("/" + m.name) for m in members} - {"/"}
        self.files = {os.path.normpath("/" + m.name) for m in members
                      if not m.isdir()}
        control = subprocess.run(["dpkg-deb", "--ctrl-tarfile", path],
                                 check=True, capture_output=True).stdout
        with tarfile.open(fileobj=io.BytesIO(control)) as archive:
            self.control_files = {os.path.normpath(m.name)
                                  for m in archive.getmembers()
                                  if not m.isdir()}
        self.tree = tempfile.mkdtemp(prefix="tessera-package-")
        run("dpkg-deb", "--extract", path, self.tree)

    def field(self, name):
        return run("dpkg-deb", "--field", self.path, name).strip()

    def local(self, path):
        """Where the package's `path` is in the extracted tree."""
        return self.tree + path

    def close(self):
        shutil.rmtree(self.tree, ignore_errors=True)


package = None


def setUpModule():
    global package
    started = time.monotonic()
    # The build's own output goes to standard error; the path alone to
    # standard output.
    printed = subprocess.run(
        [os.path.join(ROOT, "scripts", "package.sh"), START_URL, BUILD],
        check=True, stdout=subprocess.PIPE, text=True).stdout
    print(f"package.sh took {time.monotonic() - started:.0f} s",
          file=sys.stderr)
    package = Package(printed.strip())


def tearDownModule():
    if package:
        package.close()


def needed_libraries(elf):
    """The sonames that an ELF file names as NEEDED."""
    return re.findall(r"\(NEEDED\).*\[(.+)\]", run("readelf", "-d", elf))


def owning_package(soname):
    """The installed package that ships `soname` for this architecture."""
    owners = run("dpkg-query", "--search", f"*/{MULTIARCH}/{soname}")
    return {line.split(":", 1)[0] for line in owners.splitlines()}


def system_library_dirs():
    """The folders the dynamic loader searches by itself, resolved."""
    listing = run("/sbin/ldconfig", "-v", "-N", "-X")
    return {os.path.realpath(line.split(":", 1)[0])
            for line in listing.splitlines() if line.startswith("/")}


class PackageTest(unittest.TestCase):

    def test_is_named_with_the_project_version(self):
        self.assertEqual(package.path,
                         f"{BUILD}/tessera_{VERSION}_{ARCH}.deb")
        self.assertEqual(package.field("Package"), "tessera")
        self.assertEqual(package.field("Version"), VERSION)

    def test_holds_the_shell_its_runtime_and_what_a_desktop_shows(self):
        self.assertEqual(package.files, FILES)

    def test_puts_no_file_in_the_system_library_path(self):
        system = system_library_dirs()
        self.assertEqual([], [path for path in package.files
                              if os.path.realpath(os.path.dirname(path))
                              in system])

    def test_the_executable_finds_its_runtime_library_in_the_package(self):
        # ldd resolves the run path against where the executable is: here,
        # in the extracted tree.
        found = re.search(r"libcef\.so => (\S+)",
                          run("ldd", package.local("/usr/bin/tessera")))
        self.assertTrue(found)
        self.assertEqual(os.path.realpath(found.group(1)),
                         os.path.realpath(package.local(
                             f"{PRIVATE_DIR}/libcef.so")))

    def test_depends_on_the_packages_of_the_libraries_its_binaries_need(self):
        own = {os.path.basename(path) for path in package.files}
        needed = set()
        for path in package.files:
            with open(package.local(path), "rb") as f:
                if f.read(4) == b"\x7fELF":
                    needed.update(needed_libraries(package.local(path)))
        owners = set()
        for soname in needed - own:
            owners |= owning_package(soname)
        depends = [entry.strip() for entry in
                   package.field("Depends").split(",")]
        names = {entry.split()[0] for entry in depends}
        self.assertIn("libwebkitgtk-6.0-4", names)
        self.assertEqual(names, owners)
        # dpkg-shlibdeps gives each the version the used symbols need.
        for entry in depends:
            self.assertRegex(entry, r"^\S+ \(>= \S+\)$")

    def test_suggests_the_kiosk_sessions_compositor(self):
        self.assertEqual(package.field("Suggests"), "cage, xwayland")

    def test_has_no_maintainer_scripts(self):
        # Nothing runs at installation: the kiosk session stays off.
        self.assertEqual(package.control_files, {"control", "md5sums"})

    def test_desktop_entry_is_valid_and_starts_the_shell(self):
        entry = package.local("/usr/share/applications/tessera.desktop")
        check = subprocess.run(["desktop-file-validate", entry],
                               capture_output=True, text=True)
        self.assertEqual((check.returncode, check.stdout), (0, ""))
        parser = configparser.ConfigParser(interpolation=None)
        parser.optionxform = str
        parser.read(entry)
        fields = parser["Desktop Entry"]
        self.assertEqual(fields["Exec"], "tessera")
        self.assertEqual(fields["Icon"], "tessera")

    def test_icons_are_the_windows_image_art_at_each_size(self):
        ico = os.path.join(ROOT, "resources", "tessera.ico")
        smallest = os.path.join(package.tree, "from-ico-16.png")
        run("icotool", "--extract", "--width=16", f"--output={smallest}", ico)
        for size in ICON_SIZES:
            icon = package.local(
                f"/usr/share/icons/hicolor/{size}x{size}/apps/tessera.png")
            self.assertEqual(run("identify", "-format", "%wx%h", icon),
                             f"{size}x{size}")
            # Scaled down to 16 pixels, each is the .ico's own 16-pixel
            # picture, transparency included.
            scaled = os.path.join(package.tree, f"scaled-{size}.png")
            run("convert", icon, "-scale", "16x16", scaled)
            compare = subprocess.run(
                ["compare", "-metric", "AE", scaled, smallest, "null:"],
                capture_output=True, text=True)
            self.assertEqual(compare.stderr.strip(), "0", size)

    def test_manual_page_names_the_start_address_and_real_files(self):
        page = package.local("/usr/share/man/man1/tessera.1.gz")
        shown = subprocess.run(
            ["man", "--warnings", "--local-file", page],
            env=dict(os.environ, MANWIDTH="80", MANPAGER="cat",
                     LC_ALL="C.UTF-8"),
            capture_output=True, text=True)
        self.assertEqual((shown.returncode, shown.stderr), (0, ""))
        self.assertIn(START_URL, shown.stdout)
        lines = shown.stdout.splitlines()
        section = itertools.takewhile(lambda line: line[:1] in ("", " "),
                                      lines[lines.index("FILES") + 1:])
        named = [line.strip().rstrip("/") for line in section
                 if re.fullmatch(r" +/\S+", line)]
        self.assertTrue(named)
        self.assertEqual([], [path for path in named
                              if path not in package.paths])

    def test_kiosk_unit_is_valid_and_runs_the_shell_under_cage(self):
        unit = package.local(UNIT)
        # Its manual pages are checked once installed.
        verify = subprocess.run(
            ["systemd-analyze", "verify", "--man=no", unit],
            capture_output=True, text=True)
        self.assertEqual((verify.returncode, verify.stdout, verify.stderr),
                         (0, "", ""))
        with open(unit, encoding="utf-8") as f:
            start = re.search(r"^ExecStart=(.*)$", f.read(), re.MULTILINE)
        command = shlex.split(start.group(1))
        self.assertEqual(command[0], "/usr/bin/cage")
        self.assertIn(command[-1], package.files)


CONTENT_ID = "package-check"
TITLE = "tessera installed"
PAGES = {
    "/start": Page(f"""<html><head><title>{TITLE}</title></head>
<body><img src="/image.svg"></body></html>""",
                   headers=[("Content-Id", CONTENT_ID)]),
}


def status():
    """dpkg's state of the tessera package: "installed", "config-files",
    ..., or "not-installed"."""
    query = subprocess.run(
        ["dpkg-query", "--show", "--showformat=${db:Status-Status}",
         "tessera"], capture_output=True, text=True)
    return query.stdout.strip() if query.returncode == 0 else "not-installed"


def remove():
    if status() != "not-installed":
        run("dpkg", "--remove", "tessera")


class InstalledPackageTest(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        if os.geteuid() != 0:
            raise unittest.SkipTest(
                "installing the package needs root: run as root, as CI"
                " does, or sudo ctest -L package")
        # The package goes into the whole machine: one build tree's test
        # at a time.
        lock = open(MACHINE_LOCK, "w")
        cls.addClassCleanup(lock.close)
        fcntl.flock(lock, fcntl.LOCK_EX)
        if status() != "not-installed":
            raise AssertionError(
                f"tessera is on this machine already ({status()}); remove"
                " it first: dpkg --purge tessera")
        cls.present_before = {path for path in package.paths
                              if os.path.lexists(path)}
        started = time.monotonic()
        run("apt-get", "install", "--yes", "--no-install-recommends",
            "--option", "DPkg::Lock::Timeout=300", package.path,
            env=dict(os.environ, DEBIAN_FRONTEND="noninteractive"))
        installed = time.monotonic()
        cls.addClassCleanup(remove)
        cls.listed = set(run("dpkg-query", "--listfiles",
                             "tessera").splitlines())
        cls.missing = [path for path in FILES if not os.path.isfile(path)]
        cls.verify = subprocess.run(["systemd-analyze", "verify", UNIT],
                                    capture_output=True, text=True)
        cls.enabled = subprocess.run(
            ["systemctl", "is-enabled", "tessera-kiosk.service"],
            capture_output=True, text=True).stdout.strip()
        session = Session("package", PAGES)
        try:
            cls.run_on_x(session)
            cls.run_under_cage(session)
        finally:
            session.close()
        ran = time.monotonic()
        remove()
        removed = time.monotonic()
        cls.status_after = status()
        cls.present_after = {path for path in package.paths
                             if os.path.lexists(path)}
        print(f"installed in {installed - started:.1f} s, ran"
              f" {ran - installed:.1f} s, removed in {removed - ran:.1f} s",
              file=sys.stderr)

    @classmethod
    def run_on_x(cls, session):
        shell = session.launch({
            "PATH": os.environ["PATH"], "LANG": "C.UTF-8",
            "HOME": session.make_dir("home"),
            "XDG_RUNTIME_DIR": session.make_dir("runtime")})
        try:
            window = shell.window(title=TITLE, timeout=START_TIMEOUT)
            cls.start_request = session.origin.wait_for("/start")
            cls.image_request = session.origin.wait_for("/image.svg")
            session.close_through_window_manager(window)
            cls.exit_code = shell.wait_exit()
        finally:
            shell.kill()

    @classmethod
    def run_under_cage(cls, session):
        """cage on its headless output, for want of a screen, with tessera
        as its only client, run by a user without privileges (cage refuses
        root) from its own home folder, as the kiosk unit runs them."""
        user = pwd.getpwnam("nobody")
        folders = [tempfile.mkdtemp(prefix=f"tessera-kiosk-{name}-")
                   for name in ("home", "runtime")]
        for folder in folders:
            os.chown(folder, user.pw_uid, user.pw_gid)
        home, runtime = folders
        loads = len(session.origin.requests_for("/start"))
        log = open(os.path.join(session.artifacts, "cage.log"), "wb")
        cage = subprocess.Popen(
            ["setpriv", f"--reuid={user.pw_uid}", f"--regid={user.pw_gid}",
             "--clear-groups", "cage", "--", os.environ["TESSERA_E2E_SHELL"]],
            env={"PATH": os.environ["PATH"], "LANG": "C.UTF-8",
                 "HOME": home, "XDG_RUNTIME_DIR": runtime,
                 "WLR_BACKENDS": "headless", "WLR_LIBINPUT_NO_DEVICES": "1"},
            stdout=log, stderr=log)
        try:
            cls.cage_requests = wait_until(
                lambda: session.origin.requests_for("/start")[loads:],
                START_TIMEOUT)
            # As systemd stops the unit: cage must end with its client.
            for pid in descendants(cage.pid):
                if program_of(pid) == "tessera":
                    os.kill(pid, signal.SIGTERM)
            cls.cage_exit_code = cage.wait(timeout=TIMEOUT)
        finally:
            if cage.poll() is None:
                cage.kill()
                cage.wait()
            log.close()
            for folder in folders:
                shutil.rmtree(folder, ignore_errors=True)

    def test_installs_every_file_of_the_package(self):
        self.assertEqual(FILES - self.listed, set())
        self.assertEqual(self.missing, [])

    def test_kiosk_unit_verifies_with_its_manual_pages(self):
        self.assertEqual((self.verify.returncode, self.verify.stdout,
                          self.verify.stderr), (0, "", ""))

    def test_kiosk_session_stays_off(self):
        self.assertEqual(self.enabled, "disabled")

    def test_installed_shell_opens_the_built_in_address(self):
        user_agent = self.start_request.header_values("User-Agent")
        self.assertEqual(len(user_agent), 1)
        self.assertIn(b" Tessera/1.0", user_agent[0])

    def test_installed_web_process_extension_echoes_the_content_id(self):
        # Only the extension, loaded from the package's folder, sets
        # headers on a page's own requests.
        self.assertEqual(self.image_request.header_values("Content-Id"),
                         [CONTENT_ID.encode()])

    def test_window_manager_close_ends_it_with_0(self):
        self.assertEqual(self.exit_code, 0)

    def test_opens_the_built_in_address_under_cage(self):
        self.assertTrue(self.cage_requests)
        self.assertIn(b" Tessera/1.0",
                      self.cage_requests[0].header_values("User-Agent")[0])

    def test_cage_ends_with_the_shell(self):
        self.assertEqual(self.cage_exit_code, 0)

    def test_removal_leaves_nothing_behind(self):
        self.assertEqual(self.status_after, "not-installed")
        self.assertEqual(self.present_after, self.present_before)


if __name__ == "__main__":
    unittest.main()
