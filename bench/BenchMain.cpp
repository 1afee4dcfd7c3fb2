// Runs the benchmarks, then prints each ratio against its baseline and each
// time against its budget. With repetitions the medians are compared.
#include "BenchSupport.h"

#include <QApplication>

#include <cstdio>
#include <unistd.h>
#include <map>
#include <string>
#include <vector>

namespace {

std::vector<TRatio>& Ratios()
{
    static std::vector<TRatio> R;
    return R;
}

std::vector<TBudget>& Budgets()
{
    static std::vector<TBudget> B;
    return B;
}

// Keeps the time per iteration (in ns) of every run, preferring medians.
class TCollectingReporter : public benchmark::ConsoleReporter {
public:
    TCollectingReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    std::map<std::string, double> Single;
    std::map<std::string, double> Median;
    int Errors = 0;

    void ReportRuns(const std::vector<Run>& Reports) override
    {
        for (const Run& R : Reports) {
            if (R.error_occurred) {
                ++Errors;
                continue;
            }
            if (R.iterations == 0)
                continue;
            const double Ns = R.real_accumulated_time / static_cast<double>(R.iterations) * 1e9;
            if (R.run_type == Run::RT_Aggregate) {
                if (R.aggregate_name == "median")
                    Median[R.run_name.str()] = R.GetAdjustedRealTime() *
                                               NsPerUnit(R.time_unit);
            } else if (!Single.count(R.run_name.str())) {
                Single[R.run_name.str()] = Ns;
            }
        }
        ConsoleReporter::ReportRuns(Reports);
    }

    bool Find(const std::string& Name, double& Ns) const
    {
        auto M = Median.find(Name);
        if (M != Median.end()) {
            Ns = M->second;
            return true;
        }
        auto S = Single.find(Name);
        if (S != Single.end()) {
            Ns = S->second;
            return true;
        }
        return false;
    }

private:
    static double NsPerUnit(benchmark::TimeUnit Unit)
    {
        switch (Unit) {
        case benchmark::kSecond: return 1e9;
        case benchmark::kMillisecond: return 1e6;
        case benchmark::kMicrosecond: return 1e3;
        default: return 1.0;
        }
    }
};

std::string Pretty(double Ns)
{
    char Buf[64];
    if (Ns >= 1e6)
        std::snprintf(Buf, sizeof Buf, "%.3f ms", Ns / 1e6);
    else
        std::snprintf(Buf, sizeof Buf, "%.1f us", Ns / 1e3);
    return Buf;
}

} // namespace

void AddRatio(const TRatio& Ratio)
{
    Ratios().push_back(Ratio);
}

void AddBudget(const TBudget& Budget)
{
    Budgets().push_back(Budget);
}

int main(int argc, char** argv)
{
    // The editor's view and pictures need a GUI application; offscreen unless
    // told otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication App(argc, argv);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TCollectingReporter Reporter;
    benchmark::RunSpecifiedBenchmarks(&Reporter);
    benchmark::Shutdown();

    std::printf("\n%-44s %12s %12s %8s %8s  %s\n", "Ratio", "time", "baseline", "ratio", "target", "");
    for (const TRatio& R : Ratios()) {
        double N, D;
        if (!Reporter.Find(R.Numerator, N) || !Reporter.Find(R.Denominator, D))
            continue;
        const double Q = N / D;
        char Target[16] = "-";
        if (R.Target > 0)
            std::snprintf(Target, sizeof Target, "%.2fx", R.Target);
        std::printf("%-44s %12s %12s %7.2fx %8s  %s\n", R.Label.c_str(), Pretty(N).c_str(),
                    Pretty(D).c_str(), Q, Target,
                    R.Target <= 0 ? "" : (Q <= R.Target ? "met" : "MISSED"));
    }
    std::printf("\n%-44s %12s %12s %8s  %s\n", "Budget", "time", "budget", "share", "");
    for (const TBudget& B : Budgets()) {
        double N;
        if (!Reporter.Find(B.Name, N))
            continue;
        std::printf("%-44s %12s %12s %7.1f%%  %s\n", B.Label.c_str(), Pretty(N).c_str(),
                    Pretty(B.BudgetNs).c_str(), 100.0 * N / B.BudgetNs, N <= B.BudgetNs ? "met" : "MISSED");
    }
    // A benchmark that could not run (SkipWithError) fails the run.
    return Reporter.Errors == 0 ? 0 : 1;
}
