#!/usr/bin/env bash
# Validates every example collection against the schema, and shows why the schema
# is worth running: a file with a misspelt parameter is rejected by it, while the
# library loads the same file without complaint and drops the parameter.
#
#   check_schema.sh SCHEMA EXAMPLES_DIR MISSPELT_FILE HOST_COMMAND...
#
# HOST_COMMAND runs the example host (varnix-host FILE), e.g. `wine varnix-host.exe`.
set -euo pipefail

[ $# -ge 4 ] || { echo "usage: check_schema.sh SCHEMA EXAMPLES_DIR MISSPELT_FILE HOST_COMMAND..." >&2; exit 2; }
schema=$1 examples=$2 misspelt=$3
shift 3
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

shopt -s nullglob
files=("$examples"/*.xml)
[ ${#files[@]} -gt 0 ] || fail "no example collections in $examples"
# presets-with-mistakes.xml holds the usual mistakes on purpose: the schema rejects it.
for file in "${files[@]}"; do
  case "$file" in
    *-with-mistakes.xml)
      if xmllint --noout --schema "$schema" "$file" 2>/dev/null; then fail "$file follows the schema"; fi ;;
    *) xmllint --noout --schema "$schema" "$file" || fail "$file does not follow the schema" ;;
  esac
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

format_doc="$(dirname "$schema")/preset-format.md"
if [ -f "$format_doc" ]; then
  # Every ```xml block of the format doc is a document of its own.
  awk -v dir="$work" '/^```xml$/ { n++; on = 1; next } /^```$/ { on = 0 } on { print > (dir "/format-doc-" n ".xml") }' \
    "$format_doc"
  for example in "$work"/format-doc-*.xml; do
    xmllint --noout --schema "$schema" "$example" 2>/dev/null ||
      fail "an example of $format_doc does not follow the schema: $(head -c 200 "$example")"
  done
fi

# collection PRESET_ATTRIBUTES PRESET_CONTENT [HEADER_ATTRIBUTES]: a one-preset document.
collection() {
  printf '<PresetCollection %s><Preset name="n" id="i" %s>%s</Preset></PresetCollection>\n' "${3:-}" "$1" "$2"
}
video() { collection "" "<Stream type=\"video\">$1</Stream>"; }
audio() { collection "" "<Stream type=\"audio\">$1</Stream>"; }

# Each case: expected verdict (valid / invalid), what it shows, the document.
cases=(
  "valid|the recommended form|$(video '<Codec>h264</Codec><Width>1920|1280</Width><FrameRate>30000:1001</FrameRate><Bitrate>-5</Bitrate>')"
  "valid|hexadecimal and negative defaultPreset|$(collection 'rank="-3"' '' 'defaultPreset="-0x1F"')"
  "invalid|a partial number (128k is read as 128)|$(audio '<Bitrate>128k</Bitrate>')"
  "invalid|a hexadecimal stream number (read as 0)|$(audio '<Bitrate>0x10</Bitrate>')"
  "invalid|a number outside 32 bits (fails the load)|$(audio '<Bitrate>99999999999</Bitrate>')"
  "invalid|a hexadecimal rank (read as 0)|$(collection 'rank="0x10"' '')"
  "invalid|a pair without colon (25 is read as 25:25)|$(video '<FrameRate>25</FrameRate>')"
  "invalid|an empty list piece (fails the load)|$(audio '<SampleRate>48000|</SampleRate>')"
  "invalid|a codec name outside the table|$(video '<Codec>x264</Codec>')"
  "invalid|a codec name matched only as a substring|$(audio '<Codec>libmp3lame</Codec>')"
  "valid|a codec name in capitals (names are read in any letter case)|$(video '<Codec>H264</Codec>')"
  "invalid|a format name matched only as a substring|$(collection '' '<Container><MediaFormat>matroska,webm</MediaFormat></Container>')"
  "invalid|a stream type in capitals (ignored)|$(collection '' '<Stream type="Audio"/>')"
  "invalid|a stream type holding the word in a longer text|$(collection '' '<Stream type="x-audio"/>')"
  "invalid|a repeated parameter (the first counts)|$(audio '<Bitrate>1</Bitrate><Bitrate>2</Bitrate>')"
  "invalid|a second Container (ignored)|$(collection '' '<Container><MediaFormat>mp4</MediaFormat></Container><Container><MediaFormat>mov</MediaFormat></Container>')"
  "valid|a preset without a name or id (both are optional texts)|<PresetCollection><Preset/></PresetCollection>"
  "invalid|a preset element of another name|<PresetCollection><Profile name=\"n\" id=\"i\"/></PresetCollection>"
  "invalid|text between presets (read as an empty preset)|<PresetCollection>stray<Preset name=\"n\" id=\"i\"/></PresetCollection>"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r verdict what document <<< "$entry"
  document=${entry#"$verdict|$what|"}
  printf '%s\n' "$document" > "$work/case.xml"
  if xmllint --noout --schema "$schema" "$work/case.xml" 2>/dev/null; then got=valid; else got=invalid; fi
  [ "$got" = "$verdict" ] || fail "schema: $what should be $verdict, is $got: $document"
done

if xmllint --noout --schema "$schema" "$misspelt" 2>/dev/null; then
  fail "the schema accepts $misspelt"
fi
if output=$("$@" "$misspelt"); then
  output=$(printf '%s\n' "$output" | tr -d '\r')
  printf '%s\n' "$output" | grep -q 'video.Codec = 2' || fail "the host did not list the preset of $misspelt: $output"
  if printf '%s\n' "$output" | grep -qi 'bitrate'; then fail "the misspelt bit rate was stored: $output"; fi
else
  fail "the library did not load $misspelt"
fi

[ "$failures" -eq 0 ] || exit 1
echo "check_schema: ${#files[@]} example(s) valid, ${#cases[@]} schema cases as expected; the misspelt parameter is caught only by the schema"
