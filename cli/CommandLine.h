// The command line of one vorn-tac command: its positional arguments and its
// options, checked against what the command accepts (getopt_long underneath).
#pragma once

#include "platform/Errors.h"

#include <map>
#include <string>
#include <vector>

// A wrong command line: reported with the command's usage line, exit status 2.
class EUsage : public Exception {
public:
    using Exception::Exception;
};

struct TOptionSpec {
    const char* Long;  // "output", "state", "all": given as --output
    char Short;        // 'o' for -o, 0 for none
    bool TakesValue;
};

class TCommandLine {
public:
    // Splits Args (everything after the command's name). Options may stand
    // anywhere; "--" ends them, so a file may be named "-x"; "-" alone is an
    // argument (standard input or output). "--name=value", "--name value",
    // "-oVALUE" and "-o VALUE" are the same. Raises EUsage for an unknown
    // option, a missing value, an option given twice, or a positional count
    // outside MinArgs..MaxArgs.
    TCommandLine(const std::vector<std::string>& Args, const std::vector<TOptionSpec>& Options,
                 size_t MinArgs, size_t MaxArgs);

    const std::vector<std::string>& Positional() const { return FPositional; }
    const std::string& Arg(size_t Index) const { return FPositional.at(Index); }
    // By the option's long name ("output").
    bool Has(const std::string& Option) const { return FValues.count(Option) != 0; }
    // The option's value, or Default when it was not given.
    std::string Value(const std::string& Option, const std::string& Default = "") const;
    // The option's value as a whole decimal number within Min..Max (EUsage
    // otherwise), or Default when it was not given.
    int IntValue(const std::string& Option, int Min, int Max, int Default) const;

private:
    std::vector<std::string> FPositional;
    std::map<std::string, std::string> FValues;
};

// Whether the arguments ask for help ("--help" or "-h" before any "--").
bool AsksForHelp(const std::vector<std::string>& Args);

// Parses a whole decimal number (optional sign, digits only); false when S is
// not one or lies outside Min..Max.
bool ParseInt(const std::string& S, long long Min, long long Max, long long& Value);
