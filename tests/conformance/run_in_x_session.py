"""Runs a program in an X session of its own: Xvfb with Openbox, started the
way the end-to-end tests start them, and a fresh home folder. Exits with the
program's status.

Usage: run_in_x_session.py ARTIFACTS_DIR PROGRAM [ARGUMENT...]
The X server's and window manager's logs go to ARTIFACTS_DIR.
"""

import contextlib
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                os.pardir, "e2e"))
import e2e_harness  # noqa: E402


def main():
    artifacts, command = sys.argv[1], sys.argv[2:]
    os.makedirs(artifacts, exist_ok=True)
    work_dir = tempfile.mkdtemp(prefix="tessera-conformance-")
    try:
        wm_home = os.path.join(work_dir, "wm-home")
        os.makedirs(wm_home)
        home = os.path.join(work_dir, "home")
        os.makedirs(home)
        with contextlib.closing(
                e2e_harness.XSession(wm_home, artifacts)) as x_session:
            env = dict(os.environ, DISPLAY=x_session.display.name,
                       GDK_BACKEND="x11", GTK_A11Y="none", HOME=home)
            return subprocess.run(command, env=env).returncode
    finally:
        shutil.rmtree(work_dir, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
