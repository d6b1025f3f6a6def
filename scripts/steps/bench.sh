#!/usr/bin/env bash
# Filled in by the bench work; does nothing yet.
set -euo pipefail
echo "bench: nothing to run yet"
