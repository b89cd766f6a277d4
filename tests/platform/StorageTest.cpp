// Files on a real file system in a temporary directory: the settings directory lookup, paths,
// entries, directories, files, the settings message written and read back, the safe
// replacement that keeps the old content when the new one cannot be written, never replaces
// what the user keeps there, and clears away what killed writers left, the copies of files
// that cannot be used, and the guard against starts that die while loading.
#include "platform/app/BMessage.h"
#include "platform/storage/BAtomicFile.h"
#include "platform/storage/BDirectory.h"
#include "platform/storage/BEntry.h"
#include "platform/storage/BFile.h"
#include "platform/storage/BPath.h"
#include "platform/storage/FindDirectory.h"
#include "platform/storage/LoadGuard.h"
#include "platform/storage/SetAside.h"
#include "tests/platform/HostileFiles.h"
#include "tests/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Restores an environment variable on destruction.
class ScopedEnv {
public:
	// A null value removes the variable for the lifetime of the object, which is not the same as
	// setting it to an empty string.
	ScopedEnv(const char* name, const char* value) : fName(name)
	{
		// The old value is copied into a string before the variable changes, because the pointer
		// from getenv may no longer be valid after setenv or unsetenv.
		if (const char* old = getenv(name))
			fOld = old;
		if (value != nullptr)
			setenv(name, value, 1);
		else
			unsetenv(name);
	}
	// An empty fOld means the variable did not exist before, so it is removed again rather than
	// left behind as an empty string.
	~ScopedEnv()
	{
		if (fOld)
			setenv(fName, fOld->c_str(), 1);
		else
			unsetenv(fName);
	}

private:
	// Only the pointer is kept, so the name must outlive the object; the tests pass string
	// literals.
	const char* fName;
	std::optional<std::string> fOld;
};

// Gives each test a directory of its own, created before the test body and deleted with all its
// content afterwards. The helpers take names relative to that directory.
class StorageTest : public testing::Test {
protected:
	void SetUp() override
	{
		fRoot = MakeTemporaryDirectory("numilo-storage");
		// A fatal failure here makes googletest skip the test body, so no test works with paths
		// built on an empty root.
		ASSERT_FALSE(fRoot.empty());
	}
	void TearDown() override { fs::remove_all(fRoot); }

	std::string Path(const std::string& relative) const { return fRoot + "/" + relative; }
	void WriteText(const std::string& relative, const std::string& text) const
	{
		// The stream is a temporary: it is flushed and closed at the end of the statement, so the
		// text is in the file when the method returns. Existing content is replaced.
		std::ofstream(Path(relative), std::ios::binary) << text;
	}
	std::string ReadText(const std::string& relative) const
	{
		// A file that cannot be opened reads as an empty string, so a test that must tell a
		// missing file from an empty one needs fs::exists or Listing as well.
		std::ifstream in(Path(relative), std::ios::binary);
		return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
	}
	// Names in the directory, to show that no temporary file was left behind.
	std::vector<std::string> Listing() const
	{
		std::vector<std::string> names;
		for (const auto& entry : fs::directory_iterator(fRoot))
			names.push_back(entry.path().filename().string());
		// A directory iterator gives no particular order. Sorted by byte value, names with a
		// leading dot come before those with a letter, and the expected lists are written in that
		// order.
		std::sort(names.begin(), names.end());
		return names;
	}

	std::string fRoot;
};

using FindDirectoryTest = StorageTest;

TEST_F(FindDirectoryTest, SettingsDirectoryIsXdgConfigHome)
{
	ScopedEnv config("XDG_CONFIG_HOME", fRoot.c_str());
	BPath path;
	ASSERT_EQ(find_directory(B_USER_SETTINGS_DIRECTORY, &path), B_OK);
	EXPECT_STREQ(path.Path(), fRoot.c_str());
}

TEST_F(FindDirectoryTest, WithoutAnAbsoluteXdgConfigHomeItIsDotConfigInHome)
{
	// HOME is set for the whole test, while the loop tries XDG_CONFIG_HOME unset, empty and
	// relative; each of these must fall back to .config below HOME.
	ScopedEnv home("HOME", fRoot.c_str());
	// The cast gives all three list elements the type const char*; a bare nullptr has a type of
	// its own and the list's type could not be deduced.
	for (const char* value : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
		ScopedEnv config("XDG_CONFIG_HOME", value);
		BPath path;
		ASSERT_EQ(find_directory(B_USER_SETTINGS_DIRECTORY, &path), B_OK);
		EXPECT_EQ(std::string(path.Path()), Path(".config"));
	}
}

