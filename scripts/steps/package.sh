#!/usr/bin/env bash
# Filled in by the package work; does nothing yet.
set -euo pipefail
echo "package: nothing to run yet"
