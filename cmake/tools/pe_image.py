"""The few parts of a PE image (a Windows program or DLL) the build writes and
its checks read: the headers' offsets and the image checksum.

The checksum is the one Windows computes (ImageHlp's CheckSumMappedFile): the
file summed as 16-bit words with the CheckSum field taken as zero, the carries
folded in, plus the file's length. The Authenticode signature leaves the field
out of what it signs, so it may be written before or after signing.
"""
import array
import struct
import sys

PE_SIGNATURE = b"PE\0\0"


def optional_header_offset(data):
    """Where the optional header starts; ValueError if `data` is not a PE image."""
    if data[:2] != b"MZ":
        raise ValueError("not a PE image (no MZ header)")
    (pe_offset,) = struct.unpack_from("<I", data, 0x3C)
    if data[pe_offset:pe_offset + 4] != PE_SIGNATURE:
        raise ValueError("not a PE image (no PE signature)")
    return pe_offset + 4 + 20


def checksum_offset(data):
    return optional_header_offset(data) + 64


def image_checksum(data):
    """The checksum `data` should carry in its optional header."""
    field = checksum_offset(data)
    words = bytearray(data)
    words[field:field + 4] = b"\0\0\0\0"
    if len(words) % 2:
        words.append(0)
    halves = array.array("H")
    halves.frombytes(bytes(words))
    if sys.byteorder != "little":
        halves.byteswap()
    total = sum(halves)
    while total >> 16:
        total = (total & 0xFFFF) + (total >> 16)
    return (total + len(data)) & 0xFFFFFFFF


def write_checksum(path):
    with open(path, "r+b") as image:
        data = image.read()
        image.seek(checksum_offset(data))
        image.write(struct.pack("<I", image_checksum(data)))


if __name__ == "__main__":
    if len(sys.argv) < 2 or sys.argv[1] in ("-h", "--help"):
        print("usage: pe_image.py IMAGE...   writes the correct checksum into each PE image")
        sys.exit(0 if len(sys.argv) > 1 else 2)
    for image_path in sys.argv[1:]:
        write_checksum(image_path)
