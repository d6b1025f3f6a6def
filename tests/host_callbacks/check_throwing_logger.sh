#!/bin/bash
# check_throwing_logger.sh HOST DOCUMENT contained|ended
# contained: the library dropped the record, the load answered OK with its
#            presets and no host object is left alive.
# ended:     the process ended before the library or the host could catch
#            anything (neither end is printed, the status is not 0).
# A Windows program runs under ${WINE:-wine}.
set -u
host=$1 document=$2 expected=$3
run=()
[[ $host == *.exe ]] && run=("${WINE:-wine}")
output=$("${run[@]}" "$host" "$document" 2>/dev/null)
status=$?
output=${output//$'\r'/}
echo "status $status: ${output:-(nothing printed)}"
case $expected in
  contained)
    [[ $status -eq 0 && $output =~ ^contained:\ the\ load\ answered\ 0\ with\ [1-9][0-9]*\ presets,\ 0\ host\ objects ]] ;;
  ended)
    [[ $status -ne 0 && -z $output ]] ;;
  *)
    echo "unknown expectation '$expected'" >&2; exit 2 ;;
esac
