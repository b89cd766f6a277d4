// The add-on registry: which signatures are looked up at all, the order of the data
// directories, how a registration names its library, and loading failures told in one line.
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/shelf/AddOnRegistry.h"
#include "tests/shelf/ShelfTestSupport.h"

namespace {

using AddOnRegistryTest = ShelfFixture;

// Follows a signature on its way to a library: is_valid_signature decides whether it may be looked
// up, find_add_on takes the first registration that names a library, and load_add_on turns a
// failure into a status and a message. Registrations are planted with Register, in the user's data
// directory or, when its last argument is false, in one that is searched later. The directories
// come from environment variables, which the fixture's home directory backs.
TEST_F(AddOnRegistryTest, OnlyTypeSlashSubtypeOfSafeCharactersIsValid)
{
	const std::string longest(127, 'a');
	// The pairs mark the limits. A subtype of 127 characters passes and one of 128 does not, and a
	// dot or hyphen is accepted inside a subtype ("x+y_z.1-2") but not at its start (".hidden",
	// "-x").
	const struct {
		std::string signature;
		bool valid;
	} cases[] = {
	    {kCalcSignature, true},
	    {"Application/X-VND.Zentrel-Numilo", true},
	    {"a/b", true},
	    {"application/x+y_z.1-2", true},
	    {"application/" + longest, true},
	    {"application/" + longest + "a", false},
	    {"", false},
	    {"application", false},
	    {"application/", false},
	    {"/x", false},
	    {"../x", false},
	    {"application/../x", false},
	    {"application/x/y", false},
	    {"application/.hidden", false},
	    {"application/-x", false},
	    {"application/x y", false},
	    {"application/x\n", false},
	    {"application/x\\y", false},
	    {"application/~x", false},
	};
	for (const auto& c : cases)
		EXPECT_EQ(is_valid_signature(c.signature.c_str()), c.valid) << '"' << c.signature << '"';
	// Tested apart from the table because a std::string can't be made from a null pointer.
	EXPECT_FALSE(is_valid_signature(nullptr));
}

TEST_F(AddOnRegistryTest, UsersDirectoryComesFirstThenTheSystemsThenTheProgramsShare)
{
	// Four entries, of which two remain: the user's directory, /one, /two and the program's share
	// make the four expected below.
	setenv("XDG_DATA_DIRS", "/one:relative/dir::/two", 1);
	std::vector<std::string> directories = add_on_data_directories();
	ASSERT_EQ(directories.size(), 4u);
	EXPECT_EQ(directories[0], Home() + "/data");
	EXPECT_EQ(directories[1], "/one");
	EXPECT_EQ(directories[2], "/two") << "relative and empty entries are skipped";
	// The start depends on where the test program lies, so only the last nine characters,
	// "/../share", are compared.
	EXPECT_EQ(directories[3].substr(directories[3].size() - 9), "/../share");

	// A relative data home counts as unset and gives way to .local/share in the home directory,
	// and without the list of system directories the two usual ones take its place.
	setenv("XDG_DATA_HOME", "not/absolute", 1);
	unsetenv("XDG_DATA_DIRS");
	directories = add_on_data_directories();
	ASSERT_EQ(directories.size(), 4u);
	EXPECT_EQ(directories[0], Home() + "/.local/share");
	EXPECT_EQ(directories[1], "/usr/local/share");
	EXPECT_EQ(directories[2], "/usr/share");
}

TEST_F(AddOnRegistryTest, RegistrationNamesItsLibraryOnItsFirstMeaningfulLine)
{
	// Comments and blank lines are skipped, blanks and a carriage return around the name are
	// trimmed, and later lines are ignored. A relative name is joined to the registration's own
	// directory with its ".." kept.
	const struct {
		const char* content;
		std::string expected;
	} cases[] = {
	    {"/opt/lib/libview.so\n", "/opt/lib/libview.so"},
	    {"# the calculator's view\n\n   \t/opt/lib/libview.so  \r\n/ignored.so\n",
	     "/opt/lib/libview.so"},
	    {"../../lib/libview.so", Home() + "/data/numilo/add-ons/application/../../lib/libview.so"},
	};
	for (const auto& c : cases) {
		// Each round overwrites the registration before it. The libraries need not exist, since
		// find_add_on reads the registration without loading anything.
		Register(kCalcSignature, c.content);
		std::string path;
		EXPECT_EQ(find_add_on(kCalcSignature, &path), B_OK) << c.content;
		EXPECT_EQ(path, c.expected) << c.content;
	}
}

TEST_F(AddOnRegistryTest, UsersRegistrationWinsAndAnEmptyOneIsPassedOver)
{
	Register(kCalcSignature, "/system/libview.so\n", false);
	std::string path;
	ASSERT_EQ(find_add_on(kCalcSignature, &path), B_OK);
	EXPECT_EQ(path, "/system/libview.so");

	Register(kCalcSignature, "/user/libview.so\n");
	ASSERT_EQ(find_add_on("APPLICATION/X-VND.ZENTREL-NUMILO", &path), B_OK)
	    << "signatures are compared without regard to case";
	EXPECT_EQ(path, "/user/libview.so");

	// The user's file still exists but names nothing, so the search goes on to the next directory
	// instead of failing.
	Register(kCalcSignature, "# nothing registered here\n\n");
	ASSERT_EQ(find_add_on(kCalcSignature, &path), B_OK);
	EXPECT_EQ(path, "/system/libview.so");
}

TEST_F(AddOnRegistryTest, UnregisteredSignatureIsNotFound)
{
	// With a working registration in place, the failure is due to the signature and not to an
	// empty directory.
	RegisterCalculator();
	std::string path = "unchanged";
	EXPECT_EQ(find_add_on("application/x-vnd.nobody", &path), B_ENTRY_NOT_FOUND);
	EXPECT_EQ(path, "unchanged");
	std::string error;
	EXPECT_EQ(load_add_on("application/x-vnd.nobody", &error), B_ENTRY_NOT_FOUND);
	EXPECT_EQ(error, "no add-on is registered for its signature");
}

// Each of these would reach the registration planted at <data>/numilo/x if it were joined to
// the add-on directory as it is.
TEST_F(AddOnRegistryTest, InvalidSignatureIsNeverLookedUp)
{
	Register("../x", std::string(NUMILO_VIEW_LIBRARY) + "\n");
	Register("../x", std::string(NUMILO_VIEW_LIBRARY) + "\n", false);
	for (const char* signature : {"../x", "application/../../x", "./../x", "a/../../x"}) {
		std::string path = "unchanged";
		// B_BAD_VALUE and not B_ENTRY_NOT_FOUND: the signature is refused before any directory is
		// searched, and the caller's path stays untouched.
		EXPECT_EQ(find_add_on(signature, &path), B_BAD_VALUE) << signature;
		EXPECT_EQ(path, "unchanged") << signature;
		std::string error;
		EXPECT_EQ(load_add_on(signature, &error), B_BAD_VALUE) << signature;
		EXPECT_EQ(error, "the add-on signature is not valid") << signature;
	}
}

TEST_F(AddOnRegistryTest, LibraryThatCannotBeLoadedIsAnErrorOfOneLine)
{
	const std::string notALibrary = Home() + "/data/not-a-library.so";
	WriteFile(notALibrary, "plain text\n");
	const struct {
		const char* signature;
		std::string library;
	} cases[] = {
	    {"application/x-vnd.missing", Home() + "/data/missing.so"},
	    {"application/x-vnd.text", notALibrary},
	};
	for (const auto& c : cases) {
		Register(c.signature, c.library + "\n");
		std::string error;
		EXPECT_EQ(load_add_on(c.signature, &error), B_ERROR) << c.library;
		// Searching backwards from position 0 can match only at the start, so this tests for the
		// prefix.
		EXPECT_EQ(error.rfind("its add-on could not be loaded: ", 0), 0u) << error;
		EXPECT_NE(error.find(c.library), std::string::npos) << error;
		// The shelf puts this text into its one line about a refused replicant, which a line break
		// would split.
		EXPECT_EQ(error.find('\n'), std::string::npos) << error;
	}
}

} // namespace
