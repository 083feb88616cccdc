"""Writes the portable zip: the program and its note, the note with Windows'
line ends, every entry dated as the sources' release so that the zip is the
same from build to build.
    portable-zip.py ZIP PROGRAM NOTE"""
import sys
import zipfile

zip_path, program, note = sys.argv[1:4]
date = (2026, 12, 22, 12, 0, 0)
with zipfile.ZipFile(zip_path, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as archive:
    for name, data in (("branching.exe", open(program, "rb").read()),
                       ("ПРОЧТИ.txt", open(note, "rb").read().replace(b"\n", b"\r\n"))):
        entry = zipfile.ZipInfo(name, date)
        entry.compress_type = zipfile.ZIP_DEFLATED
        entry.external_attr = 0o644 << 16
        archive.writestr(entry, data)
