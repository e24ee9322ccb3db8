"""What a page stores and what it offers for download stays off the disk.

One launch with a fresh home folder and the XDG folders pointed into it.
The page sets persistent cookies (from the server and from script), writes
localStorage and IndexedDB and loads a resource that may be cached, and
shows that each of them took; then the user follows links to an attachment
and to a type the browser cannot show, and the window stays on the page.
Then the user kills the page's web process: the shell says so in one error
record, and the window still closes through the window manager.
After the shell has ended, the home folder holds what it held before, and
nothing else. A start without a home folder still shows the page."""

import os
import signal
import unittest

from e2e_harness import START_TIMEOUT, Page, Session, files_under, wait_until

# What the shell writes when the page's process dies under it.
TERMINATION_RECORD = "the web process crashed or was killed"

STORE = Page("""<html><head><title>storing</title><style>
body { margin: 0; font: 24px sans-serif; }
a, button { position: absolute; left: 20px; width: 400px; height: 40px;
  display: block; }
#attachment { top: 20px; } #unsupported { top: 80px; }
#check { top: 140px; }
</style><script src="/cached.js"></script></head><body>
<a id="attachment" href="/attachment">an attachment</a>
<a id="unsupported" href="/unsupported">a type the browser cannot show</a>
<button id="check" onclick="document.title = 'still on the page';
  fetch('/still-here?' + new URLSearchParams({href: location.href}));">
  check</button>
<script>
function request(open) {
  return new Promise((done, fail) => {
    const r = open();
    r.onsuccess = () => done(r.result);
    r.onerror = () => fail(r.error);
  });
}
window.onload = async () => {
  const report = {};
  try {
    document.cookie = 'script=1; Max-Age=86400; Path=/';
    localStorage.setItem('kept', 'local value');
    report.local = localStorage.getItem('kept');
    const opening = indexedDB.open('kept', 1);
    opening.onupgradeneeded = () => opening.result.createObjectStore('things');
    const db = await request(() => opening);
    await request(() => db.transaction('things', 'readwrite')
        .objectStore('things').put('indexed value', 'key'));
    report.indexed = await request(
        () => db.transaction('things').objectStore('things').get('key'));
    await fetch('/cached.js');
    report.cookie = document.cookie;
  } catch (error) {
    report.error = String(error);
  }
  await fetch('/stored?' + new URLSearchParams(report));
  document.title = 'stored';
};
</script></body></html>""", headers=[
    ("Set-Cookie", "server=1; Max-Age=86400; Path=/"),
    ("Set-Cookie",
     "expiring=1; Expires=Fri, 01 Jan 2100 00:00:00 GMT; Path=/"),
])

PAGES = {
    "/start": STORE,
    "/cached.js": Page("window.cachedScript = true;", "text/javascript",
                       cache_control="public, max-age=86400"),
    "/attachment": Page("attached", "text/plain", headers=[
        ("Content-Disposition", 'attachment; filename="attached.txt"')]),
    "/unsupported": Page(b"\x00\x01unsupported", "application/x-tessera-data"),
}

# Where each link and the check button is: (x, y) in the window.
LINKS = {
    "/attachment": (100, 40),
    "/unsupported": (100, 100),
}
CHECK_BUTTON = (100, 160)

# Folders a desktop session has under the home folder, all pointed at by
# the XDG variables and the user-dirs file.
XDG_FOLDERS = {
    "XDG_CONFIG_HOME": ".config",
    "XDG_CACHE_HOME": ".cache",
    "XDG_DATA_HOME": ".local/share",
    "XDG_STATE_HOME": ".local/state",
    "XDG_DOWNLOAD_DIR": "Downloads",
}


