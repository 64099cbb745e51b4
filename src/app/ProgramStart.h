#pragma once

#include <functional>

class PallatornCompare;

// The program, from its command line to its exit status: help, version and option errors answer
// on the terminal, a running window takes the command line, or this start opens the main window
// and acts on it. `windowShown`, when given, is handed the window once it is shown and has acted
// on the command line, before the event loop runs: the benchmarks that time the start watch it
// there.
int runProgram(int argc, char* argv[], const std::function<void(PallatornCompare&)>& windowShown = {});
