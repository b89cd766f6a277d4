// A fresh directory for a test's files, under GoogleTest's temporary directory: $TEST_TMPDIR,
// else $TMPDIR, else /tmp.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// A new, empty directory named prefix and six random characters; empty if none can be made.
inline std::filesystem::path MakeTemporaryDirectory(const std::string& prefix)
{
	std::string pattern = testing::TempDir() + prefix + "-XXXXXX";
	if (mkdtemp(pattern.data()) == nullptr)
		return {};
	return pattern;
}
