"""Starts Orca with its debug file written line by line, under a process name
of its own.

Orca's debug file is block-buffered, and an Orca idle in its GLib main loop
never runs the Python signal handler that would close it: a stopped Orca
loses its last lines, which are what it said after the last key press.

Orca names its process "orca" and refuses to start while another process of
the user has that name, each test's own session bus notwithstanding: tests
running side by side would turn each other's Orca away. Named otherwise, this
one neither sees nor is seen by the others.

    orca_line_buffered.py ORCA-ARGUMENTS... --debug-file FILE
"""
import builtins
import ctypes
import runpy
import sys
import types

debug_file = sys.argv[sys.argv.index("--debug-file") + 1]
python_open = builtins.open


def line_buffered_open(file, mode="r", *args, **kwargs):
    if file == debug_file and "w" in mode:
        return python_open(file, mode, 1, *args[1:], **kwargs)
    return python_open(file, mode, *args, **kwargs)


builtins.open = line_buffered_open


def set_test_process_name(_name):
    ctypes.CDLL("libc.so.6").prctl(15, ctypes.c_char_p(b"orca-under-test"), 0, 0, 0)  # PR_SET_NAME


# Orca takes setproctitle's function if the module is there.
sys.modules["setproctitle"] = types.SimpleNamespace(setproctitle=set_test_process_name)
sys.argv[0] = "/usr/bin/orca"
runpy.run_path("/usr/bin/orca", run_name="__main__")
