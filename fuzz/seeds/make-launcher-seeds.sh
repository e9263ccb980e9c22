#!/usr/bin/env bash
# Writes the seed inputs of the launcher's fuzz targets: a version reply and a patch list, framed
# (fuzz_launcher_frames, each chunk preceded by its length - 1) and as a bare list body
# (fuzz_launcher_patch_list).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$here/fuzz_launcher_frames" "$here/fuzz_launcher_patch_list"
# patch list body: host "http://h/", folder "f", 2 names
body='\x09\x00http://h/\x01\x00f\x02\x00\x0d\x00patch0002.zip\x0d\x00patch0003.zip'
printf "$body" > "$here/fuzz_launcher_patch_list/list"
# one chunk of 6 bytes: a framed version reply (AA 55, length 3, 01 07 00, 55 AA = 9 bytes) split 5 + 4
printf '\x04\xaa\x55\x03\x00\x01\x03\x07\x00\x55\xaa' > "$here/fuzz_launcher_frames/version"
# the patch list framed in one chunk (payload 47 bytes, frame 53)
printf '\x34\xaa\x55\x2f\x00\x02'"$body"'\x55\xaa' > "$here/fuzz_launcher_frames/list"
