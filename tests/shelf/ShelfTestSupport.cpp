// The shelf tests' fixture: temporary XDG directories, registrations, the view's archive from
// view_archiver, captured standard error, drops and real Qt input to replicants.
#include "tests/shelf/ShelfTestSupport.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/interface/BDragger.h"
#include "platform/interface/BView.h"
#include "platform/interface/BWindow.h"
#include "platform/qt/QtAccess.h"
#include "platform/shelf/ShelfView.h"
#include "platform/shelf/ShelfWindow.h"
#include "platform/storage/BFile.h"
#include "tests/view/ViewInputSupport.h"
#include "tests/TemporaryDirectory.h"

namespace fs = std::filesystem;

namespace {

// The calculator's default keypad, row by row: five columns, four rows under the display strip
// that takes a fifth of the view's height.
constexpr int kColumns = 5;
constexpr int kRows = 4;
constexpr const char* sKeyLabels[kRows][kColumns] = {
    {"7", "8", "9", "(", ")"},
    {"4", "5", "6", "*", "/"},
    {"1", "2", "3", "+", "-"},
    {"0", ".", "BS", "=", "C"},
};

} // namespace

std::vector<std::string> ShelfLines(StreamCapture& capture)
{
	std::vector<std::string> lines;
	for (const std::string& line : capture.Lines()) {
		// rfind with position 0 can match only at the start of the line, so a line that merely
		// mentions the prefix further on is left out.
		if (line.rfind("numilo-shelf: ", 0) == 0)
			lines.push_back(line);
	}
	return lines;
}

// A failed ASSERT returns from here early, so a derived SetUp has to check HasFatalFailure()
// before it uses the directories. The variables are set before StartShelf() can run, which keeps
// the shelf's files inside this test's home.
void ShelfFixture::SetUp()
{
	// Made before anything is captured: the archiver's own output stays out of the capture.
	ASSERT_FALSE(CalculatorArchive().IsEmpty());
	fHome = MakeTemporaryDirectory("shelf-test");
	ASSERT_FALSE(fHome.empty());
	for (const char* directory : {"/config", "/data", "/system", "/runtime"})
		fs::create_directories(fHome + directory);
	fs::permissions(fHome + "/runtime", fs::perms::owner_all);
	setenv("HOME", fHome.c_str(), 1);
	setenv("XDG_CONFIG_HOME", (fHome + "/config").c_str(), 1);
	setenv("XDG_DATA_HOME", (fHome + "/data").c_str(), 1);
	setenv("XDG_DATA_DIRS", (fHome + "/system").c_str(), 1);
	setenv("XDG_RUNTIME_DIR", (fHome + "/runtime").c_str(), 1);
}

void ShelfFixture::TearDown()
{
	// The shelf writes its file when it quits, so it has to end before its home is removed.
	QuitShelf();
	std::error_code ignored;
	fs::remove_all(fHome, ignored);
}

void ShelfFixture::Register(const std::string& signature, const std::string& content, bool user)
{
	// A signature holds a slash: "application/x-vnd.nobody" becomes the file x-vnd.nobody in a
	// directory "application", which the next line creates.
	const fs::path file =
	    fs::path(fHome) / (user ? "data" : "system") / "numilo/add-ons" / signature;
	fs::create_directories(file.parent_path());
	WriteFile(file.string(), content);
}

void ShelfFixture::StartShelf()
{
	// The new application is built before the assignment would destroy an earlier one, so a
	// running shelf is ended with QuitShelf() first.
	fApp = std::make_unique<ShelfApplication>();
	fWindow = fApp->Window();
	fShelf = fWindow->Shelf();
	ProcessEvents();
}

void ShelfFixture::QuitShelf()
{
	// Destroying the application ends the shelf; the two plain pointers are cleared since they
	// would dangle. A second call does nothing, so TearDown() may follow a test that has quit
	// already.
	fApp.reset();
	fWindow = nullptr;
	fShelf = nullptr;
}

