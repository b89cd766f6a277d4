// Archiving: the "class" field names the most derived class, the registry finds the
// instantiation function by that name, and validate_instantiation checks it.
#include "platform/app/BArchivable.h"
#include "platform/app/BMessage.h"

#include <gtest/gtest.h>

#include <memory>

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
		status_t status = BArchivable::Archive(into, deep);
		return status != B_OK ? status : into->AddInt32("sides", fSides);
	}
	static BArchivable* Instantiate(BMessage* archive)
	{
		if (!validate_instantiation(archive, "Shape"))
			return nullptr;
		return new Shape(archive);
	}
	int32 fSides = 3;
};

class Square : public Shape {
public:
	Square() { fSides = 4; }
	explicit Square(BMessage* archive) : Shape(archive) {}
	static BArchivable* Instantiate(BMessage* archive)
	{
		if (!validate_instantiation(archive, "Square"))
			return nullptr;
		return new Square(archive);
	}
};

namespace {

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
	const Shape& asShape = square;
	BMessage archive;
	ASSERT_EQ(asShape.Archive(&archive), B_OK);
	const char* name = nullptr;
	ASSERT_EQ(archive.FindString("class", &name), B_OK);
	EXPECT_STREQ(name, "Square");

	BMessage circleArchive;
	geometry::Circle circle;
	ASSERT_EQ(circle.Archive(&circleArchive), B_OK);
	ASSERT_EQ(circleArchive.FindString("class", &name), B_OK);
	EXPECT_STREQ(name, "geometry::Circle");
	EXPECT_EQ(circle.Archive(nullptr), B_BAD_VALUE);
}

TEST(Archiving, InstantiateObjectRebuildsTheArchivedClass)
{
	Square square;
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
	EXPECT_FALSE(validate_instantiation(&archive, "calcview"));
	EXPECT_FALSE(validate_instantiation(nullptr, "CalcView"));
	EXPECT_FALSE(validate_instantiation(&archive, nullptr));
	BMessage empty;
	EXPECT_FALSE(validate_instantiation(&empty, "CalcView"));
	EXPECT_EQ(Shape::Instantiate(&archive), nullptr);
	EXPECT_EQ(BArchivable::Instantiate(&archive), nullptr);
}

TEST(Archiving, RegistryLooksUpAndReplacesByName)
{
	EXPECT_EQ(find_instantiation_func("Shape"), &Shape::Instantiate);
	EXPECT_EQ(find_instantiation_func("Nothing"), nullptr);
	EXPECT_EQ(find_instantiation_func(nullptr), nullptr);
	register_instantiation_func("Replaced", Shape::Instantiate);
	register_instantiation_func("Replaced", Square::Instantiate);
	EXPECT_EQ(find_instantiation_func("Replaced"), &Square::Instantiate);
}

} // namespace
