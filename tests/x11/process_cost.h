// process_cost.h -- how much of a core a running program takes, read from /proc
#pragma once

// Over `seconds` of wall time, the share of one core (in per cent) that process `pid` spent
// on a CPU (all its threads), and that its main thread spent running or waiting in a run
// queue. A program that never rests fills the second whatever else the machine is doing,
// where its CPU time alone shrinks on a busy machine. Returns 0 when /proc cannot tell.
int measure_process_cost(int pid, double seconds, double *cpu_percent, double *busy_percent);
