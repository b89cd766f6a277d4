// The expression engine on texts no one types: pasted megabytes, deep nesting, long chains.
// Each must end in a value or a ParseErrorMsg, without a crash and without a leak.
#include "tests/engine/EngineTestSupport.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// The full size is reserved first, so texts of hundreds of thousands of characters are built
// without regrowing the string.
std::string Repeat(const std::string& piece, int count)
{
	std::string text;
	text.reserve(piece.size() * count);
	for (int i = 0; i < count; i++)
		text += piece;
	return text;
}

// Wraps the core in count levels of open, closing each with ")".
std::string Nest(const std::string& open, const std::string& core, int count)
{
	return Repeat(open, count) + core + Repeat(")", count);
}

// A failed ASSERT leaves just this helper, so the calling test goes on to its next text. Variables
// in the text are never set here and read as 0.
void ExpectValue(const std::string& text, double expected)
{
	const Outcome outcome = EvaluateText(text);
	ASSERT_EQ(outcome.stage, Outcome::kValue) << outcome.error;
	EXPECT_DOUBLE_EQ(outcome.value, expected);
}

// start and end are inclusive offsets from 0, held in a short, so the longest texts are given
// errors that lie near their beginning.
void ExpectConstructionError(const std::string& text, ParseErrorType type, short start, short end)
{
	const Outcome outcome = EvaluateText(text);
	ASSERT_EQ(outcome.stage, Outcome::kConstructorError) << "value " << outcome.value;
	EXPECT_EQ(outcome.error.type, type);
	EXPECT_EQ(outcome.error.start, start);
	EXPECT_EQ(outcome.error.end, end);
}

TEST(LongTexts, FlatChainsAreComputed)
{
	ExpectValue("1" + Repeat("+1", 99999), 100000);
	ExpectValue("1" + Repeat("*1", 99999), 1);
	ExpectValue("2" + Repeat("^1", 99999), 2);
	// Each "-1+2" adds 1 and each "2*3+" adds 6, which gives 50000 and 300000.
	ExpectValue("0" + Repeat("-1+2", 50000), 50000);
	ExpectValue(Repeat("2*3+", 50000) + "0", 300000);
}

TEST(LongTexts, EnclosingParenthesesAreRemovedWithoutLimit)
{
	// Both counts lie above the nesting bound, so plain enclosing parentheses must not count as
	// levels. In the last text a blank follows each "(", so blanks and parentheses have to be
	// stripped in turn.
	ExpectValue(Nest("(", "1", 100000), 1);
	ExpectValue(Nest("(", "1+1", 50000) + "*2", 4);
	ExpectValue(Nest("( ", "2", 50000), 2);
}

TEST(LongTexts, UnpairedParenthesesAreReportedAtTheFirstOne)
{
	ExpectConstructionError(Repeat("(", 100000), kUnbalancedParentheses, 0, 0);
	ExpectConstructionError(Repeat(")", 100000), kUnbalancedParentheses, 0, 0);
	ExpectConstructionError("1+" + Repeat("(", 10000), kUnbalancedParentheses, 2, 2);
}

TEST(LongTexts, LongLeavesAndBlanks)
{
	// The nines overflow a double to infinity. The run of minus signs does not cancel out, though
	// 100000 is even: the last sign decides. The run of "a" is one unset variable.
	ExpectValue(Repeat("9", 100000), INFINITY);
	ExpectValue(Repeat(" ", 100000) + "1" + Repeat("\t", 100000), 1);
	ExpectValue(Repeat("-", 100000) + "3", -3);
	ExpectValue(Repeat("a", 100000), 0);
	ExpectConstructionError("1" + Repeat(" ", 1000) + "2", kMissingOperator, 1, 1000);
}

TEST(NestingBound, DeepestNestingUnderTheBoundIsEvaluated)
{
	const int levels = kMaxNestingDepth - 1;
	// Each level negates once, so an odd number of levels leaves -1.
	ExpectValue(Nest("-(", "1", levels), levels % 2 == 0 ? 1 : -1);
	ExpectValue(Nest("sin(", "0", levels), 0);
	ExpectValue(Nest("1+(", "1", levels), levels + 1);

	// With x in every level nothing folds, so the tree itself is this deep. Setting x to 1 makes
	// the result count the levels, plus one for the core.
	const std::string kept = Nest("x+(", "x", levels);
	ExpressionText text(kept);
	FunctionInterpreter interpreter(text.Info());
	interpreter.SetVariableValue(1.0, 0);
	EXPECT_DOUBLE_EQ(interpreter.Evaluate(), levels + 1);
}

TEST(NestingBound, DeeperNestingRaisesOutOfMemory)
{
	const int levels = kMaxNestingDepth;
	ExpectConstructionError(Nest("-(", "1", levels), kOutOfMemory, 0, 0);
	ExpectConstructionError(Nest("sin(", "0", levels), kOutOfMemory, 0, 0);
	ExpectConstructionError(Nest("x+(", "x", levels), kOutOfMemory, 0, 0);
	ExpectConstructionError(Nest("sqrt(", "x", 100000), kOutOfMemory, 0, 0);
	ExpectConstructionError(Nest("-(1+", "1", 50000), kOutOfMemory, 0, 0);
}

// Links of a chain that stay in the tree nest like operands; links that fold cost nothing.
TEST(NestingBound, KeptChainLinksCountAsLevels)
{
	// The chain holds kMaxNestingDepth operands of value 1, one for the leading x and one per
	// link. A single further link is refused.
	const std::string longest = "x" + Repeat("+x", kMaxNestingDepth - 1);
	ExpressionText text(longest);
	FunctionInterpreter interpreter(text.Info());
	interpreter.SetVariableValue(1.0, 0);
	EXPECT_DOUBLE_EQ(interpreter.Evaluate(), kMaxNestingDepth);

	ExpectConstructionError("x" + Repeat("+x", kMaxNestingDepth), kOutOfMemory, 0, 0);
	ExpectConstructionError("x" + Repeat("+x", 100000), kOutOfMemory, 0, 0);
	// The leading ones fold into a single constant as the chain grows, so just the last link, to
	// the unset x, stays in the tree.
	ExpectValue(Repeat("1+", kMaxNestingDepth * 10) + "x", 10 * kMaxNestingDepth);
}

// The tallest tree the bound lets through: a deepest operand at the bottom of a longest chain.
TEST(NestingBound, TallestKeptTreeEvaluatesAndIsReleased)
{
	// The nest is one level shallower than the deepest allowed alone, because here it is itself an
	// operand of the outer chain. It contributes levels + 1 and the chain kMaxNestingDepth - 1.
	const int levels = kMaxNestingDepth - 2;
	const std::string text =
	    "(" + Nest("x+(", "x", levels) + ")" + Repeat("+x", kMaxNestingDepth - 1);
	ExpressionText expression(text);
	FunctionInterpreter interpreter(expression.Info());
	interpreter.SetVariableValue(1.0, 0);
	EXPECT_DOUBLE_EQ(interpreter.Evaluate(), levels + 1 + kMaxNestingDepth - 1);
}

TEST(NestingBound, ErrorsBeforeTheBoundAreReportedFirst)
{
	ExpectConstructionError("*" + Nest("-(", "1", 100000), kSyntaxError, 0, 0);
	// The openings fill offsets 0 to 9999, the 1 stands at 10000 and its closings end at 15000, so
	// the surplus ")" is at 15001, which still fits in a short.
	ExpectConstructionError(Nest("-(", "1", 5000) + ")", kUnbalancedParentheses, 15001, 15001);
}

} // namespace
