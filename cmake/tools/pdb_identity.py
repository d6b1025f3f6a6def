"""The identity that ties a Windows binary to its PDB, and the symbol store.

A debugger takes a binary's PDB only if both carry the same GUID and age: the
binary in the CodeView record of its debug directory ("RSDS", GUID, age, name),
the PDB in its info stream (stream 1 of the MSF file). With /Brepro lld makes the
GUID from a 64-bit hash and a fixed text; `finish` replaces it in both files with
the first 16 bytes of the SHA-256 of the binary (GUID and checksum taken as
zero), so the identity is the whole hash of what was built and still the same
for the same sources. It then copies the PDB into a symbol store, as debuggers
look PDBs up: <store>/<name>.pdb/<GUID><age>/<name>.pdb, one entry per name.

  pdb_identity.py finish IMAGE PDB STORE   (after the link, before the checksum)
  pdb_identity.py show IMAGE|PDB           prints the GUID and age
"""
import hashlib
import os
import shutil
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pe_image  # noqa: E402

DEBUG_DIRECTORY, CODEVIEW = 6, 2
MSF_MAGIC = b"Microsoft C/C++ MSF 7.00\r\n\x1aDS\0\0\0"
PDB_INFO_STREAM = 1


def _sections(data):
    header = pe_image.optional_header_offset(data)
    count, = struct.unpack_from("<H", data, header - 20 + 2)
    optional_size, = struct.unpack_from("<H", data, header - 20 + 16)
    for i in range(count):
        entry = header + optional_size + 40 * i
        yield struct.unpack_from("<IIII", data, entry + 8)  # virtual size, RVA, raw size, raw offset


def image_codeview_offset(data):
    """The file offset of the image's RSDS record."""
    header = pe_image.optional_header_offset(data)
    rva, size = struct.unpack_from("<II", data, header + 96 + 8 * DEBUG_DIRECTORY)
    offset = next((raw + rva - va for _vs, va, raw_size, raw in _sections(data) if va <= rva < va + raw_size), None)
    for entry in range(0, size if offset is not None else 0, 28):
        kind, = struct.unpack_from("<I", data, offset + entry + 12)
        pointer, = struct.unpack_from("<I", data, offset + entry + 24)
        if kind == CODEVIEW and data[pointer:pointer + 4] == b"RSDS":
            return pointer
    raise ValueError("the image has no CodeView record (RSDS): was it linked with a PDB?")


def pdb_info_offset(pdb):
    """The file offset of the PDB info stream (Version, Signature, Age, GUID)."""
    if not pdb.startswith(MSF_MAGIC):
        raise ValueError("not a PDB (MSF 7.00) file")
    block_size, _free_map, _blocks, directory_bytes, _unknown, map_block = struct.unpack_from("<6I", pdb, 32)
    directory_blocks = (directory_bytes + block_size - 1) // block_size
    block_list = struct.unpack_from(f"<{directory_blocks}I", pdb, map_block * block_size)
    directory = b"".join(pdb[b * block_size:(b + 1) * block_size] for b in block_list)
    stream_count, = struct.unpack_from("<I", directory, 0)
    sizes = struct.unpack_from(f"<{stream_count}I", directory, 4)
    position = 4 + 4 * stream_count
    for stream in range(PDB_INFO_STREAM):
        size = sizes[stream] if sizes[stream] != 0xFFFFFFFF else 0
        position += 4 * ((size + block_size - 1) // block_size)
    first_block, = struct.unpack_from("<I", directory, position)
    return first_block * block_size


def identity(data):
    """(GUID bytes, age) of an image or a PDB."""
    if data.startswith(MSF_MAGIC):
        offset = pdb_info_offset(data)
        age, = struct.unpack_from("<I", data, offset + 8)
        return data[offset + 12:offset + 28], age
    offset = image_codeview_offset(data)
    age, = struct.unpack_from("<I", data, offset + 20)
    return data[offset + 4:offset + 20], age


def store_folder(guid, age):
    """The symbol store's <GUID><age>: the GUID as it is printed, without dashes."""
    data1, data2, data3 = struct.unpack_from("<IHH", guid)
    return f"{data1:08X}{data2:04X}{data3:04X}{guid[8:].hex().upper()}{age:X}"


def whole_hash_guid(image):
    hashed = bytearray(image)
    codeview = image_codeview_offset(image)
    hashed[codeview + 4:codeview + 20] = bytes(16)
    checksum = pe_image.checksum_offset(image)
    hashed[checksum:checksum + 4] = bytes(4)
    return hashlib.sha256(hashed).digest()[:16]


def finish(image_path, pdb_path, store):
    with open(image_path, "rb") as f:
        image = bytearray(f.read())
    with open(pdb_path, "rb") as f:
        pdb = bytearray(f.read())
    guid = whole_hash_guid(image)
    codeview = image_codeview_offset(image)
    image[codeview + 4:codeview + 20] = guid
    info = pdb_info_offset(pdb)
    pdb[info + 12:info + 28] = guid
    for path, data in ((image_path, image), (pdb_path, pdb)):
        with open(path, "r+b") as f:
            f.write(data)
    name = os.path.basename(pdb_path)
    entry = os.path.join(store, name)
    shutil.rmtree(entry, ignore_errors=True)
    os.makedirs(os.path.join(entry, store_folder(*identity(image))))
    shutil.copyfile(pdb_path, os.path.join(entry, store_folder(*identity(image)), name))


def main(args):
    if len(args) == 4 and args[0] == "finish":
        finish(*args[1:])
    elif len(args) == 2 and args[0] == "show":
        with open(args[1], "rb") as f:
            print(store_folder(*identity(f.read())))
    else:
        print(__doc__.strip())
        return 0 if args[:1] in (["-h"], ["--help"]) else 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
