#pragma once

#include <string>
#include <vector>

// The documents of the command line: every argument after the program's
// name, made absolute, in the bytes the system gave (a name need not be
// valid UTF-8; the intake decides what can be opened). A name relative to a
// working folder that cannot be told names no file this start can find (it
// would be read as one in "/"): the terminal says so, and it is passed on
// as HandOffMessage::kUnfound and the name, so that whoever runs the
// documents tells the user it was skipped.
namespace CommandLineDocuments {
std::vector<std::string> of(int argc, char** argv);
} // namespace CommandLineDocuments
