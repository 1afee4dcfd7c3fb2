// The page's documents through the core: new ones (the default line-up and
// the formations), share links (their text; the page compresses with the
// browser's own streams), download names, and the words that offer kept
// work back.
#include "session/Commands.h"
#include "tactics/Common.h"
#include "tactics/ShareLink.h"
#include "tactics/Templates.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

using emscripten::val;

namespace {

val BytesOfTactics(tTactics Native)
{
    ConvertTacticsByteOrder(Native);
    return val::global("Uint8Array").new_(
        emscripten::typed_memory_view(sizeof Native, reinterpret_cast<const uint8_t*>(&Native)));
}

std::vector<uint8_t> VectorOf(const val& Array)
{
    std::vector<uint8_t> Bytes(Array["length"].as<size_t>());
    val(emscripten::typed_memory_view(Bytes.size(), Bytes.data())).call<void>("set", Array);
    return Bytes;
}

// The default line-up's bytes.
val DefaultTactics()
{
    tTactics T;
    FillDefaultTactics(T);
    return BytesOfTactics(T);
}

// The formations: name, summary, bytes.
val TemplateList()
{
    val A = val::array();
    for (int I = 0; I < TemplateCount; ++I) {
        val O = val::object();
        O.set("name", std::string(Templates[I].Name));
        O.set("summary", std::string(Templates[I].Summary));
        O.set("bytes", BytesOfTactics(MakeTemplate(I)));
        A.call<void>("push", O);
    }
    return A;
}

// A pasted link or fragment: {deflated, name} or {error}.
val ParseLink(const std::string& Link)
{
    val R = val::object();
    try {
        const TShareLinkParts Parts = ParseShareLink(Link);
        R.set("deflated", val::global("Uint8Array").new_(
                              emscripten::typed_memory_view(Parts.Deflated.size(), Parts.Deflated.data())));
        R.set("name", Parts.Name);
    } catch (const std::exception& E) {
        R.set("error", std::string(E.what()));
    }
    return R;
}

std::string Fragment(const val& Deflated, const std::string& Name)
{
    return ShareFragment(VectorOf(Deflated), Name);
}

// Why a link's data is no tactic: Size bytes came out (-1: it did not
// decompress).
std::string LinkProblem(int Size)
{
    return Size < 0 ? ShareLinkDamagedMessage() : ShareLinkSizeMessage(static_cast<size_t>(Size));
}

// The question that offers kept work back: {text, buttons}.
val KeptWork(const std::string& Name, double SavedAt)
{
    const TCommandQuestion Q = KeptWorkQuestion(KeptWorkText(Name, static_cast<long long>(SavedAt), false));
    val O = val::object();
    O.set("text", Q.Text);
    val Buttons = val::array();
    for (const std::string& L : Q.Labels)
        Buttons.call<void>("push", L);
    O.set("buttons", Buttons);
    return O;
}

} // namespace

EMSCRIPTEN_BINDINGS(vorn_documents)
{
    using namespace emscripten;
    function("defaultTactics", &DefaultTactics);
    function("templates", &TemplateList);
    function("parseShareLink", &ParseLink);
    function("shareFragment", &Fragment);
    function("shareLinkProblem", &LinkProblem);
    function("downloadName", &CleanDownloadName);
    function("keptWork", &KeptWork);
}
