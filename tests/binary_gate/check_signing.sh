#!/usr/bin/env bash
# The build's signing step (cmake/tools/sign_binary.sh) with a throwaway
# self-signed certificate, on copies of the shipped binaries: each signature
# verifies against that certificate (osslsigncode verify), and the signed files
# still pass the binary checks, their checksum included.
#
#   check_signing.sh IMAGE...
set -euo pipefail

[ $# -ge 1 ] || { echo "usage: check_signing.sh IMAGE..." >&2; exit 2; }
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj "/CN=Varnix throwaway test signer" \
  -addext extendedKeyUsage=codeSigning -keyout "$work/key.pem" -out "$work/cert.pem" 2>/dev/null
signed=()
for image in "$@"; do
  cp "$image" "$work/"
  signed+=("$work/$(basename "$image")")
done
bash "$here/../../cmake/tools/sign_binary.sh" "$work/cert.pem" "$work/key.pem" "${signed[@]}"
for image in "${signed[@]}"; do
  osslsigncode verify -CAfile "$work/cert.pem" -in "$image" > "$work/verify.txt" 2>&1 ||
    { cat "$work/verify.txt"; echo "check_signing: the signature of $(basename "$image") does not verify" >&2; exit 1; }
done
python3 "$here/check_binary_gate.py" --signed "${signed[@]}"
echo "check_signing: ${#signed[@]} binaries signed and verified"
