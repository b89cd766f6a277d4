// Results keep their decimal point when the desktop's language writes numbers with a comma.
#include "tests/view/ViewTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "view/FormatResult.h"
#include "tests/TemporaryDirectory.h"

namespace {

// The compiled locale's directory, removed when the process ends.
struct LocaleDirectory {
	std::filesystem::path path = MakeTemporaryDirectory("numilo-locale-test");
	~LocaleDirectory()
	{
		if (!path.empty())
			std::filesystem::remove_all(path);
	}
};

// Compiles a German locale into a private directory and selects it before the application
// (and with it Qt, which adopts the user's locale) is created; false where that cannot be done.
bool SelectCommaLocale()
{
	static const LocaleDirectory sLocale;
	const std::filesystem::path& directory = sLocale.path;
	if (directory.empty())
		return false;
	const std::string command =
	    "localedef -c -i de_DE -f UTF-8 '" + directory.string() + "/de_DE.UTF-8' >/dev/null 2>&1";
	if (std::system(command.c_str()) != 0 && !std::filesystem::exists(directory / "de_DE.UTF-8"))
		return false;
	setenv("LOCPATH", directory.c_str(), 1);
	setenv("LC_ALL", "de_DE.UTF-8", 1);
	return true;
}

const bool sCommaLocale = SelectCommaLocale();

using LocaleTest = CalcViewFixture;

TEST_F(LocaleTest, ResultsKeepTheirDecimalPoint)
{
	if (!sCommaLocale)
		GTEST_SKIP() << "no German locale could be compiled here";
	Press("1 . 5 * 3 =");
	EXPECT_EQ(Display(), " 4.5");
	EXPECT_EQ(FormatResult(2.0 / 3), " 0.666667");
	EXPECT_EQ(FormatResult(1e13), "1.000000e+13");
}

} // namespace
