"""The compact schema written from the XSD at build time must accept and reject
exactly what the XSD does. Each document (the given files, and the cases below,
one for each construct the conversion writes) is validated by xmllint with the
XSD and with the compact schema, read through trang as RELAX NG.

    compare_schemas.py XSD RNC FILE_OR_FOLDER...
"""

import os
import subprocess
import sys
import tempfile


def collection(preset_content="", preset_attributes='name="n" id="i"', header=""):
    return "<PresetCollection %s><Preset %s>%s</Preset></PresetCollection>" % (header, preset_attributes, preset_content)


def stream(kind, content):
    return collection('<Stream type="%s">%s</Stream>' % (kind, content))


CONTAINER = "<Container><MediaFormat>mp4</MediaFormat></Container>"

# A name, and the document; what each schema says of it is compared.
CASES = [
    ("streams around the container", collection(stream("audio", "") + CONTAINER + '<Stream type="video"/>')),
    ("two containers", collection(CONTAINER + CONTAINER)),
    ("parameters in any order", stream("video", "<DAR>16:9</DAR><Codec>h264</Codec><Width> 640 | 320 </Width>")),
    ("a repeated parameter", stream("audio", "<Bitrate>1</Bitrate><Bitrate>2</Bitrate>")),
    ("a stream without type", collection("<Stream/>")),
    ("a stream type in capitals", collection('<Stream type="Audio"/>')),
    ("an unknown attribute", collection(preset_attributes='name="n" description="d"')),
    ("an unknown element", collection("<Extra/>")),
    ("another preset element name", "<PresetCollection><Profile/></PresetCollection>"),
    ("hexadecimal defaultPreset", collection(header='defaultPreset="-0x1F"')),
    ("hexadecimal rank", collection(preset_attributes='rank="0x10"')),
    ("a text of 1023 characters", collection(preset_attributes='name="%s"' % ("x" * 1023))),
    ("a text of 1024 characters", collection(preset_attributes='name="%s"' % ("x" * 1024))),
    ("an empty codec parameter", stream("video", "<AdditionalCodecParam></AdditionalCodecParam>")),
    ("a codec in capitals with spaces", stream("video", "<Codec> H264 </Codec>")),
    ("a codec matched as a substring", stream("audio", "<Codec>libmp3lame</Codec>")),
    ("a format outside the table", collection("<Container><MediaFormat>mkv</MediaFormat></Container>")),
    ("a number out of range", stream("audio", "<Bitrate>2147483648</Bitrate>")),
    ("a pair without colon", stream("video", "<FrameRate>25</FrameRate>")),
    ("an empty list piece", stream("audio", "<SampleRate>48000|</SampleRate>")),
    ("an empty collection", "<PresetCollection/>"),
    ("another document element", "<project/>"),
]


def valid(arguments, path):
    return subprocess.run(["xmllint", "--noout"] + arguments + [path], capture_output=True).returncode == 0


def documents(paths, work):
    for path in paths:
        if os.path.isdir(path):
            for entry in sorted(os.listdir(path)):
                if entry.endswith(".xml"):
                    yield entry, os.path.join(path, entry)
        else:
            yield os.path.basename(path), path
    for number, (what, text) in enumerate(CASES):
        path = os.path.join(work, "case-%d.xml" % number)
        with open(path, "w", encoding="utf-8") as out:
            out.write(text + "\n")
        yield what, path


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__.strip())
    xsd, rnc, paths = sys.argv[1], sys.argv[2], sys.argv[3:]
    with tempfile.TemporaryDirectory() as work:
        rng = os.path.join(work, "schema.rng")
        subprocess.run(["trang", "-I", "rnc", "-O", "rng", rnc, rng], check=True)
        verdicts, differences = {True: 0, False: 0}, []
        for what, path in documents(paths, work):
            by_xsd, by_rnc = valid(["--schema", xsd], path), valid(["--relaxng", rng], path)
            verdicts[by_xsd] += 1
            if by_xsd != by_rnc:
                differences.append("%s: the XSD %s it, the compact schema %s it" % (
                    what, "accepts" if by_xsd else "rejects", "accepts" if by_rnc else "rejects"))
    for difference in differences:
        print("FAIL: " + difference)
    if not verdicts[True] or not verdicts[False]:
        print("FAIL: the documents must include valid and invalid ones: %s" % verdicts)
        return 1
    if differences:
        return 1
    print("compare_schemas: %d valid and %d invalid documents, the same verdicts from both schemas"
          % (verdicts[True], verdicts[False]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
