// Shared fixture of the shelf tests: a fresh home with its own XDG directories per test, the
// calculator's add-on registered there, the shelf application started on demand, standard
// error captured, and real Qt input to replicants.
#pragma once

#include <gtest/gtest.h>

#include <Qt>

#include <memory>
#include <string>
#include <vector>

#include "platform/app/BMessage.h"
#include "platform/shelf/ShelfApplication.h"
#include "tests/platform/StreamCapture.h"

class BView;
class QMimeData;
class ShelfView;
class ShelfWindow;

inline constexpr const char* kCalcSignature = "application/x-vnd.zentrel-numilo";

// The shelf's own lines among them: those starting "numilo-shelf: " (Qt adds its warnings).
std::vector<std::string> ShelfLines(StreamCapture& capture);

class ShelfFixture : public ::testing::Test {
protected:
	void SetUp() override;
	void TearDown() override;

	std::string Home() const { return fHome; }
	std::string ShelfFilePath() const { return fHome + "/config/numilo_shelf"; }
	// Writes a registration for signature into the user's (or the system's) data directory.
	void Register(const std::string& signature, const std::string& content, bool user = true);
	void RegisterCalculator() { Register(kCalcSignature, std::string(NUMILO_VIEW_LIBRARY) + "\n"); }

	void StartShelf();
	// Ends the shelf as a quit does: its replicants go to the shelf file.
	void QuitShelf();

	// What the calculator's handle drags: the view's archive, made by view_archiver.
	static BMessage CalculatorArchive();
	static std::string Flattened(const BMessage& message);
	// The stored shelf file, or an empty message when it cannot be read.
	BMessage StoredShelf() const;
	void WriteFile(const std::string& path, const std::string& bytes) const;

	// A calculator replicant added from its archive with its top-left corner at where.
	BView* AddCalculator(BPoint where);
	// Drags data over the shelf's view and drops it at where (the shelf's coordinates), as the
	// desktop delivers a drop from another program; returns whether the drop was taken.
	bool DropOnShelf(const QMimeData& data, BPoint where);

	// Real Qt input: a click at a point of the view, typed keys, a key of the calculator's
	// default keypad clicked by its label.
	void Click(BView* view, BPoint where, Qt::MouseButton button = Qt::LeftButton);
	void Type(BView* view, const char* text);
	void ClickKey(BView* replicant, const std::string& label);
	// The replicant's display text from its archive.
	static std::string DisplayText(BView* replicant);
	// The replicant's handle.
	static BView* Handle(BView* replicant);

	std::unique_ptr<ShelfApplication> fApp;
	ShelfWindow* fWindow = nullptr;
	ShelfView* fShelf = nullptr;

private:
	std::string fHome;
};
