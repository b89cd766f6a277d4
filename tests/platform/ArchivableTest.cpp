// Archiving: the "class" field names the most derived class, the registry finds the
// instantiation function by that name, and validate_instantiation checks it, with the bounds
// on the views an archive rebuilds.
#include "platform/app/BArchivable.h"
#include "platform/app/ArchiveBounds.h"
#include "platform/app/BMessage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "platform/interface/ChildViews.h"
#include "tests/platform/HostileArchives.h"

// Outside the anonymous namespace, whose name would be part of the recorded class name.
class Shape : public BArchivable {
public:
	Shape() = default;
	explicit Shape(BMessage* archive) : BArchivable(archive)
	{
		archive->FindInt32("sides", &fSides);
	}
	status_t Archive(BMessage* into, bool deep = true) const override
	{
		// The base class goes first because it writes the "class" field and rejects a null target
		// with B_BAD_VALUE, so the field below is added only to a valid message.
		status_t status = BArchivable::Archive(into, deep);
		return status != B_OK ? status : into->AddInt32("sides", fSides);
	}
	static BArchivable* Instantiate(BMessage* archive)
	{
		// The name check comes before construction, so an archive of some other class gives null
		// instead of a Shape filled from foreign fields. The caller owns the object returned.
		if (!validate_instantiation(archive, "Shape"))
			return nullptr;
		return new Shape(archive);
	}
	int32 fSides = 3;
};

class Square : public Shape {
public:
	Square() { fSides = 4; }
	// The value 4 is not set here: the side count comes from the archive through Shape. Square
	// needs no Archive of its own either, as the base class records the name of the object's
	// actual type.
	explicit Square(BMessage* archive) : Shape(archive) {}
	static BArchivable* Instantiate(BMessage* archive)
	{
		if (!validate_instantiation(archive, "Square"))
			return nullptr;
		return new Square(archive);
	}
};

namespace {

// These objects register the classes during static initialization, before a test runs. The strings
// must match the names that Archive records, or instantiate_object would not find the functions.
BArchivableRegistrar sShapeRegistrar("Shape", Shape::Instantiate);
BArchivableRegistrar sSquareRegistrar("Square", Square::Instantiate);

} // namespace

namespace geometry {
class Circle : public BArchivable {};
} // namespace geometry