TEST_F(FindDirectoryTest, CreatesTheDirectoryOnlyWhenAsked)
{
	ScopedEnv config("XDG_CONFIG_HOME", Path("a/b").c_str());
	BPath path;
	// The lookup succeeds and gives the path even though the directory does not exist; only the
	// call with true makes it, including the missing parent "a".
	ASSERT_EQ(find_directory(B_USER_SETTINGS_DIRECTORY, &path, false), B_OK);
	EXPECT_FALSE(fs::exists(Path("a/b")));
	ASSERT_EQ(find_directory(B_USER_SETTINGS_DIRECTORY, &path, true), B_OK);
	ASSERT_TRUE(fs::is_directory(Path("a/b")));
	struct stat info;
	ASSERT_EQ(stat(Path("a/b").c_str(), &info), 0);
	// The new directory is open to its owner alone: the mask 0777 cuts the file type off st_mode
	// and leaves the permission bits.
	EXPECT_EQ(info.st_mode & 0777, 0700u);
	EXPECT_EQ(find_directory(B_USER_SETTINGS_DIRECTORY, nullptr), B_BAD_VALUE);
}

// This test program lies in <build>/tests/platform: its installation's data is <build>/tests/share.
TEST(FindDirectoryDataTest, SystemDataIsShareBesideTheProgramsDirectory)
{
	// On Linux this link names the running executable. One parent_path drops the program's name
	// and the second its directory, so <build>/tests/platform/program leads to <build>/tests.
	const fs::path program = fs::read_symlink("/proc/self/exe");
	BPath path;
	ASSERT_EQ(find_directory(B_SYSTEM_DATA_DIRECTORY, &path), B_OK);
	EXPECT_EQ(fs::path(path.Path()), program.parent_path().parent_path() / "share");
	EXPECT_EQ(find_directory(B_SYSTEM_DATA_DIRECTORY, nullptr), B_BAD_VALUE);
}

TEST(PathTest, NormalisesAndSplitsPaths)
{
	// The doubled slash shrinks to one, "." vanishes and "b/.." cancels out, which leaves /tmp/a/c
	// before the leaf is added.
	BPath path("/tmp//a/./b/../c/", "leaf");
	ASSERT_EQ(path.InitCheck(), B_OK);
	EXPECT_STREQ(path.Path(), "/tmp/a/c/leaf");
	EXPECT_STREQ(path.Leaf(), "leaf");
	BPath parent;
	ASSERT_EQ(path.GetParent(&parent), B_OK);
	EXPECT_STREQ(parent.Path(), "/tmp/a/c");
	ASSERT_EQ(parent.Append("x/y"), B_OK);
	EXPECT_STREQ(parent.Path(), "/tmp/a/c/x/y");
	// Only relative text can be appended; an absolute path is refused rather than taking the place
	// of the old one.
	EXPECT_EQ(parent.Append("/abs"), B_BAD_VALUE);
	// The root is the end of the way up: its leaf is an empty string, not null, and asking for its
	// parent is an error.
	BPath root("/");
	EXPECT_STREQ(root.Leaf(), "");
	EXPECT_EQ(root.GetParent(&parent), B_ENTRY_NOT_FOUND);
	// A path that was never set reports B_NO_INIT and gives a null text, while one set from
	// unusable text reports B_BAD_VALUE.
	EXPECT_EQ(BPath().InitCheck(), B_NO_INIT);
	EXPECT_EQ(BPath().Path(), nullptr);
	EXPECT_EQ(BPath("").InitCheck(), B_BAD_VALUE);
	EXPECT_EQ(BPath("/a", "/b").InitCheck(), B_BAD_VALUE);
	// The argument points into the object's own text, so SetTo must not discard the old text
	// before it has read the new one.
	path.SetTo(path.Path());
	EXPECT_STREQ(path.Path(), "/tmp/a/c/leaf");
}

// The path text is the standard library's lexical normal form of the absolute path, without a
// trailing slash.
TEST_F(StorageTest, PathsAreTheLexicalNormalFormOfTheAbsolutePath)
{
	// The working directory belongs to the whole process, so it is remembered here and put back at
	// the end for the tests that follow.
	const std::string old = fs::current_path();
	ASSERT_EQ(chdir(fRoot.c_str()), 0);
	// The cases climb above the root, end in slashes or dots, and use names such as ".a", "..b"
	// and "..." that begin with dots but are ordinary names.
	const char* const cases[] = {
		"/", "//", "/.", "/..", "/../..", "/a/..", "/a/../..", "/a/b/../../c", "/a/./b/.",
		"/a//b///c//", "/a/b/..", "/.a/..b/...", "/a/b/../..", "/a/ b /c",
		"a", "./a", "../a", "../../../../../../../../a", "a/..", ".", "..", "a/b/../../..",
		"a//./b/", "key.AIFF",
	};
	for (const char* text : cases) {
		SCOPED_TRACE(text);
		std::string expected = fs::absolute(text).lexically_normal().string();
		// lexically_normal keeps a slash at the end, so "/a/b/.." becomes "/a/" and is cut to "/a"
		// here. The size check keeps the root "/" from being cut to nothing.
		while (expected.size() > 1 && expected.back() == '/')
			expected.pop_back();
		BPath path(text);
		ASSERT_EQ(path.InitCheck(), B_OK);
		EXPECT_EQ(path.Path(), expected);
	}
	ASSERT_EQ(chdir(old.c_str()), 0);
}

