/*
 * Hands the command line to runProgram and exits with its result.
 */
#include "app/ProgramStart.h"

int main(int argc, char* argv[])
{
    return runProgram(argc, argv);
}
