#!/bin/bash
# The main job: sets the machine up (skipped when done) and builds every library and program.
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
bash "$HERE/build.sh"
