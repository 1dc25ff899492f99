#!/usr/bin/env python3
"""Writes a zip again so that the same files always give the same bytes: the
entries sorted by name, each dated SOURCE_DATE_EPOCH (without it, as they
were), Unix permissions 0755 for folders and programs and 0644 for the other
files, no owners or other extra fields, deflated at level 9. CPack calls it
on the Windows zip (cmake/reproducible-zip.cmake).

usage: reproducible_zip.py ZIP
"""
import os
import sys
import time
import zipfile

ZIP_FIRST_DAY = 315532800  # 1980-01-01, the earliest date a zip entry holds


def date_of(info):
    epoch = os.environ.get("SOURCE_DATE_EPOCH")
    if epoch is None:
        return info.date_time
    return time.gmtime(max(int(epoch), ZIP_FIRST_DAY))[:6]


def rewritten(info):
    entry = zipfile.ZipInfo(info.filename, date_of(info))
    entry.create_system = 3  # Unix, so that the permission bits count
    folder = info.is_dir()
    mode = 0o755 if folder or (info.external_attr >> 16) & 0o111 else 0o644
    kind = 0o040000 if folder else 0o100000
    entry.external_attr = (kind | mode) << 16 | (0x10 if folder else 0)
    entry.compress_type = zipfile.ZIP_STORED if folder else zipfile.ZIP_DEFLATED
    return entry


def main():
    path = sys.argv[1]
    with zipfile.ZipFile(path) as z:
        entries = [(info, z.read(info)) for info in z.infolist()]
    entries.sort(key=lambda entry: entry[0].filename)
    temporary = path + ".tmp"
    with zipfile.ZipFile(temporary, "w") as out:
        for info, data in entries:
            out.writestr(rewritten(info), data, compresslevel=9)
    os.replace(temporary, path)


if __name__ == "__main__":
    main()
