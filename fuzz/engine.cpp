// Fuzz target for the expression engine: builds and evaluates an interpreter over any text (cut at
// its first NUL). Short texts are also run through a plain model that rescans every span and
// recurses once per operator, and the two must agree on the value or on the error.
#include "engine/Parser.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The model rescans its span at each level, so its cost can grow with the square of the length.
// Longer texts go through the engine alone, which still has its error positions checked.
constexpr size_t kModelLimit = 512;

struct Outcome {
	bool failed = false;
	// Tells errors thrown while parsing from those thrown by Evaluate; the two sides must agree on
	// this too.
	bool fromConstructor = false;
	double value = 0.0;
	ParseErrorMsg error = {kDivisionByZero, 0, 0};
};

// The model: the parse exactly as described, without pairing tables or chain loops.
namespace model {

struct Node;

// An operand. Without a node it is a constant held in value; with one, value is only the last
// result and Refresh renews it.
struct Slot {
	std::unique_ptr<Node> node;
	double value = 0.0;
};

struct Node {
	explicit Node(char k, uint32_t f = 0) : kind(k), function(f) {}

	char kind; // an operator character, 'p' prefix plus, 'f' function, 'r' random, 'v' variable
	uint32_t function;
	Slot a;
	Slot b;
	// Points to the vector of Parse, not to its elements, because the vector may still grow while
	// later names are parsed. It also lets values set after the parse take effect.
	const std::vector<double>* variables = nullptr;
	int index = 0;

	// Random and variable nodes are never constant, even with a constant range, so no random
	// number is drawn during the parse.
	bool IsConstant() const
	{
		if (kind == 'r' || kind == 'v')
			return false;
		return (!a.node || a.node->IsConstant()) && (!b.node || b.node->IsConstant());
	}
	double Evaluate();
};

[[noreturn]] void Fail(ParseErrorType type, long start, long end)
{
	throw ParseErrorMsg{type, static_cast<short>(start), static_cast<short>(end)};
}

double Refresh(Slot& slot)
{
	if (slot.node)
		slot.value = slot.node->Evaluate();
	return slot.value;
}

// Truncates toward zero and clamps to the int32 range; NaN becomes 0. The tests come first because
// casting a value out of range is undefined.
int32_t Saturate(double x)
{
	if (std::isnan(x))
		return 0;
	if (x >= 2147483647.0)
		return INT32_MAX;
	if (x <= -2147483648.0)
		return INT32_MIN;
	return static_cast<int32_t>(x);
}

double Function(uint32_t code, double x)
{
	switch (code) {
	case kAbs:
		return std::fabs(x);
	case kArcCos:
		// Fail returns void and never comes back, so the unreached 0 after the comma only gives
		// this branch of the conditional a numeric type.
		return (x > 1 || x < -1) ? Fail(kArcCosOutOfRange, 0, 0), 0 : std::acos(x);
	case kArcSin:
		return (x > 1 || x < -1) ? Fail(kArcSinOutOfRange, 0, 0), 0 : std::asin(x);
	case kArcTan:
		return std::atan(x);
	case kCos:
		return std::cos(x);
	case kHCos:
		return std::cosh(x);
	case kExp:
		return std::exp(x);
	case kLn:
		return x <= 0 ? Fail(kLnOfNonPositive, 0, 0), 0 : std::log(x);
	case kLog:
		return x <= 0 ? Fail(kLogOfNonPositive, 0, 0), 0 : std::log10(x);
	case kNeg:
		return -x;
	case kSin:
		return std::sin(x);
	case kHSin:
		return std::sinh(x);
	case kSqrt:
		return x < 0 ? Fail(kSqrtOfNegative, 0, 0), 0 : std::sqrt(x);
	case kTan:
		return std::tan(x);
	default:
		return std::tanh(x);
	}
}

double Node::Evaluate()
{
	if (kind == 'v')
		return (*variables)[index];
	if (kind == 'r') {
		const double range = Refresh(a);
		// The range is evaluated before the draw, so in RAND(RAND()) the inner call takes the
		// first number of the sequence.
		return static_cast<double>(std::rand()) * range * (1.0 / 2147483647.0);
	}
	const double x = Refresh(a);
	if (kind == 'p')
		return x;
	if (kind == 'f')
		return Function(function, x);
	// The left operand is evaluated first. This order decides which of two errors is thrown and
	// which operand gets the next random number.
	const double y = Refresh(b);
	switch (kind) {
	case '+':
		return x + y;
	case '-':
		return x - y;
	case '*':
		return x * y;
	case '/':
		return y == 0 ? Fail(kDivisionByZero, 0, 0), 0 : x / y;
	case '%': {
		const int32_t i = Saturate(x), j = Saturate(y);
		if (j == 0)
			Fail(kDivisionByZero, 0, 0);
		// INT32_MIN % -1 would overflow, so -1 is answered directly. Otherwise both truncated
		// operands are used: 7.9 % 3.2 is 7 % 3, which gives 1.
		return j == -1 ? 0.0 : i % j;
	}
	default:
		// Zero to any power is 0, even 0^0. A negative base takes a truncated exponent: (-2)^2.7
		// becomes (-2)^2, which is 4.
		return x > 0 ? std::pow(x, y) : x == 0 ? 0.0 : std::pow(x, Saturate(y));
	}
}

class Parse {
public:
	Parse(char* text, char* last) : fText(text)
	{
		char* first = text;
		if (*first == '=')
			first++;
		fRoot = Operand(first, last);
		Fold(fRoot);
	}

