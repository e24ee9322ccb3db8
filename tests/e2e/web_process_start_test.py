"""A web process that cannot start is an error record and exit code 1, never
an abort.

WebKit runs its web processes in a bubblewrap sandbox with namespaces of
their own, and aborts the whole program when one dies at launch. Each case
starts the shell on a display under a condition that keeps the sandbox from
starting, or the display's socket out of the sandbox's reach, as happens on
real machines: a container without the capability to make namespaces, a
system without user namespaces, a bwrap that cannot run, a private /tmp
that hides the display's socket while the display still answers through its
abstract socket. Changing mounts and namespaces needs root."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from e2e_harness import TIMEOUT, Display, assert_start_failure

HERE = os.path.dirname(os.path.abspath(__file__))
SANDBOX_FAILURE = "the web process sandbox cannot start: "
USER = 1000


def in_private_mounts(command):
    """Runs the shell after `command` changed the mounts it sees."""
    return ["unshare", "--mount", "sh", "-c", f'{command} && exec "$0"']


# name: (what the shell is started under, what the error record must say)
CASES = {
    "root_without_the_namespace_capability": (
        ["setpriv", "--bounding-set", "-sys_admin", "--"],
        SANDBOX_FAILURE + "bwrap: Creating new namespace failed"),
    "user_without_user_namespaces": (
        [sys.executable, os.path.join(HERE, "no_user_namespaces.py")],
        SANDBOX_FAILURE + "bwrap: Creating new namespace failed"),
    "bubblewrap_not_executable": (
        in_private_mounts("mount --bind /dev/null /usr/bin/bwrap"),
        SANDBOX_FAILURE + "Failed to execute child process"),
    "display_socket_hidden": (
        in_private_mounts("mount -t tmpfs tmpfs /tmp/.X11-unix"),
        "the display's socket /tmp/.X11-unix/X{number} is missing"),
}


@unittest.skipUnless(os.geteuid() == 0, "changing namespaces needs root")
class WebProcessStartTest(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        artifacts = os.path.join(
            os.environ.get("TESSERA_E2E_ARTIFACTS", tempfile.gettempdir()),
            "web_process_start")
        shutil.rmtree(artifacts, ignore_errors=True)
        os.makedirs(artifacts)
        cls.display = Display(artifacts)
        cls.addClassCleanup(cls.display.close)

    def start_shell(self, wrapper):
        with tempfile.TemporaryDirectory() as home:
            # The user of the user-namespace case keeps its files there.
            os.chown(home, USER, USER)
            return subprocess.run(
                wrapper + [os.environ["TESSERA_E2E_SHELL"]],
                env={"PATH": os.environ["PATH"], "HOME": home,
                     "DISPLAY": self.display.name, "GDK_BACKEND": "x11",
                     "GTK_A11Y": "none"},
                capture_output=True, text=True, timeout=TIMEOUT)

    def test_each_condition_is_an_error_record_and_exit_code_one(self):
        number = self.display.name.lstrip(":")
        for name, (wrapper, record) in CASES.items():
            with self.subTest(name):
                result = self.start_shell(wrapper)
                record = record.format(number=number)
                assert_start_failure(self, result, record)


if __name__ == "__main__":
    unittest.main()
