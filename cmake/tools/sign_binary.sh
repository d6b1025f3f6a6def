#!/usr/bin/env bash
# Signs PE images in place with osslsigncode (Authenticode, SHA-256), then writes
# their checksum again (pe_image.py): the signature is appended to the file.
#
#   sign_binary.sh CERTIFICATE KEY IMAGE...
#     CERTIFICATE  the signing certificate (PEM, with its chain); KEY  its private key (PEM)
# VARNIX_SIGNING_TIME (seconds since 1970) fixes the signing time the signature records.
set -euo pipefail

if [ "${1:-}" = "--help" ] || [ "${1:-}" = "-h" ] || [ $# -lt 3 ]; then
  sed -n '2,7p' "$0" | sed 's/^# \{0,1\}//'
  [ $# -ge 1 ] && [ "$1" != --help ] && [ "$1" != -h ] && exit 2
  exit 0
fi
certificate=$1 key=$2
shift 2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
time_option=()
[ -z "${VARNIX_SIGNING_TIME:-}" ] || time_option=(-time "$VARNIX_SIGNING_TIME")
for image in "$@"; do
  rm -f "$image.signed"
  osslsigncode sign -certs "$certificate" -key "$key" -h sha256 -n Varnix "${time_option[@]}" \
    -in "$image" -out "$image.signed" >/dev/null ||
    { rm -f "$image.signed"; echo "sign_binary: could not sign $image (osslsigncode failed above)" >&2; exit 1; }
  mv "$image.signed" "$image"
  python3 "$here/pe_image.py" "$image"
done