TEST_F(StorageTest, RelativePathsFailWhereTheWorkingDirectoryIsGone)
{
	const std::string old = fs::current_path();
	// Linux lets a process stay in a directory that has been removed, but can then no longer name
	// it, so a relative path has nothing to be completed with.
	ASSERT_EQ(mkdir(Path("gone").c_str(), 0700), 0);
	ASSERT_EQ(chdir(Path("gone").c_str()), 0);
	ASSERT_EQ(rmdir(Path("gone").c_str()), 0);
	EXPECT_EQ(BPath("key.AIFF").InitCheck(), B_BAD_VALUE);
	EXPECT_EQ(BEntry("key.AIFF").InitCheck(), B_BAD_VALUE);
	// An absolute path does not need the working directory and still works here.
	EXPECT_STREQ(BPath("/a/../b").Path(), "/b");
	ASSERT_EQ(chdir(old.c_str()), 0);
}

TEST_F(StorageTest, RelativePathsAreTakenAgainstTheWorkingDirectory)
{
	std::string old = fs::current_path();
	ASSERT_EQ(chdir(fRoot.c_str()), 0);
	WriteText("key.AIFF", "sound");
	BEntry entry("key.AIFF");
	entry_ref ref;
	ASSERT_EQ(entry.GetRef(&ref), B_OK);
	// Leaving the directory before the ref is used shows that it holds a complete path: "key.AIFF"
	// alone would no longer lead to the file.
	ASSERT_EQ(chdir(old.c_str()), 0);
	// The expected path is canonical because the system reports the working directory with its
	// links resolved, and the temporary directory may have been reached through a link.
	EXPECT_EQ(std::string(ref.Path()), fs::canonical(Path("key.AIFF")).string());
	EXPECT_STREQ(ref.Name(), "key.AIFF");
	BFile file(&ref, B_READ_ONLY);
	EXPECT_EQ(file.InitCheck(), B_OK);
	BPath path(&ref);
	EXPECT_STREQ(path.Path(), ref.Path());
}

TEST_F(StorageTest, FindEntryReportsAMissingEntryAsEntryNotFound)
{
	BDirectory directory(fRoot.c_str());
	ASSERT_EQ(directory.InitCheck(), B_OK);
	BEntry entry;
	status_t status = directory.FindEntry("Numilo_settings", &entry);
	EXPECT_EQ(status, B_ENTRY_NOT_FOUND);
	// The numeric value is fixed as well as the name. Its top bit is set, so as a signed 32-bit
	// status it is negative, which is what the checks for a result below 0 elsewhere rely on.
	EXPECT_EQ(static_cast<uint32>(status), 0x80006003u);
	// A failed search leaves the entry unset, so its InitCheck cannot be mistaken for a hit.
	EXPECT_EQ(entry.InitCheck(), B_NO_INIT);

	WriteText("Numilo_settings", "x");
	ASSERT_EQ(directory.FindEntry("Numilo_settings", &entry), B_OK);
	EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(entry.Path())));
	EXPECT_EQ(std::string(entry.Path()), Path("Numilo_settings"));
	EXPECT_TRUE(directory.Contains("Numilo_settings"));
}

TEST_F(StorageTest, FindEntryDoesNotFollowALinkUnlessAsked)
{
	// The link's target does not exist. The entry found without following is the link itself;
	// following it has to report that nothing is there.
	ASSERT_EQ(symlink(Path("nowhere").c_str(), Path("dangling").c_str()), 0);
	BDirectory directory(fRoot.c_str());
	BEntry entry;
	ASSERT_EQ(directory.FindEntry("dangling", &entry), B_OK);
	EXPECT_TRUE(fs::is_symlink(fs::symlink_status(entry.Path())));
	EXPECT_EQ(directory.FindEntry("dangling", &entry, true), B_ENTRY_NOT_FOUND);

	WriteText("target", "t");
	ASSERT_EQ(symlink(Path("target").c_str(), Path("link").c_str()), 0);
	ASSERT_EQ(directory.FindEntry("link", &entry, true), B_OK);
	EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(entry.Path())));
	// Once the link is followed, the entry carries the target's path and not the link's.
	EXPECT_EQ(std::string(entry.Path()), fs::canonical(Path("target")).string());
}

TEST_F(StorageTest, DirectoryOnAMissingPathOrAFileFails)
{
	WriteText("file", "x");
	EXPECT_EQ(BDirectory(Path("missing").c_str()).InitCheck(), B_ENTRY_NOT_FOUND);
	EXPECT_EQ(BDirectory(Path("file").c_str()).InitCheck(), B_NOT_A_DIRECTORY);
	EXPECT_EQ(BDirectory().InitCheck(), B_NO_INIT);
	// A directory object that failed to initialise must refuse further work instead of looking up
	// or creating "x" somewhere else. Only the sign of the status is checked here, not which error
	// it is.
	BDirectory missing(Path("missing").c_str());
	BFile file;
	EXPECT_LT(missing.CreateFile("x", &file), 0);
	BEntry entry;
	EXPECT_LT(missing.FindEntry("x", &entry), 0);
}

