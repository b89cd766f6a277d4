// The expression engine on display-sized texts: values, errors with their positions, folding,
// variables and random numbers.
#include "tests/engine/EngineTestSupport.h"

#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <set>

namespace {

// Runs short expression texts through the engine and checks where they end: with a value, with an
// error thrown by the constructor, or with one thrown by Evaluate(). Tables feed rows to a shared
// test body, and bodies that need just the outcome go through EvaluateText(), which catches a
// ParseErrorMsg and notes its stage. Tests that set variables or evaluate repeatedly declare the
// ExpressionText before the interpreter, because ParseInfo points into the text's buffer, which
// must go last. A variable that was not set counts as 0, and many expected values rest on that.
struct ValueCase {
	const char* text;
	double expected;
};

class ExpressionValue : public testing::TestWithParam<ValueCase> {};

TEST_P(ExpressionValue, EvaluatesToExpectedValue)
{
	const Outcome outcome = EvaluateText(GetParam().text);
	// The stage is asserted before the value is compared: a failed evaluation also carries the
	// value 0.0, which would satisfy the rows that expect 0.
	ASSERT_EQ(outcome.stage, Outcome::kValue) << outcome.error;
	// The comparison allows 4 units in the last place, takes -0 as equal to 0, and matches an
	// infinity with one of the same sign.
	EXPECT_DOUBLE_EQ(outcome.value, GetParam().expected);
}

// One leading "=" is dropped. In "==5" the rest, "=5", is a variable name and so gives 0, and
// "1.2.3" is a name too. Doubles near 9.2e16 lie 16 apart, so ...389 rounds to ...384 and the last
// row expects 0, not 5; a sum built digit by digit could land on a neighbouring double.
INSTANTIATE_TEST_SUITE_P(NumbersAndTrimming, ExpressionValue,
                         testing::Values(ValueCase{"42", 42}, ValueCase{"  ( ( 7 ) )  ", 7},
                                         ValueCase{"=5", 5}, ValueCase{"==5", 0},
                                         ValueCase{"1e3", 1000}, ValueCase{"2.5E-1", 0.25},
                                         ValueCase{"2e+3", 2000}, ValueCase{"1.2.3", 0},
                                         ValueCase{".", 0}, ValueCase{"1+2\n", 3},
                                         ValueCase{"\t3\r\n", 3}, ValueCase{"((1)+(2))", 3},
                                         ValueCase{"1e2e-3", 0},
                                         // 17 digits: no longer exact when summed digit by digit.
                                         ValueCase{"92030920993190389-92030920993190384",
                                                   92030920993190389.0 - 92030920993190384.0}));

// Powers group from the left: "2^3^2" is (2^3)^2 = 64, not 2^9 = 512, and "2^2^3" is 4^3 = 64. In
// "2*3/4%5" the quotient 1.5 is cut to 1 before the modulus, so the result is 1. Expected values
// written as C++ expressions rely on the same precedence there.
INSTANTIATE_TEST_SUITE_P(
    Operators, ExpressionValue,
    testing::Values(ValueCase{"1-2-3", 1 - 2 - 3}, ValueCase{"8/2/2", 8.0 / 2 / 2},
                    ValueCase{"2^3^2", 64}, ValueCase{"2+3*4", 2 + 3 * 4},
                    ValueCase{"2*3+4", 2 * 3 + 4}, ValueCase{"(2+3)*4", (2 + 3) * 4},
                    ValueCase{"2*3^2", 18}, ValueCase{"1+2-3+4-5", 1 + 2 - 3 + 4 - 5},
                    ValueCase{"100/10*3", 100.0 / 10 * 3}, ValueCase{"1-2*3-4", 1 - 2 * 3 - 4},
                    ValueCase{"1+2*3^2-4/2", 17}, ValueCase{"2^2^3", 64}, ValueCase{"2*3/4%5", 1},
                    ValueCase{"1 + 2 +\t3", 6}, ValueCase{" 9+3*4", 9 + 3 * 4},
                    ValueCase{"((1+2)*(3-4))/5.5e-1", ((1 + 2) * (3 - 4)) / 5.5e-1}));

// A sign binds tighter than "^", so "-2^2" is (-2)^2 = 4. In a leading run of signs the last one
// counts: "--3" is -3 and "-+3" is 3. After an operand the first sign is the operator, which makes
// "2--3" 2 - (-3) = 5. In "xe-5" no digit stands before the "e", so 5 is subtracted from the unset
// variable "xe".
INSTANTIATE_TEST_SUITE_P(Signs, ExpressionValue,
                         testing::Values(ValueCase{"-2^2", 4}, ValueCase{"2^-2", 0.25},
                                         ValueCase{"-3*-3", 9}, ValueCase{"2--3", 5},
                                         ValueCase{"--3", -3}, ValueCase{"-+3", 3},
                                         ValueCase{"+-3", -3}, ValueCase{"1e--5", -5},
                                         ValueCase{"1e-5", 1e-5}, ValueCase{"1e2-3", 97},
                                         ValueCase{"2^-2*-3", -0.75}, ValueCase{"1-2--3-4", -2},
                                         ValueCase{"1+-2+-3", -4}, ValueCase{"2*-3*-4", 24},
                                         ValueCase{"xe-5", -5}, ValueCase{"-1e-+2", 2}));

// Modulus works on operands cut to int and held within its range: "7.9%2.5" is 7 % 2 = 1, and
// "inf%3" is 2147483647 % 3 = 1. A negative base has its exponent cut as well, so "(-8)^(1/3)" is
// (-8)^0 = 1, and in "(-2)^1e10" the exponent becomes the odd 2147483647, hence minus infinity.
// The row "-2147483648%-1" needs care because that remainder is undefined for int in C++. A zero
// base gives 0 even for a zero or negative exponent.
INSTANTIATE_TEST_SUITE_P(
    ModulusAndPower, ExpressionValue,
    testing::Values(ValueCase{"7%3", 1}, ValueCase{"-7%3", -1}, ValueCase{"7.9%2.5", 1},
                    ValueCase{"0^0", 0}, ValueCase{"0^-1", 0}, ValueCase{"(-2)^3", -8},
                    ValueCase{"(-2)^2.9", 4}, ValueCase{"(-8)^(1/3)", 1}, ValueCase{"inf%3", 1},
                    ValueCase{"(-2)^1e10", -INFINITY}, ValueCase{"-2147483648%-1", 0},
                    ValueCase{"1e10%7", 2147483647 % 7}, ValueCase{"-1e10%7", -2147483647 % 7 - 1},
                    ValueCase{"1e308*10", INFINITY}));

// "%" binds as "*" and "/" do, more tightly than "+" and "-" on either side.
INSTANTIATE_TEST_SUITE_P(
    ModulusAmongSums, ExpressionValue,
    testing::Values(ValueCase{"7+1%4", 7 + 1 % 4}, ValueCase{"9-5%3", 9 - 5 % 3},
                    ValueCase{"7%4+1", 7 % 4 + 1}, ValueCase{"8%5-1", 8 % 5 - 1},
                    ValueCase{"10-8%5-1", 10 - 8 % 5 - 1}, ValueCase{"2+7%4*3", 2 + 7 % 4 * 3},
                    ValueCase{"-7%3+1", -7 % 3 + 1}, ValueCase{"1-9%4%3", 1 - 9 % 4 % 3}));

// Function names ignore case and may be followed by a space. "sqrtfoo" is taken as sqrt, yet
// "sinus" is refused in FunctionNames below, so a matching beginning is not enough for every
// function. "log" is to base 10 and "ln" is natural. The argument "1,2" is one variable name, so
// "sin(1,2)" is sin(0) = 0, and "pi" is an ordinary unset variable.
INSTANTIATE_TEST_SUITE_P(
    Functions, ExpressionValue,
    testing::Values(ValueCase{"sin(0)", 0}, ValueCase{"cos(0)", 1}, ValueCase{"SQRT(16)", 4},
                    ValueCase{"Sqrt (16)", 4}, ValueCase{"sqrtfoo(16)", 4},
                    ValueCase{"exp(1)", 2.718281828459045}, ValueCase{"log(1000)", 3},
                    ValueCase{"ln(1)", 0}, ValueCase{"abs(-2)", 2}, ValueCase{"neg(2)", -2},
                    ValueCase{"tanh(1)", 0.7615941559557649},
                    ValueCase{"asin(1)", 1.5707963267948966}, ValueCase{"acos(1)", 0},
                    ValueCase{"atan(1)", std::atan(1.0)}, ValueCase{"cosh(1)", std::cosh(1.0)},
                    ValueCase{"sinh(1)", std::sinh(1.0)}, ValueCase{"tan(1)", std::tan(1.0)},
                    ValueCase{"LoG(100)", 2}, ValueCase{"sin(cos(0))", 0.8414709848078965},
                    ValueCase{"sin((1))", std::sin(1.0)}, ValueCase{"sin(1,2)", 0},
                    ValueCase{"sin(1)^2+cos(1)^2",
                              std::pow(std::sin(1.0), 2) + std::pow(std::cos(1.0), 2)},
                    ValueCase{"2*sin(0)+sqrt(4)", 2}, ValueCase{"-sqrt(4)", -2},
                    ValueCase{"x+1", 1}, ValueCase{"pi", 0}));

// Positions are zero-based offsets into the text with both ends included. Where an operand is
// absent the span is empty and end is start - 1: "3-" gives 2 and 1.
struct ErrorCase {
	const char* text;
	ParseErrorType type;
	short start;
	// Has to be signed, since the empty text gives -1.
	short end;
};

class ConstructionError : public testing::TestWithParam<ErrorCase> {};

TEST_P(ConstructionError, ConstructorThrowsWithTypeAndPosition)
{
	const Outcome outcome = EvaluateText(GetParam().text);
	// A row that unexpectedly evaluates stops here and prints its value, before the default error
	// in the outcome is compared with the row.
	ASSERT_EQ(outcome.stage, Outcome::kConstructorError) << "value " << outcome.value;
	EXPECT_EQ(outcome.error.type, GetParam().type);
	EXPECT_EQ(outcome.error.start, GetParam().start);
	EXPECT_EQ(outcome.error.end, GetParam().end);
	// The engine reports an error twice, in the thrown object and in the global gParseError. Both
	// must agree, and the global must still hold the error after EvaluateText() has returned.
	EXPECT_EQ(gParseError.type, GetParam().type);
	EXPECT_EQ(gParseError.start, GetParam().start);
	EXPECT_EQ(gParseError.end, GetParam().end);
}

// A missing operator is reported as the gap between the operands: "1  2" gives the two spaces, 1
// to 2, and "(1)(2)" gives the facing parentheses, 2 to 3. Empty parentheses are reported with
// both brackets, as in "sin()" with 3 to 4, but "1+(2*)" points at the empty place after the "*",
// 5 to 4.
INSTANTIATE_TEST_SUITE_P(
    EmptyAndMissing, ConstructionError,
    testing::Values(
        ErrorCase{"", kEmptyExpression, 0, -1}, ErrorCase{"   ", kEmptyExpression, 0, 2},
        ErrorCase{"()", kEmptyExpression, 0, 1}, ErrorCase{"( )", kEmptyExpression, 0, 2},
        ErrorCase{"3-", kEmptyExpression, 2, 1}, ErrorCase{"3*", kEmptyExpression, 2, 1},
        ErrorCase{"2^", kEmptyExpression, 2, 1}, ErrorCase{"1+2+", kEmptyExpression, 4, 3},
        ErrorCase{"1+(2*)", kEmptyExpression, 5, 4}, ErrorCase{"1+() +2", kEmptyExpression, 2, 3},
        ErrorCase{"sin()", kEmptyExpression, 3, 4}, ErrorCase{"2 3", kMissingOperator, 1, 1},
        ErrorCase{"1  2", kMissingOperator, 1, 2}, ErrorCase{"1 2+3", kMissingOperator, 1, 1},
        ErrorCase{"1/(2 3)", kMissingOperator, 4, 4}, ErrorCase{"1e -5", kMissingOperator, 2, 2},
        ErrorCase{"(1)(2)", kMissingOperator, 2, 3},
        ErrorCase{"sin(1)(2)", kMissingOperator, 5, 6}));

// Of two operators in a row the second is at fault, so "2**3" gives 2. For an unclosed parenthesis
// the position is that of the first "(" in the text, which is 0 even for "(1)+(2". "1/0+(" reports
// the parenthesis rather than the division, because quotients are folded later, while the leading
// operator of "*1+(" is reported ahead of its parenthesis.
INSTANTIATE_TEST_SUITE_P(
    SyntaxAndParentheses, ConstructionError,
    testing::Values(ErrorCase{"*3", kSyntaxError, 0, 0}, ErrorCase{"/", kSyntaxError, 0, 0},
                    ErrorCase{"2**3", kSyntaxError, 2, 2}, ErrorCase{"(2**3)", kSyntaxError, 3, 3},
                    ErrorCase{"1+*2", kSyntaxError, 2, 2}, ErrorCase{"(*2)", kSyntaxError, 1, 1},
                    ErrorCase{"2^*3", kSyntaxError, 2, 2}, ErrorCase{"2e*3", kSyntaxError, 2, 2},
                    ErrorCase{"sin(*)", kSyntaxError, 4, 4},
                    ErrorCase{"sin(1)2", kSyntaxError, 5, 6}, ErrorCase{"*1+(", kSyntaxError, 0, 0},
                    ErrorCase{"(2", kUnbalancedParentheses, 0, 0},
                    ErrorCase{"2)", kUnbalancedParentheses, 1, 1},
                    ErrorCase{")2(", kUnbalancedParentheses, 0, 0},
                    ErrorCase{"(1+(2)", kUnbalancedParentheses, 0, 0},
                    ErrorCase{"(1)+(2", kUnbalancedParentheses, 0, 0},
                    ErrorCase{"sin(1))", kUnbalancedParentheses, 6, 6},
                    ErrorCase{"1+)", kUnbalancedParentheses, 2, 2},
                    ErrorCase{"1/0+(", kUnbalancedParentheses, 4, 4}));

// Whatever stands directly before "(" is read as a function name, a number included, so "2(3)" is
// an unknown function and not a product. The span runs up to the parenthesis: in "x+foo (1)" it is
// 2 to 5, with the space at 5.
INSTANTIATE_TEST_SUITE_P(FunctionNames, ConstructionError,
                         testing::Values(ErrorCase{"2(3)", kUnknownFunction, 0, 0},
                                         ErrorCase{"max(1)", kUnknownFunction, 0, 2},
                                         ErrorCase{"sinus(1)", kUnknownFunction, 0, 4},
                                         ErrorCase{"ln2(3)", kUnknownFunction, 0, 2},
                                         ErrorCase{"x+foo (1)", kUnknownFunction, 2, 5}));

// Constant parts are computed while the interpreter is built, so their arithmetic errors come
// from the constructor, in the order the parse meets them.
INSTANTIATE_TEST_SUITE_P(
    ConstantArithmetic, ConstructionError,
    testing::Values(
        ErrorCase{"1/0", kDivisionByZero, 0, 0}, ErrorCase{"7/0", kDivisionByZero, 0, 0},
        ErrorCase{"1/-0", kDivisionByZero, 0, 0}, ErrorCase{"5%0.5", kDivisionByZero, 0, 0},
        ErrorCase{"5%nan", kDivisionByZero, 0, 0}, ErrorCase{"sqrt(-1)", kSqrtOfNegative, 0, 0},
        ErrorCase{"ln(0)", kLnOfNonPositive, 0, 0}, ErrorCase{"log(-1)", kLogOfNonPositive, 0, 0},
        ErrorCase{"asin(2)", kArcSinOutOfRange, 0, 0},
        ErrorCase{"acos(-1.5)", kArcCosOutOfRange, 0, 0},
        ErrorCase{"x*sqrt(-1)", kSqrtOfNegative, 0, 0},
        ErrorCase{"sin(x)+1/0", kDivisionByZero, 0, 0},
        // The quotient is folded only after the operand that follows it is parsed.
        ErrorCase{"1/0*()", kEmptyExpression, 4, 5}, ErrorCase{"1/0+()", kEmptyExpression, 4, 5},
        ErrorCase{"1/0*2*()", kDivisionByZero, 0, 0}));

class EvaluationError : public testing::TestWithParam<ErrorCase> {};

TEST_P(EvaluationError, EvaluateThrowsForPartsThatDependOnVariables)
{
	const Outcome outcome = EvaluateText(GetParam().text);
	// Construction must succeed first; the same error thrown by the constructor would mean that a
	// part depending on a variable had been folded.
	ASSERT_EQ(outcome.stage, Outcome::kEvaluateError) << outcome.error;
	EXPECT_EQ(outcome.error.type, GetParam().type);
	// Evaluation errors carry no position, so 0 is compared directly and the position columns of
	// the rows are not read.
	EXPECT_EQ(outcome.error.start, 0);
	EXPECT_EQ(outcome.error.end, 0);
}

// Unset variables drive these rows into the error: x/x is 0/0, sqrt(x-1) is sqrt(-1), asin(x+2) is
// asin(2). "1/rand(0)" has no variable, yet it fails here and not in the constructor, because a
// random number is drawn at evaluation and is not folded.
INSTANTIATE_TEST_SUITE_P(DomainErrors, EvaluationError,
                         testing::Values(ErrorCase{"x/x", kDivisionByZero, 0, 0},
                                         ErrorCase{"x%x", kDivisionByZero, 0, 0},
                                         ErrorCase{"sqrt(x-1)", kSqrtOfNegative, 0, 0},
                                         ErrorCase{"ln(x)", kLnOfNonPositive, 0, 0},
                                         ErrorCase{"log(x)", kLogOfNonPositive, 0, 0},
                                         ErrorCase{"asin(x+2)", kArcSinOutOfRange, 0, 0},
                                         ErrorCase{"acos(x-2)", kArcCosOutOfRange, 0, 0},
                                         ErrorCase{"1/rand(0)", kDivisionByZero, 0, 0}));

// Evaluating a folded text does no arithmetic at all, which the floating-point flags show.
TEST(ConstantFolding, ConstantTextIsComputedWhileConstructing)
{
	ExpressionText text("1/3+sin(2)");
	FunctionInterpreter interpreter(text.Info());
	// Cleared after construction, since folding 1/3 and sin(2) rounds and raises FE_INEXACT
	// itself.
	std::feclearexcept(FE_ALL_EXCEPT);
	EXPECT_DOUBLE_EQ(interpreter.Evaluate(), 1.0 / 3 + std::sin(2.0));
	// Neither 1/3 nor sin(2) is exact in binary, so computing them during Evaluate() would have
	// raised this flag.
	EXPECT_FALSE(std::fetestexcept(FE_INEXACT));
}

TEST(ConstantFolding, PartsWithVariablesAreComputedAtEachEvaluation)
{
	ExpressionText text("x/3");
	FunctionInterpreter interpreter(text.Info());
	// With x left at 0 the quotient 0/3 would be exact and raise no flag; 1/3 has to round.
	ASSERT_TRUE(interpreter.SetVariableValue(1.0, 0));
	std::feclearexcept(FE_ALL_EXCEPT);
	EXPECT_DOUBLE_EQ(interpreter.Evaluate(), 1.0 / 3);
	EXPECT_TRUE(std::fetestexcept(FE_INEXACT));
}

TEST(ConstantFolding, FunctionOfVariableFollowsItsValue)
{
	ExpressionText text("sin(x)");
	FunctionInterpreter interpreter(text.Info());
	// This value alone would also pass if sin(x) had been folded with x = 0; the second
	// evaluation, after x changes, tells the two apart.
	EXPECT_DOUBLE_EQ(interpreter.Evaluate(), 0.0);
	interpreter.SetVariableValue(1.0, 0);
	EXPECT_DOUBLE_EQ(interpreter.Evaluate(), std::sin(1.0));
}

TEST(Variables, IndexesFollowFirstAppearance)
{
	ExpressionText text("b+a*b");
	FunctionInterpreter interpreter(text.Info());
	// The second "b" shares index 0 with the first, so three leaves make two variables.
	ASSERT_EQ(interpreter.GetNumberOfVariables(), 2);
	EXPECT_STREQ(interpreter.GetVariableName(0), "b");
	EXPECT_STREQ(interpreter.GetVariableName(1), "a");
	interpreter.SetVariableValue(2.0, 0);
	interpreter.SetVariableValue(5.0, 1);
	// The values differ so that swapped indexes show: 2 + 5 * 2 is 12, while b = 5 and a = 2 would
	// give 15.
	EXPECT_DOUBLE_EQ(interpreter.Evaluate(), 2 + 5 * 2);
}

TEST(Variables, IndexesOutOfRangeAreRefused)
{
	ExpressionText text("x*x+y");
	FunctionInterpreter interpreter(text.Info());
	ASSERT_EQ(interpreter.GetNumberOfVariables(), 2);
	EXPECT_EQ(interpreter.GetVariableName(2), nullptr);
	EXPECT_EQ(interpreter.GetVariableName(-1), nullptr);
	EXPECT_FALSE(interpreter.SetVariableValue(1.0, 7));
	EXPECT_FALSE(interpreter.SetVariableValue(1.0, -1));
	// Reading a bad index gives 0.0, the same as an unset variable, so a caller cannot detect the
	// mistake from the value; GetVariableName() and SetVariableValue() do report it.
	EXPECT_EQ(interpreter.GetVariableValue(7), 0.0);
	// A refused write that reached x or y after all would make the result 1 here.
	EXPECT_DOUBLE_EQ(interpreter.Evaluate(), 0.0);
}

TEST(Variables, ReevaluationUsesTheNewValue)
{
	ExpressionText text("x+1");
	FunctionInterpreter interpreter(text.Info());
	EXPECT_DOUBLE_EQ(interpreter.Evaluate(), 1.0);
	ASSERT_TRUE(interpreter.SetVariableValue(2.0, 0));
	EXPECT_DOUBLE_EQ(interpreter.GetVariableValue(0), 2.0);
	// A result kept from the first evaluation would still be 1.
	EXPECT_DOUBLE_EQ(interpreter.Evaluate(), 3.0);
}

TEST(Variables, InterpreterStaysUsableAfterAnEvaluationError)
{
	ExpressionText text("x/x");
	FunctionInterpreter interpreter(text.Info());
	// x is 0 here, so 0/0 throws. The same object must then give 4/4 = 1 without being rebuilt.
	EXPECT_THROW(interpreter.Evaluate(), ParseErrorMsg);
	interpreter.SetVariableValue(4.0, 0);
	EXPECT_DOUBLE_EQ(interpreter.Evaluate(), 1.0);
}

struct NamesCase {
	const char* text;
	// In order of first appearance, without repeats; empty for a text that has no variables.
	std::vector<std::string> names;
};

class VariableNames : public testing::TestWithParam<NamesCase> {};

TEST_P(VariableNames, NamesAreTheLeavesAsWritten)
{
	ExpressionText text(GetParam().text);
	FunctionInterpreter interpreter(text.Info());
	std::vector<std::string> names;
	for (int i = 0; i < interpreter.GetNumberOfVariables(); i++)
		names.emplace_back(interpreter.GetVariableName(i));
	EXPECT_EQ(names, GetParam().names);
}

// Unlike function names, variable names respect case, so "X" and "x" are two. In "x1e-5" a digit
// precedes the "e", which keeps the minus inside the name. "a+ab+a+b" checks that "ab" is not
// mistaken for "a" and that the second "a" adds nothing.
INSTANTIATE_TEST_SUITE_P(Leaves, VariableNames,
                         testing::Values(NamesCase{"X-x", {"X", "x"}},
                                         NamesCase{"x1e-5", {"x1e-5"}},
                                         NamesCase{"1.2.3", {"1.2.3"}}, NamesCase{"==5", {"=5"}},
                                         NamesCase{"sin(1,2)", {"1,2"}},
                                         NamesCase{"a+ab+a+b", {"a", "ab", "b"}},
                                         NamesCase{"42", {}}));

// Past a few names the interpreter looks names up by hash; the list must not change.
TEST(Variables, ManyNamesKeepTheirIndexes)
{
	// Builds "+v0+v1" and so on up to "+v39"; the first plus is a leading sign.
	std::string expression;
	for (int i = 0; i < 40; i++)
		expression += "+v" + std::to_string(i);
	// Repeats an early, the first and the last name. They must resolve to their existing indexes,
	// so the count below stays at 40.
	expression += "+v3+v0+v39";
	ExpressionText text(expression);
	FunctionInterpreter interpreter(text.Info());
	ASSERT_EQ(interpreter.GetNumberOfVariables(), 40);
	double expected = 0;
	for (int i = 0; i < 40; i++) {
		EXPECT_EQ(interpreter.GetVariableName(i), "v" + std::to_string(i));
		interpreter.SetVariableValue(i, i);
		expected += i;
	}
	// The values 0 to 39 add up to 780 and the repeats add 42, so 822 is expected; a repeat bound
	// to the wrong index would change the sum.
	EXPECT_DOUBLE_EQ(interpreter.Evaluate(), expected + 3 + 0 + 39);
}

struct RandomCase {
	const char* text;
	// Both bounds are inclusive in the test.
	double low;
	double high;
};

class RandomNumbers : public testing::TestWithParam<RandomCase> {};

TEST_P(RandomNumbers, EachEvaluationDrawsWithinRange)
{
	// Fixes the sequence of std::rand(), so that draws taken from it repeat from run to run.
	std::srand(7);
	ExpressionText text(GetParam().text);
	FunctionInterpreter interpreter(text.Info());
	std::set<double> seen;
	for (int i = 0; i < 200; i++) {
		const double value = interpreter.Evaluate();
		EXPECT_GE(value, GetParam().low);
		EXPECT_LE(value, GetParam().high);
		seen.insert(value);
	}
	// A draw folded at construction would leave a single value in the set. The limit is below 200
	// to leave room for chance repeats.
	EXPECT_GT(seen.size(), 150u);
}

// The argument is the far end of the range, the other end being 0, so "rand(-5)" lies in -5 to 0.
// Empty parentheses are allowed here, unlike in "sin()", and give 0 to 1. The last two rows show
// that arithmetic and functions around a draw are applied at each evaluation too.
INSTANTIATE_TEST_SUITE_P(Ranges, RandomNumbers,
                         testing::Values(RandomCase{"rand()", 0, 1}, RandomCase{"RAND( )", 0, 1},
                                         RandomCase{"rand(10)", 0, 10},
                                         RandomCase{"rand(-5)", -5, 0},
                                         RandomCase{"rand(2*5)+1", 1, 11},
                                         RandomCase{"sqrt(rand(4))", 0, 2}));

TEST(RandomNumbersWithVariables, RangeFollowsTheVariable)
{
	ExpressionText text("rand(x)");
	FunctionInterpreter interpreter(text.Info());
	interpreter.SetVariableValue(3.0, 0);
	for (int i = 0; i < 50; i++) {
		const double value = interpreter.Evaluate();
		EXPECT_GE(value, 0.0);
		EXPECT_LE(value, 3.0);
	}
}

// Under the sanitizers a leak on any of these paths fails the run.
class ConstructionCleanup : public testing::TestWithParam<const char*> {};

TEST_P(ConstructionCleanup, FailedConstructionReleasesEverything)
{
	// The rows fail for different reasons, such as an unclosed parenthesis, a root of -1 or an
	// unknown function, so just the stage is compared.
	EXPECT_EQ(EvaluateText(GetParam()).stage, Outcome::kConstructorError);
}

// The rows combine variables, products, signs and nested parentheses with a part that fails, often
// late in the text. The sum from a to t has twenty names, enough to bring in the name lookup by
// hash as well.
INSTANTIATE_TEST_SUITE_P(PartialTrees, ConstructionCleanup,
                         testing::Values("x+y+(", "a*b+sqrt(-1)", "sin(x)+1/0", "x+y*z-w 2",
                                         "rand(x)+rand(y)*(",
                                         "a+b+c+d+e+f+g+h+i+j+k+l+m+n+o+p+q+r+s+t+1/0",
                                         "neg(x)^-(y+)", "x*(y+(z*(w+1)))+2(",
                                         "-x--y---z+sinus(1)"));

} // namespace
