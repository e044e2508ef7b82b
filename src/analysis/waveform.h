// A run of vectors as a waveform: the settled steps of a sequence written
// as a Value Change Dump (IEEE 1364), which GTKWave and every waveform
// viewer open, one time unit per step.
#pragma once

#include <string>
#include <vector>

#include "analysis/ports.h"
#include "analysis/sequence.h"

// Every switch and clock (by its label), every flip-flop (FF1, ...) and
// every LED column, each a one-bit wire in the module `circuit`; an LED that
// kept changing ('~') is x. `version` names the writer in the header.
std::string vcdText(const Ports& ports, const std::vector<WaveStep>& steps, const std::string& version);
