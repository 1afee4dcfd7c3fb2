#include "CommandLine.h"

#include <cerrno>
#include <cstdlib>

namespace {

const TOptionSpec* FindOption(const std::vector<TOptionSpec>& Options, const std::string& Name)
{
    for (const TOptionSpec& O : Options)
        if (Name == O.Name)
            return &O;
    return nullptr;
}

} // namespace

TCommandLine::TCommandLine(const std::vector<std::string>& Args, const std::vector<TOptionSpec>& Options,
                           size_t MinArgs, size_t MaxArgs)
{
    bool OptionsEnded = false;
    for (size_t I = 0; I < Args.size(); ++I) {
        const std::string& A = Args[I];
        if (OptionsEnded || A.size() < 2 || A[0] != '-') {
            FPositional.push_back(A);
            continue;
        }
        if (A == "--") {
            OptionsEnded = true;
            continue;
        }
        std::string Name = A;
        std::string Value;
        bool Inline = false;
        const size_t Eq = A.find('=');
        if (A.compare(0, 2, "--") == 0 && Eq != std::string::npos) {
            Name = A.substr(0, Eq);
            Value = A.substr(Eq + 1);
            Inline = true;
        }
        const TOptionSpec* Known = FindOption(Options, Name);
        if (!Known)
            throw EUsage("unknown option " + Name);
        if (FValues.count(Name))
            throw EUsage(Name + " is given twice");
        if (Known->TakesValue) {
            if (!Inline) {
                if (I + 1 >= Args.size())
                    throw EUsage(Name + " needs a value");
                Value = Args[++I];
            }
        } else if (Inline) {
            throw EUsage(Name + " takes no value");
        }
        FValues[Name] = Value;
    }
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
    if (!Has(Option))
        return Default;
    long long V;
    if (!ParseInt(Value(Option), Min, Max, V))
        throw EUsage(Option + " must be a whole number from " + std::to_string(Min) + " to " +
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
    if (I >= S.size() || S.size() - I > 18)
        return false;
    for (size_t J = I; J < S.size(); ++J)
        if (S[J] < '0' || S[J] > '9')
            return false;
    const long long V = std::strtoll(S.c_str(), nullptr, 10);
    if (V < Min || V > Max)
        return false;
    Value = V;
    return true;
}
