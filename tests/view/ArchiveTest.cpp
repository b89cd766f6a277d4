// The view's archive: its fields in order, the round trip through instantiation and the
// flattened form, the defaults and messages for missing or mistyped fields, and the refusal of
// values that would not make a keypad.
#include "tests/view/ViewInputSupport.h"
#include "tests/view/ViewTestSupport.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/app/BArchivable.h"
#include "platform/app/BMessage.h"

namespace {

// The order is that in which Archive adds them. Two tests rest on it: one compares it with the end
// of the field list, the other expects the fields before a failing one to be there and those after
// it to be absent.
const char* const kOwnFields[] = {"add_on",      "cols",         "rows",       "width",
                                  "height",      "rgbBaseColor", "rgbDisplay", "options",
                                  "displayText", "calcDesc"};

class ArchiveTest : public CalcViewFixture {
protected:
	BMessage ArchiveOf(const CalcView& view)
	{
		BMessage archive;
		EXPECT_EQ(view.Archive(&archive, true), B_OK);
		return archive;
	}

	// Rebuilds a view through the registry, as a window or a replicant host does, and notes
	// what it printed.
	std::unique_ptr<CalcView> Rebuild(BMessage& archive)
	{
		// Output is captured around the instantiation alone, and fPrinted holds that of the last
		// call.
		testing::internal::CaptureStdout();
		// Held as the base type first, so an object of another class is still freed on return.
		// release() below hands the object over only once the cast has worked, so just one pointer
		// owns it.
		std::unique_ptr<BArchivable> object(instantiate_object(&archive));
		fPrinted = testing::internal::GetCapturedStdout();
		auto* view = dynamic_cast<CalcView*>(object.get());
		if (view != nullptr)
			object.release();
		return std::unique_ptr<CalcView>(view);
	}

	static std::vector<std::string> FieldNames(const BMessage& message)
	{
		std::vector<std::string> names;
		const char* name = nullptr;
		type_code type = 0;
		// Goes by index until GetInfo fails. B_ANY_TYPE lets fields of every type through, and a
		// name with several values, such as "class", is listed once.
		for (int32 i = 0; message.GetInfo(B_ANY_TYPE, i, &name, &type) == B_OK; i++)
			names.push_back(name);
		return names;
	}

