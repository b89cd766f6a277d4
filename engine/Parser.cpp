// The expression engine: the parse driver and its steps, the node classes, constant folding,
// the variable list and the errors.
//
// The driver, Parse(span), in order:
//   1. Note the span's offsets as given, and go one nesting level deeper (bounded).
//   2. Trim whitespace and every pair of parentheses that encloses the whole span.
//   3. An empty span is an error, reported at the offsets noted in step 1.
//   4. A top-level operator splits the span: the rightmost of the loosest-binding ones. A chain
//      of operators of that priority is built in one loop, left to right.
//   5. Otherwise the span is a function call, or a leaf: a number, or else a variable name.
// Every node parses its own spans in its constructor and folds each operand that turned out
// constant, so a constant subtree leaves only its value behind.
//
// Parentheses are paired once for the whole text, so that the scans above skip a group in one
// step: every character is looked at a bounded number of times, however long or deep the text.
#include "engine/Parser.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <locale.h>
#include <new>
#include <unordered_map>
#include <vector>

ParseErrorMsg gParseError = {kDivisionByZero, 0, 0};

const int16_t kPriorityArray[7] = {4, 1, 1, 2, 2, 2, 3};

// What the parse under way keeps to stay linear: the pairing of parentheses and the depth.
struct ParseState {
	// Per offset from text: the offset of the ")" that closes the "(" there, or -1.
	const int32_t* closing = nullptr;
	int32_t size = 0;
	int32_t depth = 0;

	static ParseState* Of(const ParseInfo* span)
	{
		return span->interpreter != nullptr ? span->interpreter->fParse : nullptr;
	}
};

