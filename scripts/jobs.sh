# shellcheck shell=bash
# Sourced by run.sh and test.sh: the number of parallel jobs for builds (and the test runs of test.sh),
# from WF_JOBS (default: the number of cores). A value that is not a whole number above 0 stops the
# script at once, before anything is installed or built.
wf_jobs() {
  local jobs=${WF_JOBS:-$(nproc)}
  case "$jobs" in
    '' | *[!0-9]* | 0 | 0*)
      echo "WF_JOBS must be a whole number above 0 (it is \"$jobs\"), for example WF_JOBS=4" >&2
      return 1 ;;
  esac
  echo "$jobs"
}