	double Evaluate() { return Refresh(fRoot); }
	std::vector<double> fValues;

private:
	long At(const char* p) const { return p - fText; }

	static bool Space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
	static bool IsOp(char c) { return c != '\0' && std::strchr("+-*/%^", c) != nullptr; }

	// Replaces a constant subtree by its value, so its arithmetic errors surface during the parse:
	// "1/0" fails in the constructor, "x/0" only in Evaluate.
	static void Fold(Slot& slot)
	{
		if (slot.node && slot.node->IsConstant()) {
			slot.value = slot.node->Evaluate();
			slot.node.reset();
		}
	}

	// Strips outer spaces and enclosing parentheses, one pair per round. A pair is peeled only if
	// the first group spans everything: "((1))" becomes "1", but "(1)+(2)" stays as it is.
	// Unbalanced text is left for FindOperator to report.
	void Trim(char*& first, char*& last)
	{
		for (;;) {
			while (first <= last && Space(*first))
				first++;
			while (first <= last && Space(*last))
				last--;
			if (first > last)
				return;
			int depth = 0;
			char* open = nullptr;
			bool peeled = false;
			for (char* p = first; p <= last && !peeled; p++) {
				if (*p == '(') {
					open = open ? open : p;
					depth++;
				} else if (*p == ')' && --depth == 0) {
					if (open != first || p != last)
						return;
					first++, last--, peeled = true;
				}
			}
			if (!peeled)
				return;
		}
	}

	// Classifies the operator at p by the nearest character before it that is not a space. At the
	// start, after '(' or after another operator, only a sign is allowed.
	OperatorUsage Usage(char* first, char* p)
	{
		const bool sign = *p == '+' || *p == '-';
		if (p == first)
			return sign ? kUnaryOperator : (Fail(kSyntaxError, At(p), At(p)), kUnaryOperator);
		char* q = p - 1;
		while (Space(*q) && q > first)
			q--;
		if (*q == '(' || IsOp(*q))
			return sign ? kUnaryOperator : (Fail(kSyntaxError, At(p), At(p)), kUnaryOperator);
		if (*q != 'e' && *q != 'E')
			return kBinaryOperator;
		if (!sign)
			Fail(kSyntaxError, At(p), At(p));
		char* r = q - 1;
		while (r >= first && Space(*r))
			r--;
		// A digit before the e makes this the sign of an exponent, as in "1e-5"; in "e-5" the e is
		// a name and the minus is binary.
		return (r >= first && *r >= '0' && *r <= '9') ? kExponentSign : kBinaryOperator;
	}

	char* FindOperator(char* first, char* last, OperatorUsage* usage)
	{
		// A lower priority binds more weakly and splits first; 5 lets a unary sign qualify when
		// nothing else does. So "-2^2" splits at '^' and gives 4.
		int best = 5, depth = 0;
		char* result = nullptr;
		char* open = nullptr;
		for (char* p = first; p <= last; p++) {
			if (*p == '(') {
				open = open ? open : p;
				depth++;
			} else if (*p == ')') {
				if (--depth < 0)
					Fail(kUnbalancedParentheses, At(p), At(p));
			} else if (IsOp(*p) && depth == 0) {
				const OperatorUsage u = Usage(first, p);
				const int priority = u == kBinaryOperator  ? (*p == '+' || *p == '-' ? 1
				                                              : *p == '^'            ? 3
				                                                                     : 2)
				                     : u == kUnaryOperator ? 5
				                                           : 0;
				// With <=, the last of equal operators wins, which groups from the left: "8-3-2"
				// splits at the second minus and gives 3. Exponent signs have priority 0 and never
				// split.
				if (priority != 0 && priority <= best)
					best = priority, result = p, *usage = u;
			}
		}
		if (depth > 0)
			Fail(kUnbalancedParentheses, At(open), At(open));
		return result;
	}