namespace {

constexpr int16_t kUnaryPriority = 5;
constexpr double kRandomScale = 1.0 / 2147483647.0;

[[noreturn]] void Raise(ParseErrorType type, short start, short end)
{
	gParseError = {type, start, end};
	throw gParseError;
}

// The standard containers report exhaustion as std::bad_alloc; the engine reports kOutOfMemory.
template <class Action> void OrOutOfMemory(Action action)
{
	try {
		action();
	} catch (const std::bad_alloc&) {
		Raise(kOutOfMemory, 0, 0);
	}
}

// Whitespace and digits are those of the C locale, whatever locale the program runs in.
bool IsSpace(char c)
{
	return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c)
{
	return c >= '0' && c <= '9';
}

char ToUpper(char c)
{
	return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// The index of an operator character into kPriorityArray; 0 for any other character.
int OperatorIndex(char c)
{
	switch (c) {
	case '+':
		return 1;
	case '-':
		return 2;
	case '*':
		return 3;
	case '/':
		return 4;
	case '%':
		return 5;
	case '^':
		return 6;
	default:
		return 0;
	}
}

bool IsOperator(char c)
{
	return OperatorIndex(c) != 0;
}

bool IsSign(char c)
{
	return c == '+' || c == '-';
}

// Error positions are 16-bit offsets from the start of the whole text.
short Offset(const ParseInfo* span, const char* position)
{
	return static_cast<short>(position - span->text);
}

ParseInfo SubSpan(const ParseInfo* span, char* first, char* last)
{
	return ParseInfo{span->text, first, last, span->interpreter};
}

// The ")" that closes the "(" at open within the span, or null when the span does not hold it.
char* ClosingParenthesis(const ParseInfo* span, char* open)
{
	const ParseState* state = ParseState::Of(span);
	const ptrdiff_t at = open - span->text;
	if (state != nullptr && at >= 0 && at < state->size) {
		const int32_t close = state->closing[at];
		return (close >= 0 && span->text + close <= span->last) ? span->text + close : nullptr;
	}
	int depth = 0;
	for (char* p = open; p <= span->last; p++) {
		if (*p == '(')
			depth++;
		else if (*p == ')' && --depth == 0)
			return p;
	}
	return nullptr;
}

// Pairs every "(" of text[0..size) with its ")" in one pass; the array doubles as the stack of
// groups still open, each open entry holding -2 minus the offset of the group open before it.
void PairParentheses(const char* text, int32_t size, int32_t* closing)
{
	int32_t open = -1;
	for (int32_t i = 0; i < size; i++) {
		closing[i] = -1;
		if (text[i] == '(') {
			closing[i] = -2 - open;
			open = i;
		} else if (text[i] == ')' && open >= 0) {
			const int32_t outer = -2 - closing[open];
			closing[open] = i;
			open = outer;
		}
	}
	while (open >= 0) {
		const int32_t outer = -2 - closing[open];
		closing[open] = -1;
		open = outer;
	}
}

// A double converted to a 32-bit integer without undefined behaviour: NaN gives 0, values at or
// beyond the ends of the range give the nearest end, all others are truncated toward zero.
int32_t SaturatedInt32(double x)
{
	if (std::isnan(x))
		return 0;
	if (x >= 2147483647.0)
		return INT32_MAX;
	if (x <= -2147483648.0)
		return INT32_MIN;
	return static_cast<int32_t>(x);
}

// Numbers are read in the C locale: the program's own locale must not turn "1.5" into a name.
double ParseNumber(const char* buffer, char** end)
{
	static const locale_t sCLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
	return sCLocale != static_cast<locale_t>(0) ? strtod_l(buffer, end, sCLocale)
	                                            : std::strtod(buffer, end);
}

// A whole number of up to 15 digits is exact in a double, so it is summed up directly, with
// the same result as the full conversion.
bool ConvertSmallInteger(const char* digits, size_t length, double* value)
{
	if (length == 0 || length > 15)
		return false;
	double sum = 0.0;
	for (size_t i = 0; i < length; i++) {
		if (!IsDigit(digits[i]))
			return false;
		sum = sum * 10.0 + (digits[i] - '0');
	}
	*value = sum;
	return true;
}

// Parses a span into an operand that the caller owns from now on.
Operand ParseOperand(Parser* parser, ParseInfo* span)
{
	Parser* child = nullptr;
	Operand operand;
	parser->Parse(span, &child, &operand.value);
	operand.node.reset(child);
	return operand;
}

// Constant folding: a constant child is replaced by its value in the slot and deleted.
void FoldSlot(Operand& slot)
{
	if (slot.node != nullptr && slot.node->IsConstant()) {
		slot.value = slot.node->Evaluate();
		slot.node.reset();
	}
}

// One nesting level of the parse for as long as it lives; deeper than the bound raises.
class NestingLevel {
public:
	explicit NestingLevel(const ParseInfo* span, bool enter = true) : fState(ParseState::Of(span))
	{
		if (enter)
			Deepen();
	}
	~NestingLevel()
	{
		if (fState != nullptr)
			fState->depth -= fLevels;
	}
	NestingLevel(const NestingLevel&) = delete;
	NestingLevel& operator=(const NestingLevel&) = delete;

	void Deepen()
	{
		if (fState == nullptr)
			return;
		if (fState->depth >= kMaxNestingDepth)
			Raise(kOutOfMemory, 0, 0);
		fState->depth++;
		fLevels++;
	}

private:
	ParseState* fState;
	int32_t fLevels = 0;
};

template <class... Operands> Parser* NewBinaryOperator(char op, Operands&&... operands)
{
	switch (op) {
	case '+':
		return new PlusOperator(std::forward<Operands>(operands)...);
	case '-':
		return new MinusOperator(std::forward<Operands>(operands)...);
	case '*':
		return new MultiplyOperator(std::forward<Operands>(operands)...);
	case '/':
		return new DivideOperator(std::forward<Operands>(operands)...);
	case '%':
		return new ModulusOperator(std::forward<Operands>(operands)...);
	default:
		return new PowerOperator(std::forward<Operands>(operands)...);
	}
}

// The next top-level operator in [from, end) that splits at the given priority, or end.
char* NextSplit(Parser* parser, ParseInfo* span, char* from, char* end, int16_t priority)
{
	for (char* p = from; p < end; p++) {
		if (*p == '(') {
			p = ClosingParenthesis(span, p);
			if (p == nullptr)
				return end;
			continue;
		}
		if (IsOperator(*p) &&
		    parser->Priority(p, parser->OperatorUsageByContext(span, p)) == priority)
			return p;
	}
	return end;
}

// Builds the chain of operators of the priority of last, which is the span's rightmost split,
// as one left-deep tree: each operand is parsed, and the node before it folded, in the order
// in which splitting at the rightmost operator again and again would do it. A link that stays
// in the tree makes the operands after it one level deeper.
std::unique_ptr<Parser> BuildChain(Parser* parser, ParseInfo* span, char* last)
{
	const int16_t priority = parser->Priority(last, kBinaryOperator);
	char* split = NextSplit(parser, span, span->first, last, priority);
	ParseInfo leftSpan = SubSpan(span, span->first, split - 1);
	Operand chain = ParseOperand(parser, &leftSpan);
	NestingLevel links(span, false);
	for (;;) {
		char* next =
		    split == last ? span->last + 1 : NextSplit(parser, span, split + 1, last, priority);
		// Before a later split, the operand ends where the span that splitting at that later
		// operator would leave on its left ends: trimmed of trailing whitespace.
		char* end = next - 1;
		while (end > split && IsSpace(*end))
			end--;
		ParseInfo rightSpan = SubSpan(span, split + 1, end);
		Operand right = ParseOperand(parser, &rightSpan);
		// The new link takes both operands; if it throws, they are still owned here.
		std::unique_ptr<Parser> link(NewBinaryOperator(*split, std::move(chain), std::move(right)));
		if (split == last)
			return link;
		if (!link->IsConstant())
			links.Deepen();
		chain = Operand{std::move(link)};
		split = next;
	}
}

template <class Node> Parser* NewNode(ParseInfo* span)
{
	return new Node(span);
}

struct Keyword {
	const char* name;
	FunctionType type;
	Parser* (*create)(ParseInfo* span);
};

const Keyword sKeywords[] = {
    {"ABS", kAbs, &NewNode<AbsFunction>},        {"ACOS", kArcCos, &NewNode<ArcCosFunction>},
    {"ASIN", kArcSin, &NewNode<ArcSinFunction>}, {"ATAN", kArcTan, &NewNode<ArcTanFunction>},
    {"COS", kCos, &NewNode<CosFunction>},        {"COSH", kHCos, &NewNode<HCosFunction>},
    {"EXP", kExp, &NewNode<ExpFunction>},        {"LN", kLn, &NewNode<LnFunction>},
    {"LOG", kLog, &NewNode<LogFunction>},        {"NEG", kNeg, &NewNode<NegFunction>},
    {"RAND", kRandom, &NewNode<RandomFunction>}, {"SIN", kSin, &NewNode<SinFunction>},
    {"SINH", kHSin, &NewNode<HSinFunction>},     {"SQRT", kSqrt, &NewNode<SqrtFunction>},
    {"TAN", kTan, &NewNode<TanFunction>},        {"TANH", kHTan, &NewNode<HTanFunction>},
};

const Keyword* FindKeyword(uint32_t code)
{
	for (const Keyword& keyword : sKeywords) {
		if (keyword.type == code)
			return &keyword;
	}
	return nullptr;
}

// The code of the name that starts a call: at most four characters, upper-cased, cut at the
// first "(" or whitespace.
uint32_t CallNameCode(const ParseInfo* span)
{
	char name[5] = {};
	for (int i = 0; i < 4 && span->first + i <= span->last; i++) {
		const char c = span->first[i];
		if (c == '(' || IsSpace(c))
			break;
		name[i] = ToUpper(c);
	}
	return FourCharCode(name);
}

} // namespace

// Parser: the parse driver and its steps.

double Parser::Evaluate()
{
	return 0.0;
}

bool Parser::IsConstant()
{
	return true;
}

void* Parser::operator new(std::size_t size)
{
	void* block = std::malloc(size);
	if (block == nullptr)
		Raise(kOutOfMemory, 0, 0);
	return block;
}

void Parser::operator delete(void* block, std::size_t)
{
	std::free(block);
}

void Parser::ThrowError(ParseErrorType type, short start, short end)
{
	Raise(type, start, end);
}

// Builds one operand from the span: a new node owned by the caller, or null and the number.
void Parser::Parse(ParseInfo* span, Parser** child, double* value)
{
	const short start = Offset(span, span->first);
	const short end = Offset(span, span->last);
	NestingLevel level(span);
	TrimString(span);
	if (span->last < span->first)
		ThrowError(kEmptyExpression, start, end);
	OperatorUsage usage = kBinaryOperator;
	if (char* op = FindOperator(span, &usage)) {
		CreateNewOperator(span, op, usage, child);
		return;
	}
	const FunctionType type = FindFunction(span);
	if (type == kNotAFunction)
		ThrowError(kSyntaxError, Offset(span, span->first), Offset(span, span->last));
	if (type == kConstant)
		EvaluateConstant(span, value, child);
	else
		CreateNewFunction(span, type, child);
}

// Narrows the span past whitespace at both ends; an all-blank span ends up empty.
void Parser::StripWhiteSpaceFromEnds(ParseInfo* span)
{
	while (span->first <= span->last && IsSpace(*span->first))
		span->first++;
	if (span->first > span->last)
		return;
	while (span->last >= span->first && IsSpace(*span->last))
		span->last--;
}

// Removes whitespace and every pair of parentheses that encloses the whole span.
void Parser::TrimString(ParseInfo* span)
{
	for (;;) {
		StripWhiteSpaceFromEnds(span);
		if (span->first > span->last || *span->first != '(' ||
		    ClosingParenthesis(span, span->first) != span->last)
			return;
		span->first++;
		span->last--;
	}
}

// A leaf: whitespace inside is a missing operator; a whole number is a value, else a name.
void Parser::EvaluateConstant(ParseInfo* span, double* value, Parser** child)
{
	for (char* p = span->first; p <= span->last; p++) {
		if (!IsSpace(*p))
			continue;
		char* runEnd = p;
		while (runEnd < span->last && IsSpace(runEnd[1]))
			runEnd++;
		ThrowError(kMissingOperator, Offset(span, p), Offset(span, runEnd));
	}
	if (ConvertStringToValue(span, value))
		*child = nullptr;
	else
		*child = new Variable(span);
}

// Converts the whole span to a number; true exactly when every character was used.
bool Parser::ConvertStringToValue(ParseInfo* span, double* value)
{
	const size_t length = span->last >= span->first ? span->last - span->first + 1 : 0;
	if (ConvertSmallInteger(span->first, length, value))
		return true;
	char small[64];
	char* buffer = small;
	if (length >= sizeof(small)) {
		buffer = static_cast<char*>(std::malloc(length + 1));
		if (buffer == nullptr)
			ThrowError(kOutOfMemory, 0, 0);
	}
	std::memcpy(buffer, span->first, length);
	buffer[length] = '\0';
	char* end = nullptr;
	*value = ParseNumber(buffer, &end);
	const bool whole = end == buffer + length;
	if (buffer != small)
		std::free(buffer);
	return whole;
}

// The operator character at which the span splits (the rightmost of the loosest-binding ones),
// or null; raises for a misplaced operator or an unpaired parenthesis, in the order of the scan.
char* Parser::FindOperator(ParseInfo* span, OperatorUsage* usage)
{
	int16_t best = kUnaryPriority;
	char* result = nullptr;
	char* firstOpen = nullptr;
	for (char* p = span->first; p <= span->last; p++) {
		if (*p == '(') {
			firstOpen = firstOpen != nullptr ? firstOpen : p;
			p = ClosingParenthesis(span, p);
			if (p == nullptr)
				ThrowError(kUnbalancedParentheses, Offset(span, firstOpen),
				           Offset(span, firstOpen));
		} else if (*p == ')') {
			ThrowError(kUnbalancedParentheses, Offset(span, p), Offset(span, p));
		} else if (IsOperator(*p)) {
			const OperatorUsage candidate = OperatorUsageByContext(span, p);
			const int16_t priority = Priority(p, candidate);
			if (priority != 0 && priority <= best) {
				best = priority;
				result = p;
				*usage = candidate;
			}
		}
	}
	return result;
}

// Whether the operator at op is binary, a prefix sign or the sign of a number's exponent.
OperatorUsage Parser::OperatorUsageByContext(ParseInfo* span, char* op)
{
	const bool sign = IsSign(*op);
	if (op == span->first) {
		if (!sign)
			ThrowError(kSyntaxError, Offset(span, op), Offset(span, op));
		return kUnaryOperator;
	}
	char* before = op - 1;
	while (before > span->first && IsSpace(*before))
		before--;
	if (*before == '(' || IsOperator(*before)) {
		if (!sign)
			ThrowError(kSyntaxError, Offset(span, op), Offset(span, op));
		return kUnaryOperator;
	}
	if (*before != 'e' && *before != 'E')
		return kBinaryOperator;
	if (!sign)
		ThrowError(kSyntaxError, Offset(span, op), Offset(span, op));
	char* mantissa = before - 1;
	while (mantissa >= span->first && IsSpace(*mantissa))
		mantissa--;
	return (mantissa >= span->first && IsDigit(*mantissa)) ? kExponentSign : kBinaryOperator;
}

int16_t Parser::Priority(char* op, OperatorUsage usage)
{
	if (usage == kBinaryOperator)
		return kPriorityArray[OperatorIndex(*op)];
	return usage == kUnaryOperator ? kUnaryPriority : 0;
}

// Builds the node for the operator at op: a prefix sign takes the text after it only.
void Parser::CreateNewOperator(ParseInfo* span, char* op, OperatorUsage usage, Parser** child)
{
	ParseInfo left = SubSpan(span, span->first, op - 1);
	ParseInfo right = SubSpan(span, op + 1, span->last);
	if (!IsOperator(*op))
		ThrowError(kUnknownOperator, Offset(span, op), Offset(span, op));
	if (IsSign(*op) && usage != kBinaryOperator) {
		*child = *op == '+' ? new FunctionParser(&right) : new NegFunction(&right);
		return;
	}
	const int16_t priority = Priority(op, kBinaryOperator);
	if (NextSplit(this, span, span->first, op, priority) == op)
		*child = NewBinaryOperator(*op, &left, &right);
	else
		*child = BuildChain(this, span, op).release();
}

// Classifies a span without top-level operators: kConstant, or a keyword's type; raises otherwise.
FunctionType Parser::FindFunction(ParseInfo* span)
{
	char* firstOpen = nullptr;
	char* lastClose = nullptr;
	for (char* p = span->first; p <= span->last; p++) {
		if (*p == ')')
			ThrowError(kUnbalancedParentheses, Offset(span, p), Offset(span, p));
		if (*p != '(')
			continue;
		if (lastClose != nullptr)
			ThrowError(kMissingOperator, Offset(span, lastClose), Offset(span, p));
		firstOpen = firstOpen != nullptr ? firstOpen : p;
		lastClose = ClosingParenthesis(span, p);
		if (lastClose == nullptr)
			ThrowError(kUnbalancedParentheses, Offset(span, firstOpen), Offset(span, firstOpen));
		p = lastClose;
	}
	if (lastClose == nullptr)
		return kConstant;
	if (lastClose != span->last)
		ThrowError(kSyntaxError, Offset(span, lastClose), Offset(span, span->last));
	const Keyword* keyword = FindKeyword(CallNameCode(span));
	if (keyword == nullptr)
		ThrowError(kUnknownFunction, Offset(span, span->first), Offset(span, firstOpen - 1));
	return keyword->type;
}

// Builds the node of a call from the span running from its "(" to its closing ")".
void Parser::CreateNewFunction(ParseInfo* span, FunctionType type, Parser** child)
{
	char* open = static_cast<char*>(std::memchr(span->first, '(', span->last - span->first + 1));
	char* close = span->last;
	while (close > span->first && *close != ')')
		close--;
	const Keyword* keyword = FindKeyword(type);
	if (open == nullptr || keyword == nullptr)
		ThrowError(kUnknownFunction, Offset(span, span->first),
		           Offset(span, open != nullptr ? open - 1 : span->last));
	ParseInfo argument = SubSpan(span, open, close);
	*child = keyword->create(&argument);
}

// OperationParser and the six operators.

OperationParser::OperationParser(ParseInfo* leftSpan, ParseInfo* rightSpan)
{
	Operand left = ParseOperand(this, leftSpan);
	Operand right = ParseOperand(this, rightSpan);
	Adopt(left, right);
}

OperationParser::OperationParser(Operand&& left, Operand&& right)
{
	Adopt(left, right);
}

// Folds both operands, left first, and only then takes them into the slots: a fold that
// throws leaves them with their owners.
void OperationParser::Adopt(Operand& left, Operand& right)
{
	FoldSlot(left);
	FoldSlot(right);
	fLeftValue = left.value;
	fRightValue = right.value;
	fLeft = left.node.release();
	fRight = right.node.release();
}

OperationParser::~OperationParser()
{
	delete fLeft;
	delete fRight;
}

void OperationParser::EvaluateOperands()
{
	if (fLeft != nullptr)
		fLeftValue = fLeft->Evaluate();
	if (fRight != nullptr)
		fRightValue = fRight->Evaluate();
}

double OperationParser::Evaluate()
{
	return 0.0;
}

// A child still in its slot was not constant when it was folded, and nothing becomes constant
// later, so a node is constant exactly when both slots are empty; no subtree is walked.
bool OperationParser::IsConstant()
{
	return fLeft == nullptr && fRight == nullptr;
}

double PlusOperator::Evaluate()
{
	EvaluateOperands();
	return fLeftValue + fRightValue;
}

double MinusOperator::Evaluate()
{
	EvaluateOperands();
	return fLeftValue - fRightValue;
}

double MultiplyOperator::Evaluate()
{
	EvaluateOperands();
	return fLeftValue * fRightValue;
}

double DivideOperator::Evaluate()
{
	EvaluateOperands();
	if (fRightValue == 0.0)
		Raise(kDivisionByZero, 0, 0);
	return fLeftValue / fRightValue;
}

// The remainder of the integer parts; i % -1 is 0 for every i, including the smallest.
double ModulusOperator::Evaluate()
{
	EvaluateOperands();
	const int32_t dividend = SaturatedInt32(fLeftValue);
	const int32_t divisor = SaturatedInt32(fRightValue);
	if (divisor == 0)
		Raise(kDivisionByZero, 0, 0);
	return divisor == -1 ? 0.0 : static_cast<double>(dividend % divisor);
}

// 0 to any power is 0; a negative base takes the integer part of the exponent.
double PowerOperator::Evaluate()
{
	EvaluateOperands();
	if (fLeftValue > 0.0)
		return std::pow(fLeftValue, fRightValue);
	if (fLeftValue == 0.0)
		return 0.0;
	return std::pow(fLeftValue, static_cast<double>(SaturatedInt32(fRightValue)));
}

// FunctionParser and the function classes.

FunctionParser::FunctionParser(ParseInfo* span)
{
	Operand argument = ParseOperand(this, span);
	FoldSlot(argument);
	fValue = argument.value;
	fArgument = argument.node.release();
}

FunctionParser::~FunctionParser()
{
	delete fArgument;
}

double FunctionParser::ArgumentValue()
{
	if (fArgument != nullptr)
		fValue = fArgument->Evaluate();
	return fValue;
}

double FunctionParser::Evaluate()
{
	return ArgumentValue();
}

// As for operators: a kept argument is one that was not constant.
bool FunctionParser::IsConstant()
{
	return fArgument == nullptr;
}

double AbsFunction::Evaluate()
{
	return std::fabs(ArgumentValue());
}

double ArcCosFunction::Evaluate()
{
	const double x = ArgumentValue();
	if (x > 1.0 || x < -1.0)
		Raise(kArcCosOutOfRange, 0, 0);
	return std::acos(x);
}

double ArcSinFunction::Evaluate()
{
	const double x = ArgumentValue();
	if (x > 1.0 || x < -1.0)
		Raise(kArcSinOutOfRange, 0, 0);
	return std::asin(x);
}

double ArcTanFunction::Evaluate()
{
	return std::atan(ArgumentValue());
}

double CosFunction::Evaluate()
{
	return std::cos(ArgumentValue());
}

double HCosFunction::Evaluate()
{
	return std::cosh(ArgumentValue());
}

double ExpFunction::Evaluate()
{
	return std::exp(ArgumentValue());
}

double LnFunction::Evaluate()
{
	const double x = ArgumentValue();
	if (x <= 0.0)
		Raise(kLnOfNonPositive, 0, 0);
	return std::log(x);
}

double LogFunction::Evaluate()
{
	const double x = ArgumentValue();
	if (x <= 0.0)
		Raise(kLogOfNonPositive, 0, 0);
	return std::log10(x);
}

double NegFunction::Evaluate()
{
	return -ArgumentValue();
}

double SinFunction::Evaluate()
{
	return std::sin(ArgumentValue());
}

double HSinFunction::Evaluate()
{
	return std::sinh(ArgumentValue());
}

double SqrtFunction::Evaluate()
{
	const double x = ArgumentValue();
	if (x < 0.0)
		Raise(kSqrtOfNegative, 0, 0);
	return std::sqrt(x);
}

double TanFunction::Evaluate()
{
	return std::tan(ArgumentValue());
}

double HTanFunction::Evaluate()
{
	return std::tanh(ArgumentValue());
}

// RandomFunction and Variable.

RandomFunction::RandomFunction(ParseInfo* span)
{
	TrimString(span);
	if (span->last < span->first)
		return;
	Operand argument = ParseOperand(this, span);
	FoldSlot(argument);
	fRange = argument.value;
	fArgument = argument.node.release();
}

RandomFunction::~RandomFunction()
{
	delete fArgument;
}

double RandomFunction::Evaluate()
{
	if (fArgument != nullptr)
		fRange = fArgument->Evaluate();
	return static_cast<double>(std::rand()) * fRange * kRandomScale;
}

bool RandomFunction::IsConstant()
{
	return false;
}

Variable::Variable(ParseInfo* span)
    : fInterpreter(span->interpreter), fIndex(fInterpreter->AddVariable(span))
{
}

double Variable::Evaluate()
{
	return fInterpreter->GetVariableValue(fIndex);
}

bool Variable::IsConstant()
{
	return false;
}

// FunctionInterpreter: the entry, and the variable list.

// Parses and folds the whole text. The pairing of parentheses is kept on the stack for a
// display-sized text and on the heap for a pasted one; it goes when the constructor returns.
FunctionInterpreter::FunctionInterpreter(ParseInfo* info)
{
	info->interpreter = this;
	if (*info->first == '=')
		info->first++;
	int32_t small[256];
	std::vector<int32_t> large;
	ParseState state;
	const ptrdiff_t size = info->last - info->text + 1;
	if (size > 0 && size <= INT32_MAX) {
		int32_t* closing = small;
		if (size > static_cast<ptrdiff_t>(std::size(small))) {
			OrOutOfMemory([&] { large.resize(static_cast<size_t>(size)); });
			closing = large.data();
		}
		PairParentheses(info->text, static_cast<int32_t>(size), closing);
		state = ParseState{closing, static_cast<int32_t>(size), 0};
	}
	fParse = &state;
	try {
		Operand root = ParseOperand(this, info);
		FoldSlot(root);
		fValue = root.value;
		fRoot = root.node.release();
	} catch (...) {
		fParse = nullptr;
		throw;
	}
	fParse = nullptr;
}

FunctionInterpreter::~FunctionInterpreter()
{
	delete fRoot;
}

double FunctionInterpreter::Evaluate()
{
	if (fRoot != nullptr)
		fValue = fRoot->Evaluate();
	return fValue;
}

// The index of the span's name, in order of first appearance; a new name gets a new entry.
int32_t FunctionInterpreter::AddVariable(ParseInfo* span)
{
	std::string name;
	OrOutOfMemory([&] { name.assign(span->first, span->last - span->first + 1); });
	const auto found = fIndexOfName.find(name);
	if (found != fIndexOfName.end())
		return found->second;
	const int32_t index = GetNumberOfVariables();
	AddVariableToList(span);
	return index;
}

double FunctionInterpreter::GetVariableValue(int index)
{
	return (index >= 0 && index < GetNumberOfVariables()) ? fVariables[index].value : 0.0;
}

int32_t FunctionInterpreter::GetNumberOfVariables()
{
	return static_cast<int32_t>(fVariables.size());
}

const char* FunctionInterpreter::GetVariableName(int index)
{
	return (index >= 0 && index < GetNumberOfVariables()) ? fVariables[index].name.c_str()
	                                                      : nullptr;
}

bool FunctionInterpreter::SetVariableValue(double value, int index)
{
	if (index < 0 || index >= GetNumberOfVariables())
		return false;
	fVariables[index].value = value;
	return true;
}

// Appends an entry for the span's name; on a failed allocation the list stays as it was. A name
// already listed keeps its first index.
void FunctionInterpreter::AddVariableToList(ParseInfo* span)
{
	const int32_t index = GetNumberOfVariables();
	OrOutOfMemory([&] {
		fVariables.push_back({std::string(span->first, span->last - span->first + 1), 0.0});
		try {
			fIndexOfName.try_emplace(fVariables.back().name, index);
		} catch (...) {
			fVariables.pop_back();
			throw;
		}
	});
}
