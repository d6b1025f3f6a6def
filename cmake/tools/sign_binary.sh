#!/usr/bin/env bash
# Signs PE images in place with osslsigncode (Authenticode, SHA-256), then writes
# their checksum again (pe_image.py): the signature is appended to the file.
#
#   sign_binary.sh [--timestamp URL] CERTIFICATE KEY IMAGE...
#     CERTIFICATE  the signing certificate (PEM, with its chain); KEY  its private key (PEM)
#     --timestamp  an RFC 3161 timestamp server: the signature then stays valid after
#                  the certificate's end (without one it is invalid from that day on)
# VARNIX_SIGNING_TIME (seconds since 1970) fixes the signing time the signature records.
set -euo pipefail

usage() { sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'; }
if [ "${1:-}" = "--help" ] || [ "${1:-}" = "-h" ]; then
  usage
  exit 0
fi
timestamp_option=()
if [ "${1:-}" = "--timestamp" ]; then
  [ -n "${2:-}" ] || { echo "sign_binary: --timestamp needs the URL of a timestamp server" >&2; exit 2; }
  timestamp_option=(-ts "$2")
  shift 2
fi
if [ $# -lt 3 ]; then
  usage >&2
  exit 2
fi
certificate=$1 key=$2
shift 2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
time_option=()
[ -z "${VARNIX_SIGNING_TIME:-}" ] || time_option=(-time "$VARNIX_SIGNING_TIME")
for image in "$@"; do
  rm -f "$image.signed"
  osslsigncode sign -certs "$certificate" -key "$key" -h sha256 -n Varnix "${time_option[@]}" \
    "${timestamp_option[@]}" -in "$image" -out "$image.signed" >/dev/null ||
    { rm -f "$image.signed"; echo "sign_binary: could not sign $image (osslsigncode failed above;" \
        "with --timestamp, is the timestamp server reachable?)" >&2; exit 1; }
  mv "$image.signed" "$image"
  python3 "$here/pe_image.py" "$image"
done
