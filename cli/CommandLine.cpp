/*
 * Splits a command's arguments into positional arguments and a map of option values by running
 * getopt_long over a private argv copy, and turns each getopt error into an EUsage that spells the
 * option as the user wrote it. OptionOf and Spelling serve only that error path. Value and
 * IntValue then read the map the constructor filled. getopt_long keeps its state in the globals
 * optind, opterr, optarg and optopt, so the constructor resets them before each parse.
 */
#include "CommandLine.h"

#include <cstdlib>
#include <cstring>
#include <getopt.h>

namespace {

// The option getopt_long reports by Code (a short option's character, or 256
// plus its place in Options), as the user would write it.
const TOptionSpec* OptionOf(const std::vector<TOptionSpec>& Options, int Code, bool& Short)
{
    // Codes 256 and up come from the long table's val field, so the index is Code - 256: the third
    // option (I = 2) arrives as 258. Code 0, an unknown long option, finds nothing and returns
    // null.
    Short = Code > 0 && Code < 256;
    if (Code >= 256)
        return &Options[static_cast<size_t>(Code - 256)];
    for (const TOptionSpec& O : Options)
        if (Short && O.Short == Code)
            return &O;
    return nullptr;
}

std::string Spelling(const TOptionSpec* O, bool Short, int Code, const char* Written)
{
    if (Short)
        return std::string("-") + static_cast<char>(Code);
    if (O)
        return std::string("--") + O->Long;
    // An unknown long option has no spec, so the argument as written is cut at '=': "--outptu=x"
    // is reported as "--outptu".
    std::string A = Written ? Written : "";
    return A.substr(0, A.find('='));
}

} // namespace

TCommandLine::TCommandLine(const std::vector<std::string>& Args, const std::vector<TOptionSpec>& Options,
                           size_t MinArgs, size_t MaxArgs)
{
    // getopt_long permutes and keeps state: it gets its own copy, and starts
    // afresh ("-" first: arguments come back in order as option 1, whatever
    // POSIXLY_CORRECT says; ":" next: a missing value is told apart).
    std::vector<std::string> Storage;
    Storage.reserve(Args.size() + 1);
    // getopt_long takes slot zero as the program name and starts scanning at index 1.
    Storage.push_back("vorn-tac");
    Storage.insert(Storage.end(), Args.begin(), Args.end());
    std::vector<char*> Argv;
    for (std::string& S : Storage)
        Argv.push_back(&S[0]);
    Argv.push_back(nullptr);
    std::string ShortOptions = "-:";
    std::vector<option> Long;
    for (size_t I = 0; I < Options.size(); ++I) {
        const TOptionSpec& O = Options[I];
        if (O.Short) {
            ShortOptions += O.Short;
            if (O.TakesValue)
                ShortOptions += ':';
        }
        // Each option gets a long entry whose val is 256 plus its index, above any character code,
        // so OptionOf can map it back by position.
        Long.push_back({O.Long, O.TakesValue ? required_argument : no_argument, nullptr, 256 + static_cast<int>(I)});
    }
    Long.push_back({nullptr, 0, nullptr, 0});

    const int Argc = static_cast<int>(Argv.size() - 1);
    // Setting optind to 0 makes glibc reinitialise its scan, so a second parse in the same process
    // starts clean; opterr = 0 keeps getopt from printing its own messages.
    optind = 0;
    opterr = 0;
    for (;;) {
        const int C = getopt_long(Argc, Argv.data(), ShortOptions.c_str(), Long.data(), nullptr);
        if (C == -1)
            break;
        if (C == 1) {
            FPositional.push_back(optarg);
            continue;
        }
        // An error names the option in optopt (0: an unknown long option,
        // the argument just passed over).
        const int Code = (C == '?' || C == ':') ? optopt : C;
        bool Short;
        const TOptionSpec* Known = OptionOf(Options, Code, Short);
        const std::string Written = Spelling(Known, Short, Code, optind > 0 ? Argv[optind - 1] : nullptr);
        if (C == '?') {
            // A '?' on a known option that takes no value comes from "--all=x"; any other '?' is
            // an unknown option.
            if (Known && !Known->TakesValue)
                throw EUsage(Written + " takes no value");
            throw EUsage("unknown option " + Written);
        }
        if (C == ':')
            throw EUsage(Written + " needs a value");
        // A repeat fails instead of overwriting, so "-o a -o b" gives "-o is given twice".
        if (FValues.count(Known->Long))
            throw EUsage(Written + " is given twice");
        // A valueless option maps to "", which Has still sees as given.
        FValues[Known->Long] = Known->TakesValue ? optarg : "";
    }
    // getopt returns nothing after "--"; optind points to the first argument after it, and these
    // are appended in order.
    for (int I = optind; I < Argc; ++I)
        FPositional.push_back(Argv[static_cast<size_t>(I)]);
    if (FPositional.size() < MinArgs)
        throw EUsage("too few arguments");
    if (FPositional.size() > MaxArgs)
        throw EUsage("too many arguments");
}

std::string TCommandLine::Value(const std::string& Option, const std::string& Default) const
{
    const auto It = FValues.find(Option);
    return It == FValues.end() ? Default : It->second;
}

int TCommandLine::IntValue(const std::string& Option, int Min, int Max, int Default) const
{
    // An absent option returns Default unchecked, even when it lies outside Min..Max.
    if (!Has(Option))
        return Default;
    long long V;
    if (!ParseInt(Value(Option), Min, Max, V))
        throw EUsage("--" + Option + " must be a whole number from " + std::to_string(Min) + " to " +
                     std::to_string(Max));
    return static_cast<int>(V);
}

bool AsksForHelp(const std::vector<std::string>& Args)
{
    for (const std::string& A : Args) {
        if (A == "--")
            return false;
        if (A == "--help" || A == "-h")
            return true;
    }
    return false;
}

bool ParseInt(const std::string& S, long long Min, long long Max, long long& Value)
{
    size_t I = (!S.empty() && (S[0] == '-' || S[0] == '+')) ? 1 : 0;
    // This rejects "", a lone sign, and more than 18 digits, so strtoll cannot overflow: any
    // 18-digit value is below 10^18.
    if (I >= S.size() || S.size() - I > 18)
        return false;
    // Digits only, so " 5", "5x" and "0x10" fail, although strtoll would accept part of each.
    for (size_t J = I; J < S.size(); ++J)
        if (S[J] < '0' || S[J] > '9')
            return false;
    const long long V = std::strtoll(S.c_str(), nullptr, 10);
    if (V < Min || V > Max)
        return false;
    Value = V;
    return true;
}
