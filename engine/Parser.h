// The expression engine: a tree of nodes that parse their own span of text in their constructors,
// fold their constant parts while they are built, and evaluate to a double.
#ifndef NUMILO_ENGINE_PARSER_H
#define NUMILO_ENGINE_PARSER_H

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>

class FunctionInterpreter;
class Parser;
struct ParseState;

// A span of the expression text; first and last are inclusive, the span is empty when last < first.
struct ParseInfo {
	char* text;
	char* first;
	char* last;
	FunctionInterpreter* interpreter;
};

enum ParseErrorType : int32_t {
	kDivisionByZero = 0,   // "7/0", "5%0.5"
	kSqrtOfNegative = 1,   // "sqrt(-1)"
	kLogOfNonPositive = 2, // "log(-1)", "log(0)"
	kLnOfNonPositive = 3,  // "ln(0)"
	kOutOfMemory = 4,      // a failed allocation, or a text nested deeper than kMaxNestingDepth
	kArcSinOutOfRange = 5, // "asin(2)"
	kArcCosOutOfRange = 6, // "acos(-1.5)"
	kEmptyExpression = 7,  // "", "  ", "()", "3-", "sin()"
	kMissingOperator = 8,  // "2 3", "(1)(2)"
	kSyntaxError = 9,      // "*3", "2**3", "2e*3", "sin(1)2"
	kUnbalancedParentheses = 10, // "(2", "2)", ")2("
	kUnknownFunction = 11,       // "max(1)", "sinus(1)", "2(3)"
	kUnknownOperator = 12        // an operator node asked for a character that is none of "+-*/%^"
};

// The thrown error: what went wrong, and where, as offsets from the start of the whole text.
struct ParseErrorMsg {
	ParseErrorType type;
	int16_t start;
	int16_t end;
};

// The last error raised; written before every throw, read by nothing in the system.
extern ParseErrorMsg gParseError;

enum OperatorUsage : int32_t {
	kBinaryOperator = 0, // "2-3"
	kUnaryOperator = 1,  // "-3", "2*-3"
	kExponentSign = 2    // "1e-5": part of the number, not an operator
};

// Priorities by operator: none, "+", "-", "*", "/", "%", "^". The loosest-binding operator splits.
extern const int16_t kPriorityArray[7];

// A parse deeper than this raises kOutOfMemory with start and end 0. Each nested node (operand,
// function argument, sign) is one level, and so is each link of a chain of operators of one
// priority that stays in the tree; enclosing parentheses and chains that fold cost nothing.
// 2000 levels are far beyond a typed line and take under 1 MB of stack in an optimised build
// (up to 4 MB in a sanitizer build without optimisation), well within an 8 MB thread stack.
constexpr int32_t kMaxNestingDepth = 2000;

// The four-character code of a keyword: its characters from the most significant byte down,
// padded with zero bytes, so that codes compare the same on every byte order.
constexpr uint32_t FourCharCode(const char* name)
{
	uint32_t code = 0;
	for (int i = 0; i < 4; i++) {
		code <<= 8;
		if (*name != '\0')
			code |= static_cast<uint8_t>(*name++);
	}
	return code;
}

enum FunctionType : uint32_t {
	kNotAFunction = 0,
	kConstant = 1,
	kAbs = FourCharCode("ABS"),
	kArcCos = FourCharCode("ACOS"),
	kArcSin = FourCharCode("ASIN"),
	kArcTan = FourCharCode("ATAN"),
	kCos = FourCharCode("COS"),
	kHCos = FourCharCode("COSH"),
	kExp = FourCharCode("EXP"),
	kLn = FourCharCode("LN"),
	kLog = FourCharCode("LOG"),
	kNeg = FourCharCode("NEG"),
	kRandom = FourCharCode("RAND"),
	kSin = FourCharCode("SIN"),
	kHSin = FourCharCode("SINH"),
	kSqrt = FourCharCode("SQRT"),
	kTan = FourCharCode("TAN"),
	kHTan = FourCharCode("TANH")
};

// One parsed operand while its node is being built: either a subtree, or null and a constant.
struct Operand {
	std::unique_ptr<Parser> node;
	double value = 0.0;
};

// The base of every node, and the parsing machinery. The parse steps are virtual so that a derived
// interpreter can replace one of them; they call each other only through the object's dispatch.
class Parser {
public:
	Parser() = default;
	Parser(const Parser&) = delete;
	Parser& operator=(const Parser&) = delete;

	virtual double Evaluate();
	virtual bool IsConstant();
	virtual ~Parser() = default;
	virtual bool ConvertStringToValue(ParseInfo* span, double* value);
	virtual void CreateNewFunction(ParseInfo* span, FunctionType type, Parser** child);
	virtual void CreateNewOperator(ParseInfo* span, char* op, OperatorUsage usage, Parser** child);
	virtual void EvaluateConstant(ParseInfo* span, double* value, Parser** child);
	virtual FunctionType FindFunction(ParseInfo* span);
	virtual char* FindOperator(ParseInfo* span, OperatorUsage* usage);
	virtual OperatorUsage OperatorUsageByContext(ParseInfo* span, char* op);
	virtual void Parse(ParseInfo* span, Parser** child, double* value);
	virtual int16_t Priority(char* op, OperatorUsage usage);
	[[noreturn]] virtual void ThrowError(ParseErrorType type, short start, short end);
	virtual void StripWhiteSpaceFromEnds(ParseInfo* span);
	virtual void TrimString(ParseInfo* span);

	// Nodes come from malloc; a failed allocation throws kOutOfMemory instead of returning.
	static void* operator new(std::size_t size);
	static void operator delete(void* block, std::size_t size);
};

