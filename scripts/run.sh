#!/usr/bin/env bash
# Sets up, builds, generates the demo data, starts the local test server and runs the client.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWF_BUILD_TESTS=OFF -DWF_BUILD_BENCH=OFF >/dev/null
cmake --build build/release -j "$(nproc)"
if [ ! -x build/release/tools/demo/wf-demo-data ] || [ ! -x build/release/tools/testserver/wf-testserver ]; then
  echo "The client cannot start yet: the demo data generator and the local test server are not built."
  echo "Run 'bash scripts/test.sh' to build and test what exists."
  exit 1
fi
