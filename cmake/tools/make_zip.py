#!/usr/bin/env python3
"""make_zip.py FOLDER TOP OUTPUT.zip

Packs the files under FOLDER into OUTPUT.zip below one top-level folder TOP, so
that the same files always give the same bytes: entries sorted by their path,
every time stamp SOURCE_DATE_EPOCH (or 1980-01-01, the earliest a zip can hold),
fixed permissions, no owner, no extra fields.
"""
import os
import sys
import time
import zipfile


def entry_time():
    epoch = os.environ.get('SOURCE_DATE_EPOCH')
    if epoch is None:
        return (1980, 1, 1, 0, 0, 0)
    stamp = time.gmtime(max(int(epoch), 315532800))  # 1980-01-01 at the earliest
    return stamp[:6]


def entries(folder):
    """(archive path, file path or None for a folder), sorted by archive path."""
    found = []
    for directory, subdirectories, files in os.walk(folder):
        relative = os.path.relpath(directory, folder)
        prefix = '' if relative == '.' else relative.replace(os.sep, '/') + '/'
        for name in subdirectories:
            found.append((prefix + name + '/', None))
        for name in files:
            found.append((prefix + name, os.path.join(directory, name)))
    return sorted(found)


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__.strip().splitlines()[0])
    folder, top, output = sys.argv[1:]
    stamp = entry_time()
    partial = output + '.partial'
    with zipfile.ZipFile(partial, 'w') as archive:
        for name, path in [('', None)] + entries(folder):
            info = zipfile.ZipInfo(f'{top}/{name}', date_time=stamp)
            info.create_system = 3  # Unix, so that the permissions below are read
            if path is None:
                info.external_attr = (0o40755 << 16) | 0x10
                archive.writestr(info, b'')
            else:
                info.external_attr = 0o100644 << 16
                info.compress_type = zipfile.ZIP_DEFLATED
                with open(path, 'rb') as source:
                    archive.writestr(info, source.read(), compresslevel=9)
    os.replace(partial, output)


if __name__ == '__main__':
    main()