TEST_F(StorageTest, CreateFileOpensAnExistingFileEmptiedForReadingAndWriting)
{
	BDirectory directory(fRoot.c_str());
	BFile file;
	ASSERT_EQ(directory.CreateFile("settings", &file), B_OK);
	EXPECT_TRUE(file.IsReadable());
	EXPECT_TRUE(file.IsWritable());
	ASSERT_EQ(file.Write("long old content", 16), 16);
	file.Unset();

	ASSERT_EQ(directory.CreateFile("settings", &file), B_OK);
	// The size is checked before the next write, so it is CreateFile itself that empties the file.
	// Without that, writing "new" over the old text would leave "newg old content".
	EXPECT_EQ(fs::file_size(Path("settings")), 0u);
	ASSERT_EQ(file.Write("new", 3), 3);
	file.Unset();
	EXPECT_EQ(ReadText("settings"), "new");

	// With the last argument true an existing file is an error, and the refusal must come before
	// the file is emptied.
	EXPECT_EQ(directory.CreateFile("settings", &file, true), B_FILE_EXISTS);
	EXPECT_EQ(ReadText("settings"), "new");
}

TEST_F(StorageTest, OpenModesAllowOnlyTheirAccess)
{
	WriteText("data", "0123456789");
	BFile reader(Path("data").c_str(), B_READ_ONLY);
	ASSERT_EQ(reader.InitCheck(), B_OK);
	EXPECT_EQ(reader.Write("x", 1), B_NOT_ALLOWED);
	char buffer[4] = {};
	EXPECT_EQ(reader.Read(buffer, 4), 4);
	EXPECT_EQ(std::string(buffer, 4), "0123");
	// The ten bytes come out in reads of 4, 4 and 2; a short count is not an error, and at the end
	// of the file Read returns 0.
	EXPECT_EQ(reader.Read(buffer, 4), 4);
	EXPECT_EQ(reader.Read(buffer, 4), 2);
	EXPECT_EQ(std::string(buffer, 2), "89");
	EXPECT_EQ(reader.Read(buffer, 4), 0);

	BFile writer(Path("data").c_str(), B_WRITE_ONLY | B_OPEN_AT_END);
	ASSERT_EQ(writer.InitCheck(), B_OK);
	EXPECT_EQ(writer.Read(buffer, 1), B_NOT_ALLOWED);
	EXPECT_EQ(writer.Write("ab", 2), 2);
	// The append made the file twelve bytes long, "0123456789ab"; SetSize cuts it to the first
	// four.
	EXPECT_EQ(writer.SetSize(4), B_OK);
	EXPECT_EQ(ReadText("data"), "0123");

	EXPECT_EQ(BFile(Path("missing").c_str(), B_READ_ONLY).InitCheck(), B_ENTRY_NOT_FOUND);
	EXPECT_EQ(BFile(fRoot.c_str(), B_READ_ONLY).InitCheck(), B_IS_A_DIRECTORY);
	// The first open creates the file and so succeeds; the same open repeated finds it there and
	// must fail.
	BFile created(Path("new").c_str(), B_WRITE_ONLY | B_CREATE_FILE | B_FAIL_IF_EXISTS);
	EXPECT_EQ(created.InitCheck(), B_OK);
	EXPECT_EQ(
	    BFile(Path("new").c_str(), B_WRITE_ONLY | B_CREATE_FILE | B_FAIL_IF_EXISTS).InitCheck(),
	    B_FILE_EXISTS);
	BFile closed;
	EXPECT_EQ(closed.Read(buffer, 1), B_NO_INIT);
}

// Builds a nested message of the shape the settings have: the view lies in the window's "_views"
// and the window in "window". Tests build it anew for each comparison, so two messages built the
// same way must flatten to the same bytes.
BMessage SettingsMessage()
{
	BMessage view;
	view.AddString("class", "CalcView");
	view.AddString("displayText", "3+12");
	view.AddString("calcDesc", "7 8 9 ( ) 4 5 6 * / 1 2 3 + - 0 . BS = C");
	BMessage window;
	window.AddString("class", "CalcWindow");
	window.AddRect("_frame", BRect(402, 314, 622, 454));
	window.AddMessage("_views", &view);
	BMessage settings;
	settings.AddMessage("window", &window);
	settings.AddInt32("vers", 200);
	return settings;
}

// Sizes the buffer from FlattenedSize before flattening into it, so whole messages, nested ones
// included, can be compared as plain strings.
std::string Flat(const BMessage& message)
{
	std::string flat(static_cast<size_t>(message.FlattenedSize()), '\0');
	message.Flatten(flat.data(), static_cast<ssize_t>(flat.size()));
	return flat;
}

