// The one application of an in-process test program, made before its first test and deleted
// after its last, on Qt's offscreen platform. Linked in as the object library
// numilo_test_application.
#include <gtest/gtest.h>

#include <memory>

#include "platform/app/BApplication.h"

namespace {

class ApplicationEnvironment : public ::testing::Environment {
public:
	void SetUp() override
	{
		fApplication = std::make_unique<BApplication>("application/x-vnd.numilo-test");
	}
	void TearDown() override { fApplication.reset(); }

private:
	std::unique_ptr<BApplication> fApplication;
};

::testing::Environment* const sEnvironment =
    ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

} // namespace