	std::string fPrinted;
};

TEST_F(ArchiveTest, FieldsFollowTheBaseViewsInOrder)
{
	Press("1 2 +");
	const BMessage archive = ArchiveOf(*fView);
	std::vector<std::string> names = FieldNames(archive);
	ASSERT_GE(names.size(), std::size(kOwnFields));
	const std::vector<std::string> own(names.end() - std::size(kOwnFields), names.end());
	EXPECT_EQ(own, std::vector<std::string>(std::begin(kOwnFields), std::end(kOwnFields)));
	EXPECT_EQ(names.front(), "class");

	// String sizes count the closing zero: "12+" takes 4 bytes and the signature of 32 characters
	// takes 33. options holds its two one-byte switches.
	struct {
		const char* name;
		type_code type;
		ssize_t size;
	} fields[] = {{"add_on", B_STRING_TYPE, 33},       {"cols", B_INT16_TYPE, 2},
	              {"rows", B_INT16_TYPE, 2},           {"width", B_FLOAT_TYPE, 4},
	              {"height", B_FLOAT_TYPE, 4},         {"rgbBaseColor", B_RGB_COLOR_TYPE, 4},
	              {"rgbDisplay", B_RGB_COLOR_TYPE, 4}, {"options", B_RAW_TYPE, 2},
	              {"displayText", B_STRING_TYPE, 4},   {"calcDesc", B_STRING_TYPE, 81}};
	for (const auto& field : fields) {
		SCOPED_TRACE(field.name);
		type_code type = 0;
		int32 count = 0;
		ASSERT_EQ(archive.GetInfo(field.name, &type, &count), B_OK);
		EXPECT_EQ(type, field.type);
		EXPECT_EQ(count, 1);
		const void* data = nullptr;
		ssize_t size = 0;
		ASSERT_EQ(archive.FindData(field.name, field.type, &data, &size), B_OK);
		EXPECT_EQ(size, field.size);
	}

	const char* text = nullptr;
	EXPECT_EQ(archive.FindString("class", 0, &text), B_OK);
	EXPECT_STREQ(text, "CalcView");
	// The class name is stored twice, and both values have to name CalcView.
	EXPECT_EQ(archive.FindString("class", 1, &text), B_OK);
	EXPECT_STREQ(text, "CalcView");
	EXPECT_EQ(archive.FindString("add_on", &text), B_OK);
	EXPECT_STREQ(text, "application/x-vnd.zentrel-numilo");
	EXPECT_EQ(archive.FindString("displayText", &text), B_OK);
	EXPECT_STREQ(text, "12+");
	int16 side = 0;
	EXPECT_EQ(archive.FindInt16("cols", &side), B_OK);
	EXPECT_EQ(side, 5);
	EXPECT_EQ(archive.FindInt16("rows", &side), B_OK);
	EXPECT_EQ(side, 4);
	float size = 0;
	EXPECT_EQ(archive.FindFloat("width", &size), B_OK);
	EXPECT_EQ(size, 220);
	EXPECT_EQ(archive.FindFloat("height", &size), B_OK);
	EXPECT_EQ(size, 140);
	const void* data = nullptr;
	ssize_t length = 0;
	archive.FindData("rgbDisplay", B_RGB_COLOR_TYPE, &data, &length);
	EXPECT_EQ(*static_cast<const rgb_color*>(data), make_color(0, 0, 0, 255));
	archive.FindData("options", B_RAW_TYPE, &data, &length);
	// Byte 0 is autoNumLock, on by default, and byte 1 is audioFeedback, off by default.
	EXPECT_EQ(static_cast<const uint8*>(data)[0], 1);
	EXPECT_EQ(static_cast<const uint8*>(data)[1], 0);
}

TEST_F(ArchiveTest, RoundTripKeepsTheWholeCalculator)
{
	const char* desc = "1 2 3\nSQRT ( )\n";
	for (const char* text : {"4+SQRT(9)", "error!", ""}) {
		SCOPED_TRACE(text);
		BMessage archive;
		{
			// The original ends with this block, so the rebuilt view cannot lean on it. Both
			// options are set against their defaults, since a lost field would otherwise go
			// unnoticed.
			CalcView original(BRect(10, 20, 310, 220), desc, make_color(10, 200, 30, 77));
			original.Options()->autoNumLock = 0;
			original.Options()->audioFeedback = 1;
			BMessage flatSource;
			ASSERT_EQ(original.Archive(&flatSource), B_OK);
			// Through the flattened form, as the settings file keeps it.
			std::vector<char> bytes(flatSource.FlattenedSize());
			ASSERT_EQ(flatSource.Flatten(bytes.data(), bytes.size()), B_OK);
			ASSERT_EQ(archive.Unflatten(bytes.data(), bytes.size()), B_OK);
			// The text goes straight into the archive: "4+SQRT(9)" and "error!" have to come back
			// as they stand, without being evaluated.
			ASSERT_EQ(archive.ReplaceString("displayText", text), B_OK);
		}
		std::unique_ptr<CalcView> view = Rebuild(archive);
		ASSERT_NE(view, nullptr);
		EXPECT_EQ(fPrinted, "");
		EXPECT_EQ(view->Frame(), BRect(10, 20, 310, 220));
		EXPECT_STREQ(view->Name(), "calcView");
		EXPECT_EQ(view->Columns(), 5);
		EXPECT_EQ(view->Rows(), 4);
		EXPECT_EQ(view->BaseColor(), make_color(10, 200, 30, 77));
		// Light and dark have no field among kOwnFields and have to be worked out again from the
		// base colour, as 1.25 and 0.75 times each part, rounded: 10 gives 13 and 8, 30 gives 38
		// and 23. Their alpha is 255 whatever the base has, here 77.
		EXPECT_EQ(view->LightColor(), make_color(13, 250, 38, 255));
		EXPECT_EQ(view->DarkColor(), make_color(8, 150, 23, 255));
		EXPECT_EQ(view->DisplayColor(), make_color(0, 0, 0, 255));
		EXPECT_EQ(view->Options()->autoNumLock, 0);
		EXPECT_EQ(view->Options()->audioFeedback, 1);
		EXPECT_EQ(std::string(view->DisplayText().String()), text);
		EXPECT_STREQ(view->CalcDesc(), desc);
		EXPECT_STREQ(view->KeyAt(3).label, "SQRT");
		EXPECT_EQ(view->ResizingMode(), uint32(B_FOLLOW_ALL_SIDES));
		EXPECT_EQ(view->Flags(), uint32(B_WILL_DRAW | B_FULL_UPDATE_ON_RESIZE | B_NAVIGABLE));
	}
}

TEST_F(ArchiveTest, RebuiltViewWorksInAWindow)
{
	Press("6 *");
	BMessage archive = ArchiveOf(*fView);
	std::unique_ptr<CalcView> view = Rebuild(archive);
	ASSERT_NE(view, nullptr);
	const QImage before = Image().copy();
	AdoptView(view.release());
	// The strip and the keypad's fill and bevels; labels are left out, since the original's
	// were drawn over again by every key press.
	const QRect strip(0, 0, 221, 28);
	EXPECT_EQ(Image().copy(strip), before.copy(strip));
	// Columns 43 and 44 lie on either side of the edge between the first two keys; row 140 is the
	// last one of the view.
	for (QPoint point : {QPoint(5, 32), QPoint(44, 40), QPoint(43, 40), QPoint(100, 140)})
		EXPECT_EQ(Image().pixel(point), before.pixel(point)) << point.x() << ", " << point.y();
	// The restored "6*" is carried on: with "7" it makes 42.
	Press("7 =");
	EXPECT_EQ(Display(), "42");
}

TEST_F(ArchiveTest, GridComesFromTheArchive)
{
	// A side from 1 to 64 is taken; any other falls back to its default, 5 columns or 4 rows,
	// without touching the other side. So 1000 by 2 gives 5 by 2, and 65 by 65 gives 5 by 4.
	struct {
		int16 cols;
		int16 rows;
		int16 expectedCols;
		int16 expectedRows;
	} cases[] = {{3, 2, 3, 2},   {1, 1, 1, 1},   {64, 64, 64, 64}, {0, 4, 5, 4},
	             {5, -1, 5, 4},  {65, 65, 5, 4}, {1000, 2, 5, 2},  {-32768, 32767, 5, 4},
	             {64, 0, 64, 4}, {1, 65, 1, 4}};
	for (const auto& entry : cases) {
		SCOPED_TRACE(std::to_string(entry.cols) + " x " + std::to_string(entry.rows));
		MakeView("1 2 3 4 5 6 7");
		BMessage archive = ArchiveOf(*fView);
		archive.ReplaceInt16("cols", entry.cols);
		archive.ReplaceInt16("rows", entry.rows);
		std::unique_ptr<CalcView> view = Rebuild(archive);
		ASSERT_NE(view, nullptr);
		EXPECT_EQ(fPrinted, "");
		EXPECT_EQ(view->Columns(), entry.expectedCols);
		EXPECT_EQ(view->Rows(), entry.expectedRows);
		const int32 keys = int32(view->Columns()) * view->Rows();
		EXPECT_STREQ(view->KeyAt(0).label, "1");
		// The description has seven labels: a grid of 3 by 2 ends with "6", while the last of 5 by
		// 4 = 20 keys has no label left and stays blank.
		EXPECT_STREQ(view->KeyAt(keys - 1).label, keys <= 7 ? std::to_string(keys).c_str() : "");
		// It draws and takes clicks in its window.
		AdoptView(view.release());
		Press("1");
		EXPECT_EQ(Display(), "1");
	}
}

// A field to take away and the exact text its absence prints; an empty text means that nothing may
// be printed.
struct MissingCase {
	const char* field;
	const char* printed;
};

class MissingFieldTest : public ArchiveTest, public testing::WithParamInterface<MissingCase> {
protected:
	// An archive of a view with a pink keypad, "12" on display and both options flipped.
	BMessage Changed()
	{
		// Colour, options, text and grid all differ from their defaults, so a field that falls
		// back shows, and so does one that should have been kept.
		MakeView("7 8 9", make_color(255, 0, 128, 255));
		fView->Options()->autoNumLock = 0;
		fView->Options()->audioFeedback = 1;
		Press("8 9");
		BMessage archive = ArchiveOf(*fView);
		archive.ReplaceInt16("cols", 3);
		archive.ReplaceInt16("rows", 1);
		return archive;
	}
};

TEST_P(MissingFieldTest, DefaultAndMessage)
{
	const MissingCase& missing = GetParam();
	for (bool mistyped : {false, true}) {
		SCOPED_TRACE(mistyped ? "field of another type" : "field missing");
		BMessage archive = Changed();
		// Removed first, because a field cannot take a value of another type. None of the fields
		// tried is an int32, so the one added is always of the wrong type.
		ASSERT_EQ(archive.RemoveName(missing.field), B_OK);
		// A field of another type counts as missing.
		if (mistyped) {
			ASSERT_EQ(archive.AddInt32(missing.field, 3), B_OK);
		}
		std::unique_ptr<CalcView> view = Rebuild(archive);
		ASSERT_NE(view, nullptr);
		EXPECT_EQ(fPrinted, missing.printed);

		const std::string field = missing.field;
		EXPECT_EQ(view->Columns(), field == "cols" ? 5 : 3);
		EXPECT_EQ(view->Rows(), field == "rows" ? 4 : 1);
		EXPECT_EQ(view->BaseColor(), field == "rgbBaseColor" ? make_color(128, 128, 128, 0)
		                                                     : make_color(255, 0, 128, 255));
		// The default 128 gives 160 and 96. For the pink base 255 × 1.25 is held at 255, and 255 ×
		// 0.75 = 191.25 becomes 191.
		EXPECT_EQ(view->LightColor(), field == "rgbBaseColor" ? make_color(160, 160, 160, 255)
		                                                      : make_color(255, 0, 160, 255));
		EXPECT_EQ(view->DarkColor(), field == "rgbBaseColor" ? make_color(96, 96, 96, 255)
		                                                     : make_color(191, 0, 96, 255));
		EXPECT_EQ(view->Options()->autoNumLock, field == "options" ? 1 : 0);
		EXPECT_EQ(view->Options()->audioFeedback, field == "options" ? 0 : 1);
		EXPECT_EQ(std::string(view->DisplayText().String()), field == "displayText" ? "" : "89");
		EXPECT_EQ(view->Frame(), BRect(0, 0, 220, 140));
		EXPECT_STREQ(view->KeyAt(2).label, "9");
	}
}

// calcDesc is not listed: its absence fails the whole instantiation, which the next test covers.
INSTANTIATE_TEST_SUITE_P(
    Fields, MissingFieldTest,
    testing::Values(MissingCase{"rgbBaseColor", "Missing rgbBaseColor from CalcView archive!\n\n"},
                    MissingCase{"options", "Missing options from CalcView archive.\n\n"},
                    MissingCase{"displayText", "Missing display text from CalcView archive.\n\n"},
                    MissingCase{"cols", ""}, MissingCase{"rows", ""}, MissingCase{"width", ""},
                    MissingCase{"height", ""}, MissingCase{"rgbDisplay", ""},
                    MissingCase{"add_on", ""}));

TEST_F(ArchiveTest, MissingDescriptionFailsTheInstantiation)
{
	for (bool mistyped : {false, true}) {
		BMessage archive = ArchiveOf(*fView);
		archive.RemoveName("calcDesc");
		// The bytes would make a good description, but under the wrong type they count as missing
		// too.
		if (mistyped)
			archive.AddData("calcDesc", B_RAW_TYPE, "1 2", 4);
		EXPECT_EQ(Rebuild(archive), nullptr);
		EXPECT_EQ(fPrinted, "Missing calcDesc from CalcView archive!\n\n");

		testing::internal::CaptureStdout();
		EXPECT_EQ(CalcView::Instantiate(&archive), nullptr);
		EXPECT_EQ(testing::internal::GetCapturedStdout(),
		          "Missing calcDesc from CalcView archive!\n\n");
	}
	// The process goes on: the view of the fixture still works.
	Press("1 + 1 =");
	EXPECT_EQ(Display(), " 2");
}

TEST_F(ArchiveTest, WidthAndHeightAreNotRead)
{
	BMessage archive = ArchiveOf(*fView);
	archive.ReplaceFloat("width", 1000);
	archive.ReplaceFloat("height", -5);
	std::unique_ptr<CalcView> view = Rebuild(archive);
	ASSERT_NE(view, nullptr);
	EXPECT_EQ(view->Frame(), BRect(0, 0, 220, 140));
	// Archiving again writes the size of the real frame, not the 1000 and -5 put in above.
	BMessage again = ArchiveOf(*view);
	float size = 0;
	EXPECT_EQ(again.FindFloat("width", &size), B_OK);
	EXPECT_EQ(size, 220);
	EXPECT_EQ(again.FindFloat("height", &size), B_OK);
	EXPECT_EQ(size, 140);
	AdoptView(view.release());
	// Clicks map through the real frame: the last key, "C", sits at its bottom right.
	Press("1");
	// The last key covers 176 to 219 across and 112 to 139 down. With a width of 1000, x = 219
	// would fall in the second column instead.
	SendMouseDown(fView, QPointF(219, 139), Qt::LeftButton, Qt::LeftButton);
	EXPECT_EQ(Display(), "");
}

TEST_F(ArchiveTest, OptionsCopyAtMostTwoBytes)
{
	// The first two bytes are copied as they are, so 2 and 7 stay 2 and 7, and more bytes are
	// ignored. An empty field leaves the defaults 1 and 0, yet counts as present: no message is
	// printed.
	struct {
		std::vector<uint8> bytes;
		uint8 autoNumLock;
		uint8 audioFeedback;
	} cases[] = {{{0, 1}, 0, 1},       {{1, 0}, 1, 0}, {{0}, 0, 0},
	             {{0, 1, 1, 1}, 0, 1}, {{2, 7}, 2, 7}, {{}, 1, 0}};
	for (const auto& entry : cases) {
		SCOPED_TRACE(entry.bytes.size());
		MakeView(kDefaultDesc);
		fView->Options()->audioFeedback = 0;
		BMessage archive = ArchiveOf(*fView);
		archive.RemoveName("options");
		ASSERT_EQ(archive.AddData("options", B_RAW_TYPE, entry.bytes.data(), entry.bytes.size()),
		          B_OK);
		std::unique_ptr<CalcView> view = Rebuild(archive);
		ASSERT_NE(view, nullptr);
		EXPECT_EQ(fPrinted, "");
		EXPECT_EQ(view->Options()->autoNumLock, entry.autoNumLock);
		EXPECT_EQ(view->Options()->audioFeedback, entry.audioFeedback);
	}
}

TEST_F(ArchiveTest, ShortBaseColourCountsAsMissing)
{
	// A colour takes four bytes. With fewer, none are used: the result is the whole default and no
	// mix with the 9s.
	for (ssize_t size : {0, 1, 3}) {
		SCOPED_TRACE(size);
		BMessage archive = ArchiveOf(*fView);
		archive.RemoveName("rgbBaseColor");
		const uint8 bytes[3] = {9, 9, 9};
		ASSERT_EQ(archive.AddData("rgbBaseColor", B_RGB_COLOR_TYPE, bytes, size), B_OK);
		std::unique_ptr<CalcView> view = Rebuild(archive);
		ASSERT_NE(view, nullptr);
		EXPECT_EQ(fPrinted, "Missing rgbBaseColor from CalcView archive!\n\n");
		EXPECT_EQ(view->BaseColor(), make_color(128, 128, 128, 0));
	}
}

TEST_F(ArchiveTest, LabelsAreCutAndSurplusTokensDropped)
{
	BMessage archive = ArchiveOf(*fView);
	archive.ReplaceString("calcDesc", "ABCDEFGHIJKL 2\n3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 "
	                                  "20 21 22 23 24");
	std::unique_ptr<CalcView> view = Rebuild(archive);
	ASSERT_NE(view, nullptr);
	// Twelve characters are cut to seven, in the code as in the label.
	EXPECT_STREQ(view->KeyAt(0).label, "ABCDEFG");
	EXPECT_STREQ(view->KeyAt(0).code, "ABCDEFG");
	// 24 tokens meet 20 keys: key 19 gets the twentieth and 21 to 24 are dropped.
	EXPECT_STREQ(view->KeyAt(19).label, "20");
}

TEST_F(ArchiveTest, OtherClassesAreNotInstantiated)
{
	BView plain(BRect(0, 0, 10, 10), "plain", B_FOLLOW_NONE, 0);
	BMessage archive;
	ASSERT_EQ(plain.Archive(&archive), B_OK);
	EXPECT_EQ(CalcView::Instantiate(&archive), nullptr);

	// A view archive renamed to another class, with every field of a calculator.
	BMessage renamed = ArchiveOf(*fView);
	// RemoveName takes away both values of "class", so the new name is the only one.
	renamed.RemoveName("class");
	renamed.AddString("class", "CalcWindow");
	EXPECT_EQ(CalcView::Instantiate(&renamed), nullptr);
	renamed.RemoveName("class");
	EXPECT_EQ(CalcView::Instantiate(&renamed), nullptr);
	EXPECT_EQ(CalcView::Instantiate(nullptr), nullptr);
}

TEST_F(ArchiveTest, FirstFailingAdditionEndsTheArchive)
{
	for (size_t failing = 0; failing < std::size(kOwnFields); failing++) {
		SCOPED_TRACE(kOwnFields[failing]);
		// A field of that name and another type is already there: adding to it fails.
		BMessage archive;
		ASSERT_EQ(archive.AddBool(kOwnFields[failing], true), B_OK);
		EXPECT_EQ(fView->Archive(&archive, true), B_ERROR);
		type_code type = 0;
		for (size_t i = 0; i < std::size(kOwnFields); i++) {
			const bool present = archive.GetInfo(kOwnFields[i], &type) == B_OK;
			// With "rows" failing, add_on and cols have been added, rows is the bool put there
			// above, and width and all after it are missing.
			EXPECT_EQ(present, i <= failing) << kOwnFields[i];
		}
	}
	// A failure of the base view is passed on unchanged.
	BMessage archive;
	ASSERT_EQ(archive.AddBool("class", true), B_OK);
	// The base view's own code comes back, where a failing field of the calculator gives B_ERROR.
	EXPECT_EQ(fView->Archive(&archive, true), B_BAD_TYPE);
	type_code type = 0;
	EXPECT_NE(archive.GetInfo("add_on", &type), B_OK);
}

} // namespace