// The way the application stores and loads its settings.
TEST_F(StorageTest, SettingsMessageWrittenToTheSettingsDirectoryReadsBack)
{
	ScopedEnv config("XDG_CONFIG_HOME", fRoot.c_str());
	BPath path;
	ASSERT_EQ(find_directory(B_USER_SETTINGS_DIRECTORY, &path), B_OK);
	BDirectory directory(path.Path());
	{
		// The inner block closes the file before it is opened again for reading.
		BFile file;
		ASSERT_EQ(directory.CreateFile("Numilo_settings", &file), B_OK);
		ASSERT_EQ(SettingsMessage().Flatten(&file), B_OK);
	}
	BEntry entry;
	ASSERT_EQ(directory.FindEntry("Numilo_settings", &entry), B_OK);
	BFile file(&entry, B_READ_ONLY);
	BMessage settings;
	ASSERT_EQ(settings.Unflatten(&file), B_OK);
	EXPECT_EQ(Flat(settings), Flat(SettingsMessage()));
	int32 version = 0;
	EXPECT_EQ(settings.FindInt32("vers", &version), B_OK);
	EXPECT_EQ(version, 200);
}

TEST_F(StorageTest, EmptyTruncatedOrUnreadableFilesDoNotUnflatten)
{
	std::string flat = Flat(SettingsMessage());
	WriteText("empty", "");
	WriteText("truncated", flat.substr(0, flat.size() / 2));
	// A complete message with bytes after it, as when a shorter message is written over a longer
	// file that was not emptied. It must be refused too, although its beginning is valid.
	WriteText("longer", flat + "old tail");
	for (const char* name : {"empty", "truncated", "longer", "missing"}) {
		BFile file(Path(name).c_str(), B_READ_ONLY);
		BMessage settings;
		// For "missing" the file is not even open, and Unflatten has to report that as an error.
		// In all four cases the message must stay empty, with no half-read fields.
		EXPECT_LT(settings.Unflatten(&file), 0) << name;
		EXPECT_TRUE(settings.IsEmpty());
	}
}

TEST_F(StorageTest, AtomicFileReplacesTheContentAndLeavesNoTemporaryFile)
{
	WriteText("Numilo_settings", "old content");
	// A mode set by hand on the old file, to check further down that the replacement has the same
	// permissions.
	chmod(Path("Numilo_settings").c_str(), 0600);
	BDirectory directory(fRoot.c_str());
	BAtomicFile file(&directory, "Numilo_settings");
	ASSERT_EQ(file.InitCheck(), B_OK);
	ASSERT_EQ(SettingsMessage().Flatten(&file), B_OK);
	// Everything has been written by now, yet the target still shows the old content: until Commit
	// the bytes lie in a separate file.
	EXPECT_EQ(ReadText("Numilo_settings"), "old content");
	ASSERT_EQ(file.Commit(), B_OK);
	EXPECT_EQ(ReadText("Numilo_settings"), Flat(SettingsMessage()));
	EXPECT_EQ(Listing(), std::vector<std::string>{"Numilo_settings"});
	struct stat info;
	ASSERT_EQ(stat(Path("Numilo_settings").c_str(), &info), 0);
	EXPECT_EQ(info.st_mode & 0777, 0600u);
	// Commit ends the object's use for writing; later bytes must not reach the file that has just
	// taken the target's place.
	EXPECT_LT(file.Write("x", 1), 0);
}

TEST_F(StorageTest, AtomicFileWithoutCommitLeavesTheTargetUntouched)
{
	WriteText("target", "old");
	{
		// The block ends without a Commit, so the destructor has to drop the new content and
		// remove the temporary file.
		BAtomicFile file(Path("target").c_str());
		ASSERT_EQ(file.InitCheck(), B_OK);
		ASSERT_EQ(file.Write("new", 3), 3);
		char byte;
		EXPECT_EQ(file.Read(&byte, 1), B_NOT_ALLOWED);
	}
	EXPECT_EQ(ReadText("target"), "old");
	EXPECT_EQ(Listing(), std::vector<std::string>{"target"});
}

TEST_F(StorageTest, AtomicFileCreatesAMissingTargetAndReplacesALinkItself)
{
	WriteText("elsewhere", "linked");
	ASSERT_EQ(symlink(Path("elsewhere").c_str(), Path("link").c_str()), 0);
	// The replacement acts on the link's own name: "link" becomes a regular file, and the file it
	// pointed to keeps its content.
	BAtomicFile linked(Path("link").c_str());
	ASSERT_EQ(linked.Write("replaced", 8), 8);
	ASSERT_EQ(linked.Commit(), B_OK);
	EXPECT_FALSE(fs::is_symlink(Path("link")));
	EXPECT_EQ(ReadText("link"), "replaced");
	EXPECT_EQ(ReadText("elsewhere"), "linked");

	// A Commit with nothing written still succeeds and creates an empty file.
	BAtomicFile fresh(Path("fresh").c_str());
	ASSERT_EQ(fresh.Commit(), B_OK);
	EXPECT_TRUE(fs::is_regular_file(Path("fresh")));
	// The directory must already exist; its absence shows at InitCheck, before anything is
	// written.
	EXPECT_EQ(BAtomicFile(Path("missing/file").c_str()).InitCheck(), B_ENTRY_NOT_FOUND);
}

