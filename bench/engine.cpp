// Benchmarks the calculator's work per evaluation: construct an interpreter over a display line,
// Evaluate() it and destroy it. Typical lines, the worst texts the engine accepts or rejects, and,
// where muParser is installed, the same lines through muParser used one-shot the same way.
#include "engine/Parser.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <string>
#include <vector>

#ifdef NUMILO_WITH_MUPARSER
#include <muParser.h>
#endif

namespace {

const char* const sDisplayLines[] = {
    " 9+3*4", "sin(1)^2+cos(1)^2", "((1+2)*(3-4))/5.5e-1", "2^-2*-3", "rand(10)+x",
};

std::string Repeat(const std::string& piece, int count)
{
	std::string text;
	for (int i = 0; i < count; i++)
		text += piece;
	return text;
}

struct WorstCase {
	const char* name;
	std::string text;
};

// The deepest texts under the nesting bound, 32 KiB texts, and the pasted texts that must fail
// or succeed fast.
std::vector<WorstCase> WorstCases()
{
	const int deepest = kMaxNestingDepth - 1;
	return {
	    {"deepest x+( under the bound", Repeat("x+(", deepest) + "x" + Repeat(")", deepest)},
	    {"deepest sin( under the bound", Repeat("sin(", deepest) + "1" + Repeat(")", deepest)},
	    {"deepest kept chain x+x+...", "x" + Repeat("+x", deepest)},
	    {"32 KiB flat 1+1+...", "1" + Repeat("+1", 16383)},
	    {"32 KiB nested parentheses", Repeat("(", 16383) + "1" + Repeat(")", 16383)},
	    {"32 KiB nested 1+(1+(...", Repeat("1+(", 8191) + "1" + Repeat(")", 8191)},
	    {"200,000 chars 1+1+...", "1" + Repeat("+1", 99999) + "+"},
	    {"100,000 (", Repeat("(", 100000)},
	    {"200,000 chars x+x+... (too deep)", "x" + Repeat("+x", 99999)},
	};
}

// One evaluation as the calculator does it; an error is a result like any other.
double EvaluateOnce(std::string& text)
{
	ParseInfo info{text.data(), text.data(), text.data() + text.size() - 1, nullptr};
	try {
		FunctionInterpreter interpreter(&info);
		return interpreter.Evaluate();
	} catch (const ParseErrorMsg& error) {
		return -1.0 - static_cast<int>(error.type);
	}
}

void EngineOneShot(benchmark::State& state, std::string text)
{
	for (auto _ : state)
		benchmark::DoNotOptimize(EvaluateOnce(text));
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

#ifdef NUMILO_WITH_MUPARSER
double Random(double range)
{
	return std::rand() * range * (1.0 / 2147483647.0);
}

// Create, define what the line names, set the expression, evaluate, destroy.
double MuParserOnce(const std::string& text)
{
	double x = 0.0;
	try {
		mu::Parser parser;
		parser.DefineVar("x", &x);
		parser.DefineFun("rand", Random, false);
		parser.SetExpr(text);
		return parser.Eval();
	} catch (const mu::Parser::exception_type&) {
		return -1.0;
	}
}

void MuParserOneShot(benchmark::State& state, std::string text)
{
	for (auto _ : state)
		benchmark::DoNotOptimize(MuParserOnce(text));
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
#endif

void Register(const std::string& name, const std::string& text)
{
	benchmark::RegisterBenchmark(("engine/" + name).c_str(), EngineOneShot, text);
#ifdef NUMILO_WITH_MUPARSER
	benchmark::RegisterBenchmark(("muparser/" + name).c_str(), MuParserOneShot, text)
	    ->MinTime(text.size() > 1000 ? 0.05 : 0.5);
#endif
}

[[maybe_unused]] const bool sRegistered = [] {
	for (const char* line : sDisplayLines)
		Register(std::string("\"") + line + "\"", line);
	for (const WorstCase& worst : WorstCases())
		Register(worst.name, worst.text);
	return true;
}();

} // namespace