	// Called only when FindOperator found nothing to split at, so the span is a number, a name or
	// a single call.
	FunctionType FindFunction(char* first, char* last)
	{
		int depth = 0;
		char* open = nullptr;
		char* closed = nullptr;
		for (char* p = first; p <= last; p++) {
			if (*p == '(') {
				// A second group after a closed one lacks an operator between them: "SIN(1)(2)"
				// reports 5..6.
				if (closed && depth == 0)
					Fail(kMissingOperator, At(closed), At(p));
				open = open ? open : p;
				depth++;
			} else if (*p == ')') {
				if (--depth == 0)
					closed = p;
				if (depth < 0)
					Fail(kUnbalancedParentheses, At(p), At(p));
			}
		}
		if (depth > 0)
			Fail(kUnbalancedParentheses, At(open), At(open));
		if (!closed)
			return kConstant;
		if (closed != last)
			Fail(kSyntaxError, At(closed), At(last));
		char name[5] = {};
		// Case is ignored, and at most four characters before a space or '(' count. The fifth byte
		// keeps the name terminated.
		for (int i = 0; i < 4 && first + i <= last; i++) {
			const char c = first[i];
			if (c == '(' || Space(c))
				break;
			name[i] = (c >= 'a' && c <= 'z') ? c - 32 : c;
		}
		const uint32_t code = FourCharCode(name);
		for (const char* k : {"ABS", "ACOS", "ASIN", "ATAN", "COS", "COSH", "EXP", "LN", "LOG",
		                      "NEG", "RAND", "SIN", "SINH", "SQRT", "TAN", "TANH"}) {
			if (FourCharCode(k) == code)
				return static_cast<FunctionType>(code);
		}
		Fail(kUnknownFunction, At(first), At(open - 1));
	}

	Slot Leaf(char* first, char* last)
	{
		// Outer spaces are already trimmed, so a space here separates two operands: "1  2" reports
		// the whole run, 1..2.
		for (char* p = first; p <= last; p++) {
			if (Space(*p)) {
				char* q = p;
				while (q < last && Space(q[1]))
					q++;
				Fail(kMissingOperator, At(p), At(q));
			}
		}
		std::string copy(first, last + 1);
		char* end = nullptr;
		Slot slot;
		slot.value = std::strtod(copy.c_str(), &end);
		// It is a number only if strtod consumes the whole copy. That includes "inf" and "nan",
		// which therefore never become variables.
		if (end == copy.c_str() + copy.size())
			return slot;
		size_t index = 0;
		// Names are case-sensitive and numbered by first appearance: in "x*y+x", x is 0 and y is
		// 1. SetVariableValue addresses the engine's variables by index, so the numbering must
		// match.
		while (index < fNames.size() && fNames[index] != copy)
			index++;
		if (index == fNames.size()) {
			fNames.push_back(copy);
			fValues.push_back(0.0);
		}
		slot.node = std::make_unique<Node>('v');
		slot.node->variables = &fValues;
		slot.node->index = static_cast<int>(index);
		return slot;
	}

	Slot Call(char* first, char* last, FunctionType type)
	{
		char* open = static_cast<char*>(std::memchr(first, '(', last - first + 1));
		auto node = std::make_unique<Node>(type == kRandom ? 'r' : 'f', type);
		if (type == kRandom) {
			char* f = open;
			char* l = last;
			Trim(f, l);
			// Empty parentheses are allowed for RAND alone and mean a range of 1; for other
			// functions Operand throws kEmptyExpression.
			node->a.value = 1.0;
			if (f <= l) {
				node->a = Operand(f, l);
				Fold(node->a);
			}
		} else {
			node->a = Operand(open, last);
			Fold(node->a);
		}
		return Slot{std::move(node)};
	}

	Slot Operator(char* first, char* last, char* op, OperatorUsage usage)
	{
		if ((*op == '+' || *op == '-') && usage != kBinaryOperator) {
			auto node = std::make_unique<Node>(*op == '+' ? 'p' : 'f', kNeg);
			node->a = Operand(op + 1, last);
			Fold(node->a);
			return Slot{std::move(node)};
		}
		auto node = std::make_unique<Node>(*op);
		node->a = Operand(first, op - 1);
		node->b = Operand(op + 1, last);
		// Both operands are parsed before either is folded, so "1/0+" reports the empty operand at
		// 4..3 and not the division by zero.
		Fold(node->a);
		Fold(node->b);
		return Slot{std::move(node)};
	}