class StorageAndDownloadsTest(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        session = Session("storage_and_downloads", PAGES)
        cls.session = session
        # Runs even when setting up fails.
        cls.addClassCleanup(session.close)
        home = session.make_dir("home")
        env = {"PATH": os.environ["PATH"], "HOME": home, "LANG": "C.UTF-8",
               "XDG_RUNTIME_DIR": session.make_dir("runtime")}
        for name, folder in XDG_FOLDERS.items():
            env[name] = os.path.join(home, folder)
            os.makedirs(env[name])
        with open(os.path.join(env["XDG_CONFIG_HOME"], "user-dirs.dirs"),
                  "w") as f:
            f.write('XDG_DOWNLOAD_DIR="$HOME/Downloads"\n')
        cls.home_files_before = files_under(home)

        shell = session.launch(env)
        try:
            cls.run_scenario(shell)
        finally:
            shell.kill()
        cls.home_files_after = files_under(home)

    @classmethod
    def run_scenario(cls, shell):
        session = cls.session
        window = shell.window(title="stored", timeout=START_TIMEOUT)
        cls.stored = session.origin.wait_for("/stored")
        for path, (x, y) in LINKS.items():
            session.click(window, x, y)
            session.origin.wait_for(path)
        session.click(window, *CHECK_BUTTON)
        cls.still_here = session.origin.wait_for("/still-here")
        session.screenshot("after-downloads")
        cls.windows = shell.windows()
        cls.title = shell.title(window)

        # The user kills the page's process; the window stays, and closes.
        cls.killed = shell.web_processes()
        for pid in cls.killed:
            os.kill(pid, signal.SIGKILL)
        cls.termination_logged = wait_until(
            lambda: TERMINATION_RECORD in shell.stderr())
        cls.windows_after_kill = shell.windows()
        session.close_through_window_manager(window)
        cls.exit_code = shell.wait_exit()
        cls.stderr = shell.stderr()

    def test_the_page_really_stored_its_data(self):
        self.assertEqual(self.stored.query.get("error"), None)
        self.assertEqual(self.stored.query.get("local"), ["local value"])
        self.assertEqual(self.stored.query.get("indexed"), ["indexed value"])
        # The page sees the server's cookies and its own, and they come
        # back to the server.
        expected = ["expiring=1", "script=1", "server=1"]
        self.assertEqual(
            sorted(self.stored.query.get("cookie", [""])[0].split("; ")),
            expected)
        self.assertEqual(
            sorted(b"; ".join(self.stored.header_values("Cookie"))
                   .decode().split("; ")), expected)

    def test_downloads_leave_the_window_on_its_page(self):
        self.assertEqual(len(self.windows), 1)
        self.assertEqual(self.title, "still on the page")
        self.assertEqual(self.still_here.query.get("href"),
                         [self.session.origin.url + "/start"])

    def test_the_home_folder_holds_only_what_it_held_before(self):
        self.assertEqual(self.home_files_after, self.home_files_before)

    def test_a_killed_web_process_is_one_error_record(self):
        self.assertTrue(self.killed)
        self.assertTrue(self.termination_logged, self.stderr)
        records = [line for line in self.stderr.splitlines()
                   if TERMINATION_RECORD in line]
        self.assertEqual(len(records), 1, self.stderr)
        self.assertRegex(records[0], r"^\[ERROR:[^\]]+\] ")
        self.assertEqual(self.windows_after_kill, self.windows)

    def test_closing_the_window_ends_the_process_with_zero(self):
        self.assertEqual(self.exit_code, 0)


class StartWithoutHomeTest(unittest.TestCase):
    """A system user's home is often "/nonexistent": the shell still shows
    its page, says so, makes no home, and closes with 0; also when the
    temporary folder, where the engine's own folder would stand in for the
    home, cannot be written either."""

    def test_the_page_shows_and_the_window_closes_with_zero(self):
        session = Session("start_without_home",
                          {"/start": Page("<title>homeless</title>")})
        self.addCleanup(session.close)
        home = "/nonexistent"
        for name, temporary_folder, stand_in in (
                ("temporary folder usable", None, "a folder of the engine's own"),
                ("temporary folder missing", "/nonexistent-tmp", "/")):
            with self.subTest(name):
                env = {"PATH": os.environ["PATH"], "HOME": home,
                       "XDG_RUNTIME_DIR": session.make_dir(f"runtime-{name}")}
                if temporary_folder:
                    env["TMPDIR"] = temporary_folder
                shell = session.launch(env)
                self.addCleanup(shell.kill)
                window = shell.window(title="homeless", timeout=START_TIMEOUT)
                session.close_through_window_manager(window)
                self.assertEqual(shell.wait_exit(), 0)
                self.assertIn(f"the home folder {home} is not there; "
                              f"{stand_in} stands in", shell.stderr())
                self.assertFalse(os.path.exists(home))


if __name__ == "__main__":
    unittest.main()
