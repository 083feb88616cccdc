"""Starts Orca with its debug file written line by line.

Orca's debug file is block-buffered, and an Orca idle in its GLib main loop
never runs the Python signal handler that would close it: a stopped Orca
loses its last lines, which are what it said after the last key press.

    orca_line_buffered.py ORCA-ARGUMENTS... --debug-file FILE
"""
import builtins
import runpy
import sys

debug_file = sys.argv[sys.argv.index("--debug-file") + 1]
python_open = builtins.open


def line_buffered_open(file, mode="r", *args, **kwargs):
    if file == debug_file and "w" in mode:
        return python_open(file, mode, 1, *args[1:], **kwargs)
    return python_open(file, mode, *args, **kwargs)


builtins.open = line_buffered_open
sys.argv[0] = "/usr/bin/orca"
runpy.run_path("/usr/bin/orca", run_name="__main__")
