#pragma once

#include <QString>

struct CommandLineRequest;

// Why the tool of the command line's mode cannot open the paths given with it (translated, for
// the terminal and the status bar); empty when it can, when no mode is given or when a session or
// workspace file is opened in its place. No path opens the tool empty; otherwise the count must
// be one the tool takes, and a path that exists must be of the kind the tool opens (a missing one
// is left to the tool to tell): a mode never hands its paths to another tool.
QString modeRefusal(const CommandLineRequest& request);
