"""Runs a program as user 1000 where no user namespace can be made, as on a
system that turned unprivileged user namespaces off: in a user namespace of
its own whose limit of nested user namespaces is 0. Needs root.

Usage: no_user_namespaces.py PROGRAM [ARGUMENT...]
The exit status is the program's; a program killed by a signal kills this
process with the same signal."""

import ctypes
import os
import signal
import sys

CLONE_NEWUSER = 0x10000000
USER = 1000
# Identities 0 to 65535 stay the same inside, so that USER is mapped.
ID_MAP = "0 0 65536"


def main():
    unshared_read, unshared_write = os.pipe()
    mapped_read, mapped_write = os.pipe()
    child = os.fork()
    if child == 0:
        libc = ctypes.CDLL(None, use_errno=True)
        if libc.unshare(CLONE_NEWUSER) != 0:
            os._exit(125)
        os.write(unshared_write, b"u")
        # The parent writes the identity maps from outside.
        os.read(mapped_read, 1)
        with open("/proc/sys/user/max_user_namespaces", "w") as f:
            f.write("0")
        os.setgroups([])
        os.setresgid(USER, USER, USER)
        os.setresuid(USER, USER, USER)
        os.execvp(sys.argv[1], sys.argv[1:])
    if os.read(unshared_read, 1) != b"u":
        sys.exit(f"no user namespace for {sys.argv[1]}")
    for name, value in [("uid_map", ID_MAP), ("gid_map", ID_MAP)]:
        with open(f"/proc/{child}/{name}", "w") as f:
            f.write(value)
    os.write(mapped_write, b"m")
    _, status = os.waitpid(child, 0)
    if os.WIFSIGNALED(status):
        signal.signal(os.WTERMSIG(status), signal.SIG_DFL)
        os.kill(os.getpid(), os.WTERMSIG(status))
    sys.exit(os.waitstatus_to_exitcode(status))


if __name__ == "__main__":
    main()
