#!/usr/bin/env bash
# The build's signing step (cmake/tools/sign_binary.sh) with a throwaway
# self-signed certificate, valid for one day, on copies of the shipped binaries:
# each signature verifies against that certificate (osslsigncode verify), and the
# signed files still pass the binary checks, their checksum included. Then the
# signature's timestamp: one binary signed with --timestamp against a timestamp
# authority of this test's own (local_tsa.py, `openssl ts`, on 127.0.0.1) still
# verifies three days after the certificate's end, and the same binary signed
# without a timestamp does not.
#
#   check_signing.sh IMAGE...
set -euo pipefail

[ $# -ge 1 ] || { echo "usage: check_signing.sh IMAGE..." >&2; exit 2; }
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
sign="$here/../../cmake/tools/sign_binary.sh"
work=$(mktemp -d)
tsa_pid=
cleanup() {
  [ -z "$tsa_pid" ] || kill "$tsa_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj "/CN=Varnix throwaway test signer" \
  -addext extendedKeyUsage=codeSigning -keyout "$work/key.pem" -out "$work/cert.pem" 2>/dev/null
signed=()
for image in "$@"; do
  cp "$image" "$work/"
  signed+=("$work/$(basename "$image")")
done
bash "$sign" "$work/cert.pem" "$work/key.pem" "${signed[@]}"
for image in "${signed[@]}"; do
  osslsigncode verify -CAfile "$work/cert.pem" -in "$image" > "$work/verify.txt" 2>&1 ||
    { cat "$work/verify.txt"; echo "check_signing: the signature of $(basename "$image") does not verify" >&2; exit 1; }
done
python3 "$here/check_binary_gate.py" --signed "${signed[@]}"
echo "check_signing: ${#signed[@]} binaries signed and verified"

# The timestamp authority: its own certificate (for time stamping only), key and serial.
mkdir "$work/tsa"
cat > "$work/tsa/tsa.cnf" <<CONFIG
[ req ]
distinguished_name = name
[ name ]
[ tsa_certificate ]
basicConstraints = critical, CA:false
keyUsage = critical, digitalSignature
extendedKeyUsage = critical, timeStamping
[ tsa ]
default_tsa = local_tsa
[ local_tsa ]
serial = $work/tsa/serial
signer_cert = $work/tsa/cert.pem
signer_key = $work/tsa/key.pem
signer_digest = sha256
default_policy = 1.2.3.4.1
digests = sha256, sha384, sha512
accuracy = secs:1
ess_cert_id_alg = sha256
CONFIG
echo 01 > "$work/tsa/serial"
openssl req -x509 -newkey rsa:2048 -nodes -days 3650 -subj "/CN=Varnix test timestamp authority" \
  -config "$work/tsa/tsa.cnf" -extensions tsa_certificate -keyout "$work/tsa/key.pem" -out "$work/tsa/cert.pem" 2>/dev/null
python3 "$here/local_tsa.py" "$work/tsa/tsa.cnf" > "$work/tsa/port" &
tsa_pid=$!
for _ in $(seq 100); do
  [ -s "$work/tsa/port" ] && break
  sleep 0.1
done
port=$(head -n 1 "$work/tsa/port")
[ -n "$port" ] || { echo "check_signing: the local timestamp authority did not start" >&2; exit 1; }

image=$1
after_the_end=$(( $(date +%s) + 3 * 86400 ))
for way in timestamped plain; do
  cp "$image" "$work/$way.dll"
  options=()
  [ $way = plain ] || options=(--timestamp "http://127.0.0.1:$port")
  bash "$sign" "${options[@]}" "$work/cert.pem" "$work/key.pem" "$work/$way.dll"
  if osslsigncode verify -CAfile "$work/cert.pem" -TSA-CAfile "$work/tsa/cert.pem" -time "$after_the_end" \
       -in "$work/$way.dll" > "$work/verify-$way.txt" 2>&1; then
    verified=yes
  else
    verified=no
  fi
  expected=$([ $way = timestamped ] && echo yes || echo no)
  if [ $verified != "$expected" ]; then
    cat "$work/verify-$way.txt"
    echo "check_signing: the $way signature of $(basename "$image") three days after its certificate's end:" \
         "verified $verified, expected $expected" >&2
    exit 1
  fi
done
echo "check_signing: a timestamped signature verifies after its certificate's end, a plain one does not"
