#!/bin/sh
# Many more rounds of the whole-program transmitter release test than CI
# runs: each round keys the simulated radio from random sources, injects
# faults and ends the program one way or another.
#   bench/release_rounds.sh [rounds] [first seed]
set -e
build=${BUILD:-build}
QT_QPA_PLATFORM=offscreen QARV_RELEASE_ROUNDS=${1:-1000} QARV_RELEASE_SEED=${2:-60000} \
    "$build/tests/test_app" --gtest_filter='TransmitterRelease.*'
