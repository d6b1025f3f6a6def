#!/usr/bin/env bash
# Filled in by the fuzz work; does nothing yet.
set -euo pipefail
echo "fuzz: nothing to run yet"