// A file size limit makes writes fail as on a full disk.
class FileSizeLimit {
public:
	explicit FileSizeLimit(rlim_t bytes)
	{
		getrlimit(RLIMIT_FSIZE, &fOld);
		// By default SIGXFSZ ends the process when a write passes the limit. With the signal
		// ignored, the write fails with an error the code under test can report.
		fOldHandler = signal(SIGXFSZ, SIG_IGN);
		struct rlimit limit = fOld;
		// Only the soft limit is lowered. The hard limit stays, so the destructor can raise the
		// soft one again without special rights.
		limit.rlim_cur = bytes;
		setrlimit(RLIMIT_FSIZE, &limit);
	}
	~FileSizeLimit()
	{
		// The limit is lifted before the signal handler is put back, so the default action never
		// applies while the low limit is in force.
		setrlimit(RLIMIT_FSIZE, &fOld);
		signal(SIGXFSZ, fOldHandler);
	}

private:
	struct rlimit fOld;
	sighandler_t fOldHandler;
};

// Faults between the first write and the rename: Commit reports each, the target keeps its old
// content (or is whatever took its place) and no temporary file is left behind.
struct CommitFault {
	// Becomes part of the googletest test name, so only letters, digits and underscores will do.
	const char* name;
	// Writes the new content into file, making the fault happen on the way.
	void (*write)(BAtomicFile& file, const std::string& target);
	// What Commit must return, even where the fault already showed in an earlier write.
	status_t expected;
	// What the target is afterwards: the old settings, or the directory put in their place.
	bool oldContentKept;
};

const CommitFault sCommitFaults[] = {
    {"FullDisk",
     [](BAtomicFile& file, const std::string&) {
	     BMessage bigger = SettingsMessage();
	     // The padding alone is four times the limit of 1024 bytes, so flattening has to run into
	     // it.
	     bigger.AddString("padding", std::string(4096, 'p').c_str());
	     // The limit ends with this function, before the test calls Commit. Commit must therefore
	     // remember the failed write; trying only the rename would succeed and put a cut-off file
	     // in place.
	     FileSizeLimit limit(1024);
	     EXPECT_EQ(bigger.Flatten(&file), B_DEVICE_FULL);
     },
     B_DEVICE_FULL, true},
    // As root every permission is granted: a directory with an entry takes the target's place,
    // and no rename may replace it.
    {"RenameRefused",
     [](BAtomicFile& file, const std::string& target) {
	     ASSERT_EQ(SettingsMessage().Flatten(&file), B_OK);
	     // The swap comes after the file was opened and written, since a directory that is there
	     // from the start is refused at InitCheck. The rename of a file onto a directory is what
	     // fails.
	     fs::remove(target);
	     fs::create_directories(target + "/occupied");
     },
     B_IS_A_DIRECTORY, false},
};

class CommitFaultTest : public StorageTest, public testing::WithParamInterface<CommitFault> {};

TEST_P(CommitFaultTest, IsReportedAndLeavesNoTemporaryFile)
{
	const std::string old = Flat(SettingsMessage());
	WriteText("Numilo_settings", old);
	{
		// The inner block destroys the writer before the directory is listed, so the listing shows
		// what remains after both Commit and the destructor.
		BAtomicFile file(Path("Numilo_settings").c_str());
		ASSERT_EQ(file.InitCheck(), B_OK);
		GetParam().write(file, Path("Numilo_settings"));
		EXPECT_EQ(file.Commit(), GetParam().expected);
	}
	EXPECT_EQ(Listing(), std::vector<std::string>{"Numilo_settings"});
	if (!GetParam().oldContentKept) {
		EXPECT_TRUE(fs::exists(Path("Numilo_settings/occupied")));
		return;
	}
	EXPECT_EQ(ReadText("Numilo_settings"), old);
	// Besides having the same bytes, the kept file must still load as a settings message.
	BFile file(Path("Numilo_settings").c_str(), B_READ_ONLY);
	BMessage settings;
	EXPECT_EQ(settings.Unflatten(&file), B_OK);
}

