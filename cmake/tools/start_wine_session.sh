#!/bin/sh
# Starts the Wine server and Wine's own background processes (services.exe and
# the rest) before the tests, with their standard handles on /dev/null.
#
# Whichever Wine process starts first in a prefix starts those background
# processes, and they inherit its output pipe. When that process is a test, the
# test runner sees the pipe open until the server quits, so the test seems to
# hang for as long as any other Wine process keeps the server alive. Started
# here, nothing holds a test's output. The server stays ten minutes after its
# last client, which spans the gaps between the Windows tests.
wineserver="$1"
wine="$2"
"$wineserver" -p600 </dev/null >/dev/null 2>&1 || true  # already running: keep it
WINEDEBUG=-all "$wine" cmd.exe /c exit </dev/null >/dev/null 2>&1 || true