namespace {

TEST(Archiving, ClassNamesTheMostDerivedClass)
{
	Square square;
	// Archiving through a Shape reference shows that the name follows the object's dynamic type
	// and not the static one.
	const Shape& asShape = square;
	BMessage archive;
	ASSERT_EQ(asShape.Archive(&archive), B_OK);
	const char* name = nullptr;
	ASSERT_EQ(archive.FindString("class", &name), B_OK);
	EXPECT_STREQ(name, "Square");

	BMessage circleArchive;
	// A class in a named namespace is recorded with its qualified name, so a registration for it
	// would have to use that same form.
	geometry::Circle circle;
	ASSERT_EQ(circle.Archive(&circleArchive), B_OK);
	ASSERT_EQ(circleArchive.FindString("class", &name), B_OK);
	EXPECT_STREQ(name, "geometry::Circle");
	EXPECT_EQ(circle.Archive(nullptr), B_BAD_VALUE);
}

TEST(Archiving, InstantiateObjectRebuildsTheArchivedClass)
{
	Square square;
	// 40 differs from both defaults, 3 for Shape and 4 for Square, so finding it again proves that
	// it came from the archive.
	square.fSides = 40;
	BMessage archive;
	ASSERT_EQ(square.Archive(&archive), B_OK);
	std::unique_ptr<BArchivable> object(instantiate_object(&archive));
	auto* rebuilt = dynamic_cast<Square*>(object.get());
	ASSERT_NE(rebuilt, nullptr);
	EXPECT_EQ(rebuilt->fSides, 40);
}

TEST(Archiving, UnknownOrMissingClassInstantiatesNothing)
{
	BMessage unknown;
	unknown.AddString("class", "Hexagon");
	EXPECT_EQ(instantiate_object(&unknown), nullptr);
	BMessage none;
	EXPECT_EQ(instantiate_object(&none), nullptr);
	EXPECT_EQ(instantiate_object(nullptr), nullptr);
	BMessage wrongType;
	// A "class" field of another type counts as no class name at all.
	wrongType.AddInt32("class", 1);
	EXPECT_EQ(instantiate_object(&wrongType), nullptr);
}

// A subclass that adds its name again leaves a second, equal item; any item that names a
// registered class selects it.
TEST(Archiving, AnyItemOfClassCounts)
{
	BMessage archive;
	archive.AddString("class", "Unregistered");
	archive.AddString("class", "Shape");
	EXPECT_TRUE(validate_instantiation(&archive, "Shape"));
	// Validation compares names only and does not ask the registry, so an unregistered name
	// passes. Instantiation has to skip that first item and go on to "Shape".
	EXPECT_TRUE(validate_instantiation(&archive, "Unregistered"));
	std::unique_ptr<BArchivable> object(instantiate_object(&archive));
	EXPECT_NE(dynamic_cast<Shape*>(object.get()), nullptr);
}

TEST(Archiving, ValidateInstantiationChecksTheClassName)
{
	BMessage archive;
	archive.AddString("class", "CalcView");
	EXPECT_TRUE(validate_instantiation(&archive, "CalcView"));
	EXPECT_FALSE(validate_instantiation(&archive, "CalcWindow"));
	// The comparison is case-sensitive.
	EXPECT_FALSE(validate_instantiation(&archive, "calcview"));
	EXPECT_FALSE(validate_instantiation(nullptr, "CalcView"));
	EXPECT_FALSE(validate_instantiation(&archive, nullptr));
	BMessage empty;
	EXPECT_FALSE(validate_instantiation(&empty, "CalcView"));
	// The archive names CalcView, so Shape refuses it; the base class has nothing to build and
	// returns null as well.
	EXPECT_EQ(Shape::Instantiate(&archive), nullptr);
	EXPECT_EQ(BArchivable::Instantiate(&archive), nullptr);
}

TEST(Archiving, RegistryLooksUpAndReplacesByName)
{
	EXPECT_EQ(find_instantiation_func("Shape"), &Shape::Instantiate);
	EXPECT_EQ(find_instantiation_func("Nothing"), nullptr);
	EXPECT_EQ(find_instantiation_func(nullptr), nullptr);
	// The registry lasts for the whole process, so this test uses a name of its own and leaves the
	// entries for Shape and Square alone.
	register_instantiation_func("Replaced", Shape::Instantiate);
	register_instantiation_func("Replaced", Square::Instantiate);
	EXPECT_EQ(find_instantiation_func("Replaced"), &Square::Instantiate);
}

// Each bound holds at its value and refuses one more; the archive is a view's (class "BView").
struct BoundsCase {
	const char* name;
	// A function and not a finished message: the table is initialized at program start, while each
	// archive is built only when its test runs.
	std::function<BMessage()> build;
	bool within;
};

BMessage WithChildren(int32 count)
{
	BMessage archive = PlainViewArchive();
	AddChildViews(&archive, count);
	return archive;
}

// kMaxArchivedViews views in all (the root and its children included), plus extra.
BMessage WithViewsInAll(int32 extra)
{
	BMessage archive = PlainViewArchive();
	// The root is already one of the views, so one less is left to add.
	int32 left = kMaxArchivedViews - 1 + extra;
	while (left > 0) {
		BMessage child = PlainViewArchive();
		// One of the views left is the child itself, and the rest become its children, up to the
		// bound per parent. With 10 left and a bound of 4, two rounds of 1 + 4 use them up.
		// Spreading the views this way means that only the total can go over its bound.
		const int32 grandchildren = std::min(left - 1, kMaxChildViews);
		AddChildViews(&child, grandchildren);
		archive.AddMessage(ChildViews::kArchiveField, &child);
		left -= 1 + grandchildren;
	}
	return archive;
}

BMessage Framed(float width, float height)
{
	// Edges are inclusive, so a frame covers one unit more each way than the numbers given: 219 by
	// 139 counts as 220 by 140.
	return PlainViewArchive(BRect(0, 0, width, height));
}

// Four views whose frames together cover the archive's area bound, plus extra square units.
BMessage CoveringTheArea(float extra)
{
	// Each of the four squares gets a quarter of the bound; the 1 is taken off because a frame of
	// this width covers side + 1 units.
	const float side = std::sqrt(static_cast<float>(kMaxArchivedArea / 4)) - 1;
	BMessage archive = Framed(side, side);
	BMessage child = Framed(side, side);
	for (int i = 0; i < 3; i++)
		archive.AddMessage(ChildViews::kArchiveField, &child);
	// Computed in double from the rounded side, so that the remainder is measured against what the
	// frames really cover.
	const double covered = 4 * double(side + 1) * double(side + 1);
	// The rounding of side leaves room below the bound; one more view takes it up.
	const double room = kMaxArchivedArea - covered + extra;
	// A height of 0 is one unit, so this view's area equals its width in units, which is exactly
	// the room that is left plus the extra.
	BMessage last = Framed(static_cast<float>(room) - 1, 0);
	archive.AddMessage(ChildViews::kArchiveField, &last);
	return archive;
}

const BoundsCase sBoundsCases[] = {
    {"ChildViewsAtTheBound", [] { return WithChildren(kMaxChildViews); }, true},
    {"ChildViewsOverTheBound", [] { return WithChildren(kMaxChildViews + 1); }, false},
    {"ThirtyThousandChildViews", [] { return WithChildren(30000); }, false},
    {"ViewsInAllAtTheBound", [] { return WithViewsInAll(0); }, true},
    {"ViewsInAllOverTheBound", [] { return WithViewsInAll(1); }, false},
    {"DepthAtTheBound", [] { return NestedIn(PlainViewArchive(), kMaxViewDepth); }, true},
    {"DepthOverTheBound", [] { return NestedIn(PlainViewArchive(), kMaxViewDepth + 1); }, false},
    {"FrameSideAtTheBound", [] { return Framed(kMaxFrameSide, 100); }, true},
    {"FrameWiderThanTheBound", [] { return Framed(kMaxFrameSide + 1, 100); }, false},
    {"FrameTallerThanTheBound", [] { return Framed(100, kMaxFrameSide + 1); }, false},
    {"AreaAtTheBound", [] { return CoveringTheArea(0); }, true},
    {"AreaOverTheBound", [] { return CoveringTheArea(1); }, false},
    {"FourViewsOf8192Square",
     [] {
	     // Each frame covers 8192 by 8192 = 67,108,864 square units, and the root with its three
	     // children 268,435,456.
	     BMessage archive = Framed(8191, 8191);
	     BMessage child = Framed(8191, 8191);
	     for (int i = 0; i < 3; i++)
		     archive.AddMessage(ChildViews::kArchiveField, &child);
	     return archive;
     },
     false},
    // A frame that is no rectangle is not used when rebuilding (the view gets an empty one).
    {"FrameNotARectangleCostsNothing", [] { return Framed(-5, 1e30f); }, true},
    {"ChildViewsNotMessagesAreNotViews",
     [] {
	     // Integers under the children's field name are not messages, so they are not counted as
	     // views.
	     BMessage archive = PlainViewArchive();
	     for (int i = 0; i < 1000; i++)
		     archive.AddInt32(ChildViews::kArchiveField, i);
	     return archive;
     },
     true},
};

class ArchiveBoundsTest : public ::testing::TestWithParam<BoundsCase> {};

// The class name matches in each case, so the result of validate_instantiation depends on the
// bounds alone and must agree with the direct check.
TEST_P(ArchiveBoundsTest, ValidationHoldsAtEachBoundAndRefusesBeyond)
{
	BMessage archive = GetParam().build();
	EXPECT_EQ(archive_within_bounds(&archive), GetParam().within);
	EXPECT_EQ(validate_instantiation(&archive, "BView"), GetParam().within);
}

// The case names become part of the test names, so they must be unique and consist of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Archives, ArchiveBoundsTest, ::testing::ValuesIn(sBoundsCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ArchiveBounds, CostCountsTheViewsAndTheirFrames)
{
	BMessage archive = Framed(219, 139);
	BMessage child = Framed(9, 9);
	archive.AddMessage(ChildViews::kArchiveField, &child);
	ArchiveCost cost;
	EXPECT_TRUE(archive_within_bounds(&archive, &cost));
	EXPECT_EQ(cost.views, 2);
	// 220 * 140 = 30,800 for the root and 10 * 10 = 100 for the child, 30,900 in all.
	EXPECT_DOUBLE_EQ(cost.area, 220.0 * 140 + 100);
	EXPECT_FALSE(archive_within_bounds(nullptr));
}

} // namespace