INSTANTIATE_TEST_SUITE_P(Faults, CommitFaultTest, testing::ValuesIn(sCommitFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// A FIFO, a directory or a protected file at the target is never replaced, nor waited on.
class ProtectedTargetTest : public StorageTest,
                            public testing::WithParamInterface<HostileFile> {};

TEST_P(ProtectedTargetTest, AtomicFileNeverReplacesItAndOpeningDoesNotWait)
{
	const std::string target = Path("Numilo_settings");
	GetParam().make(target);
	AsUnprivilegedUser::GiveAway(fRoot);
	// Taken after the file has been made and given away, so that any difference found later comes
	// from the calls in the block.
	const std::string before = Fingerprint(target);
	{
		AsUnprivilegedUser user;
		BAtomicFile file(target.c_str());
		EXPECT_NE(file.InitCheck(), B_OK);
		EXPECT_LT(file.Write("new", 3), 0);
		EXPECT_NE(file.Commit(), B_OK);
		// Opening a FIFO for reading normally blocks until a writer appears, so merely getting
		// past this line shows that BFile does not wait. Whether the open succeeds depends on the
		// kind of file.
		BFile reader(target.c_str(), B_READ_ONLY);
		EXPECT_EQ(reader.InitCheck() == B_OK, GetParam().readable);
	}
	EXPECT_EQ(Fingerprint(target), before);
	EXPECT_EQ(Listing(), std::vector<std::string>{"Numilo_settings"});
}

INSTANTIATE_TEST_SUITE_P(Files, ProtectedTargetTest, testing::ValuesIn(kHostileFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StorageTest, AtomicFileRemovesTheTemporaryFilesOfKilledWritersOnly)
{
	WriteText("Numilo_settings", "old");
	// Of these four only this one may go: it has the target's name and an eight-digit hexadecimal
	// ending, and nobody holds a lock on it. Each of the others misses one of these conditions.
	WriteText(".Numilo_settings.0123abcd", "left by a killed writer");
	WriteText(".Numilo_settings.89abcdef", "being written");
	WriteText(".Numilo_settings.unlocked", "not a temporary file's name");
	WriteText(".other.0123abcd", "another target's");
	const int live = open(Path(".Numilo_settings.89abcdef").c_str(), O_RDONLY | O_CLOEXEC);
	ASSERT_GE(live, 0);
	// The lock stands for a writer that is still alive. It belongs to this open file description,
	// so another open of the same file conflicts with it even within one process.
	ASSERT_EQ(flock(live, LOCK_EX), 0);
	{
		BAtomicFile first(Path("Numilo_settings").c_str());
		ASSERT_EQ(first.InitCheck(), B_OK);
		// A second writer at the same time leaves the first one's file alone.
		BAtomicFile second(Path("Numilo_settings").c_str());
		ASSERT_EQ(second.InitCheck(), B_OK);
		ASSERT_EQ(first.Write("first", 5), 5);
		ASSERT_EQ(second.Write("second", 6), 6);
		// Both commits succeed, each renaming its own file onto the target, so the later one
		// decides the content.
		EXPECT_EQ(first.Commit(), B_OK);
		EXPECT_EQ(second.Commit(), B_OK);
	}
	close(live);
	EXPECT_EQ(ReadText("Numilo_settings"), "second");
	EXPECT_EQ(Listing(), (std::vector<std::string>{".Numilo_settings.89abcdef",
	                                               ".Numilo_settings.unlocked", ".other.0123abcd",
	                                               "Numilo_settings"}));
}

// A start that dies while loading: a process of its own that holds a guard and is killed.
void StartKilledWhileLoading(const std::string& path)
{
	const pid_t child = fork();
	ASSERT_GE(child, 0);
	// SIGKILL runs no destructors, so the guard's mark stays on disk as after a crash, while the
	// kernel drops any lock the process held.
	if (child == 0) {
		LoadGuard guard(path);
		kill(getpid(), SIGKILL);
		_exit(0);
	}
	int status = 0;
	// A failed ASSERT returns only from this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE
	// to stop as well.
	ASSERT_EQ(waitpid(child, &status, 0), child);
	ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

// The mark beside a file being loaded counts the starts in a row that ended while loading it:
// one such start leaves the file where it is; after two the next start sets it aside, keeping
// the older copy; a start that loads to the end clears the count.
TEST_F(StorageTest, LoadGuardSetsTheFileAsideOnlyAfterTwoStartsInARowEndedWhileLoading)
{
	const std::string settings = Path("Numilo_settings");
	WriteText("Numilo_settings", "loaded when the starts ended");
	WriteText("Numilo_settings.bad", "set aside before");
	{
		// A start that finishes: the mark exists while the guard lives and is gone once the block
		// ends.
		LoadGuard first(settings);
		EXPECT_FALSE(first.MovedAside());
		EXPECT_TRUE(fs::exists(settings + ".loading"));
	}
	EXPECT_FALSE(fs::exists(settings + ".loading"));

	// Kills and completed loads take turns. Three starts die in all but no two in a row, so if a
	// completed load did not clear the count, a later round would find the file moved.
	for (int round = 0; round < 3; round++) {
		SCOPED_TRACE(round);
		ASSERT_NO_FATAL_FAILURE(StartKilledWhileLoading(settings));
		LoadGuard afterOneKill(settings);
		EXPECT_FALSE(afterOneKill.MovedAside());
		EXPECT_EQ(ReadText("Numilo_settings"), "loaded when the starts ended");
	}

	// No completed load comes between these two kills, so the next guard counts two and moves the
	// file.
	ASSERT_NO_FATAL_FAILURE(StartKilledWhileLoading(settings));
	ASSERT_NO_FATAL_FAILURE(StartKilledWhileLoading(settings));
	{
		LoadGuard afterTwoKills(settings);
		EXPECT_TRUE(afterTwoKills.MovedAside());
		EXPECT_EQ(afterTwoKills.CopyPath(), settings + ".bad");
	}
	EXPECT_EQ(ReadText("Numilo_settings.bad"), "loaded when the starts ended");
	EXPECT_EQ(ReadText("Numilo_settings.bad.1"), "set aside before");
	// Neither the settings file nor its ".loading" mark remains, only the two copies.
	EXPECT_EQ(Listing(),
	          (std::vector<std::string>{"Numilo_settings.bad", "Numilo_settings.bad.1"}));
}

// A mark held by a start that is loading now (or one that is not a regular file) is not the
// sign of a start that ended: the file stays, and the mark is the other start's.
TEST_F(StorageTest, LoadGuardLeavesAMarkItCannotHoldAlone)
{
	const std::string settings = Path("Numilo_settings");
	WriteText("Numilo_settings", "being loaded by another start");
	// Read as a count, 5 would be beyond the two starts that set a file aside; the lock must
	// prevent it from being used that way.
	WriteText("Numilo_settings.loading", "5");
	{
		const int held = open((settings + ".loading").c_str(), O_RDONLY | O_CLOEXEC);
		ASSERT_EQ(flock(held, LOCK_EX), 0);
		LoadGuard whileAnotherLoads(settings);
		EXPECT_FALSE(whileAnotherLoads.MovedAside());
		// The lock is released before the guard is destroyed, since the guard's destructor runs at
		// the closing brace. Even then the guard must not remove or rewrite a mark it did not get
		// hold of.
		close(held);
	}
	EXPECT_EQ(ReadText("Numilo_settings.loading"), "5");
	fs::remove(settings + ".loading");
	// A directory cannot serve as a mark, so the guard has to leave both it and the settings file
	// alone.
	fs::create_directory(settings + ".loading");
	{
		LoadGuard besideADirectory(settings);
		EXPECT_FALSE(besideADirectory.MovedAside());
	}
	EXPECT_TRUE(fs::is_directory(settings + ".loading"));
	EXPECT_EQ(ReadText("Numilo_settings"), "being loaded by another start");
}

// Copies of a file that cannot be used: the newest under the plain name, the older ones
// shifted, the oldest beyond the bound gone, the bytes of each intact.
struct SetAsideCase {
	const char* name;
	// Returns the path of the copy, or an empty string when nothing was set aside.
	std::string (*setAside)(const std::string& path);
	// The suffix expected after the settings path for the newest copy.
	const char* copy;
};

// The version cases lie on either side of the 200 in SettingsMessage; the number passed in becomes
// the suffix, as 201 gives ".v201".
const SetAsideCase sSetAsideCases[] = {
    {"Damaged", [](const std::string& path) { return SetAside::AsDamaged(path); }, ".bad"},
    {"NewerVersion", [](const std::string& path) { return SetAside::AsVersion(path, 201); },
     ".v201"},
    {"OlderVersion", [](const std::string& path) { return SetAside::AsVersion(path, 199); },
     ".v199"},
};

class SetAsideTest : public StorageTest, public testing::WithParamInterface<SetAsideCase> {};

TEST_P(SetAsideTest, NewestCopyTakesThePlainNameAndOlderOnesShift)
{
	const std::string settings = Path("Numilo_settings");
	const std::string copy = settings + GetParam().copy;
	// One copy under the plain name plus the older ones. The loop sets aside one file more than
	// fit: if three fit, files 0 to 3 are written, ages 0, 1 and 2 hold files 3, 2 and 1, and file
	// 0 is gone.
	const int32 copies = SetAside::kOlderCopies + 1;
	for (int32 i = 0; i <= copies; i++) {
		WriteText("Numilo_settings", "file " + std::to_string(i));
		EXPECT_EQ(GetParam().setAside(settings), copy);
		EXPECT_FALSE(fs::exists(settings));
	}
	// The newest copy is the last file; the first one is gone, beyond the bound.
	for (int32 age = 0; age < copies; age++)
		EXPECT_EQ(
		    ReadText(
		        fs::path(SetAside::CopyPath(settings, GetParam().copy, age)).filename().string()),
		    "file " + std::to_string(copies - age));
	EXPECT_EQ(Listing().size(), size_t(copies));
}

TEST_P(SetAsideTest, NothingIsSetAsideThatHoldsNothing)
{
	const std::string settings = Path("Numilo_settings");
	// First the file is missing, then it is empty, then a directory has its name. Each time the
	// result is an empty string, and whatever was there stays under its own name without using up
	// a copy.
	EXPECT_EQ(GetParam().setAside(settings), "");
	WriteText("Numilo_settings", "");
	EXPECT_EQ(GetParam().setAside(settings), "");
	EXPECT_EQ(Listing(), std::vector<std::string>{"Numilo_settings"});
	fs::remove(settings);
	fs::create_directory(settings);
	EXPECT_EQ(GetParam().setAside(settings), "");
	EXPECT_EQ(Listing(), std::vector<std::string>{"Numilo_settings"});
}

INSTANTIATE_TEST_SUITE_P(Names, SetAsideTest, testing::ValuesIn(sSetAsideCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
