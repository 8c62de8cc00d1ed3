"""What the benchmarks that run the whole program share: where the built
program is, a stand-in Illustrator bundle, the environment of a run of its
own, and one run measured from start to exit."""

import os
import resource
import sys
import time

PLIST = """<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>CFBundleExecutable</key><string>Adobe Illustrator</string>
<key>CFBundleVersion</key><string>{version}</string>{extra}
</dict></plist>
"""
FAKE_APP = "#!/bin/sh\nexit 0\n"


def program(build):
    """The program's executable in the build folder; exits when it is not built."""
    path = os.path.join(os.path.abspath(build), "Tavi Ai.app", "Contents", "MacOS", "Tavi Ai")
    if not os.access(path, os.X_OK):
        sys.exit(f"not built: {path}")
    return path


def automation(build):
    """The test driver that closes the chooser at once; exits when it is not built."""
    path = os.path.join(os.path.abspath(build), "tests", "tools", "automation.so")
    if not os.path.exists(path):
        sys.exit(f"not built: {path}")
    return path


def stand_in_bundle(apps, folder, version, extra_plist=""):
    """A bundle "Adobe Illustrator.app" of the version in apps/folder whose
    executable ends at once; returns its Contents folder."""
    contents = os.path.join(apps, folder, "Adobe Illustrator.app", "Contents")
    os.makedirs(os.path.join(contents, "MacOS"))
    with open(os.path.join(contents, "Info.plist"), "w") as f:
        f.write(PLIST.format(version=version, extra=extra_plist))
    executable = os.path.join(contents, "MacOS", "Adobe Illustrator")
    with open(executable, "w") as f:
        f.write(FAKE_APP)
    os.chmod(executable, 0o755)
    return contents


def environment(apps, folder, **extra):
    """The environment of a run whose settings and runtime folders are made
    in folder (which must not hold them yet), on the offscreen platform,
    with the stand-ins in apps; extra adds variables."""
    env = dict(os.environ)
    for name in ("TAVI_AI_AUTOMATION", "TAVI_AI_TEST_AUTOCLOSE", "TAVI_AI_TEST_RELEASE",
                 "TAVI_AI_SW_VERS", "TAVI_AI_TEST_LOG"):
        env.pop(name, None)
    for sub in ("data", "runtime"):
        os.makedirs(os.path.join(folder, sub), mode=0o700)
    env.update({
        "QT_QPA_PLATFORM": "offscreen",
        "TAVI_AI_APPLICATIONS_DIR": apps,
        "XDG_DATA_HOME": os.path.join(folder, "data"),
        "XDG_RUNTIME_DIR": os.path.join(folder, "runtime"),
    })
    env.update(extra)
    return env


def run(argv, env, address_space=0):
    """Runs argv to its end, its output discarded, under a limit of the
    address space when one is given; returns (seconds, peak resident MB of
    it and every process it waited for, exit code)."""
    start = time.perf_counter()
    pid = os.fork()
    if pid == 0:
        try:
            if address_space:
                resource.setrlimit(resource.RLIMIT_AS, (address_space, address_space))
            devnull = os.open(os.devnull, os.O_RDWR)
            for fd in (0, 1, 2):
                os.dup2(devnull, fd)
            os.execve(argv[0], argv, env)
        finally:
            os._exit(127)
    _, status, usage = os.wait4(pid, 0)
    elapsed = time.perf_counter() - start
    return elapsed, usage.ru_maxrss / 1024.0 * 1.048576, os.waitstatus_to_exitcode(status)
