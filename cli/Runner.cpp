/*
 * Runs one command: its help when the arguments ask for it, otherwise Run, with each kind of
 * exception turned into a message on standard error and an exit status.
 */
#include "Runner.h"

#include "CommandLine.h"
#include "Hints.h"
#include "Streams.h"

#include "platform/Errors.h"

#include <cstdio>
#include <new>

namespace {

// Always status 2, whatever TroubleStatus the command has; the usage line follows the message.
int UsageError(const std::string& Message, const std::string& Usage)
{
    std::fprintf(stderr, "%s: %s\nusage: %s %s\n", Program, TerminalText(Message).c_str(), Program, Usage.c_str());
    return 2;
}

} // namespace

int RunCommand(const TCommand& C, TRunFunction Run, const TArgs& Args)
{
    if (AsksForHelp(Args)) {
        try {
            WriteStdout(CommandHelp(C));
        } catch (const std::exception& E) {
            PrintError(E.what());
            return 1;
        }
        return 0;
    }
    try {
        return Run(Args);
    } catch (const EUsage& E) {
        return UsageError(std::string(C.Name) + ": " + E.what(), C.Usage);
    } catch (const EAbort&) {
        // Nothing is printed for EAbort here; only the command's status is returned.
        return C.TroubleStatus;
    } catch (const std::bad_alloc&) {
        PrintError("Out of memory");
        return C.TroubleStatus;
    } catch (const EInOutError& E) {
        PrintError(MessageWithSystemWords(E));
        return C.TroubleStatus;
    } catch (const std::exception& E) {
        PrintError(HintedMessage(C, Args, E.what()));
        return C.TroubleStatus;
    }
}

