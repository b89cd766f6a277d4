// Shared helpers for the engine tests: build an interpreter over a text as the calculator does.
#ifndef NUMILO_TESTS_ENGINE_SUPPORT_H
#define NUMILO_TESTS_ENGINE_SUPPORT_H

#include "engine/Parser.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

// A private, NUL-terminated copy of a text and the span over all of it.
class ExpressionText {
public:
	explicit ExpressionText(const std::string& text) : fBuffer(text.begin(), text.end())
	{
		fBuffer.push_back('\0');
		fInfo = ParseInfo{fBuffer.data(), fBuffer.data(),
		                  fBuffer.data() + static_cast<ptrdiff_t>(text.size()) - 1, nullptr};
	}

	ParseInfo* Info() { return &fInfo; }

private:
	std::vector<char> fBuffer;
	ParseInfo fInfo;
};

// Where an evaluation ended: a value, or an error from the constructor or from Evaluate().
struct Outcome {
	enum Stage { kValue, kConstructorError, kEvaluateError } stage;
	double value = 0.0;
	ParseErrorMsg error = {kDivisionByZero, 0, 0};
};

inline Outcome EvaluateText(const std::string& text)
{
	ExpressionText expression(text);
	std::unique_ptr<FunctionInterpreter> interpreter;
	try {
		interpreter = std::make_unique<FunctionInterpreter>(expression.Info());
	} catch (const ParseErrorMsg& error) {
		return Outcome{Outcome::kConstructorError, 0.0, error};
	}
	try {
		return Outcome{Outcome::kValue, interpreter->Evaluate()};
	} catch (const ParseErrorMsg& error) {
		return Outcome{Outcome::kEvaluateError, 0.0, error};
	}
}

inline std::ostream& operator<<(std::ostream& out, const ParseErrorMsg& error)
{
	return out << "{type " << error.type << ", start " << error.start << ", end " << error.end
	           << "}";
}

#endif // NUMILO_TESTS_ENGINE_SUPPORT_H