BMessage ShelfFixture::CalculatorArchive()
{
	// The archiver runs once per test process. Each call unflattens the kept bytes into a message
	// of its own, which the caller may alter. If the pipe cannot be opened the bytes stay empty
	// and the check below reports it.
	static const std::string bytes = [] {
		std::string read;
		if (FILE* pipe = popen(VIEW_ARCHIVER_PATH, "r")) {
			char buffer[4096];
			size_t count;
			while ((count = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
				read.append(buffer, count);
			pclose(pipe);
		}
		return read;
	}();
	BMessage archive;
	EXPECT_EQ(archive.Unflatten(bytes.data(), static_cast<ssize_t>(bytes.size())), B_OK)
	    << "view_archiver gave no archive";
	return archive;
}

std::string ShelfFixture::Flattened(const BMessage& message)
{
	std::string bytes(static_cast<size_t>(message.FlattenedSize()), '\0');
	EXPECT_EQ(message.Flatten(bytes.data(), static_cast<ssize_t>(bytes.size())), B_OK);
	return bytes;
}

BMessage ShelfFixture::StoredShelf() const
{
	BMessage shelf;
	BFile file(ShelfFilePath().c_str(), B_READ_ONLY);
	// A missing file and a damaged one look the same to the caller. A new message is returned so
	// that nothing from a failed read shows.
	if (file.InitCheck() != B_OK || shelf.Unflatten(&file) != B_OK)
		return BMessage();
	return shelf;
}

void ShelfFixture::WriteFile(const std::string& path, const std::string& bytes) const
{
	std::ofstream file(path, std::ios::binary | std::ios::trunc);
	file << bytes;
}

BView* ShelfFixture::AddCalculator(BPoint where)
{
	BMessage archive = CalculatorArchive();
	fWindow->Lock();
	BView* replicant = fShelf->AddReplicant(&archive, where);
	fWindow->Unlock();
	ProcessEvents();
	return replicant;
}

bool ShelfFixture::DropOnShelf(const QMimeData& data, BPoint where)
{
	QWidget* widget = QtAccess::Widget(fShelf);
	const QPointF point(where.x, where.y);
	QDragEnterEvent enter(point.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
	QCoreApplication::sendEvent(widget, &enter);
	// As in a real drag, a target that refuses the enter event gets no drop.
	if (!enter.isAccepted())
		return false;
	QDropEvent drop(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
	QCoreApplication::sendEvent(widget, &drop);
	ProcessEvents();
	return drop.isAccepted();
}

void ShelfFixture::Click(BView* view, BPoint where, Qt::MouseButton button)
{
	QTest::mouseClick(QtAccess::Widget(view), button, {}, QPoint(int(where.x), int(where.y)));
	ProcessEvents();
}

void ShelfFixture::Type(BView* view, const char* text)
{
	QTest::keyClicks(QtAccess::Widget(view), QString::fromUtf8(text));
	ProcessEvents();
}

void ShelfFixture::ClickKey(BView* replicant, const std::string& label)
{
	const BRect bounds = replicant->Bounds();
	// The point clicked is the middle of the key's cell. In a view 220 wide and 140 high the
	// display takes 28 and a key is 44 by 28, so "+" (row 2, column 3) is clicked at x = 44 * 3.5
	// = 154, y = 28 + 28 * 2.5 = 98.
	const float display = bounds.Height() * 0.2f;
	const float keyWidth = bounds.Width() / kColumns;
	const float keyHeight = (bounds.Height() - display) / kRows;
	for (int row = 0; row < kRows; row++) {
		for (int column = 0; column < kColumns; column++) {
			if (label == sKeyLabels[row][column]) {
				Click(replicant, BPoint(keyWidth * (float(column) + 0.5f),
				                        display + keyHeight * (float(row) + 0.5f)));
				return;
			}
		}
	}
	// An unknown label fails the test without stopping it, and nothing is clicked.
	ADD_FAILURE() << "no key " << label;
}

std::string ShelfFixture::DisplayText(BView* replicant)
{
	BMessage archive;
	const char* text = nullptr;
	// "(none)" sets a missing replicant or field apart from an empty display, which gives "".
	if (replicant == nullptr || replicant->Archive(&archive, false) != B_OK ||
	    archive.FindString("displayText", &text) != B_OK)
		return "(none)";
	return text;
}

BView* ShelfFixture::Handle(BView* replicant)
{
	// Only direct children are searched and the first dragger wins; a null replicant gives null.
	for (int32 i = 0; replicant != nullptr && i < replicant->CountChildren(); ++i) {
		if (auto* handle = dynamic_cast<BDragger*>(replicant->ChildAt(i)))
			return handle;
	}
	return nullptr;
}