// A binary operator: two operand slots, each a constant or a subtree, left parsed first.
class OperationParser : public Parser {
public:
	OperationParser(ParseInfo* leftSpan, ParseInfo* rightSpan);
	// Takes operands already parsed, as the loop that builds a chain of one priority does.
	OperationParser(Operand&& left, Operand&& right);
	~OperationParser() override;

	double Evaluate() override;
	bool IsConstant() override;

protected:
	void EvaluateOperands();

	double fLeftValue = 0.0;
	double fRightValue = 0.0;
	Parser* fLeft = nullptr;
	Parser* fRight = nullptr;

private:
	void Adopt(Operand& left, Operand& right);
};

class PlusOperator : public OperationParser {
public:
	using OperationParser::OperationParser;
	double Evaluate() override;
};

class MinusOperator : public OperationParser {
public:
	using OperationParser::OperationParser;
	double Evaluate() override;
};

class MultiplyOperator : public OperationParser {
public:
	using OperationParser::OperationParser;
	double Evaluate() override;
};

class DivideOperator : public OperationParser {
public:
	using OperationParser::OperationParser;
	double Evaluate() override;
};

class ModulusOperator : public OperationParser {
public:
	using OperationParser::OperationParser;
	double Evaluate() override;
};

class PowerOperator : public OperationParser {
public:
	using OperationParser::OperationParser;
	double Evaluate() override;
};

// A one-argument function; on its own it is the prefix "+", whose value is its argument's.
class FunctionParser : public Parser {
public:
	explicit FunctionParser(ParseInfo* span);
	~FunctionParser() override;

	double Evaluate() override;
	bool IsConstant() override;

protected:
	double ArgumentValue();

	double fValue = 0.0;
	Parser* fArgument = nullptr;
};

class AbsFunction : public FunctionParser {
public:
	using FunctionParser::FunctionParser;
	double Evaluate() override;
};

class ArcCosFunction : public FunctionParser {
public:
	using FunctionParser::FunctionParser;
	double Evaluate() override;
};

class ArcSinFunction : public FunctionParser {
public:
	using FunctionParser::FunctionParser;
	double Evaluate() override;
};

class ArcTanFunction : public FunctionParser {
public:
	using FunctionParser::FunctionParser;
	double Evaluate() override;
};

class CosFunction : public FunctionParser {
public:
	using FunctionParser::FunctionParser;
	double Evaluate() override;
};

class HCosFunction : public FunctionParser {
public:
	using FunctionParser::FunctionParser;
	double Evaluate() override;
};

class ExpFunction : public FunctionParser {
public:
	using FunctionParser::FunctionParser;
	double Evaluate() override;
};

class LnFunction : public FunctionParser {
public:
	using FunctionParser::FunctionParser;
	double Evaluate() override;
};

class LogFunction : public FunctionParser {
public:
	using FunctionParser::FunctionParser;
	double Evaluate() override;
};

class NegFunction : public FunctionParser {
public:
	using FunctionParser::FunctionParser;
	double Evaluate() override;
};

class SinFunction : public FunctionParser {
public:
	using FunctionParser::FunctionParser;
	double Evaluate() override;
};

class HSinFunction : public FunctionParser {
public:
	using FunctionParser::FunctionParser;
	double Evaluate() override;
};

class SqrtFunction : public FunctionParser {
public:
	using FunctionParser::FunctionParser;
	double Evaluate() override;
};

class TanFunction : public FunctionParser {
public:
	using FunctionParser::FunctionParser;
	double Evaluate() override;
};

class HTanFunction : public FunctionParser {
public:
	using FunctionParser::FunctionParser;
	double Evaluate() override;
};

// "rand(x)": a new random number from 0 to x at every evaluation; "rand()" ranges over 0 to 1.
class RandomFunction : public Parser {
public:
	explicit RandomFunction(ParseInfo* span);
	~RandomFunction() override;

	double Evaluate() override;
	bool IsConstant() override;

private:
	Parser* fArgument = nullptr;
	double fRange = 1.0;
};

// A name: its value lives in the interpreter's variable list, so it is never folded.
class Variable : public Parser {
public:
	explicit Variable(ParseInfo* span);

	double Evaluate() override;
	bool IsConstant() override;

private:
	FunctionInterpreter* fInterpreter;
	int32_t fIndex;
};

struct VariableEntry {
	std::string name;
	double value;
};

// The engine's entry: parses and folds the text in its constructor, then evaluates on request.
// Every problem is thrown as a ParseErrorMsg; a failed constructor leaves nothing behind.
class FunctionInterpreter : private Parser {
public:
	explicit FunctionInterpreter(ParseInfo* info);
	~FunctionInterpreter() override;

	double Evaluate() override;

	virtual int32_t AddVariable(ParseInfo* span);
	virtual double GetVariableValue(int index);
	virtual int32_t GetNumberOfVariables();
	virtual const char* GetVariableName(int index);
	virtual bool SetVariableValue(double value, int index);
	virtual void AddVariableToList(ParseInfo* span);

	// Allocated by its user in the ordinary way, not through the nodes' allocator.
	static void* operator new(std::size_t size) { return ::operator new(size); }
	static void operator delete(void* block) { ::operator delete(block); }

private:
	friend struct ParseState;

	Parser* fRoot = nullptr;
	double fValue = 0.0;
	// In order of first appearance; a deque, so that a name's text stays where it is as the
	// list grows.
	std::deque<VariableEntry> fVariables;
	std::unordered_map<std::string, int32_t> fIndexOfName;
	ParseState* fParse = nullptr; // the parse under way, while the constructor runs
};

#endif // NUMILO_ENGINE_PARSER_H