	Slot Operand(char* first, char* last)
	{
		// Taken before Trim moves the ends, so that an empty operand is reported with its
		// parentheses: "()" gives 0..1.
		const long start = At(first), end = At(last);
		Trim(first, last);
		if (first > last)
			Fail(kEmptyExpression, start, end);
		OperatorUsage usage = kBinaryOperator;
		if (char* op = FindOperator(first, last, &usage))
			return Operator(first, last, op, usage);
		const FunctionType type = FindFunction(first, last);
		return type == kConstant ? Leaf(first, last) : Call(first, last, type);
	}

	char* fText;
	Slot fRoot;
	std::vector<std::string> fNames;
};

} // namespace model

void Report(const char* who, const Outcome& outcome)
{
	std::fprintf(stderr, "%s: %s %.17g, error %d at %d..%d\n", who,
	             !outcome.failed           ? "value"
	             : outcome.fromConstructor ? "constructor"
	                                       : "evaluate",
	             outcome.value, outcome.error.type, outcome.error.start, outcome.error.end);
}

bool Same(const Outcome& a, const Outcome& b)
{
	if (a.failed != b.failed)
		return false;
	if (a.failed)
		return a.fromConstructor == b.fromConstructor && a.error.type == b.error.type &&
		       a.error.start == b.error.start && a.error.end == b.error.end;
	// NaN equals no value, itself included, so two NaN results are matched explicitly.
	return (std::isnan(a.value) && std::isnan(b.value)) || a.value == b.value;
}

// Every error points into the text, or at 0 for arithmetic; an empty operand may end one early.
void CheckPositions(const ParseErrorMsg& error, size_t size)
{
	// Positions are stored as short and cannot represent places beyond 32767.
	if (size > 32767)
		return;
	const long length = static_cast<long>(size);
	// Relies on the order of ParseErrorType: arithmetic errors must come first, up to
	// kArcCosOutOfRange.
	const bool arithmetic = error.type <= kArcCosOutOfRange;
	if (arithmetic && (error.start != 0 || error.end != 0))
		__builtin_trap();
	if (!arithmetic && (error.start < 0 || error.start > length || error.end < error.start - 1 ||
	                    error.end >= length))
		__builtin_trap();
}

Outcome RunEngine(std::vector<char>& text, size_t size, bool setVariables)
{
	ParseInfo info{text.data(), text.data(), text.data() + size - 1, nullptr};
	Outcome outcome;
	std::unique_ptr<FunctionInterpreter> interpreter;
	try {
		interpreter = std::make_unique<FunctionInterpreter>(&info);
		if (setVariables) {
			// Values with a fraction (0.5, 1.5, ...) also exercise the truncation in % and ^.
			// RunModel must assign the same ones.
			for (int i = 0; i < interpreter->GetNumberOfVariables(); i++)
				interpreter->SetVariableValue(i + 0.5, i);
		}
		// Both sides reseed just before evaluating, so they draw the same random sequence.
		std::srand(1);
		outcome.value = interpreter->Evaluate();
	} catch (const ParseErrorMsg& error) {
		// The interpreter is still null if its constructor threw, which tells the two phases
		// apart.
		outcome = Outcome{true, interpreter == nullptr, 0.0, error};
		CheckPositions(error, size);
	}
	return outcome;
}

Outcome RunModel(std::vector<char>& text, size_t size, bool setVariables)
{
	Outcome outcome;
	std::unique_ptr<model::Parse> parse;
	try {
		parse = std::make_unique<model::Parse>(text.data(), text.data() + size - 1);
		if (setVariables) {
			for (size_t i = 0; i < parse->fValues.size(); i++)
				parse->fValues[i] = i + 0.5;
		}
		std::srand(1);
		outcome.value = parse->Evaluate();
	} catch (const ParseErrorMsg& error) {
		outcome = Outcome{true, parse == nullptr, 0.0, error};
	}
	return outcome;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	const void* nul = std::memchr(data, 0, size);
	if (nul != nullptr)
		size = static_cast<const uint8_t*>(nul) - data;
	std::vector<char> text(data, data + size);
	text.push_back('\0');
	// The first pass leaves the variables at their initial values, the second sets them.
	for (bool setVariables : {false, true}) {
		const Outcome engine = RunEngine(text, size, setVariables);
		if (size > kModelLimit)
			continue;
		const Outcome expected = RunModel(text, size, setVariables);
		if (!Same(engine, expected)) {
			Report("engine", engine);
			Report("model", expected);
			__builtin_trap();
		}
	}
	return 0;
}
